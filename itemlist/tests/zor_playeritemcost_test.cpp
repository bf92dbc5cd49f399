// Paying price-fix costs: cost items first, the rest in premium currency through the agent,
// bound premium where the row allows it; a refused payment gives the taken items back.
#include <gtest/gtest.h>

#include "item/zor_itemenhancecfg.h"
#include "itemlist/tests/zor_equipimprove.h"

namespace {

using namespace itemtest;

constexpr int32_t kStoneRow = 2;  // price-fix row 2: the upgrade stone at 5 premium, bound allowed

class CostTest : public EquipImprove {};

TEST_F(CostTest, CostItemsFirstThenPremium) {
    const struct {
        int32_t count, held, premium, bound;
        bool payable;
        SReplaceCostIBFeedback fb;
    } cases[] = {
        {5, 3, 20, 0, true, {3, 10}},  // 2 missing at 5
        {2, 5, 0, 0, true, {2, 0}},    // covered at once
        {5, 5, 0, 0, true, {5, 0}},    // exactly covered
        {5, 3, 9, 0, false, {}},       // 10 needed
        {5, 3, 4, 6, true, {3, 10}},   // bound premium may pay on this row
        {0, 0, 0, 0, true, {-1, -1}},  // nothing to pay, the feedback untouched
    };
    for (const auto& c : cases) {
        List().RmvInItemBox(2, 2, 4, 1, Count(kUpgradeStone), -1, 0, -1, 0);
        if (c.held > 0) Bag(kUpgradeStone, 1, c.held);
        SetPremium(c.premium, c.bound);
        SReplaceCostIBFeedback fb{-1, -1};
        EXPECT_EQ(List().ChkReplaceCostIB(kStoneRow, c.count, &fb), c.payable) << c.count << " " << c.held;
        if (c.payable) {
            EXPECT_EQ(fb.items, c.fb.items) << c.count << " " << c.held;
            EXPECT_EQ(fb.premium, c.fb.premium) << c.count << " " << c.held;
        }
    }
    EXPECT_FALSE(List().ChkReplaceCostIB(99, 1, nullptr)) << "a missing row";
}

TEST_F(CostTest, ARowPricedZeroRefusesEvenWithItemsHeld) {
    Bag(kUpgradeStone, 1, 5);
    SGetPriceFixCfg()->SetInt(kStoneRow - 1, kPriceFixIBPrice, 0);
    EXPECT_FALSE(List().ChkReplaceCostIB(kStoneRow, 2, nullptr));
}

TEST_F(CostTest, ThePremiumRequestTakesTheItemsAndARefusalGivesThemBack) {
    Bag(kUpgradeStone, 1, 3);
    SetPremium(10, 15);  // bound 15 below the premium of 20: mode 6, plus 1 for the items taken
    ASSERT_TRUE(List().ReqReplaceCostIB(kCostFuncTreasure, kStoneRow, 7, 0, 0, 0, 0));
    EXPECT_EQ(Count(kUpgradeStone), 0);
    EXPECT_EQ(List().GetPendingCashOp(), 2);
    EXPECT_EQ(m_A->GetIBAgent().GetOpField(5), 7u) << "mode bits 1 | 6";
    EXPECT_FALSE(List().ChkReplaceCostIB(kStoneRow, 1, nullptr)) << "refused while the payment is out";
    Pay(2);
    EXPECT_EQ(List().GetPendingCashOp(), 0);
    EXPECT_EQ(Count(kUpgradeStone), 3) << "given back exactly";

    SetPremium(100, 0);
    ASSERT_TRUE(List().ReqReplaceCostIB(kCostFuncTreasure, kStoneRow, 7, 0, 0, 0, 0));
    EXPECT_EQ(m_A->GetIBAgent().GetOpField(5), 3u) << "mode bits 1 | 2";
    Pay(1);
    EXPECT_EQ(Count(kUpgradeStone), 0) << "paid: the items stay taken";
}

}  // namespace
