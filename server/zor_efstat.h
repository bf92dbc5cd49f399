// Efficiency statistics of a core: SEfStatMgr accumulates microseconds per statistic slot
// (fed by the scope timer SEfStatContributer) and prints its peaks; SEfSampleHelper keeps
// the largest sample per (id, slot) and prints the large ones at most once per period.
// Each object belongs to one core and is used on that core's thread; g_EnableStat is the
// process-wide switch of the frame statistics, read by every core.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/zor_stream.h"

extern std::atomic<int32_t> g_EnableStat;
void SChgGlobalEFStatMod(int32_t on);

// The millisecond clock the timed helpers read; tests pass their own.
using SMilliClock = uint32_t (*)();

constexpr int32_t kEfStatSlots = 128;
constexpr int32_t kEfStatNamed = 6;  // slots with a name; only these are folded and printed
extern const char* const g_LogState[kEfStatNamed];

class SEfStatMgr {
public:
    struct SRecord {
        int64_t max = 0;
        int64_t total = 0;
        int64_t count = 0;
    };

    void Init();
    void Contribute(int32_t slot, int64_t us);
    int32_t Breathe() const { return g_EnableStat.load(std::memory_order_relaxed) != 0 ? 1 : 0; }
    int32_t BeginFrame();
    void EndFrame();
    void Statstic();
    // mode -1 prints the peaks of the first items slots (items < 0: all) and clears them;
    // any other mode only clears them. Nothing while the statistics are off.
    void Output(SOutput& out, int32_t mode, int32_t items);

    const SRecord& GetCurrent(int32_t slot) const { return m_Current[slot]; }

private:
    SRecord m_Current[kEfStatSlots];
    SRecord m_Peaks[kEfStatSlots];
    uint32_t m_FrameStart = 0;
};

// Adds the time of its scope to a slot of the calling core's statistics while they are on.
class SEfStatContributer {
public:
    explicit SEfStatContributer(int32_t slot);
    ~SEfStatContributer();
    SEfStatContributer(const SEfStatContributer&) = delete;
    SEfStatContributer& operator=(const SEfStatContributer&) = delete;

private:
    int64_t m_Start = 0;
    int32_t m_Slot;
};

class SEfSampleHelper {
public:
    static constexpr int32_t kIds = 256;
    static constexpr int32_t kSlots = 20;

    explicit SEfSampleHelper(SMilliClock clock = nullptr);
    void Init(int32_t rows, int32_t period);
    // Keeps the larger of the stored sample and value; ids and slots out of range are ignored.
    void PushData(int32_t id, int32_t slot, int32_t value);
    // Once per period: the samples at or above threshold as one system-debug line into the
    // log database; every sample is taken out.
    void OutputData(const char* title, int32_t threshold);
    // The text OutputData logs; false (samples kept) when the title is null or the period
    // has not passed.
    bool FormatData(const char* title, int32_t threshold, SOutput& out);
    int32_t GetSample(int32_t id, int32_t slot) const;

private:
    int32_t m_Rows = 0;
    int32_t m_Samples[kIds][kSlots] = {};
    uint32_t m_LastPrint = 0;
    int32_t m_Period = 0;
    SMilliClock m_Clock;
};
