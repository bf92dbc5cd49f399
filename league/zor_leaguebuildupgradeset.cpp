/*
 * Defines the static creator that ties this table to its file.
 */
#include "league/zor_leaguebuildupgradeset.h"

STabTableCreator<SLeagueBuildUpgradeSet> SLeagueBuildUpgradeSet::m_Creator(
    "./settings/task/leaguebuildupgrade.txt");
