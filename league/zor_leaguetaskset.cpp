/*
 * Defines the creator that ties SLeagueTaskSet to its tab file.
 */
#include "league/zor_leaguetaskset.h"

STabTableCreator<SLeagueTaskSet> SLeagueTaskSet::m_Creator("./settings/task/leaguetask.txt");
