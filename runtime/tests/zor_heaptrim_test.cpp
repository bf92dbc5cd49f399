#include "runtime/zor_heaptrim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/zor_heaphole.h"

namespace {

int g_Trims = 0;
bool CountTrim() {
    ++g_Trims;
    return true;  // each slice ends a cycle
}

TEST(HeapTrimmer, TrimsOnceALargeLogoutPausesOrPassesAQuarter) {
    struct Case {
        const char* what;
        std::vector<uint32_t> online;  // one count a tick
        std::vector<int> trims;        // the ticks that trim
        std::vector<int> busy = {};    // the ticks with logouts still under way
    };
    const Case cases[] = {
        {"growing and steady never trim", {0, 100, 4000, 4000, 4000}, {}},
        {"a fall below the least left never trims", {4000, 3950, 3950, 3937}, {}},
        {"a fall of a quarter trims at once", {4000, 3500, 3000, 2999}, {2}},
        {"a smaller fall trims when it pauses", {4000, 3900, 3800, 3800}, {3}},
        {"each trim starts a new count", {4000, 3900, 3900, 3850, 3800, 3800}, {2, 5}},
        {"all leaving: trims on the way down and at the end",
         {4000, 2000, 1000, 500, 200, 100, 0, 0, 0},
         {1, 2, 3, 4, 5, 6, 8}},
        {"a trim is followed by one more once the count held still", {4000, 3000, 3000, 3000, 3000}, {1, 3}},
        {"a change puts the follow-up off", {4000, 3000, 3000, 3010, 3010, 3010, 3010}, {1, 5}},
        {"the follow-up waits until nothing is under way",
         {4000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000},
         {1, 7},
         {2, 3, 4, 5}},
        {"work under way between quiet ticks starts the wait again",
         {4000, 3000, 3000, 3000, 3000, 3000, 3000},
         {1, 5},
         {3}},
        {"under way alone never trims", {4000, 4000, 4000, 4000}, {}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        g_Trims = 0;
        SHeapTrimmer trimmer(CountTrim);
        std::vector<int> trims;
        for (size_t t = 0; t < c.online.size(); ++t) {
            const bool busy = std::find(c.busy.begin(), c.busy.end(), int(t)) != c.busy.end();
            if (trimmer.Tick(c.online[t], busy)) trims.push_back(int(t));
            while (trimmer.Step()) {
            }
            EXPECT_FALSE(trimmer.Trimming()) << c.what;
        }
        EXPECT_EQ(trims, c.trims) << c.what;
        EXPECT_EQ(g_Trims, int(SHeapTrimmer::kCollectEnds * trims.size())) << c.what;
    }
}

// Cores trimming at once, each after freeing a stretch of its own heap arena, and each first
// handing a trim of its own to the trim thread and dropping that trimmer while the trim runs
// (as a core that stops may): a trim asked while the trim thread is still at an earlier one,
// which may have walked the asker's arena before the asker freed, is served by a trim of its
// own, so that every stretch is back once its trimmer has ended, and a dropped trimmer
// leaves the trim thread nothing to touch.
TEST(HeapTrimmer, EveryTrimGivesBackTheHeapFreedBeforeIt) {
    constexpr int kCores = 4, kRounds = 25;
    std::atomic<int> kept{0};
    std::vector<std::thread> cores;
    for (int c = 0; c < kCores; ++c) {
        cores.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                {
                    SHeapTrimmer dropped;
                    dropped.Start();
                    while (dropped.Step() && dropped.NextHeapPhase() != SHeapTrim::Phase::kHeapWait) {
                    }
                }
                zortest::SHeapHole hole;
                SHeapTrimmer trimmer;
                trimmer.Start();
                while (trimmer.Step()) {
                }
                if (zortest::kHeapGivesPagesBack && hole.Resident() > hole.Pages() / 4) ++kept;
            }
        });
    }
    for (std::thread& core : cores) core.join();
    EXPECT_EQ(kept.load(), 0) << "stretches still resident after their trim ended";
}

}  // namespace
