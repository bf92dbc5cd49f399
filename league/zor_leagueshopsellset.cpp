/*
 * Defines the creator that ties SLeagueShopSellSet to its tab file.
 */
#include "league/zor_leagueshopsellset.h"

STabTableCreator<SLeagueShopSellSet> SLeagueShopSellSet::m_Creator("./settings/task/leagueshopsell.txt");
