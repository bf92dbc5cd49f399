/*
 * Tests the center's shared data, a block of numbered 32-bit slots in the global g_CShrData that
 * free functions read and change. Global task values, function switches and the debug setting are
 * views of the same slots, so the tests write through one accessor and read through another.
 * Changes to task values also raise a flag that tells the saver to copy the block. The data
 * outlives each test, so each one starts with Init.
 */
#include "server/zor_centershrdata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "server/zor_servercore.h"

namespace {

TEST(CenterShrData, InitFillsTheStartValues) {
    // Set before Init because slot 6663 takes its start value from it.
    g_SysTime = 1700000000;
    EXPECT_EQ(g_CShrData.Init(), 1);
    struct Case {
        int32_t slot, value;
    } cases[] = {{0, 0},
                 {3, 1},
                 {4, 1},
                 {5, 1},
                 {6, 1},
                 {7, 1},
                 {8, 0},
                 {9, 1},
                 {5126, 1},
                 {6664, 50},
                 {6666, 1},
                 {6734, 1},
                 {6663, 1700000000},
                 {511, 0},
                 {6763, 0}};
    for (const Case& c : cases) EXPECT_EQ(SGetCenterComShrData(c.slot), c.value) << c.slot;
    for (uint32_t i = 0; i < kCShrRewardRotationCount; ++i) {
        int32_t v = SGetCenterComShrData(static_cast<int32_t>(kCShrRewardRotationFirst + i));
        ASSERT_TRUE(v >= 0 && v < 12) << i;
    }
}

TEST(CenterShrData, OutOfRangeSlotsChangeNothing) {
    g_CShrData.Init();
    // A marker in the last valid slot, to show that writes to 6764 and beyond do not spill into
    // it.
    SChgCenterComShrData(6763, 77);
    for (int32_t slot : {6764, -1, 9999, static_cast<int32_t>(0x80000000)}) {
        EXPECT_EQ(SGetCenterComShrData(slot), 0);
        SChgCenterComShrData(slot, 5);
        SChgCenterUComShrData(slot, 5);
        EXPECT_EQ(SAddCenterComShrData(slot, 1), 0);
        EXPECT_EQ(SGetCenterComShrData(slot), 0);
    }
    EXPECT_EQ(SGetCenterComShrData(6763), 77);  // the last slot is untouched by its neighbours
    // This value does not fit int32_t, so it shows that the unsigned accessors keep all 32 bits.
    SChgCenterUComShrData(6763, 0xFFFFFFFFu);
    EXPECT_EQ(SGetCenterUComShrData(6763), 0xFFFFFFFFu);
    // Valid ids run from 1 to 500; these are the nearest ones outside. A refused change must not
    // raise the changed flag either.
    for (uint32_t id : {0u, 501u}) {
        SChgGlobalTaskShrData(id, 7);
        SModGlobalTaskShrData(id, 7);
        EXPECT_EQ(SGetGlobalTaskShrData(id), 0);
    }
    EXPECT_EQ(SGetCenterComShrData(kCShrGlobalTaskChanged), 0);
    SModExteraGlobalTaskShrData(5, 3);
    SModExteraGlobalTaskShrData(-1, 3);
    EXPECT_EQ(SGetExteraGlobalTaskShrData(5), 0);
    EXPECT_EQ(SGetCenterComShrData(kCShrGlobalTaskChanged), 0);
}

TEST(CenterShrData, GlobalTaskValuesAndFunctionSwitches) {
    g_CShrData.Init();
    // Task value n lives in slot 10 + n: 1 is slot 11 and 500 is slot 510. Extra value 0 is slot
    // 126, inside that same range.
    SChgGlobalTaskShrData(1, 11);
    SChgGlobalTaskShrData(500, 12);
    EXPECT_EQ(SGetCenterComShrData(11), 11);
    EXPECT_EQ(SGetCenterComShrData(510), 12);
    EXPECT_EQ(SGetCenterComShrData(kCShrGlobalTaskChanged), 1);
    SModExteraGlobalTaskShrData(0, 4);
    EXPECT_EQ(SGetCenterComShrData(126), 4);
    EXPECT_EQ(SGetExteraGlobalTaskShrData(0), 4);
    SChgCenterDebugEnable(3);
    EXPECT_EQ(SGetCenterComShrData(10), 3);
    EXPECT_EQ(SGetCenterDebugEnable(), 3);

    // Switch n is bit (n - 1) % 32 of slot 63 + (n - 1) / 32. For 320 that is 319 / 32 = 9, so
    // slot 72, and bit 31.
    struct Case {
        uint32_t sw;
        int32_t slot;
        uint32_t bit;
    } cases[] = {{1, 63, 0}, {32, 63, 31}, {33, 64, 0}, {320, 72, 31}};
    for (const Case& c : cases) {
        // Clears the slot and the changed flag left by the previous case, so the checks see this
        // switch alone.
        g_CShrData.Init();
        SChgGlobalFuncSwitchEnable(c.sw, 1);
        EXPECT_EQ(SGetCenterUComShrData(c.slot), 1u << c.bit) << c.sw;
        EXPECT_EQ(SIsEnableGlobalFuncSwitch(c.sw), 1);
        EXPECT_EQ(SGetCenterComShrData(kCShrGlobalTaskChanged), 1);
        SChgGlobalFuncSwitchEnable(c.sw, 0);
        EXPECT_EQ(SGetCenterComShrData(c.slot), 0);
        EXPECT_EQ(SIsEnableGlobalFuncSwitch(c.sw), 0);
    }
    g_CShrData.Init();
    SChgGlobalFuncSwitchEnable(0, 1);
    SChgGlobalFuncSwitchEnable(321, 1);
    EXPECT_EQ(SIsEnableGlobalFuncSwitch(0), 0);
    EXPECT_EQ(SIsEnableGlobalFuncSwitch(321), 0);
    EXPECT_EQ(SGetCenterComShrData(kCShrGlobalTaskChanged), 0);
}

// Counters shared by the cores never lose an addition.
TEST(CenterShrData, AdditionsFromSeveralThreadsAreNeverLost) {
    g_CShrData.Init();
    // The expected sums are 160000, -320000 and 160000, well inside int32_t.
    constexpr int kThreads = 8, kAdds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kAdds; ++i) {
                SAddCenterComShrData(6742, 1);
                SAddCenterComShrData(6743, -2);
                SModGlobalTaskShrData(7, 1);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(SGetCenterComShrData(6742), kThreads * kAdds);
    EXPECT_EQ(SGetCenterComShrData(6743), -2 * kThreads * kAdds);
    EXPECT_EQ(SGetGlobalTaskShrData(7), kThreads * kAdds);
}

// A world keeps changing a global task value while the center saves the block; the save
// that follows the last change always carries it, because the changed flag is taken before
// the block is copied.
TEST(CenterShrData, SavingTheGlobalTaskBlockLosesNoChange) {
    g_CShrData.Init();
    uint8_t block[kCShrGlobalTaskBlockSize];
    EXPECT_FALSE(g_CShrData.TakeChangedGlobalTaskBlock(block));
    constexpr int kChanges = 200000;
    std::atomic<bool> done{false};
    // Written by save on the test thread alone, so it needs no lock; it keeps its value when there
    // is nothing to take.
    int32_t saved = 0;
    std::thread world([&] {
        for (int i = 1; i <= kChanges; ++i) SChgGlobalTaskShrData(3, i);
        done = true;
    });
    auto save = [&] {
        if (!g_CShrData.TakeChangedGlobalTaskBlock(block)) return;
        std::memcpy(&saved, block + 2 * 4, 4);  // value 3 is the third of the block
    };
    while (!done.load()) save();
    world.join();
    // The last change can come after the loop's final take, so one more save is needed once the
    // world has ended. If the loop already took it, this call does nothing.
    save();
    EXPECT_EQ(saved, kChanges);
    EXPECT_FALSE(g_CShrData.TakeChangedGlobalTaskBlock(block));

    int32_t stored[kCShrGlobalTaskCount + 10] = {};
    stored[0] = 41;
    stored[499] = 42;
    stored[500] = 43;  // beyond the block: never read
    SChgGlobalTaskShrData(1, 1);
    g_CShrData.LoadGlobalTaskBlock(reinterpret_cast<uint8_t*>(stored), sizeof stored);
    EXPECT_EQ(SGetGlobalTaskShrData(1), 41);
    EXPECT_EQ(SGetGlobalTaskShrData(500), 42);
    EXPECT_EQ(SGetCenterComShrData(511), 0);
    // Four bytes hold one value, here stored[1], which is 0: value 1 is replaced and value 500
    // keeps its 42.
    g_CShrData.LoadGlobalTaskBlock(reinterpret_cast<uint8_t*>(stored + 1), 4);  // a short block
    EXPECT_EQ(SGetGlobalTaskShrData(1), 0);
    EXPECT_EQ(SGetGlobalTaskShrData(500), 42);
}

}  // namespace
