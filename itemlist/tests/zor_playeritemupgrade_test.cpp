// Equipment upgrade through the client gate: a level raised with stones (the draw's bound, the
// stones before the money, the refusals that take nothing), rapid upgrade paid with stones,
// money and premium currency (given back whole when the payment is refused), the paid
// completion, degrading, the cooldown and the rate the center publishes, and the lights that
// follow the weapon's level.
#include <gtest/gtest.h>

#include "item/zor_itemupgradecfg.h"
#include "itemlist/tests/zor_equipimprove.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"

namespace {

using namespace itemtest;

constexpr uint32_t kUpgradedStatus = 17;   // item_upgrade_buffid of the sample
constexpr uint32_t kEnhancingStatus = 18;  // player_enhance_buffid
constexpr int32_t kStoneCost = 100;        // a quality-1 stone: 10 x ((1 - 1) x 10) + 100

class UpgradeTest : public EquipImprove {
protected:
    // A core seed whose next draw of 0..99 is value.
    void SeedDraw(int32_t value) {
        for (uint32_t seed = 1;; ++seed) {
            uint32_t state = seed;
            if (SLogicRandStep(state) % 100 == value) {
                m_Core.RandSeed() = seed;
                return;
            }
        }
    }
};

TEST_F(UpgradeTest, ThreeStonesRaiseTheFirstLevelAndPayStonesThenMoney) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    Bag(kUpgradeStone, 1, 5);
    ASSERT_TRUE(Gate("ReqUpgradeExc", {int(blade), 2, 2, 4, 1, 3}));
    const auto result = Received("UpgResult");
    ASSERT_EQ(result.size(), 1u);
    const SItem* item = List().SearchID(blade);
    ASSERT_NE(item, nullptr);
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    EXPECT_EQ(result[0], (std::vector<double>{double(blade), 1, double(item->GetUpgradeLvAttrP(1)),
                                              double(rules->GetSvrMaxUpgradeVal(1)), 1}));
    EXPECT_EQ(item->GetUpgrade(), 1);
    EXPECT_TRUE(item->IsBind());
    EXPECT_TRUE(item->ChkSpecialFlag(item_sflag_operated));
    EXPECT_EQ(Count(kUpgradeStone), 2);
    EXPECT_EQ(Money(*m_A), kStartMoney - kStoneCost);
    EXPECT_TRUE(HasStatus(kUpgradedStatus));
    EXPECT_TRUE(HasStatus(kEnhancingStatus));
}

TEST_F(UpgradeTest, TenTimesThreeSucceedsOnDrawsUpToThirty) {
    CfgInt(kItemCommonVar, kItemUpgradeProCfg, 10);
    for (const auto& [draw, success] : {std::pair{0, 1}, {30, 1}, {31, 0}, {99, 0}}) {
        const uint32_t blade = Bag(kRuneBlade, 0);
        Bag(kUpgradeStone, 1, 3);
        SeedDraw(draw);
        ASSERT_TRUE(Gate("ReqUpgradeExc", {int(blade), 2, 2, 4, 1, 3}));
        const auto result = Received("UpgResult");
        ASSERT_EQ(result.size(), 1u) << draw;
        EXPECT_EQ(result[0][1], success) << draw;
        EXPECT_EQ(Count(kUpgradeStone), 0) << "a failed attempt spends the stones too";
        EXPECT_TRUE(List().SearchID(blade)->IsBind());
        EXPECT_EQ(SPlayerItemList::GetUpgradeProability(3), 30);
        List().RemoveCount(blade, 1, 0, -1, 0);
        m_LinkA.sent.clear();
    }
}

TEST_F(UpgradeTest, RefusalsTakeNothing) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    const uint32_t potion = Bag(kRedPotion, 2);
    Bag(kUpgradeStone, 1, 3);
    const struct {
        const char* why;
        std::vector<int> values;
        int32_t money;
    } cases[] = {
        {"unknown equipment", {77777, 2, 2, 4, 1, 3}, kStartMoney},
        {"no stone of that template", {int(blade), 2, 2, 4, 2, 3}, kStartMoney},
        {"not upgradable", {int(potion), 2, 2, 4, 1, 3}, kStartMoney},
        {"no stones counted", {int(blade), 2, 2, 4, 1, 0}, kStartMoney},
        {"more stones than held", {int(blade), 2, 2, 4, 1, 4}, kStartMoney},
        {"money short", {int(blade), 2, 2, 4, 1, 3}, kStoneCost - 1},
    };
    for (const auto& c : cases) {
        SetMoney(*m_A, c.money);
        ASSERT_TRUE(Gate("ReqUpgradeExc", c.values)) << c.why;
        EXPECT_TRUE(Received("UpgResult").empty()) << c.why;
        EXPECT_EQ(Count(kUpgradeStone), 3) << c.why;
        EXPECT_EQ(Money(*m_A), c.money) << c.why;
        EXPECT_FALSE(List().SearchID(blade)->IsBind()) << c.why;
    }
    EXPECT_EQ(List().ChkUpgradeExc(blade, 2, 2, 4, 1, 4), 6);
    EXPECT_EQ(List().ChkUpgradeExc(blade, 2, 2, 4, 2, 3), 4);
    EXPECT_EQ(List().ChkUpgradeExc(potion, 2, 2, 4, 1, 3), 5);
    // A text where a number belongs is refused by the gate itself.
    EXPECT_TRUE(GateWithText("ReqUpgradeExc", {int(blade), 2, 2, 4, 1}, "3"));
    EXPECT_EQ(Count(kUpgradeStone), 3);
    // A locked stack does not count.
    List().FindInItemBox(2, 2, 4, 1)->Lock();
    EXPECT_EQ(List().ChkUpgradeExc(blade, 2, 2, 4, 1, 3), 4);
}

TEST_F(UpgradeTest, RapidUpgradeAtTheCurrentLevelDoesNothingUnlessPerfectBelowTheMaximum) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    Bag(kUpgradeStone, 1, 50);
    SItem* item = List().SearchID(blade);
    item->ChgUpgrade(2);
    item->ChgUpgradeLvAttrP(1, SGetItemUpgradeRuleCfg()->GetSvrMaxUpgradeVal(1));
    item->ChgUpgradeLvAttrP(2, 4);
    ASSERT_TRUE(Gate("ReqRapidUpgrade", {int(blade), 2, 0}));
    EXPECT_TRUE(Received("RapidUpSuc").empty());
    EXPECT_EQ(Count(kUpgradeStone), 50);
    // Perfect: level 1 is at its maximum and costs nothing; level 2 is paid and raised to its
    // maximum.
    ASSERT_TRUE(Gate("ReqRapidUpgrade", {int(blade), 2, 1}));
    const auto done = Received("RapidUpSuc");
    ASSERT_EQ(done.size(), 1u);
    const int32_t max2 = SGetItemUpgradeRuleCfg()->GetSvrMaxUpgradeVal(2);
    EXPECT_EQ(done[0], (std::vector<double>{double(blade), 2, double(max2)}));
    EXPECT_EQ(item->GetUpgradeLvAttrP(2), max2);
    const int32_t span = max2 - SGetItemUpgradeRuleCfg()->GetSvrMinUpgradeVal(2) + 1;
    EXPECT_EQ(Count(kUpgradeStone), 50 - 2 * span);
    EXPECT_EQ(Money(*m_A), kStartMoney - (10 * 10 * 1 + 100) * span);
    EXPECT_EQ(PendingOp(), uint32_t(kIBOpNone)) << "stones covered it: no premium asked";
}

TEST_F(UpgradeTest, RapidUpgradeAsksPremiumForMissingStonesAndGivesAllBackWhenRefused) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    Bag(kUpgradeStone, 1, 3);
    SetPremium(100, 0);
    // Levels 1..3 need 2 stones each: 3 held, 3 bought at 5.
    ASSERT_TRUE(Gate("ReqRapidUpgrade", {int(blade), 3, 0}));
    EXPECT_EQ(PendingOp(), uint32_t(kIBOpRapidUpgrade));
    EXPECT_EQ(List().GetPendingCashOp(), 4);
    EXPECT_EQ(Count(kUpgradeStone), 0);
    const int32_t paidMoney = 100 + 200 + 300;
    EXPECT_EQ(Money(*m_A), kStartMoney - paidMoney);
    ASSERT_TRUE(Gate("ReqRapidUpgrade", {int(blade), 3, 0})) << "a second one while the first waits";
    EXPECT_EQ(Count(kUpgradeStone), 0);
    Pay(2);
    EXPECT_EQ(List().GetPendingCashOp(), 0);
    EXPECT_EQ(Count(kUpgradeStone), 3) << "the stones come back";
    EXPECT_EQ(Money(*m_A), kStartMoney) << "and the money";
    EXPECT_EQ(List().SearchID(blade)->GetUpgrade(), 0);
    EXPECT_TRUE(Received("RapidUpSuc").empty());

    ASSERT_TRUE(Gate("ReqRapidUpgrade", {int(blade), 3, 0}));
    Pay(1);
    const auto done = Received("RapidUpSuc");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].size(), 7u) << "the id and three level, percentage pairs";
    EXPECT_EQ(List().SearchID(blade)->GetUpgrade(), 3);
    EXPECT_EQ(Count(kUpgradeStone), 0);
    EXPECT_EQ(Money(*m_A), kStartMoney - paidMoney);
}

TEST_F(UpgradeTest, RapidUpgradeBeyondTheBalanceStopsAtTheFirstRefusedLevel) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    SetPremium(15, 0);  // levels 1 and 2 cost 10 each: only level 1
    ASSERT_TRUE(Gate("ReqRapidUpgrade", {int(blade), 3, 0}));
    Pay(1);
    const auto done = Received("RapidUpSuc");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].size(), 3u);
    EXPECT_EQ(Money(*m_A), kStartMoney - 100);
}

TEST_F(UpgradeTest, APaidLevelTheCooldownAndTheRate) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    List().DoUpgrade(blade, 0, 0, 0);
    EXPECT_EQ(List().SearchID(blade)->GetUpgrade(), 1);
    EXPECT_EQ(Received("UpgResult"), (std::vector<std::vector<double>>{{double(blade), 1, 0, 0, 0}}));

    List().CDUpgrade(1);
    EXPECT_TRUE(List().IsUpgradeCDing());
    EXPECT_EQ(Received("UpgCD"), (std::vector<std::vector<double>>{{60}}));
    CfgInt(kItemCommonVar, kItemUpgradeIgnoreCDIBCost, 60);
    List().CDUpgrade(0);
    EXPECT_EQ(List().GetUpgradeCDCost(), 2) << "120 seconds left at 60 a unit";
    List().RolbackUpgradeCD(0);
    EXPECT_FALSE(List().IsUpgradeCDing());

    SChgCenterComShrData(5124, 2);
    SChgCenterComShrData(5125, 1);
    m_LinkA.sent.clear();
    List().Active();
    EXPECT_EQ(Received("UpgSync"), (std::vector<std::vector<double>>{{120, 1}}));
    m_LinkA.sent.clear();
    List().Active();
    EXPECT_TRUE(Received("UpgSync").empty()) << "sent only when it changes";
    SChgCenterComShrData(5124, 0);
    SChgCenterComShrData(5125, 0);
}

TEST_F(UpgradeTest, DegradingGivesOnlyTheLevelsTheItemHas) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    SItem* item = List().SearchID(blade);
    item->ChgUpgrade(2);
    const int32_t gain = item->GetDegradeGain(2);
    ASSERT_GT(gain, 0);
    const int32_t bound = List().GetItemboxBindMoney();
    ASSERT_TRUE(Gate("ReqDegrade", {int(blade), 5}));
    EXPECT_EQ(item->GetUpgrade(), 0);
    EXPECT_EQ(List().GetItemboxBindMoney(), bound + gain);
}

TEST_F(UpgradeTest, TheWeaponsLightFollowsItsLevelByTier) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    List().Equip({pos_room_itembox, 0, 0}, -1);
    SItem* item = List().SearchID(blade);
    ASSERT_EQ(List().GetEquipment(Itemdef::itempart_val_atker), item);
    // Tiers 5, 10, 15, 20, 25 are statuses 19..23.
    const struct {
        int32_t level;
        std::vector<uint32_t> on, off;
    } steps[] = {
        {12, {20}, {19, 21, 22, 23}},
        {22, {20, 22}, {19, 21, 23}},
        {12, {20, 22}, {19, 21, 23}},  // a fall adds tier 1 and leaves tier 3
        {4, {}, {19, 20, 21, 22, 23}},
    };
    for (const auto& s : steps) {
        item->ChgUpgrade(s.level);
        List().MakeLightDirtyFlag(kLightArms);
        List().Active();
        for (uint32_t id : s.on) EXPECT_TRUE(HasStatus(id)) << s.level << " " << id;
        for (uint32_t id : s.off) EXPECT_FALSE(HasStatus(id)) << s.level << " " << id;
    }
}

}  // namespace
