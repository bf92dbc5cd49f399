// What premium currency buys a player: the VIP table's levels and gift states by the body's VIP
// level, indexes outside the table or the drawn mask, and the value-card function bits.
#include <gtest/gtest.h>

#include <string>

#include "player/tests/zor_oneplayer.h"

namespace {

class IBProviderTest : public playertest::OnePlayer {
protected:
    SPlayerIBProvider& Provider() { return Player().GetIBProvider(); }
};

TEST_F(IBProviderTest, GiftStatesFollowTheVipLevelAndTheDrawnMask) {
    ASSERT_TRUE(Player().DoChgVipLv(3));
    Player().SetSyncAttr(kSyncVipGifts, 1 << 1, 0);
    struct Case {
        int32_t n, state;
    } cases[] = {{0, gift_cangained}, {1, gift_gained},    {2, gift_cangained},  {3, gift_nogained},
                 {-1, gift_nogained}, {32, gift_nogained}, {1000, gift_nogained}};
    for (const Case& c : cases) EXPECT_EQ(Provider().GetVipGiftState(c.n), c.state) << c.n;
    // The sample table enables levels 1 to 4.
    EXPECT_EQ(Provider().GetVipLv(), 3);
    EXPECT_EQ(Provider().GetVipMaxLv(), 4);
    EXPECT_EQ(Provider().IsVipLvEnable(5), 0);
    EXPECT_EQ(Provider().GetVipScoreLine(2), 200);
    EXPECT_EQ(std::string(Provider().GetVipGiftDesc(2, 7)), "VIP 2 benefit 7");
    EXPECT_EQ(std::string(Provider().GetVipGiftDesc(2, 8)), "");
    EXPECT_EQ(std::string(Provider().GetVipGiftDesc(99, 0)), "");
    EXPECT_EQ(Provider().GetVipGift(99), nullptr);
}

TEST_F(IBProviderTest, ValueCardBitsAndBonuses) {
    Provider().EnableVCardFunc(3, 1);
    EXPECT_TRUE(Provider().ChkVCardFunc(2));
    Provider().EnableVCardFunc(2, 0);
    EXPECT_FALSE(Provider().ChkVCardFunc(2));
    EXPECT_TRUE(Provider().ChkVCardFunc(1));
    EXPECT_EQ(Player().GetSyncAttr(kSyncVCardFunc), 1);
    Provider().ModFatigueP(20);
    Provider().ModFatigueP(-5);
    EXPECT_EQ(Player().GetFatigue().GetGiveExtP(), 15);
}

}  // namespace
