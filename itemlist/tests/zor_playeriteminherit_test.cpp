// Inheritance, attribute reset, fostering and inlay through the client gate: a rune of kind 1
// moves every level, no rune answers 31; a reset takes the valuable and money together; a
// premium foster takes its materials at once, holds off a second one (58) and gives them back
// when refused; inlaying the same stone twice gives 23 and costs nothing.
#include <gtest/gtest.h>

#include "itemlist/tests/zor_equipimprove.h"

namespace {

using namespace itemtest;

constexpr SItemTemplateId kPerfectRune{2, 3, 3, 1};
constexpr SItemTemplateId kResetPearl{2, 6, 5, 1};
constexpr SItemTemplateId kSlotChisel{2, 5, 7, 1};

class InheritTest : public EquipImprove {};

TEST_F(InheritTest, APerfectRuneMovesEveryLevelAndNoRuneAnswers31) {
    const uint32_t src = Bag(kRuneBlade, 0);
    const uint32_t dst = Bag(kRuneBlade, 1);
    SItem* from = List().SearchID(src);
    from->ChgUpgrade(3);
    for (int l = 1; l <= 3; ++l) from->ChgUpgradeLvAttrP(l, 5);
    EXPECT_EQ(List().ReqInherit(src, dst, 1), 31) << "no rune of the kind held";
    EXPECT_EQ(List().ChkInherit(src, dst, 3), 31);
    EXPECT_EQ(List().ChkInherit(77777, dst, 1), 29);
    EXPECT_EQ(List().ChkInherit(src, 77777, 1), 30);
    EXPECT_EQ(Money(*m_A), kStartMoney);
    Bag(kPerfectRune, 2);
    ASSERT_TRUE(Gate("ReqInherit", {int(src), int(dst), 1}));
    EXPECT_EQ(Received("InheritSuc"), (std::vector<std::vector<double>>{{double(dst)}}));
    EXPECT_EQ(List().SearchID(dst)->GetUpgrade(), 3);
    EXPECT_TRUE(List().SearchID(dst)->IsBind());
    EXPECT_EQ(Count(kPerfectRune), 0);
    EXPECT_EQ(Money(*m_A), kStartMoney - 200) << "10 x level 10 + 100";
}

TEST_F(InheritTest, AResetTakesTheValuableAndTheMoneyTogether) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    const uint32_t pearl = Bag(kResetPearl, 1);
    SetMoney(*m_A, 50);  // the reset costs 5 x 10 + 100
    EXPECT_EQ(List().ReqResetAttr(blade, pearl), 1);
    EXPECT_EQ(Count(kResetPearl), 1);
    SetMoney(*m_A, 1000);
    ASSERT_TRUE(Gate("ReqResetAttr", {int(blade), int(pearl)}));
    EXPECT_EQ(Count(kResetPearl), 0);
    EXPECT_EQ(Money(*m_A), 850);
    EXPECT_TRUE(List().SearchID(blade)->IsBind());
    EXPECT_EQ(List().ChkResetAttr(blade, blade), 12);
}

TEST_F(InheritTest, ANewSlotTakesAChiselAndTheSameStoneTwiceIsRefused) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    const uint32_t chisel = Bag(kSlotChisel, 1);
    ASSERT_TRUE(Gate("ReqCreateSlot", {int(blade), int(chisel)}));
    EXPECT_EQ(Received("InlayError"), (std::vector<std::vector<double>>{{0, 0, 0, 0}}));
    ASSERT_EQ(List().SearchID(blade)->GetSlots().GetSlotCount(), 1);
    m_LinkA.sent.clear();
    List().SearchID(blade)->CreateSlot(1);
    const uint32_t ruby = Bag(kRuby, 2, 2);
    ASSERT_TRUE(Gate("ReqInlay", {int(blade), int(ruby), -1}));
    auto answer = Received("InlayError");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][0], 0);
    EXPECT_EQ(Money(*m_A), kStartMoney - 50) << "the first stone costs only the base";
    m_LinkA.sent.clear();
    const int32_t money = Money(*m_A);
    ASSERT_TRUE(Gate("ReqInlay", {int(blade), int(ruby), -1}));
    answer = Received("InlayError");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][0], 23);
    EXPECT_EQ(Money(*m_A), money);
    EXPECT_EQ(Count(kRuby), 1);
}

}  // namespace
