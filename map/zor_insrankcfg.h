// SInsRankCfg: the "instrankrwd" table, "./settings/map/instrwd/rank.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SInsRankCfg : public STabConfigHelper {
public:
    static STabTableCreator<SInsRankCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
