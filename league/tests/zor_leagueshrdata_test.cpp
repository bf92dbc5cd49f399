/*
 * Checks the shared league block, whose integers lie in three groups, one written by the center,
 * one by the worlds and one by both. The first tests run on one thread and pin down bounds, shop
 * counts by item id and the change bits. The last runs eight writers against a clearing thread,
 * because both sides touch the third group at the same time. Each test builds its own block and
 * calls Init before using it.
 */
#include "league/zor_leagueshrdata.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(LeagueShrDataTest, GroupsAreApartAndIndexesOutsideChangeNothing) {
    SCWLeagueShrData block;
    ASSERT_TRUE(block.Init());
    block.ChgCenterShrIData(league_shrc_shop_item_lmt, 7);
    block.ChgWorldShrIData(league_shrw_activity_run, 1);
    block.ChgCWShrIData(league_shrcw_cab_flag, 3);
    // Mod adds to the stored value where Chg overwrites it, so 2 and then -1 leave 1.
    block.ModWorldShrIData(league_shrw_reg_cnt, 2);
    block.ModWorldShrIData(league_shrw_reg_cnt, -1);
    EXPECT_EQ(block.GetCenterShrIData(league_shrc_shop_item_lmt), 7);
    EXPECT_EQ(block.GetWorldShrIData(league_shrw_activity_run), 1);
    EXPECT_EQ(block.GetWorldShrIData(league_shrw_reg_cnt), 1);
    EXPECT_EQ(block.GetCWShrIData(league_shrcw_cab_flag), 3);
    EXPECT_EQ(block.GetWorldShrIData(league_shrw_shop_item_first), 0);
    EXPECT_EQ(block.GetCWShrIData(league_shrcw_chg_bits), 0);

    // The casts force indexes past the enums' ranges. Index 1 lies directly after the center
    // group's slot 0, so an off-by-one bound would show here.
    for (int index : {-1, 1, 113}) {
        block.ChgCenterShrIData(SLeagueShrCenterWIData(index), 99);
        EXPECT_EQ(block.GetCenterShrIData(SLeagueShrCenterWIData(index)), 0) << index;
    }
    for (int index : {-1, 104, 112}) {
        block.ChgWorldShrIData(SLeagueShrWorldWIData(index), 99);
        block.ModWorldShrIData(SLeagueShrWorldWIData(index), 5);
        EXPECT_EQ(block.GetWorldShrIData(SLeagueShrWorldWIData(index)), 0) << index;
    }
    for (int index : {-1, 8, 100}) {
        block.ChgCWShrIData(SLeagueShrCenterWorldWIData(index), 99);
        const SLeagueShrChange change =
            block.UpdateCWShrIData(SLeagueShrCenterWorldWIData(index), [](int32_t v) { return v + 1; });
        // The callback would turn 0 into 1, so an after of 0 shows that its result is not reported
        // for a refused index.
        EXPECT_EQ(change.after, 0) << index;
        EXPECT_EQ(block.GetCWShrIData(SLeagueShrCenterWorldWIData(index)), 0) << index;
    }
    // Nothing outside reached a neighbour: the edge slots keep their values.
    EXPECT_EQ(block.GetCenterShrIData(league_shrc_shop_item_lmt), 7);
    EXPECT_EQ(block.GetWorldShrIData(league_shrw_activity_run), 1);
    EXPECT_EQ(block.GetCWShrIData(league_shrcw_chg_bits), 0);
    EXPECT_EQ(block.GetCWShrIData(league_shrcw_cab_flag), 3);
}

TEST(LeagueShrDataTest, ShopCountsByItemId) {
    SCWLeagueShrData block;
    block.Init();
    block.ChgShopItemLmtCnt(5);
    EXPECT_EQ(block.GetCenterShrIData(league_shrc_shop_item_lmt), 5);
    // Setting the limit to 5 also makes each item from 1 to 100 read 5.
    for (int itemId = 1; itemId <= 100; ++itemId) EXPECT_EQ(block.GetShopItemCnt(itemId), 5) << itemId;
    block.ChgShopItemCnt(100, 2);
    block.ChgShopItemCnt(1, 4);
    // Item ids start at 1 and slots at 0, so item 100 is held in slot 99.
    EXPECT_EQ(block.GetWorldShrIData(SLeagueShrWorldWIData(99)), 2);
    EXPECT_EQ(block.GetWorldShrIData(league_shrw_shop_item_first), 4);
    // Ids 0 and 101 would map to slots -1 and 100, on either side of the shop slots.
    for (int itemId : {0, 101, -3}) {
        block.ChgShopItemCnt(itemId, 9);
        EXPECT_EQ(block.GetShopItemCnt(itemId), 0) << itemId;
    }
    // Shop counts never spill into the registration count.
    EXPECT_EQ(block.GetWorldShrIData(league_shrw_reg_cnt), 0);
    block.ResumeShopItemCnt(1);
    EXPECT_EQ(block.GetShopItemCnt(100), 1);
    EXPECT_EQ(block.GetCenterShrIData(league_shrc_shop_item_lmt), 5);
}

TEST(LeagueShrDataTest, ChangeBitsAddByOrAndClearOnlyWhatWasHandled) {
    SCWLeagueShrData block;
    block.Init();
    const int32_t grab = SLeagueShrChgBit(league_shrcw_arms_grab);
    EXPECT_EQ(grab, 4);
    EXPECT_EQ(SLeagueShrChgBit(league_shrcw_arms_dec_day), 64);
    block.SetCWChgBits(grab);
    block.SetCWChgBits(grab);  // set twice is still one bit, never 8
    EXPECT_EQ(block.GetCWShrIData(league_shrcw_chg_bits), grab);
    // The goods bit is set after this read, as by a world working while the center handles what it
    // saw. Clearing 4 from 20 returns the earlier value 20 and leaves 16 for the next pass.
    const int32_t seen = block.GetCWShrIData(league_shrcw_chg_bits);
    block.SetCWChgBits(SLeagueShrChgBit(league_shrcw_arms_goods));
    EXPECT_EQ(block.ClearCWChgBits(seen), grab | 16);
    EXPECT_EQ(block.GetCWShrIData(league_shrcw_chg_bits), 16);
}

// Eight writers add to one counter with a compare-and-swap loop and set their own bit while a
// center thread clears the bits it saw. Writers count the times they turned their bit on, the
// center the bits it took: equal counts mean no bit was lost or taken twice.
TEST(LeagueShrDataTest, CounterAndBitsLoseNothingUnderEightWritersAndACenter) {
    constexpr int kWriters = 8, kRounds = 20000;
    SCWLeagueShrData block;
    block.Init();
    std::atomic<bool> go{false};
    std::atomic<int> done{0};
    std::atomic<int64_t> turnedOn{0};
    int64_t taken = 0;
    auto take = [&] {
        const int32_t seen = block.GetCWShrIData(league_shrcw_chg_bits);
        // The returned value may hold bits set after the read, which were not cleared. With 2 seen
        // and 6 returned, the mask counts one bit and leaves 4 to a later take.
        taken += __builtin_popcount(uint32_t(block.ClearCWChgBits(seen) & seen));
    };
    std::thread center([&] {
        while (!go.load()) {
        }
        while (done.load() < kWriters) take();
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            // Each writer owns one bit, from 2 to 256, so a 0 there in the value before the set
            // means this call turned it on.
            const int32_t bit = int32_t(1) << (1 + w);
            int64_t on = 0;
            while (!go.load()) {
            }
            for (int i = 0; i < kRounds; ++i) {
                block.UpdateCWShrIData(league_shrcw_arms_grab, [](int32_t v) { return v + 1; });
                if ((block.SetCWChgBits(bit) & bit) == 0) ++on;
            }
            turnedOn.fetch_add(on);
            // Raised last, so the center keeps taking until every writer has finished.
            done.fetch_add(1);
        });
    }
    go.store(true);
    for (std::thread& writer : writers) writer.join();
    center.join();
    // Bits set after the center's last pass are still in the block. Both joins come first, so this
    // take and the plain counter it changes have no concurrent user.
    take();
    EXPECT_EQ(block.GetCWShrIData(league_shrcw_arms_grab), kWriters * kRounds);
    EXPECT_EQ(taken, turnedOn.load());
    EXPECT_EQ(block.GetCWShrIData(league_shrcw_chg_bits), 0);
}

}  // namespace
