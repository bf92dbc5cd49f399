// The setting of the game's wall clock (SGetTime, runtime/zor_time.h): the environment value
// ZOR_CLOCK, which start-up reads once and hands to SSetClock before any core runs, so every
// core, the scripts and the calendar see the same present. Unset or empty, the clock is the
// real one; "+S" or "-S" runs it S seconds ahead of or behind the real one; "YYYY-MM-DD
// hh:mm:ss" (local time) makes it read that at start-up and run on; "fixed YYYY-MM-DD
// hh:mm:ss" holds it there. The parsing is safe from any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

constexpr const char* kClockEnv = "ZOR_CLOCK";

struct SClockSetting {
    bool fixed = false;
    int64_t offset = 0;  // seconds added to the real clock, when not fixed
    int64_t at = 0;      // the instant the clock holds, when fixed

    bool IsReal() const { return !fixed && offset == 0; }
    // The clock's reading when the real clock reads real.
    int64_t Read(int64_t real) const { return fixed ? at : real + offset; }
};

// Parses text (null for unset) with the real clock reading now. On failure out is the real
// clock and why holds the refusal for the operator: ZOR_CLOCK="<text>" is refused: <reason>.
bool SParseClockSetting(const char* text, time_t now, SClockSetting& out, std::string& why);
// Makes SGetTime follow the setting: called by start-up before any other thread exists (tests
// restore the real clock with a default setting).
void SSetClock(const SClockSetting& setting);
// The start-up log's line of a setting other than the real clock, read at now.
std::string SDescribeClock(const char* text, const SClockSetting& setting, time_t now);
