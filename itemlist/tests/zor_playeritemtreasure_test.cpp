// Draws into the treasure bag through the client gate: the lottery paid with deduction items and
// premium currency (everything given back when the payment is refused), treasure exploring
// paid with cost items and then premium (a cost beyond 32 bits refused), the spacing of draws,
// the level ranges, and the spending tiers (a refused reward mail keeping the spending).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "item/zor_itemabradecfg.h"
#include "item/zor_itemenhancecfg.h"
#include "itemlist/tests/zor_equipimprove.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "task/zor_firstgiftmgr.h"

namespace {

using namespace itemtest;

constexpr SItemTemplateId kTicket{2, 7, 8, 1};  // price-fix row 3 at 5 premium
constexpr SItemTemplateId kMap{2, 8, 9, 1};     // price-fix row 4 at 5 premium
constexpr uint32_t kTreasureSwitch = 6;

class DrawTest : public EquipImprove {
protected:
    void SetUp() override {
        EquipImprove::SetUp();
        if (HasFatalFailure()) return;
        SChgGlobalFuncSwitchEnable(kTreasureSwitch, 1);
        // The lottery panels' festivals run, as the center begins them.
        for (uint32_t festival : {5u, 3u, 6u, 8u}) SGetFirstGiftMgr()->ChgCurFestivalSet(festival, 0);
        m_Since = SGetMilliSecondes();
    }
    void TearDown() override {
        SChgGlobalFuncSwitchEnable(kTreasureSwitch, 0);
        EquipImprove::TearDown();
    }
    int32_t InTreasureBag() const {
        return m_A->GetItemList().GetRoomSize(room_treasure_bag, item_roomsize_usedsize);
    }
    // Waits until the clock has passed the spacing of draws since the last one.
    void DrawSpacing() {
        while (SGetMilliSecondes() - m_Since <= 510)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_Since = SGetMilliSecondes();
    }
    uint32_t m_Since = 0;
};

TEST_F(DrawTest, ALotteryOfThreeUsesThreeOfFiveTicketsAndBindsItsItems) {
    Bag(kTicket, 1, 5);
    DrawSpacing();
    ASSERT_TRUE(Gate("ReqLottery", {0, 0, 3, 7}));
    const auto drawn = Received("NtyLRwd");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0][0], 0);
    EXPECT_EQ(drawn[0][2], 7) << "the tag echoed";
    EXPECT_EQ(drawn[0].size(), 3u + 3u) << "three drawn item ids";
    EXPECT_EQ(Count(kTicket), 2);
    EXPECT_GE(InTreasureBag(), 1);
    EXPECT_EQ(PendingOp(), uint32_t(kIBOpNone)) << "no premium asked";
    for (size_t i = 3; i < drawn[0].size(); ++i)
        EXPECT_TRUE(List().SearchID(uint32_t(drawn[0][i]))->IsBind());
    m_LinkA.sent.clear();
    ASSERT_TRUE(Gate("ReqLottery", {0, 0, 1, 7}));
    EXPECT_TRUE(Received("NtyLRwd").empty()) << "within 500 ms of the last draw";
    EXPECT_EQ(Count(kTicket), 2);
}

TEST_F(DrawTest, ALotteryPaidInPartWithPremiumGivesTheTicketsBackWhenRefused) {
    Bag(kTicket, 1, 1);
    SetPremium(100, 0);
    DrawSpacing();
    ASSERT_TRUE(Gate("ReqLottery", {0, 0, 3, 0}));
    EXPECT_EQ(PendingOp(), uint32_t(kIBOpGainLotteryItem));
    EXPECT_EQ(Count(kTicket), 0);
    Pay(2);
    EXPECT_EQ(Count(kTicket), 1) << "given back";
    EXPECT_EQ(InTreasureBag(), 0);
    EXPECT_TRUE(Received("NtyLRwd").empty());
    // Refusals take nothing: panel 4, count 13.
    DrawSpacing();
    for (const std::vector<int>& bad : {std::vector<int>{4, 0, 1, 0}, {0, 0, 13, 0}}) {
        ASSERT_TRUE(Gate("ReqLottery", bad));
        EXPECT_EQ(Count(kTicket), 1);
        EXPECT_EQ(PendingOp(), uint32_t(kIBOpNone));
    }
}

TEST_F(DrawTest, TreasureIsPaidWithMapsThenPremiumAndFillsTheTreasureBag) {
    Bag(kMap, 1, 5);
    DrawSpacing();
    // Area 0 at level 0: three draws for three maps.
    ASSERT_TRUE(Gate("ReqExploreTreasure", {0, 0}));
    auto found = Received("NtyTRwd");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][0], 0);
    EXPECT_EQ(found[0][1], 3);
    EXPECT_EQ(found[0].size(), 2u + 3u + 1u) << "three drawn item ids and the highest announce level";
    EXPECT_EQ(Count(kMap), 2);
    const int32_t cells = InTreasureBag();
    EXPECT_GE(cells, 1);
    m_LinkA.sent.clear();
    // Two maps left: the third is bought.
    SetPremium(5, 0);
    DrawSpacing();
    ASSERT_TRUE(Gate("ReqExploreTreasure", {0, 0}));
    EXPECT_EQ(PendingOp(), uint32_t(kIBOpReplaceCostIB));
    EXPECT_EQ(Count(kMap), 0);
    Pay(1);
    EXPECT_EQ(Received("NtyTRwd").size(), 1u);
    EXPECT_GE(InTreasureBag(), cells);
    m_LinkA.sent.clear();
    // Area 6 and level 3 are refused.
    DrawSpacing();
    for (const std::vector<int>& bad : {std::vector<int>{6, 0}, {0, 3}})
        ASSERT_TRUE(Gate("ReqExploreTreasure", bad));
    EXPECT_TRUE(Received("NtyTRwd").empty());
}

// The three maps of area 0 bought at a unit price whose product passes 32 bits is refused,
// even when the premium and bound balances together could pay it and when the 32-bit product
// would wrap to a small amount; a product that fits is asked of the agent.
TEST_F(DrawTest, ATreasureCostBeyond32BitsIsRefused) {
    SPriceFixCfg* prices = SGetPriceFixCfg();
    ASSERT_NE(prices, nullptr);
    const int row = 4 - 1;  // explore_treasure_costitem_id
    const int32_t price = prices->GetInt(row, kPriceFixIBPrice),
                  bound = prices->GetInt(row, kPriceFixCanUseBindIB);
    prices->SetInt(row, kPriceFixCanUseBindIB, 1);
    SetPremium(INT32_MAX, INT32_MAX);
    const struct {
        int32_t price;
        bool asked;
    } cases[] = {
        {715827882, true},    // 3 x = 2147483646
        {1073741824, false},  // 3 x = 3221225472, within both balances together
        {1431655766, false},  // 3 x = 4294967298, 2 in 32 bits
    };
    for (const auto& c : cases) {
        prices->SetInt(row, kPriceFixIBPrice, c.price);
        DrawSpacing();
        ASSERT_TRUE(Gate("ReqExploreTreasure", {0, 0})) << c.price;
        EXPECT_EQ(PendingOp(), c.asked ? uint32_t(kIBOpReplaceCostIB) : uint32_t(kIBOpNone)) << c.price;
        if (c.asked) Pay(2);
    }
    EXPECT_TRUE(Received("NtyTRwd").empty());
    prices->SetInt(row, kPriceFixIBPrice, price);
    prices->SetInt(row, kPriceFixCanUseBindIB, bound);
}

// A spending of 600 reaches every tier from 0 (needs 500 down to 100), whose one item is the
// sample's "1,1,1,1": asked 10000 times, more than the six item records of a mail carry, the
// mail is refused and the spending stays for another try; once the mail is taken it is cleared.
TEST_F(DrawTest, ARefusedRewardMailKeepsTheSpending) {
    const int32_t task = 100;
    SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    ASSERT_NE(table, nullptr);
    ASSERT_STREQ(table->GetStr(0, 9), "1,1,1,1");
    table->SetInt(0, 3, task);
    const int32_t needs[] = {500, 400, 300, 200, 100};
    for (int t = 0; t < 5; ++t) table->SetInt(0, 4 + t, needs[t]);
    const int kTier0Count = 24;
    const int32_t count = table->GetInt(0, kTier0Count);
    m_A->GetTask().ChgTaskVal(task, 600);
    ASSERT_EQ(List().GetRewardItemLv(0), 0);
    table->SetInt(0, kTier0Count, 10000);
    List().SendRewardItemMail(0);
    EXPECT_EQ(m_A->GetTask().GetTaskVal(task), 600) << "a refused mail keeps the spending";
    table->SetInt(0, kTier0Count, 1);
    List().SendRewardItemMail(0);
    EXPECT_EQ(m_A->GetTask().GetTaskVal(task), 0) << "the mail taken";
    table->SetInt(0, kTier0Count, count);
}

TEST_F(DrawTest, TheLevelRangeIsTheFirstThresholdAboveTheLevel) {
    EXPECT_EQ(SPlayerItemList::TreasureLevelRange(40), 1);
    EXPECT_EQ(SPlayerItemList::TreasureLevelRange(20), 0);
    EXPECT_EQ(SPlayerItemList::TreasureLevelRange(60), 0) << "past every threshold";
}

TEST_F(DrawTest, SpendingTiersAt600AreTheSecondToTheLast) {
    const int32_t task = 100;
    SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    ASSERT_NE(table, nullptr);
    table->SetInt(0, 3, task);
    const int32_t needs[] = {1000, 500, 200, 100, 50};
    for (int t = 0; t < 5; ++t) table->SetInt(0, 4 + t, needs[t]);
    m_A->GetTask().ChgTaskVal(task, 600);
    EXPECT_EQ(List().GetRewardItemLv(0), 1);
    m_A->GetTask().ChgTaskVal(task, 10);
    EXPECT_EQ(List().GetRewardItemLv(0), -1);
    List().SendRewardItemMail(0);
    EXPECT_EQ(m_A->GetTask().GetTaskVal(task), 0) << "nothing to mail: the spending is cleared";
}

}  // namespace
