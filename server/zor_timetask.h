// STimeTaskScheduler: a core's periodic tasks in nine levels of fixed period. Each pass
// runs every task whose period has elapsed once, dropping missed periods while keeping the
// task on its period grid; Start spreads the first runs of a level over one period. Every
// call of a task is timed on the microsecond clock into its level's pass timing, which the
// core's pass report reads and clears.
// One scheduler per core, used on that core's thread only. It owns its task records, not
// the callbacks' arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "server/zor_efstat.h"
#include "server/zor_passtiming.h"

enum STIME_TASK_LEVEL : uint32_t { kTimeTaskLevels = 9 };

// Period of each level in milliseconds.
extern const int64_t g_TimeScheduleTime[kTimeTaskLevels];

using STimeTaskProc = void (*)(void*);

class STimeTaskScheduler {
public:
    // clock: the millisecond clock the periods run on (SGetMilliSecondes when null);
    // passClock: the microsecond clock the calls are timed on (SGetMicroSecondes when null).
    explicit STimeTaskScheduler(SMilliClock clock = nullptr, SMicroClock passClock = nullptr);

    // False for a level above 8. Tasks stay for the scheduler's life.
    bool RegTimeTask(uint32_t level, STimeTaskProc callback, void* argument);
    // The first task of the level with this callback starts a new period now.
    void RefreshTimeTask(uint32_t level, STimeTaskProc callback);
    void Start();
    // withSamples: time each call when shared slot 6754 is on and print the samples.
    void Breathe(uint32_t withSamples);
    void Stop() {}

    // The level's tasks (0 for a level above 8), and the timing of their calls since the
    // last ClearTiming: a call is a pass, its period runs from the start of the task's call
    // before (in this window or an earlier one).
    size_t GetTaskCount(uint32_t level) const {
        return level < kTimeTaskLevels ? m_Levels[level].tasks.size() : 0;
    }
    const SPassTiming& GetTiming(uint32_t level) const { return m_Levels[level].timing; }
    void ClearTiming();

private:
    struct STask {
        STimeTaskProc callback;
        void* argument;
        uint32_t stamp;     // relative time at which the current period began
        uint64_t lastCall;  // pass clock at the start of the last call; 0 before the first
    };
    struct SLevel {
        int64_t period;
        std::vector<STask> tasks;
        SPassTiming timing;
    };

    uint32_t Now() const { return m_Clock() - m_Start; }

    SLevel m_Levels[kTimeTaskLevels];
    uint32_t m_Start;
    SEfSampleHelper m_Samples;
    SMilliClock m_Clock;
    SMicroClock m_PassClock;
};

// On the calling core's scheduler; false (or nothing) off the runner threads.
bool SRegTimeTask(uint32_t level, STimeTaskProc callback, void* argument);
void SRefreshTimeTask(uint32_t level, STimeTaskProc callback);
