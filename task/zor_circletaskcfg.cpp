/*
 * Answers which task to pick for a circle and level, and builds the reverse map from task id to
 * circle. Reload needs the "taskrandrange" table to be available, since the map is built from its
 * ranges. Picking goes from circle and level to a group, from the group to its range, and from the
 * range to an id.
 */
#include "task/zor_circletaskcfg.h"

#include "config/zor_logiccfg.h"
#include "task/zor_taskrandrangecfg.h"

SCircleTaskCfgCreator SCircleTaskCfg::m_Creator("./settings/task/circletaskseries.txt");

namespace {

// The groups lie side by side, so field 1 of group 2 is at kCircleGroup0 + 2 * kCircleGroupCols +
// 1.
int GroupCol(int group, int field) {
    return kCircleGroup0 + kCircleGroupCols * group + field;
}

}  // namespace

bool SCircleTaskCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    // The ranges pointer comes from this reader, which stays in scope until the map is built.
    SSmtPtr<ILogicCfgReader> reader(g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader("taskrandrange")
                                                        : nullptr);
    const auto* ranges = reader ? dynamic_cast<const STaskRandRangeCfg*>(reader->GetCfg()) : nullptr;
    if (ranges == nullptr) return false;
    BuildTaskMap(*ranges);
    return true;
}

void SCircleTaskCfg::BuildTaskMap(const STaskRandRangeCfg& ranges) {
    m_TaskCircle.fill(0);
    for (int row = 0; row < GetRowNum(); ++row) {
        for (int g = 0; g < kUsedGroups; ++g) {
            const uint32_t rangeId = uint32_t(GetInt(row, GroupCol(g, kCircleGroupRange)));
            if (GetInt(row, GroupCol(g, kCircleGroupLvMin)) > GetInt(row, GroupCol(g, kCircleGroupLvMax)))
                continue;
            const STaskRandRangeCfg::SRange* range = rangeId != 0 ? ranges.GetRange(rangeId) : nullptr;
            if (range == nullptr) continue;
            // Only the range's leading ids are mapped. The stored value is the circle id, row + 1,
            // so 0 remains for a task in no circle; an id found in several rows keeps the last
            // one.
            for (uint16_t k = 0; k < range->leading; ++k) {
                const uint32_t id = range->ids[k];
                // Keeps a table value from writing outside the array.
                if (id >= 1 && id <= kTaskIdNum) m_TaskCircle[id] = uint16_t(row + 1);
            }
        }
    }
}

uint32_t SCircleTaskCfg::GetGroupRange(uint32_t circleId, int32_t level) const {
    if (circleId < 1 || circleId > uint32_t(GetRowNum())) return 0;
    const int row = int(circleId - 1);
    for (int g = 0; g < kUsedGroups; ++g) {
        // The upper level is exclusive: a group from 20 to 30 takes 20 to 29, and level 30 falls
        // to a later group. The first match wins.
        if (GetInt(row, GroupCol(g, kCircleGroupLvMin)) <= level &&
            level < GetInt(row, GroupCol(g, kCircleGroupLvMax)))
            return uint32_t(GetInt(row, GroupCol(g, kCircleGroupRange)));
    }
    return 0;
}

uint32_t SCircleTaskCfg::SelectId(uint32_t circleId, int32_t level, SPlayer* player) const {
    return ChooseId(circleId, level, player, 0);
}

uint32_t SCircleTaskCfg::ChooseId(uint32_t circleId, int32_t level, SPlayer* player, int32_t group) const {
    const uint32_t range = GetGroupRange(circleId, level);
    const STaskRandRangeCfg* ranges = SGetTaskRandRangeCfg();
    // Range 0 means that the circle id is outside the table or no group with a range fits the
    // level.
    if (range == 0 || ranges == nullptr) return 0;
    return ranges->ChooseId(range, player, group);
}

int32_t SCircleTaskCfg::GetCircleInt(uint32_t circleId, int col) const {
    const STabRowQueryer row = GetIdRow(circleId);
    return row.IsValid() ? row.GetInt(col) : 0;
}

const char* SCircleTaskCfg::GetCircleStr(uint32_t circleId, int col) const {
    return GetIdRow(circleId).GetStr(col);
}
