// SCircleTaskCfg: the circle task series "./settings/task/circletaskseries.txt" (registered as
// "circletaskseries"), row circle id - 1: the random range of each level group (only groups
// 0..4 are looked up), the circle's ring task, its special and fixed picks and its
// force-completion figures. Every load rebuilds the map from task id (1..4096) to circle from the
// random ranges current then; the load fails without that table. Built on the loading thread,
// then read-only for every world core; the picks run on a world core.
#pragma once

#include <array>
#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_circletaskcfgcols.h"
#include "task/zor_taskproto.h"

class SPlayer;
class SCircleTaskCfg;
class STaskRandRangeCfg;
using SCircleTaskCfgCreator = STabTableCreator<SCircleTaskCfg, &kCircleTaskCols>;

class SCircleTaskCfg : public STabConfigHelper {
public:
    static SCircleTaskCfgCreator m_Creator;
    // The level groups that take part in a lookup.
    static constexpr int kUsedGroups = 5;

    using STabConfigHelper::STabConfigHelper;

    // The tab parse, then the task map from the current "taskrandrange".
    bool Reload(const ILogicCfg* previous) override;
    // The map built from the given ranges (the load's step, apart for tests).
    void BuildTaskMap(const STaskRandRangeCfg& ranges);

    // The circle of a task (the later circle and group when listed twice); 0 for none or a task
    // outside 1..4096.
    uint32_t TaskId2CircleId(uint32_t taskId) const {
        return taskId >= 1 && taskId <= kTaskIdNum ? m_TaskCircle[taskId] : 0;
    }
    // The random range of the circle's first level group with lv_min <= level < lv_max among
    // groups 0..4; 0 when none.
    uint32_t GetGroupRange(uint32_t circleId, int32_t level) const;
    // The pick of that group's range (STaskRandRangeCfg::SelectId); 0 without a group.
    uint32_t SelectId(uint32_t circleId, int32_t level, SPlayer* player) const;
    uint32_t ScriptSelectId(uint32_t circleId, int32_t level) const {
        return SelectId(circleId, level, nullptr);
    }
    // group 0: SelectId; else the range's ChooseId with the group.
    uint32_t ChooseId(uint32_t circleId, int32_t level, SPlayer* player, int32_t group) const;
    // Column col of a circle's row; 0 for circle 0 or one past the rows (text: "").
    int32_t GetCircleInt(uint32_t circleId, int col) const;
    const char* GetCircleStr(uint32_t circleId, int col) const;

private:
    std::array<uint16_t, kTaskIdNum + 1> m_TaskCircle{};
};

// The calling world core's current table; null off the world threads.
SCircleTaskCfg* SGetCircleTaskCfg();
