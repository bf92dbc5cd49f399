// SHeapTrimmer: hands the general heap's free pages back to the kernel (malloc_trim) after a
// large logout, so that resident memory follows the players online, not the most there ever
// were. Its owner feeds it, once a second, the online count and whether logouts are still
// under way (players quitting, database calls not yet answered). It trims when the count has
// fallen by a good part since the last trim and the fall has paused (or is a quarter of the
// count the trim started from), at most once a tick; and once more after that, when the count
// has held still and nothing was under way for a few ticks, for what the logouts free last
// (the final saves, the world cores' clean-up). Owned by one core and called on its thread;
// the trim itself is safe from any thread. STrimHeap is the one trim, for the other points
// where much heap is freed at once (a world core destroying a closed map).
#pragma once

#include <cstdint>

// Hands the free pages of every heap arena back to the kernel. Safe from any thread; it walks
// the whole heap, so it belongs at rare points only.
void STrimHeap();

class SHeapTrimmer {
public:
    // Players that must have left since the last trim before another.
    static constexpr uint32_t kMinLeft = 64;
    // Quiet ticks (the count still, nothing under way) before the follow-up trim.
    static constexpr uint32_t kQuietTicks = 2;

    using TrimFn = void (*)();
    // The process heap's trim by default; tests give their own.
    explicit SHeapTrimmer(TrimFn trim = nullptr);

    // The online count of this tick and whether logouts are still under way; true when it
    // trimmed.
    bool Tick(uint32_t online, bool busy);

private:
    TrimFn m_Trim;
    uint32_t m_High = 0;   // the most online since the last trim
    uint32_t m_Last = 0;   // the count of the previous tick
    bool m_Due = false;    // a follow-up trim waits for the quiet
    uint32_t m_Quiet = 0;  // quiet ticks in a row while one is due
};
