/*
 * Gathers a core's loop turns into windows and, as one closes, turns the scheduler's figures and
 * its own into text lines. The window's end is noticed only inside Turn, so a window lasts until
 * the first turn ending late enough. The figures are read before they are cleared, and both sets
 * restart together.
 */
#include "server/zor_passreport.h"

#include <algorithm>
#include <cstdio>

#include "server/zor_timetask.h"

bool SPassReport::Turn(uint64_t start, uint64_t end, uint32_t players, STimeTaskScheduler& scheduler,
                       std::vector<std::string>& lines) {
    if (m_WindowStart == 0) m_WindowStart = start;
    // m_LastStart outlives the window, so the period across a boundary is still counted; on the
    // first turn it is 0 and adds none.
    m_Turns.Pass(m_LastStart, start, end);
    m_LastStart = start;
    m_Players = std::max(m_Players, players);
    if (end - m_WindowStart < kWindowUs) return false;
    // A window in which players were online is reported even when the last has left by its
    // end: the passes of a mass logout are in it.
    const bool report = m_Players != 0;
    if (report) {
        const double seconds = double(end - m_WindowStart) / 1e6;
        lines.clear();
        char what[96];
        for (uint32_t l = 0; l < kTimeTaskLevels; ++l) {
            const size_t tasks = scheduler.GetTaskCount(l);
            if (tasks == 0) continue;
            const SPassTiming& timing = scheduler.GetTiming(l);
            const double hz = 1000.0 / double(g_TimeScheduleTime[l]);
            std::snprintf(what, sizeof what, "%.4g Hz pass (level %u, %zu task%s)", hz, l, tasks,
                          tasks == 1 ? "" : "s");
            char rate[96];
            // The passes of all the level's tasks are summed, so dividing by tasks gives the rate
            // of one: 3 tasks with 18000 passes in 60 s read 100 Hz.
            std::snprintf(rate, sizeof rate, "%llu passes at %.2f Hz of %.4g Hz, ",
                          static_cast<unsigned long long>(timing.Passes()),
                          double(timing.Passes()) / double(tasks) / seconds, hz);
            lines.push_back(Line(what, seconds, rate + timing.Figures()));
        }
        lines.push_back(
            Line("loop turns", seconds, std::to_string(m_Turns.Passes()) + " turns, " + m_Turns.Figures()));
    }
    // Reached without a report too, so an idle window's figures don't run into the next.
    m_Turns.Clear();
    scheduler.ClearTiming();
    m_WindowStart = end;
    m_Players = 0;
    return report;
}

std::string SPassReport::Line(const std::string& what, double seconds, const std::string& figures) const {
    char over[32];
    std::snprintf(over, sizeof over, " over %.1f s: ", seconds);
    return m_Name + (" " + what) + over + figures + ", players " + std::to_string(m_Players);
}
