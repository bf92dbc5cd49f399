/*
 * Gives the table's static creator its one definition, bound to its path.
 */
#include "social/zor_scoreset.h"

STabTableCreator<SScoreSet> SScoreSet::m_Creator("./settings/task/score.txt");
