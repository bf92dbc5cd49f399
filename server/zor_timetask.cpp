/*
 * Runs a core's periodic callbacks from one polling loop. Times are unsigned 32-bit milliseconds
 * counted from m_Start, and each task holds the stamp at which its current period began. Register
 * the tasks, call Start to lay out their first runs, then call Breathe repeatedly; tasks may also
 * be added later, even from a callback.
 */
#include "server/zor_timetask.h"

#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"

const int64_t g_TimeScheduleTime[kTimeTaskLevels] = {10, 25, 41, 50, 100, 200, 300, 500, 1000};

STimeTaskScheduler::STimeTaskScheduler(SMilliClock clock, SMicroClock passClock)
    : m_Samples(clock),
      m_Clock(clock != nullptr ? clock : SGetMilliSecondes),
      m_PassClock(passClock != nullptr ? passClock : SGetMicroSecondes) {
    for (uint32_t i = 0; i < kTimeTaskLevels; ++i) m_Levels[i].period = g_TimeScheduleTime[i];
    m_Start = m_Clock();
    m_Samples.Init(10, 5000);
}

bool STimeTaskScheduler::RegTimeTask(uint32_t level, STimeTaskProc callback, void* argument) {
    if (level >= kTimeTaskLevels) return false;
    m_Levels[level].tasks.push_back({callback, argument, 0, 0});
    return true;
}

void STimeTaskScheduler::RefreshTimeTask(uint32_t level, STimeTaskProc callback) {
    if (level >= kTimeTaskLevels) return;
    for (STask& task : m_Levels[level].tasks) {
        if (task.callback == callback) {
            task.stamp = Now();
            return;
        }
    }
}

void STimeTaskScheduler::Start() {
    for (SLevel& level : m_Levels) {
        int64_t n = static_cast<int64_t>(level.tasks.size());
        // First runs begin 1000 ms after the start and lie at least 3 ms apart: four tasks on the
        // 100 ms level get stamps 900, 925, 950 and 975 and fall due at 1000, 1025, 1050 and 1075.
        int64_t spacing = n != 0 ? level.period / n : 3;
        if (spacing < 3) spacing = 3;
        for (int64_t k = 0; k < n; ++k) {
            level.tasks[static_cast<size_t>(k)].stamp =
                static_cast<uint32_t>(1000 + k * spacing - level.period);
        }
    }
    // The stamps just written count from here.
    m_Start = m_Clock();
}

void STimeTaskScheduler::Breathe(uint32_t withSamples) {
    bool sampling = withSamples != 0 && SGetCenterComShrData(kCShrBreatheSamples) != 0;
    for (uint32_t l = 0; l < kTimeTaskLevels; ++l) {
        SLevel& level = m_Levels[l];
        // Index loop: a callback may append tasks to this level, which moves the records.
        for (size_t i = 0; i < level.tasks.size(); ++i) {
            uint32_t now = Now();
            // The signed view of the unsigned difference holds across a wrap of the counter and
            // makes a stamp still ahead negative, which is not due.
            int64_t elapsed = static_cast<int32_t>(now - level.tasks[i].stamp);
            if (elapsed < level.period) continue;
            const uint64_t begin = m_PassClock();
            level.tasks[i].callback(level.tasks[i].argument);
            const uint64_t end = m_PassClock();
            STask& task = level.tasks[i];  // after the call, which may have moved the records
            level.timing.Pass(task.lastCall, begin, end);
            task.lastCall = begin;
            if (sampling)
                m_Samples.PushData(static_cast<int32_t>(i), static_cast<int32_t>(l),
                                   static_cast<int32_t>((end - begin) / 1000));
            // With a period of 100 and 250 elapsed, the task has run once, the stamp becomes now -
            // 50 and the next run is due 50 ms after now. This replaces any stamp the callback set
            // on its own task.
            task.stamp = now - static_cast<uint32_t>(elapsed % level.period);
        }
    }
    if (sampling) m_Samples.OutputData("LogicBreathe", SGetCenterComShrData(kCShrBreatheThreshold));
}

void STimeTaskScheduler::ClearTiming() {
    for (SLevel& level : m_Levels) level.timing.Clear();
}

bool SRegTimeTask(uint32_t level, STimeTaskProc callback, void* argument) {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr && core->GetScheduler().RegTimeTask(level, callback, argument);
}

void SRefreshTimeTask(uint32_t level, STimeTaskProc callback) {
    if (SServerCore* core = SGetCurServerCore()) core->GetScheduler().RefreshTimeTask(level, callback);
}
