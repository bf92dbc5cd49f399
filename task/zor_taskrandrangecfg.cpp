/*
 * Picks tasks from configured ranges of slots, each slot holding a task id and an upper bound.
 * Reload works out per row how far the bounds can be walked and whether they rise, and the
 * selection methods rely on those figures. A weighted pick that yields no receivable task falls
 * back to a circular search of the slots.
 */
#include "task/zor_taskrandrangecfg.h"

#include <algorithm>

#include "item/zor_treasurecfg.h"
#include "player/zor_player.h"
#include "server/zor_logicrand.h"
#include "task/zor_taskcfgset.h"

STaskRandRangeCfgCreator STaskRandRangeCfg::m_Creator("./settings/task/taskrandrange.txt");

bool SCanRcvTask(SPlayer* player, uint32_t task) {
    // Without a player there is nothing to check, so any task passes.
    return player == nullptr || player->GetTask().CanRcv(task);
}

bool STaskRandRangeCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    m_Ranges.assign(size_t(GetRowNum()), SRange{});
    for (int row = 0; row < GetRowNum(); ++row) {
        SRange& range = m_Ranges[size_t(row)];
        range.walkEnd = kTaskRandSlots;
        bool leading = true;
        for (int k = 0; k < kTaskRandSlots; ++k) {
            const int at = kTaskRandSlot0 + kTaskRandSlotCols * k;
            range.ids[size_t(k)] = uint32_t(GetInt(row, at + kTaskRandSlotId));
            range.bounds[size_t(k)] = GetInt(row, at + kTaskRandSlotBound);
            // Counting stops at the first empty slot: ids 5, 0, 9 give a leading count of 1.
            if (range.ids[size_t(k)] == 0) leading = false;
            if (leading) ++range.leading;
            // The first bound below 1 ends the weighted walk for good: bounds 30, 0, 80 give
            // walkEnd 1. Later slots remain reachable through the fallback.
            if (range.walkEnd == kTaskRandSlots && range.bounds[size_t(k)] < 1) range.walkEnd = uint16_t(k);
        }
        const auto end = range.bounds.begin() + range.walkEnd;
        range.sorted = std::is_sorted(range.bounds.begin(), end);
    }
    return true;
}

uint32_t STaskRandRangeCfg::SelectId(uint32_t rangeId, SPlayer* player) const {
    // An unknown range returns before a random number is drawn.
    if (GetRange(rangeId) == nullptr) return 0;
    return SelectIdFor(rangeId, LogicRand(kBoundTotal), player);
}

uint32_t STaskRandRangeCfg::SelectIdFor(uint32_t rangeId, int32_t r, SPlayer* player) const {
    const SRange* range = GetRange(rangeId);
    if (range == nullptr || r < 0) return 0;
    int chosen = -1;
    if (range->sorted) {
        // Rising bounds: the first bound above r is the slot whose bounds hold it.
        const auto end = range->bounds.begin() + range->walkEnd;
        // With bounds 20, 20, 50 and r = 20 this finds slot 2; slot 1 spans nothing and is not
        // picked.
        const auto at = std::upper_bound(range->bounds.begin(), end, r);
        if (at != end) chosen = int(at - range->bounds.begin());
    } else {
        // Binary search needs rising bounds, so other rows are walked. Bounds 50, 20, 60 send r =
        // 30 to slot 0 and r = 55 to slot 2, whose span starts at 20.
        int32_t prev = 0;
        for (int k = 0; k < range->walkEnd; ++k) {
            const int32_t bound = range->bounds[size_t(k)];
            if (prev <= r && r < bound) {
                chosen = k;
                break;
            }
            prev = bound;
        }
    }
    if (chosen >= 0) {
        const uint32_t id = range->ids[size_t(chosen)];
        if (id != 0 && SCanRcvTask(player, id)) return id;
    }
    // The search starts at r % kTaskRandSlots, which is a valid index because negative r was
    // refused above, and visits each slot once.
    for (int n = 0, k = r % kTaskRandSlots; n < kTaskRandSlots; ++n, k = (k + 1) % kTaskRandSlots) {
        const uint32_t id = range->ids[size_t(k)];
        if (id != 0 && SCanRcvTask(player, id)) return id;
    }
    return 0;
}

int32_t STaskRandRangeCfg::LineSelectId(uint32_t rangeId, uint32_t start, uint32_t count,
                                        std::vector<uint32_t>& out, SPlayer* player) const {
    const SRange* range = GetRange(rangeId);
    if (range == nullptr) return 0;
    uint32_t found = 0;
    for (uint32_t n = 0, k = start % kTaskRandSlots; n < kTaskRandSlots && found < count;
         ++n, k = (k + 1) % kTaskRandSlots) {
        const uint32_t id = range->ids[k];
        if (id == 0 || !SCanRcvTask(player, id)) continue;
        // Ids are appended without clearing out, and those found stay there even when fewer than
        // count exist and the result is 0.
        out.push_back(id);
        ++found;
    }
    return found >= count ? 1 : 0;
}

uint32_t STaskRandRangeCfg::ChooseId(uint32_t rangeId, SPlayer* player, int32_t group) const {
    if (group == 0) return SelectId(rangeId, player);
    const SRange* range = GetRange(rangeId);
    if (range == nullptr) return 0;
    std::vector<uint32_t> ids;
    for (uint32_t id : range->ids) {
        if (id != 0 && STaskInt(id, kTaskGroup) == group && SCanRcvTask(player, id)) ids.push_back(id);
    }
    // The empty case is handled first, so the random call gets a size of at least 1.
    return ids.empty() ? 0 : ids[size_t(SLogicRand(int32_t(ids.size())))];
}

int32_t STaskRandRangeCfg::GetLineCount(uint32_t rangeId) const {
    // Range ids above kCountedRows count as 0 even if they have a row.
    const SRange* range = rangeId <= uint32_t(kCountedRows) ? GetRange(rangeId) : nullptr;
    return range != nullptr ? range->leading : 0;
}
