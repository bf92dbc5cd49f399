// STimeTaskScheduler: a core's periodic tasks in nine levels of fixed period. Each pass
// runs every task whose period has elapsed once, dropping missed periods while keeping the
// task on its period grid; Start spreads the first runs of a level over one period.
// One scheduler per core, used on that core's thread only. It owns its task records, not
// the callbacks' arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "server/zor_efstat.h"

enum STIME_TASK_LEVEL : uint32_t { kTimeTaskLevels = 9 };

// Period of each level in milliseconds.
extern const int64_t g_TimeScheduleTime[kTimeTaskLevels];

using STimeTaskProc = void (*)(void*);

class STimeTaskScheduler {
public:
    // clock: the millisecond clock (SGetMilliSecondes when null).
    explicit STimeTaskScheduler(SMilliClock clock = nullptr);

    // False for a level above 8. Tasks stay for the scheduler's life.
    bool RegTimeTask(uint32_t level, STimeTaskProc callback, void* argument);
    // The first task of the level with this callback starts a new period now.
    void RefreshTimeTask(uint32_t level, STimeTaskProc callback);
    void Start();
    // withSamples: time each call when shared slot 6754 is on and print the samples.
    void Breathe(uint32_t withSamples);
    void Stop() {}

private:
    struct STask {
        STimeTaskProc callback;
        void* argument;
        uint32_t stamp;  // relative time at which the current period began
    };
    struct SLevel {
        int64_t period;
        std::vector<STask> tasks;
    };

    uint32_t Now() const { return m_Clock() - m_Start; }

    SLevel m_Levels[kTimeTaskLevels];
    uint32_t m_Start;
    SEfSampleHelper m_Samples;
    SMilliClock m_Clock;
};

// On the calling core's scheduler; false (or nothing) off the runner threads.
bool SRegTimeTask(uint32_t level, STimeTaskProc callback, void* argument);
void SRefreshTimeTask(uint32_t level, STimeTaskProc callback);
