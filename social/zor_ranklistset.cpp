/*
 * Gives the table's static creator its one definition, bound to its path.
 */
#include "social/zor_ranklistset.h"

STabTableCreator<SRankListSet> SRankListSet::m_Creator("./settings/task/ranklist.txt");
