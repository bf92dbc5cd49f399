// SVerifyTextCfg: the "VerifyTextCfg" table, "./settings/player/verifytextcfg.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SVerifyTextCfg : public STabConfigHelper {
public:
    static STabTableCreator<SVerifyTextCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
