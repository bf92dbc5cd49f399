// SFirstGiftCfg: the "firstgift" table, "./settings/player/firstgift.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SFirstGiftCfg : public STabConfigHelper {
public:
    static STabTableCreator<SFirstGiftCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
