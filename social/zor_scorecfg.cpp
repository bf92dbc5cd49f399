/*
 * Binds both score tables to their files and lets a queryer attach itself to a row of the calling
 * core's current table.
 */
#include "social/zor_scorecfg.h"

SScoreSetCreator SScoreSet::m_Creator("./settings/task/score.txt");
SScoreTypeSetCreator SScoreTypeSet::m_Creator("./settings/pointrank.txt");

SScoreQueryer::SScoreQueryer(int row) {
    if (const SScoreSet* set = SGetScoreSet()) set->GetRowQueryer(*this, row);
}

SScoreTypeQueryer::SScoreTypeQueryer(int row) {
    if (const SScoreTypeSet* set = SGetScoreTypeSet()) set->GetRowQueryer(*this, row);
}
