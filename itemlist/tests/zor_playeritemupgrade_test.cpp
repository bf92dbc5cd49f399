// Equipment upgrade through the client gate: a level raised with stones (the draw's bound, the
// stones before the money, the refusals that take nothing), rapid upgrade paid with stones,
// money and premium currency (given back whole when the payment is refused, refused beyond
// 32 bits), the paid completion, degrading, the cooldown and the rate the center publishes,
// the lights that follow the weapon's level, and the weapon look.
#include <gtest/gtest.h>

#include "actor/zor_status.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemtemplatemgr.h"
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

// The stones of a rapid upgrade bought at a unit price whose sum over the levels passes 32 bits
// stop at the last level that fits, even with both balances full: at 700000000 level 1 (two
// stones) fits and level 2 would make 2800000000, which wraps in 32 bits; at 1100000000 not
// even level 1 fits and nothing is asked or taken.
TEST_F(UpgradeTest, RapidUpgradeStonesBeyond32BitsAreRefused) {
    SPriceFixCfg* prices = SGetPriceFixCfg();
    ASSERT_NE(prices, nullptr);
    const int row = 2 - 1;  // the upgrade stone's row
    const int32_t price = prices->GetInt(row, kPriceFixIBPrice);
    SetPremium(INT32_MAX, INT32_MAX);
    const struct {
        int32_t price;
        bool asked;
        int32_t money;
    } cases[] = {
        {700000000, true, kStoneCost},
        {1100000000, false, 0},
    };
    for (const auto& c : cases) {
        prices->SetInt(row, kPriceFixIBPrice, c.price);
        const uint32_t blade = Bag(kRuneBlade, 0);
        ASSERT_TRUE(Gate("ReqRapidUpgrade", {int(blade), 3, 0})) << c.price;
        EXPECT_EQ(PendingOp(), c.asked ? uint32_t(kIBOpRapidUpgrade) : uint32_t(kIBOpNone)) << c.price;
        EXPECT_EQ(Money(*m_A), kStartMoney - c.money) << c.price;
        if (c.asked) Pay(2);
        EXPECT_EQ(Money(*m_A), kStartMoney) << c.price;
        List().RemoveCount(blade, 1, 0, -1, 0);
    }
    prices->SetInt(row, kPriceFixIBPrice, price);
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

// The weapon look through wearing and the once-a-second step, with the blade given a look
// (figure part 2, resource 5) and a basic status (7): wearing shows it and the next step renews
// the status once; locked, a change leaves the status alone until unlocked; a blade without a
// look (the sample's own, whose missing status column reads -1) resets the figure and renews
// nothing.
TEST_F(UpgradeTest, TheWeaponLookFollowsTheWornBladeAndItsStatusIsRenewedOnce) {
    constexpr uint32_t kBladeStatus = 7;
    const SItemTemplate form = SGetItemTemplate(kRuneBlade);
    STabConfigHelper* table = const_cast<STabConfigHelper*>(form.Table());
    SNpc* body = m_A->GetNpc();
    const int resCol = kItemAttrRes0 + 2 * body->GetProfession() + body->GetSex();
    const auto look = [&](bool on) {
        table->SetInt(form.m_Row, kItemAttrFigurePart, on ? 2 : -1);
        table->SetInt(form.m_Row, resCol, on ? 5 : -1);
        table->SetInt(form.m_Row, kItemAttrStatus0, on ? int(kBladeStatus) : -1);
    };
    const auto statusId = [&] {
        const SStatus* s = body->GetStatusList().FindStatusByTpltID(kBladeStatus);
        return s != nullptr ? s->GetID() : 0u;
    };
    look(true);
    Bag(kRuneBlade, 0);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    EXPECT_EQ(body->GetFigure(2, false), 5u) << "the blade's look";
    const uint32_t first = statusId();
    ASSERT_NE(first, 0u) << "the basic status is on";
    List().Active();
    const uint32_t renewed = statusId();
    EXPECT_NE(renewed, 0u);
    EXPECT_NE(renewed, first) << "renewed by the step after the change";
    List().Active();
    EXPECT_EQ(statusId(), renewed) << "once";

    List().LockWeaponFigure();
    List().UnEquip(Itemdef::itempart_val_atker, {pos_room_itembox, 0, 0});
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    const uint32_t locked = statusId();
    List().Active();
    EXPECT_EQ(statusId(), locked) << "locked: nothing renewed";
    List().UnLockWeaponFigure();
    List().Active();
    EXPECT_NE(statusId(), locked) << "unlocking re-applies the look";

    List().UnEquip(Itemdef::itempart_val_atker, {pos_room_itembox, 0, 0});
    look(false);
    body->ChgFigure(2, 9, 0);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1));
    EXPECT_EQ(body->GetFigure(2, false), 1u) << "no look: the figure is reset";
    EXPECT_EQ(statusId(), 0u);
}

}  // namespace
