/*
 * Measures what a core spends its time on, with two independent tools. Scope timers add
 * microseconds to the current record of their slot; the end of a frame folds the named slots into
 * the peaks and clears the current records, and Output prints the peaks. The sample helper keeps
 * the largest value per id and slot, then prints and empties the lot once a period. g_EnableStat
 * gates the timers, the folding and Output, but not the sample helper.
 */
#include "server/zor_efstat.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "runtime/zor_time.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

std::atomic<int32_t> g_EnableStat{0};

const char* const g_LogState[kEfStatNamed] = {
    "world_process_client_msg",
    "world_process_center_msg",
    "world_process_db_ret",
    "world_logicbreathe",
    "world_npc_ai",
    "world_npc_action",
};

void SChgGlobalEFStatMod(int32_t on) {
    // Relaxed order is enough because no other data is published through the flag.
    g_EnableStat.store(on, std::memory_order_relaxed);
}

// Resets the running frame only; the peaks stay until Output clears them.
void SEfStatMgr::Init() {
    for (SRecord& r : m_Current) r = SRecord();
    m_FrameStart = SGetMilliSecondes();
}

void SEfStatMgr::Contribute(int32_t slot, int64_t us) {
    if (slot < 0 || slot >= kEfStatSlots) return;
    SRecord& r = m_Current[slot];
    r.count += 1;
    r.total += us;
    r.max = std::max(r.max, us);
}

int32_t SEfStatMgr::BeginFrame() {
    m_FrameStart = SGetMilliSecondes();
    return 1;
}

void SEfStatMgr::EndFrame() {
    if (Breathe() != 0) Statstic();
}

void SEfStatMgr::Statstic() {
    for (int32_t i = 0; i < kEfStatNamed; ++i) {
        // A peak is the whole record of the frame with the largest total, not a maximum per field:
        // after totals of 500 and 300 the first frame's max and count stay, even if the second had
        // the larger max.
        if (m_Current[i].total > m_Peaks[i].total) m_Peaks[i] = m_Current[i];
    }
    for (SRecord& r : m_Current) r = SRecord();
}

void SEfStatMgr::Output(SOutput& out, int32_t mode, int32_t items) {
    if (Breathe() == 0) return;
    if (items < 0 || items > kEfStatSlots) items = kEfStatSlots;
    // Zero items returns before the clearing at the end, so the peaks are kept.
    if (items == 0) return;
    if (mode == -1) {
        out << "BeginEFState:----------------------------------"
            << "\n";
        for (int32_t i = 0; i < items; ++i) {
            const SRecord& p = m_Peaks[i];
            // Slots past the named ones are never folded, so their peaks are zero and they stop
            // here.
            if (p.total <= 1) continue;
            out << "Staticstic Item:" << (i < kEfStatNamed ? g_LogState[i] : "") << " ----------------- "
                << "\n";
            // Records are in microseconds: 2500 becomes 2.5 ms.
            out << "TotalPerframe:" << static_cast<float>(p.total) / 1000 << "ms \n";
            out << "MaxElapsed Perframe:" << static_cast<float>(p.max) / 1000 << "ms \n";
            out << "RunTimePerFrame: " << static_cast<float>(p.count) << "\n";
            out << "--------------------------"
                << "\n";
        }
        out << "EndEFState:----------------------------------"
            << "\n"
            << SOEndl();
    }
    for (SRecord& r : m_Peaks) r = SRecord();
}

SEfStatContributer::SEfStatContributer(int32_t slot) : m_Slot(slot) {
    if (g_EnableStat.load(std::memory_order_relaxed) != 0)
        m_Start = static_cast<int64_t>(SGetMicroSecondes());
}

SEfStatContributer::~SEfStatContributer() {
    if (g_EnableStat.load(std::memory_order_relaxed) == 0) return;
    int64_t d = static_cast<int64_t>(SGetMicroSecondes()) - m_Start;
    // A clock that stepped back would lower the slot's total, so the span is reported and not
    // counted.
    if (d < 0) {
        printf("Huge counter!!%lld\n", static_cast<long long>(d));
        return;
    }
    if (SEfStatMgr* mgr = SGetEFStatMgr()) mgr->Contribute(m_Slot, d);
}

SEfSampleHelper::SEfSampleHelper(SMilliClock clock) : m_Clock(clock != nullptr ? clock : SGetMilliSecondes) {}

void SEfSampleHelper::Init(int32_t rows, int32_t period) {
    m_Rows = rows;
    m_Period = period;
    m_LastPrint = 0;
    for (auto& row : m_Samples) std::fill(std::begin(row), std::end(row), 0);
}

void SEfSampleHelper::PushData(int32_t id, int32_t slot, int32_t value) {
    if (id < 0 || id >= kIds || slot < 0 || slot >= kSlots) return;
    m_Samples[id][slot] = std::max(m_Samples[id][slot], value);
}

int32_t SEfSampleHelper::GetSample(int32_t id, int32_t slot) const {
    return id >= 0 && id < kIds && slot >= 0 && slot < kSlots ? m_Samples[id][slot] : 0;
}

bool SEfSampleHelper::FormatData(const char* title, int32_t threshold, SOutput& out) {
    uint32_t now = m_Clock();
    // The unsigned difference survives the wrap of the clock: a last print at 4294967290 and now
    // at 10 give 16 ms.
    if (title == nullptr || static_cast<int64_t>(now - m_LastPrint) < m_Period) return false;
    struct SEntry {
        int32_t id, slot, value;
    };
    std::vector<SEntry> entries;
    for (int32_t id = 0; id < kIds; ++id) {
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            if (m_Samples[id][slot] == 0) continue;
            entries.push_back({id, slot, m_Samples[id][slot]});
            // Taken out before the threshold and the row limit apply, so samples that are not
            // printed are gone too.
            m_Samples[id][slot] = 0;
        }
    }
    // Equal values keep their id and slot order; the descending order lets the loop below stop at
    // the first value under the threshold.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SEntry& a, const SEntry& b) { return a.value > b.value; });
    out << title;
    for (int32_t i = 0; i < m_Rows && i < static_cast<int32_t>(entries.size()); ++i) {
        if (entries[i].value < threshold) break;
        out << " Data " << entries[i].id << "-" << entries[i].slot << "-" << entries[i].value;
    }
    out << SOEndl();
    // The period restarts even when only the title was printed.
    m_LastPrint = now;
    return true;
}

void SEfSampleHelper::OutputData(const char* title, int32_t threshold) {
    SStrOutput text;
    if (!FormatData(title, threshold, text)) return;
    SSysDbgLog(text.GetText().c_str(), kSysLogStat, kSysLevelInfo, kSysLogToDb);
}
