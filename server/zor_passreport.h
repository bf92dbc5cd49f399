// SPassReport: a core's account of how its passes ran, one window of 60 s at a time. Each
// window with players online at the end of any of its turns reports one line for every level
// of the core's scheduler that has tasks (the calls the scheduler timed: how many ran and at
// what rate per task against the level's, their period and duration) and one for the turns of
// the core's loop, which carry every level and the message intake, most of them without any
// game work. It owns the loop turns' figures; the levels' figures are the scheduler's, which
// it clears with every window. One per core, used on that core's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/zor_passtiming.h"

class STimeTaskScheduler;

class SPassReport {
public:
    static constexpr uint64_t kWindowUs = 60'000'000;

    // The name that begins the lines (the core's).
    void SetName(const char* name) { m_Name = name; }

    // One turn of the core's loop from start to end (microseconds) with players online at its
    // end. A turn that ends 60 s or more after the window opened closes it: when players were
    // online at the end of any of its turns, true and the window's lines in lines (replacing
    // what it held); either way every figure, the scheduler's too, starts afresh. False for
    // every other turn.
    bool Turn(uint64_t start, uint64_t end, uint32_t players, STimeTaskScheduler& scheduler,
              std::vector<std::string>& lines);

private:
    // "<name> <what> over <s> s: <figures>, players <n>".
    std::string Line(const std::string& what, double seconds, const std::string& figures) const;

    const char* m_Name = "";
    SPassTiming m_Turns;
    uint64_t m_WindowStart = 0;  // start of the window's first turn; 0 before the first turn
    uint64_t m_LastStart = 0;
    uint32_t m_Players = 0;  // the most online at the end of a turn of the window
};
