/*
 * Finds a task's place within one map random task rule, whose row the queryer fixes when it is
 * built.
 */
#include "task/zor_randtaskset.h"

#include <algorithm>

SRandTaskSetCreator SRandTaskSet::m_Creator("./settings/task/randtask.txt");

SRandTaskTplQueryer::SRandTaskTplQueryer(uint32_t rule) : m_Set(SGetRandTaskSet()) {
    if (m_Set != nullptr && rule >= 1 && rule <= uint32_t(m_Set->GetRowNum())) m_Row = int32_t(rule - 1);
}

int32_t SRandTaskTplQueryer::GetTaskIdx(uint32_t task) const {
    if (!IsValid()) return -1;
    // Ids past the rule's count are ignored even if filled in: a count of 3 searches only places 0
    // to 2.
    const int32_t count = std::min<int32_t>(m_Set->GetInt(m_Row, kRandTaskCount), kRandTaskIdNum);
    for (int32_t i = 0; i < count; ++i) {
        if (uint32_t(m_Set->GetInt(m_Row, kRandTaskIdFirst + i)) == task) return i;
    }
    return -1;
}
