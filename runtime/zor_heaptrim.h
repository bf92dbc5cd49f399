// SHeapTrimmer: hands the general heap's free pages back to the kernel (malloc_trim) after a
// large logout, so that resident memory follows the players online, not the most there ever
// were. Its owner feeds it the online count once a second; it trims when the count has fallen
// by a good part since the last trim and the fall has paused (or is a quarter of the count the
// trim started from), at most once a tick; and once more when the count has then held still
// for a few ticks, for what the logouts free later (the world cores' clean-up, the final
// saves). Owned by one core and called on its thread; the
// trim itself is safe from any thread.
#pragma once

#include <cstdint>

class SHeapTrimmer {
public:
    // Players that must have left since the last trim before another.
    static constexpr uint32_t kMinLeft = 64;
    // Ticks the count holds still after a trim before the one that follows it.
    static constexpr uint32_t kSettleTicks = 3;

    using TrimFn = void (*)();
    // The process heap's trim by default; tests give their own.
    explicit SHeapTrimmer(TrimFn trim = nullptr);

    // The online count of this tick; true when it trimmed.
    bool Tick(uint32_t online);

private:
    TrimFn m_Trim;
    uint32_t m_High = 0;  // the most online since the last trim
    uint32_t m_Last = 0;  // the count of the previous tick
    uint32_t m_Settle = 0;  // still ticks left before the follow-up trim; 0: none due
};
