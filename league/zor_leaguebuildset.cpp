/*
 * Defines the table's static creator, bound to its settings file path.
 */
#include "league/zor_leaguebuildset.h"

STabTableCreator<SLeagueBuildSet> SLeagueBuildSet::m_Creator("./settings/task/leaguebuild.txt");
