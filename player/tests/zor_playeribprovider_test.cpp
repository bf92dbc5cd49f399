// What premium currency buys a player: the VIP table's levels and gift states by the body's VIP
// level, indexes outside the table or the drawn mask, gifts given once into the bag, and the
// value-card function bits.
#include <gtest/gtest.h>

#include <string>

#include "player/tests/zor_emptybag.h"
#include "player/tests/zor_oneplayer.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_recordingproc.h"

namespace {

// Adds no state to the one-player fixture, so each test sets the VIP level, mask or card bits it
// relies on.
class IBProviderTest : public playertest::OnePlayer {
protected:
    SPlayerIBProvider& Provider() { return Player().GetIBProvider(); }
};

TEST_F(IBProviderTest, GiftStatesFollowTheVipLevelAndTheDrawnMask) {
    ASSERT_TRUE(Player().DoChgVipLv(3));
    // The mask 1 << 1 = 2 marks gift 1 alone as drawn, so gift 1 must read as gained while its
    // neighbours 0 and 2 stay open.
    Player().SetSyncAttr(kSyncVipGifts, 1 << 1, 0);
    // Gift n needs a VIP level above n: at level 3 gifts 0 to 2 are within reach and gift 3 is
    // not. Indexes -1 and 32 lie just outside a 32-bit mask, where shifting 1 by the index is
    // undefined in C++.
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
    // Benefits 0 to 7 have text. Outside them the answer is an empty string rather than null,
    // which std::string could not be built from.
    EXPECT_EQ(std::string(Provider().GetVipGiftDesc(2, 7)), "VIP 2 benefit 7");
    EXPECT_EQ(std::string(Provider().GetVipGiftDesc(2, 8)), "");
    EXPECT_EQ(std::string(Provider().GetVipGiftDesc(99, 0)), "");
    EXPECT_EQ(Provider().GetVipGift(99), nullptr);
}

TEST_F(IBProviderTest, ValueCardBitsAndBonuses) {
    // The first argument is a mask, not an index: 3 turns on bits 1 and 2 together, and clearing 2
    // afterwards leaves 1.
    Provider().EnableVCardFunc(3, 1);
    EXPECT_TRUE(Provider().ChkVCardFunc(2));
    Provider().EnableVCardFunc(2, 0);
    EXPECT_FALSE(Provider().ChkVCardFunc(2));
    EXPECT_TRUE(Provider().ChkVCardFunc(1));
    EXPECT_EQ(Player().GetSyncAttr(kSyncVCardFunc), 1);
    // Changes add up instead of replacing each other: 20 - 5 = 15.
    Provider().ModFatigueP(20);
    Provider().ModFatigueP(-5);
    EXPECT_EQ(Player().GetFatigue().GetGiveExtP(), 15);
    // The second argument is a slot, 0 or 1. The 99s sent to slots 2 and -1 must vanish without
    // touching the 10 and the 7.
    Provider().ModInstExpP(10, 0);
    Provider().ModInstExpP(7, 1);
    Provider().ModInstExpP(99, 2);
    Provider().ModInstExpP(99, -1);
    const SWPlayerInstance& inst = Player().GetInstanceAgent();
    EXPECT_EQ(inst.GetExpP(0), 10);
    EXPECT_EQ(inst.GetExpP(1), 7);
    EXPECT_EQ(inst.GetExpP(2), 0);
}

TEST_F(IBProviderTest, ADirectReceiveNeedsATaskOfCategoryThree) {
    // The sample's task 1 is a main task, task 2 an activity; task 99 does not exist.
    const struct {
        uint32_t task;
        int32_t card;
        uint32_t window;
    } cases[] = {
        {1, 1, player_svr_ui_invalid},
        {99, 1, player_svr_ui_invalid},
        {2, 0, player_svr_ui_invalid},
        {2, 1, player_svr_ui_taskrecv},
    };
    // The window is not closed between rows, so the refusing rows have to come before the one that
    // opens it.
    for (const auto& c : cases) {
        Provider().EnableVCardFunc(2, c.card);
        Provider().ReqDirectRcv(c.task);
        EXPECT_EQ(Player().GetSvrUIState().GetCurUIType(), c.window) << c.task << " card " << c.card;
    }
    // The task scripts decide: one that refuses keeps the window shut.
    Player().GetSvrUIState().Close();
    ASSERT_TRUE(m_Core.UseCompressorAndScript("ibprovider"));
    ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    // Card bit 2 is still on from the last row and task 2 was accepted there, so this script's 0
    // is the one reason left to refuse.
    ASSERT_TRUE(SGetScriptEnv()->DoString("TaskEnv = {} function TaskEnv.CanRcv(p, t) return 0 end"));
    EXPECT_FALSE(Player().GetTask().CanRcv(2));
    Provider().ReqDirectRcv(2);
    EXPECT_EQ(Player().GetSvrUIState().GetCurUIType(), uint32_t(player_svr_ui_invalid));
}

// A VIP 3 player with an empty bag whose stored calls are recorded; gift 0 of the sample table
// is the potion 1,1,1,1.
class VipGiftTest : public IBProviderTest {
protected:
    void SetUp() override {
        IBProviderTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the bag would be opened on a half-built player.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(playertest::OpenEmptyBag(Player()));
        m_Shr.ChgCenterShrIData(player_shrc_acc_id, 900);
        m_Shr.ChgCenterShrIData(player_shrc_data_svr, -1);
        m_Core.SetDBProcs(&m_Proc, &m_Log);
        ASSERT_TRUE(Player().DoChgVipLv(3));
    }
    void TearDown() override {
        // The recorders are members of this fixture and are destroyed before its base part, so the
        // core has to drop its pointers to them here.
        m_Core.SetDBProcs(nullptr, nullptr);
        playertest::CloseBag(Player());
        IBProviderTest::TearDown();
    }
    SPlayerItemList& Items() { return Player().GetItemList(); }
    int32_t Potions() const { return m_P->player->GetItemList().CountItemInBox(1, 1, 1, 1); }

    zortest::SRecordingProc m_Proc;
    zortest::SRecordingProc m_Log;
};

TEST_F(VipGiftTest, AGiftIsGivenOnceAndItsBitStoredForTheAccount) {
    // Gift 0 makes the drawn mask 1 << 0 = 1, stored under the account id 900 set in SetUp.
    Provider().ReqVipGift(0);
    EXPECT_EQ(Potions(), 1);
    EXPECT_EQ(Provider().GetVipGiftState(0), gift_gained);
    EXPECT_EQ(m_Proc.calls, std::vector<std::string>{"SetAccountDrawFlag(900,1)"});
    Provider().ReqVipGift(0);
    Provider().ReqVipGift(3);
    Provider().ReqVipGift(-1);
    EXPECT_EQ(Potions(), 1) << "taken, above the level, outside";
    EXPECT_EQ(m_Proc.calls.size(), 1u);
}

TEST_F(VipGiftTest, AFullBagKeepsTheGiftToBeTaken) {
    // Each sword fills a cell and cannot merge with a potion, so the gift finds no room. The
    // assert also ends the loop should an add fail.
    while (Items().GetRoomSize(room_itembox, item_roomsize_emptysize) > 0)
        ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    Provider().ReqVipGift(0);
    EXPECT_EQ(Potions(), 0);
    // Neither the bit nor the stored call may come before the item is really in the bag, or the
    // player would lose the gift.
    EXPECT_EQ(Provider().GetVipGiftState(0), gift_cangained);
    EXPECT_TRUE(m_Proc.calls.empty());
}

}  // namespace
