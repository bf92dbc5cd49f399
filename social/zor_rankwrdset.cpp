/*
 * Gives the table's static creator its one definition, bound to its path.
 */
#include "social/zor_rankwrdset.h"

STabTableCreator<SRankWrdSet> SRankWrdSet::m_Creator("./settings/task/rankwrd.txt");
