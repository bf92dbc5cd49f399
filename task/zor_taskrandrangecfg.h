// STaskRandRangeCfg: the random task ranges "./settings/task/taskrandrange.txt" (registered as
// "taskrandrange"), row range id - 1: up to 250 slots, each a task id (0 empty) and its
// cumulative upper bound out of 10000. After every load it keeps each row's slots in compact
// arrays, whether their bounds rise up to the first bound below 1 (a sorted walk), and the count
// of leading non-empty ids of the first 256 rows (the random task board's line count). Built on
// the loading thread, then read-only for every world core; the picks run on a world core, whose
// random numbers and players they use.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_taskrandrangecfgcols.h"

class SPlayer;
class STaskRandRangeCfg;
using STaskRandRangeCfgCreator = STabTableCreator<STaskRandRangeCfg, &kTaskRandRangeCols>;

class STaskRandRangeCfg : public STabConfigHelper {
public:
    static STaskRandRangeCfgCreator m_Creator;
    // Bounds are out of this total; the weighted pick draws below it.
    static constexpr int32_t kBoundTotal = 10000;
    // Rows whose leading ids are counted.
    static constexpr int kCountedRows = 256;

    using STabConfigHelper::STabConfigHelper;

    // The tab parse, then the rows' slot arrays and line counts.
    bool Reload(const ILogicCfg* previous) override;

    // Weighted pick: a draw r below 10000 chooses the slot whose bounds hold it; when that slot
    // is empty, the player cannot receive its task, or the walk meets a bound below 1 first,
    // the first receivable id from slot r mod 250 on, cyclically. 0 for a missing row or none.
    // Without a player every id is receivable.
    uint32_t SelectId(uint32_t rangeId, SPlayer* player) const;
    uint32_t ScriptSelectId(uint32_t rangeId) const { return SelectId(rangeId, nullptr); }
    // The pick for a given draw r (0..9999), the rest as SelectId.
    uint32_t SelectIdFor(uint32_t rangeId, int32_t r, SPlayer* player) const;
    // Appends the receivable non-empty ids from slot start mod 250 on, cyclically over at most
    // 250 slots, until count were appended: 1 then, else 0 (the ids found stay in out).
    int32_t LineSelectId(uint32_t rangeId, uint32_t start, uint32_t count, std::vector<uint32_t>& out,
                         SPlayer* player) const;
    // group 0: SelectId; else one of the receivable non-empty ids whose task is of that task
    // group, uniformly; 0 when none.
    uint32_t ChooseId(uint32_t rangeId, SPlayer* player, int32_t group) const;
    // The leading non-empty ids of range 1..256; 0 for another range.
    int32_t GetLineCount(uint32_t rangeId) const;
    // The leading non-empty ids of a range (every row), in slot order; null for a missing row.
    struct SRange {
        std::array<uint32_t, kTaskRandSlots> ids{};
        std::array<int32_t, kTaskRandSlots> bounds{};
        uint16_t walkEnd = 0;  // the first slot whose bound is below 1 (kTaskRandSlots: none)
        uint16_t leading = 0;  // non-empty ids before the first empty one
        bool sorted = false;   // the bounds before walkEnd never fall
    };
    const SRange* GetRange(uint32_t rangeId) const {
        return rangeId >= 1 && rangeId <= m_Ranges.size() ? &m_Ranges[rangeId - 1] : nullptr;
    }

private:
    std::vector<SRange> m_Ranges;
};

// Whether the player may receive the task now (its task facet's CanRcv); true without a player.
bool SCanRcvTask(SPlayer* player, uint32_t task);

// The calling world core's current table; null off the world threads.
STaskRandRangeCfg* SGetTaskRandRangeCfg();
