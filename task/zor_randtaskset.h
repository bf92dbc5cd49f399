// SRandTaskSet: the map random task rules "./settings/task/randtask.txt" (registered as
// "TaskRand"): row r - 1 holds rule r with its map, selection mode and up to 12 task ids; and
// SRandTaskTplQueryer, a reader of one rule. Built on the loading thread, then read-only for
// every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_randtasksetcols.h"

class SRandTaskSet;
using SRandTaskSetCreator = STabTableCreator<SRandTaskSet, &kRandTaskCols>;

class SRandTaskSet : public STabConfigHelper {
public:
    static SRandTaskSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

// The calling world core's current table; null off the world threads.
SRandTaskSet* SGetRandTaskSet();

// Rule rule of the calling core's table (row rule - 1).
class SRandTaskTplQueryer {
public:
    explicit SRandTaskTplQueryer(uint32_t rule);
    bool IsValid() const { return m_Row >= 0; }
    // The place 0..count-1 of the task among the rule's first rand_task_task_count ids (at most
    // 12); -1 when absent or the rule is missing.
    int32_t GetTaskIdx(uint32_t task) const;

private:
    const SRandTaskSet* m_Set = nullptr;
    int32_t m_Row = -1;
};
