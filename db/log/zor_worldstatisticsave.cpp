// The save pass of SWorldStatisticMgr: records through "WriteLogStat", the pass schedule
// and the budgeted walk over the counter groups.
#include <algorithm>
#include <cstdio>

#include "db/log/zor_worldstatisticgroups.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_procstat.h"
#include "item/zor_itemtemplatemgr.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint32_t kMoneyRecords = 19;  // kinds 0..18 of counters 0..74
// Four %d values of at most 11 characters each, three commas and the terminator come to 48 bytes,
// so 64 holds every name uncut.
constexpr size_t kItemNameSize = 64;

// The logged item template of an entry as "genre,detail,particular,level"; all zero past the
// filled entries.
void ItemName(int32_t item, char (&out)[kItemNameSize]) {
    const SItemTemplateId* id = SGetItemLogNeedTemplate(item);
    SItemTemplateId none;
    if (id == nullptr) id = &none;
    snprintf(out, sizeof out, "%d,%d,%d,%d", id->genre, id->detailType, id->particular, id->level);
}

}  // namespace

// Returns true only when every argument was pushed and CallProcedure succeeded; RunSaver clears
// kStatClearOnSuccess counters on that answer. The && chain stops at the first failed push, and
// the call is then not made.
bool SWorldStatisticMgr::WriteStat(int kind, const char* name, int a, int b, int c, int d, long long value1,
                                   long long value2, long long value3, long long value4, const SBinary& data,
                                   unsigned char* context, unsigned int contextLength) {
    SLogProcedure(kProcWriteLogStat);
    IProcedure* proc = SGetLogProcedure(-1);
    IProcArgs* args = proc != nullptr ? proc->GetArgsInterface() : nullptr;
    if (args == nullptr) return false;
    if (data.length != 0 && data.data == nullptr) return false;
    args->Begin("WriteLogStat");
    const bool pushed = args->Push(kind) && (name != nullptr ? args->Push(name) : args->Push(SNull())) &&
                        args->Push(a) && args->Push(b) && args->Push(c) && args->Push(d) &&
                        args->Push(value1) && args->Push(value2) && args->Push(value3) &&
                        args->Push(value4) && (data.length != 0 ? args->Push(data) : args->Push(SNull()));
    if (!pushed) return false;
    args->End(context, contextLength);
    return proc->CallProcedure();
}

void SWorldStatisticMgr::ActiveInvoker(void* module) {
    static_cast<SWorldStatisticMgr*>(module)->Active();
}

void SWorldStatisticMgr::Active() {
    if (m_SaveCursor != 0) {
        ProcessCurSave();
        return;
    }
    if (SUnixTimeStamp() - m_PassStart > kStatPassInterval) RestartSave();
}

// Writes the money records at once, outside the step and record budgets, then leaves the cursor at
// the start of the walk. A non-zero cursor is how Active and ShutdownLoop know that a pass is
// under way. Called during a pass, it sends the walk back to its start.
void SWorldStatisticMgr::RestartSave() {
    m_PassStart = SUnixTimeStamp();
    m_SaveCursor = 0;
    size_t count = 0;
    const SStatGroup& money = SStatGroups(count)[0];
    for (uint32_t k = 0; k < kMoneyRecords; ++k) {
        int64_t* c = m_Counters.get() + 4 * k;
        // The last record is shorter: with counters 0..74, k = 18 starts at 72 and has 3 left. The
        // zeroed copy gives records() four numbers without reading counter 75, which belongs to
        // the walk; the clearing below stops at n for the same reason.
        const uint32_t n = k + 1 < kMoneyRecords ? 4 : kStatWalkStart - 4 * k;
        int64_t values[4] = {};
        for (uint32_t i = 0; i < n; ++i) values[i] = c[i];
        SStatRecord r;
        if (money.records(4 * k, values, &r) == 0) continue;
        WriteStat(r.kind, nullptr, 0, 0, 0, 0, r.value[0], r.value[1], r.value[2], r.value[3], SBinary{},
                  nullptr, 0);
        for (uint32_t i = 0; i < n; ++i) c[i] = 0;
    }
    m_SaveCursor = kStatWalkStart;
}

// The savers share one fresh pair of budgets per call. When the budget runs out the cursor stays
// where it is; if the very last entry spends it, the reset to 0 is left to the next call.
void SWorldStatisticMgr::ProcessCurSave() {
    int32_t steps = kStatStepBudget;
    int32_t records = kStatRecordBudget;
    for (uint32_t s = 0; s < kStatSaverNum; ++s) {
        if (!RunSaver(s, steps, records)) return;
    }
    if (m_SaveCursor >= kStatCounterNum - 1) m_SaveCursor = 0;
}

bool SWorldStatisticMgr::RunSaver(uint32_t saver, int32_t& steps, int32_t& records) {
    size_t count = 0;
    const SStatGroup* groups = SStatGroups(count);
    SStatRecord out[kStatMaxRecords];  // filled only for entries that have records
    for (size_t g = 0; g < count; ++g) {
        const SStatGroup& group = groups[g];
        if (group.saver != saver) continue;
        while (m_SaveCursor >= group.first && m_SaveCursor <= group.last) {
            // Every record needs a non-zero counter: the empty entries ahead that the step can
            // still pay for are passed in one scan, charged as if examined one by one.
            const uint32_t affordable = uint32_t((steps + group.stepCost - 1) / group.stepCost);
            const uint32_t end = std::min(group.last + 1, m_SaveCursor + affordable * group.entry);
            const int64_t* from = m_Counters.get() + m_SaveCursor;
            const int64_t* hit = std::find_if(from, static_cast<const int64_t*>(m_Counters.get() + end),
                                              [](int64_t v) { return v != 0; });
            // Rounds down to whole entries: with entries of 4 counters and a hit at offset 9, 2
            // entries are passed and the cursor moves 8, to the start of the entry with the hit.
            // With no hit the whole span counts as empty.
            const uint32_t empty = uint32_t(hit - from) / group.entry;
            if (empty > 0) {
                m_SaveCursor += empty * group.entry;
                steps -= int32_t(empty) * group.stepCost;
                if (steps <= 0) return false;
                continue;
            }
            int64_t* c = m_Counters.get() + m_SaveCursor;
            const int n = group.records(m_SaveCursor - group.first, c, out);
            for (int i = 0; i < n; ++i) {
                const SStatRecord& r = out[i];
                char name[kItemNameSize];
                if (r.item >= 0) ItemName(r.item, name);
                const bool written =
                    WriteStat(r.kind, r.item >= 0 ? name : nullptr, r.a, r.b, r.c, r.d, r.value[0],
                              r.value[1], r.value[2], r.value[3], SBinary{}, nullptr, 0);
                // A record with clearFrom 2 and clearCount 3 zeroes c[2] to c[4]; a clearCount of
                // 0 zeroes the whole entry. A failed write clears nothing. Later records of the
                // entry are unaffected, since out was filled before the loop.
                if (written && group.clear == kStatClearOnSuccess) {
                    const uint32_t first = r.clearCount != 0 ? r.clearFrom : 0;
                    const uint32_t last = r.clearCount != 0 ? first + r.clearCount : group.entry;
                    for (uint32_t k = first; k < last; ++k) c[k] = 0;
                }
            }
            if (n > 0) {
                records -= group.perRecord ? group.recordCost * n : group.recordCost;
                if (group.clear == kStatClearAlways) {
                    for (uint32_t k = 0; k < group.entry; ++k) c[k] = 0;
                }
            }
            steps -= group.stepCost;
            // Moved on before the budget check, so the next call resumes at the following entry
            // and does not write this one again. An entry is finished whole, so either budget may
            // end below zero.
            m_SaveCursor += group.entry;
            if (steps <= 0 || records <= 0) return false;
        }
    }
    return true;
}

void SWorldStatisticMgr::NotifyShutdown() {
    m_ShutdownFlag = 1;
    RestartSave();
}

// Meant to be called repeatedly after NotifyShutdown until it returns true. Each call does one
// budgeted part of the pass; once kStatShutdownSeconds have gone by since the restart it answers
// true with the rest unwritten.
bool SWorldStatisticMgr::ShutdownLoop() {
    if (m_ShutdownFlag == 0) return false;
    if (m_SaveCursor == 0) return true;
    if (SUnixTimeStamp() - m_PassStart > kStatShutdownSeconds) return true;
    ProcessCurSave();
    return false;
}
