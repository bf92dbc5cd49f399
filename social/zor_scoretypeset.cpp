/*
 * Gives the table's static creator its one definition, bound to its path.
 */
#include "social/zor_scoretypeset.h"

STabTableCreator<SScoreTypeSet> SScoreTypeSet::m_Creator("./settings/pointrank.txt");
