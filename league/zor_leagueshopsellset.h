// SLeagueShopSellSet: the "LeagueShopSell" table, "./settings/task/leagueshopsell.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLeagueShopSellSet : public STabConfigHelper {
public:
    static STabTableCreator<SLeagueShopSellSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
