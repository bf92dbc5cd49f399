/*
 * Defines the static creator that ties the row class to its settings file.
 */
#include "league/zor_leaguewarawardcfg.h"

STabTableCreator<SLeagueWarAwardCfg> SLeagueWarAwardCfg::m_Creator("./settings/task/leaguewaraward.txt");
