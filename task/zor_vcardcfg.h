// SVCardCfg: the "VCard" table, "./settings/ib/vcard.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SVCardCfg : public STabConfigHelper {
public:
    static STabTableCreator<SVCardCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
