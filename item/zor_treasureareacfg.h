// STreasureAreaCfg: the "TreasureAreaCfg" table, "./settings/item/treasureareacfg.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STreasureAreaCfg : public STabConfigHelper {
public:
    static STabTableCreator<STreasureAreaCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
