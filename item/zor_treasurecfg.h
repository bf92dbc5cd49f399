// STreasureCfg: the "TreasureCfg" table, "./settings/item/treasurecfg.txt". It declares only the column "Id",
// which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STreasureCfg : public STabConfigHelper {
public:
    static STabTableCreator<STreasureCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
