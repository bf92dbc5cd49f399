/*
 * Exercises the block through which a center side and a world side exchange integer slots and
 * notify bits. A write with a notify sets the slot and turns on a bit for the other side. The
 * world's bits are read as a snapshot and cleared only if they have not changed since, while the
 * center's are taken in one call. Two tests check this on one thread, the last with both sides
 * running at once.
 */
#include "player/zor_cwplayershrdata.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(CWPlayerShrDataTest, SlotsStartAtZeroAndIndexesOutsideChangeNothing) {
    SCWPlayerShrData block;
    ASSERT_TRUE(block.Init());
    EXPECT_EQ(block.GetWorldShrIData(player_shrw_level), 0);
    EXPECT_EQ(block.GetWorldShrIData(player_shrw_alive), 0);
    block.ChgCenterShrIData(player_shrc_notify, 3);
    block.ChgWorldShrIData(player_shrw_save_inst, 4);
    EXPECT_EQ(block.GetCenterShrIData(player_shrc_notify), 3);
    EXPECT_EQ(block.GetWorldShrIData(player_shrw_save_inst), 4);
    // Indexes past either side's slots reach neither side.
    for (int index : {-1, 12, 41}) {
        block.ChgCenterShrIData(SPlayerShrCenterWIData(index), 99);
        EXPECT_EQ(block.GetCenterShrIData(SPlayerShrCenterWIData(index)), 0) << index;
    }
    for (int index : {-1, 29, 41}) {
        block.ChgWorldShrIData(SPlayerShrWorldWIData(index), 99);
        EXPECT_EQ(block.GetWorldShrIData(SPlayerShrWorldWIData(index)), 0) << index;
    }
    // The loop stops before the last slot, which holds the 4 written above; a stray center write
    // that had landed among the world's slots would show up here.
    for (int index = 0; index < player_shrw_num - 1; ++index)
        EXPECT_EQ(block.GetWorldShrIData(SPlayerShrWorldWIData(index)), 0) << index;
    EXPECT_EQ(block.GetWorldShrIData(player_shrw_sex), 0);
    EXPECT_EQ(block.GetCenterShrIData(player_shrc_notify), 3);
}

TEST(CWPlayerShrDataTest, CenterClearsOnlyAnUnchangedSnapshot) {
    SCWPlayerShrData block;
    block.Init();
    block.ChgWorldShrIDataNotify(player_shrw_level, 10, kShrwNotifyLevel);
    block.ChgWorldShrIDataNotify(player_shrw_level, 11, kShrwNotifyLevel);
    const int32_t snapshot = block.GetWorldNotify();
    // Two changes leave one bit: the mask tells which value changed, not how often, and the slot
    // holds the latest, 11.
    EXPECT_EQ(snapshot, kShrwNotifyLevel);
    EXPECT_EQ(block.GetWorldShrIData(player_shrw_level), 11);
    block.ChgWorldShrIDataNotify(player_shrw_answer_score, 5, kShrwNotifyAnswerScore);
    // The score's bit came after the snapshot, so the clear is refused and both bits stay for the
    // next read.
    EXPECT_FALSE(block.ClearWorldNotify(snapshot));
    EXPECT_EQ(block.GetWorldNotify(), kShrwNotifyLevel | kShrwNotifyAnswerScore);
    EXPECT_TRUE(block.ClearWorldNotify(block.GetWorldNotify()));
    EXPECT_EQ(block.GetWorldNotify(), 0);
}

// Each side counts the bits it turned on from 0 and the other side counts the bits it took;
// after both threads end the counts agree only when no bit was lost or taken twice.
TEST(CWPlayerShrDataTest, MasksLoseNoBitUnderTwoThreads) {
    constexpr int kRounds = 100000;
    SCWPlayerShrData block;
    block.Init();
    std::atomic<bool> go{false};
    int64_t centerSet = 0, centerTaken = 0, worldSet = 0, worldTaken = 0;
    auto bitsOf = [](int32_t mask) { return int64_t(__builtin_popcount(uint32_t(mask))); };
    std::thread center([&] {
        // Both threads wait for go, so that neither finishes its rounds before the other has
        // started.
        while (!go.load()) {
        }
        for (int i = 0; i < kRounds; ++i) {
            const int32_t bit = 1 << (i % 4);
            // The call returns the mask from before the write, so a bit counts only if it was off:
            // bit 4 over an old mask of 5 adds 0, over an old mask of 1 it adds 1.
            centerSet += bitsOf(bit & ~block.ChgCenterShrIDataNotify(player_shrc_friend_cnt, i, bit));
            const int32_t snapshot = block.GetWorldNotify();
            // A refused clear counts nothing, as its bits are still set and a later snapshot will
            // hold them.
            if (snapshot != 0 && block.ClearWorldNotify(snapshot)) worldTaken += bitsOf(snapshot);
        }
    });
    std::thread world([&] {
        while (!go.load()) {
        }
        for (int i = 0; i < kRounds; ++i) {
            const int32_t bit = 1 << (i % 4);
            worldSet += bitsOf(bit & ~block.ChgWorldShrIDataNotify(player_shrw_level, i, bit));
            centerTaken += bitsOf(block.TakeCenterNotify());
        }
    });
    go.store(true);
    center.join();
    world.join();
    // Bits turned on after the other side's last round are still in the masks; without this final
    // take the totals would fall short.
    centerTaken += bitsOf(block.TakeCenterNotify());
    const int32_t rest = block.GetWorldNotify();
    ASSERT_TRUE(block.ClearWorldNotify(rest));
    worldTaken += bitsOf(rest);
    EXPECT_GT(centerSet, 0);
    EXPECT_EQ(centerTaken, centerSet);
    EXPECT_EQ(worldTaken, worldSet);
    EXPECT_EQ(block.GetCenterShrIData(player_shrc_friend_cnt), kRounds - 1);
}

}  // namespace
