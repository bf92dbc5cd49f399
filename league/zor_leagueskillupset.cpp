/*
 * Defines the creator that ties SLeagueSkillUpSet to its tab file.
 */
#include "league/zor_leagueskillupset.h"

STabTableCreator<SLeagueSkillUpSet> SLeagueSkillUpSet::m_Creator("./settings/task/leagueskillupcostcfg.txt");
