// The money operations of a player: combined payments of bound and unbound money and their
// give-backs, the tallies, the shared slots and rank scores of both kinds, energy points and
// vouchers.
#include <gtest/gtest.h>

#include <climits>

#include "player/tests/zor_oneplayer.h"
#include "player/zor_playercfg.h"

namespace {

// Sets balances directly, runs one money operation and compares the result, the amounts reported
// and what is left. Combined payments are driven by case tables that reset both balances for each
// case, while the tally test lets its operations build on each other, so their order matters
// there. The last test leaves money aside and works on synchronized attributes, with a limit
// derived from configuration, level and friend count.
class PlayerMoneyTest : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        // A fatal failure in the base setup only returns from that function, so without this check
        // the code would go on with a player that may not exist.
        if (HasFatalFailure()) return;
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerCommonMoneyEvent, 0);
    }
    // Writes room 0, the one Unbound and Bound read, without touching the tallies: after
    // SetMoney(1000, 1000) and earns of 100 and 30 the gain is 130.
    void SetMoney(int32_t unbound, int32_t bound) {
        Player().GetItemList().SetRoomMoney(0, unbound);
        Player().GetItemList().SetRoomBindMoney(0, bound);
    }
    int32_t Unbound() { return Player().GetItemList().GetItemboxMoney(); }
    int32_t Bound() { return Player().GetItemList().GetItemboxBindMoney(); }
};

TEST_F(PlayerMoneyTest, CombinedPaysTakeBothKindsOrNothing) {
    struct Case {
        const char* what;
        bool boundFirst;
        int32_t n, unbound, bound;
        bool ok;
        int32_t paid, bindPaid;
    };
    // UnionPay drains bound money first, UnionPayEx unbound money first, and the other kind covers
    // the rest: 30 from 20 bound and 50 unbound takes 20 and then 10. A price above the sum takes
    // nothing from either, and a zero price succeeds while a negative one is refused.
    const Case cases[] = {
        {"bound first, then unbound", true, 30, 50, 20, true, 10, 20},
        {"bound covers it", true, 30, 50, 40, true, 0, 30},
        {"bound exactly", true, 20, 50, 20, true, 0, 20},
        {"no bound money", true, 30, 50, 0, true, 30, 0},
        {"more than both", true, 80, 50, 20, false, 0, 0},
        {"zero", true, 0, 50, 20, true, 0, 0},
        {"negative", true, -5, 50, 20, false, 0, 0},
        {"unbound first, then bound", false, 30, 20, 50, true, 20, 10},
        {"unbound covers it", false, 30, 40, 50, true, 30, 0},
        {"more than both, unbound first", false, 80, 20, 50, false, 0, 0},
        {"at the money limit", true, ZOR_INVENTORY_MAX_MONEY, ZOR_INVENTORY_MAX_MONEY, ZOR_INVENTORY_MAX_MONEY,
         true, 0, ZOR_INVENTORY_MAX_MONEY},
    };
    for (const Case& c : cases) {
        SetMoney(c.unbound, c.bound);
        // Starting from -1 shows that a refused payment still writes both amounts, as 0.
        int32_t paid = -1, bindPaid = -1;
        const bool ok = c.boundFirst ? Player().UnionPay(c.n, 1, 0, 2, 0, paid, bindPaid)
                                     : Player().UnionPayEx(c.n, 1, 0, 2, 0, paid, bindPaid);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(paid, c.paid) << c.what;
        EXPECT_EQ(bindPaid, c.bindPaid) << c.what;
        EXPECT_EQ(Unbound(), c.unbound - c.paid) << c.what;
        EXPECT_EQ(Bound(), c.bound - c.bindPaid) << c.what;
    }
}

TEST_F(PlayerMoneyTest, UltraPayGivesTheBoundPartBackWhenTheRestCannotBePaid) {
    struct Case {
        const char* what;
        int32_t n, unbound, bound, mask;
        bool ok;
        uint32_t paid, bindPaid;
    };
    // In the mask 1 allows unbound and 2 allows bound money, bound being used first. With mask 2 a
    // price of 30 fails on 20 bound although 100 unbound lie there; with mask 3 a price of 130
    // exceeds 120 and the 20 bound must be back afterwards.
    const Case cases[] = {
        {"bound only, not enough", 30, 100, 20, 2, false, 0, 0},
        {"bound only, enough", 30, 100, 40, 2, true, 0, 30},
        {"both", 30, 100, 20, 3, true, 10, 20},
        {"unbound only", 30, 100, 20, 1, true, 30, 0},
        {"both, not enough", 130, 100, 20, 3, false, 0, 0},
        {"nothing to pay", 0, 0, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SetMoney(c.unbound, c.bound);
        SUltraPayResult r;
        // A stale value must be cleared by the call, whether it pays or fails.
        r.v[2] = 99;
        EXPECT_EQ(Player().UltraPay(c.n, 77, r, 1, 2, 0, 3, 4, c.mask), c.ok) << c.what;
        EXPECT_EQ(r.v[0], c.paid) << c.what;
        EXPECT_EQ(r.v[1], c.bindPaid) << c.what;
        EXPECT_EQ(r.v[2], 0u) << c.what;
        EXPECT_EQ(r.v[3], c.ok ? 77u : 0u) << c.what;
        EXPECT_EQ(Unbound(), c.unbound - int32_t(c.paid)) << c.what;
        EXPECT_EQ(Bound(), c.bound - int32_t(c.bindPaid)) << c.what;
    }
    SetMoney(10, 10);
    Player().SetSyncAttr(kSyncIB, 5, 0);
    Player().SetSyncAttr(kSyncBindIB, 5, 0);
    // The price is 20 in money and 10 in premium currency, met exactly by 10 + 10 and 5 + 5. Mask
    // 14 drops unbound money and leaves 10 of 20; mask 7 drops one premium kind and leaves 5 of
    // 10.
    EXPECT_TRUE(Player().UltraPayCheck(20, 10, 15, 1));
    EXPECT_FALSE(Player().UltraPayCheck(20, 10, 14, 1)) << "bound money alone";
    EXPECT_FALSE(Player().UltraPayCheck(20, 10, 7, 1)) << "premium currency alone";
}

TEST_F(PlayerMoneyTest, PaysAndEarnsAreTalliedSharedAndRanked) {
    SetMoney(1000, 1000);
    // Room 1 is not spent from, but counts in the shared slots and scores: 1030 + 5 = 1035 unbound
    // and 975 + 7 = 982 bound.
    Player().GetItemList().SetRoomMoney(1, 5);
    Player().GetItemList().SetRoomBindMoney(1, 7);
    ASSERT_TRUE(Player().Pay(100, 1, 0));
    ASSERT_FALSE(Player().Pay(-100, 1, 0));  // a negative payment is refused
    ASSERT_TRUE(Player().Earn(100, 1, 0, 1));
    ASSERT_TRUE(Player().Earn(30, 1, 0, 1));
    ASSERT_TRUE(Player().BindPay(40, 1, 0));
    ASSERT_TRUE(Player().TaskBindEarn(15, 3));
    // The reference stays live: bound spending reads -40 here and -115 after the later payment of
    // 75. Spending is tallied as a negative sum.
    const SWPlayerStat& stat = Player().GetStat();
    EXPECT_EQ(stat.GetMoneySpend(), -100);
    EXPECT_EQ(stat.GetMoneyGain(), 130);
    EXPECT_EQ(stat.GetBindMoneySpend(), -40);
    EXPECT_EQ(stat.GetBindMoneyGain(), 15);
    EXPECT_EQ(Unbound(), 1030);
    EXPECT_EQ(Bound(), 975);
    // Paying refreshes the slots and scores as earning does: both boxes together.
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_money), 1035);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_bind_money), 982);
    EXPECT_EQ(Player().GetRankAgent().GetScore(9), 1035);
    EXPECT_EQ(Player().GetRankAgent().GetScore(10), 982);
    ASSERT_TRUE(Player().BindPay(75, 1, 0));
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_bind_money), 907);

    // Refusals change nothing.
    SetMoney(ZOR_INVENTORY_MAX_MONEY, 10);
    EXPECT_FALSE(Player().Earn(1, 1, 0, 1));
    EXPECT_FALSE(Player().BindPay(11, 1, 0));
    // INT32_MIN has no positive counterpart in 32 bits, so it must be refused before anything
    // negates it.
    EXPECT_FALSE(Player().Pay(INT32_MIN, 1, 0));
    EXPECT_EQ(Unbound(), ZOR_INVENTORY_MAX_MONEY);
    EXPECT_EQ(Bound(), 10);
    EXPECT_EQ(stat.GetMoneyGain(), 130);
    EXPECT_EQ(stat.GetBindMoneySpend(), -115);
}

TEST_F(PlayerMoneyTest, EnergyIsCappedUpwardsAndVouchersStayAtOrAboveZero) {
    SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerPrayEnergyMaxLimitC, 10);
    SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerPrayEnergyMaxLimitBase, 2);
    Player().GetFriendAgent().OnFriendCntChg(3);
    m_P->body->SetLevel(4, 0);
    // The cases below rely on this limit of 200, hence the assertion.
    ASSERT_EQ(Player().GetEnergyPLimit(), 10 * 4 * (2 + 3));
    struct Case {
        int32_t before, delta, after;
    };
    // Only the upper side is held: 190 + 30 stops at 200, while 200 - 500 goes down to -300.
    for (const Case& c : {Case{150, 30, 180}, Case{190, 30, 200}, Case{200, 5, 200}, Case{200, -500, -300},
                          Case{10, 0, 10}}) {
        Player().SetSyncAttr(kSyncEnergyPoint, c.before, 0);
        Player().ModEnergyPoint(c.delta);
        EXPECT_EQ(Player().GetEnergyPoint(), c.after) << c.before << " " << c.delta;
    }
    // The limit is computed in 64 bits and held to the integer range.
    SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerPrayEnergyMaxLimitC, 1 << 20);
    SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerPrayEnergyMaxLimitBase, 1 << 20);
    // With level 4 and 3 friends still set, the product is 2^20 * 4 * (2^20 + 3) = 4398059094016,
    // far above INT32_MAX.
    EXPECT_EQ(Player().GetEnergyPLimit(), INT32_MAX);

    Player().SetSyncAttr(kSyncVoucher, 20, 0);
    // Unlike energy, vouchers have a floor: 20 - 50 ends at 0.
    Player().ModVoucher(-50);
    EXPECT_EQ(Player().GetSyncAttr(kSyncVoucher), 0);
    EXPECT_FALSE(Player().GainVocher(0, 5, 0));
    EXPECT_FALSE(Player().GainVocher(-3, 5, 0));
    EXPECT_TRUE(Player().GainVocher(7, 5, 0));
    EXPECT_EQ(Player().GetSyncAttr(kSyncVoucher), 7);
    EXPECT_TRUE(Player().GetDBMgr().IsDirty(16));
}

}  // namespace
