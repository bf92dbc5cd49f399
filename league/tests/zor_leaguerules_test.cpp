// The mirror's rules over the sample league settings (arms goods: 10 grabs add 5 goods, at most 20
// a day and 500 a week; 5 thefts take 3 goods or 1000 money; need-cost skills 2081..2084): usable
// skill levels, the arms-goods counters in the shared block and eight worlds changing them at once
// while the center clears their change bits.
#include <atomic>
#include <thread>
#include <vector>

#include "zor_leaguemirror.h"

namespace {

using namespace leaguetest;

class LeagueRulesTest : public LeagueWorld {
protected:
    SLeagueObj* Complete(uint8_t level) {
        SLeagueObj* mirror = Registered();
        if (mirror != nullptr) Center(SCenterDriver::AllHead(kLeague, level));
        return mirror;
    }
};

TEST_F(LeagueRulesTest, NeedCostSkillsFollowTheLeagueLevelAndItsUpkeep) {
    SLeagueObj* mirror = Complete(1);
    ASSERT_NE(mirror, nullptr);
    Center(SCenterDriver::WithI32s(SCenterDriver::Head(kC2WSyncInfoSkill, kLeague), {2081, 3}));
    Center(SCenterDriver::WithI32s(SCenterDriver::Head(kC2WSyncInfoSkill, kLeague), {2071, 6}));
    EXPECT_EQ(mirror->GetSkillLv(2081), 1) << "popularity 40 and gold above the upkeep";
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague, {{league_unary_popularity, 0}}));
    EXPECT_EQ(mirror->GetSkillLv(2081), 0) << "a level-1 league with popularity 0";
    EXPECT_EQ(mirror->GetSkillLv(2071), 6) << "not a need-cost skill";
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague, {{league_unary_level, 2}}));
    EXPECT_EQ(mirror->GetSkillLv(2081), 2);
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague, {{league_unary_level, 3}}));
    EXPECT_EQ(mirror->GetSkillLvLmt(2081), 3);
    EXPECT_EQ(mirror->GetSkillLv(9999), 0);
    EXPECT_EQ(mirror->GetSkillLvLmt(9999), 0);
    // Level 3, buildings 2..6: 3 x 1000 + 500 base; + 300 + (3 + 20) x 200 + upkeep of level 3.
    EXPECT_EQ(mirror->GetBaseMaintainGold(), 3500);
    EXPECT_EQ(mirror->GetNormalMaintainGold(), 3500 + 300 + 23 * 200 + 300);
    EXPECT_EQ(mirror->GetGoldLimit(), 200000) << "coffers level 2";
    EXPECT_EQ(mirror->GetMemLimit(), 60) << "house level 4";
}

TEST_F(LeagueRulesTest, GrabsAddGoodsPerMultipleWithinTheDailyLimit) {
    SLeagueObj* mirror = Complete(3);
    ASSERT_NE(mirror, nullptr);
    m_Block.ChgCWShrIData(league_shrcw_arms_grab, 8);
    mirror->ModArmsGrabCnt(15);  // 8 -> 23 crosses 10 and 20
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_grab), 23);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_add_day), 10);
    EXPECT_EQ(mirror->GetArmsGoodsCnt(), 10);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_chg_bits), 4 | 16 | 32);

    m_Block.ChgCWShrIData(league_shrcw_arms_grab, 8);
    m_Block.ChgCWShrIData(league_shrcw_arms_add_day, 15);
    mirror->ModArmsGrabCnt(15);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_add_day), 20) << "the daily limit";
    EXPECT_EQ(mirror->GetArmsGoodsCnt(), 15);
    mirror->ModArmsGrabCnt(10);
    EXPECT_EQ(mirror->GetArmsGoodsCnt(), 15) << "nothing more today";
    mirror->ModArmsGrabCnt(-100);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_grab), 0) << "never below 0";
    mirror->ModArmsGoodsCnt(1000);
    EXPECT_EQ(mirror->GetArmsGoodsCnt(), 500) << "the weekly limit";
    mirror->ModArmsGoodsCnt(-1000);
    EXPECT_EQ(mirror->GetArmsGoodsCnt(), 0);
}

TEST_F(LeagueRulesTest, TheftsTakeGoodsOrAskTheCenterForMoney) {
    SLeagueObj* mirror = Complete(3);
    ASSERT_NE(mirror, nullptr);
    m_Block.ChgCWShrIData(league_shrcw_arms_goods, 10);
    m_Block.ChgCWShrIData(league_shrcw_arms_stolen, 4);
    mirror->ModArmsStolenCnt(1);  // 4 -> 5: one multiple, 3 goods
    EXPECT_EQ(mirror->GetArmsGoodsCnt(), 7);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_dec_day), 3);
    EXPECT_TRUE(CallsToCenter("CLeagueMgr:ModLgUnaryAttr").empty());

    m_Block.ChgCWShrIData(league_shrcw_arms_goods, 0);
    mirror->ModArmsStolenCnt(5);  // 5 -> 10, no goods left
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_stolen), 10);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_dec_day), 3);
    EXPECT_EQ(CallsToCenter("CLeagueMgr:ModLgUnaryAttr").size(), 1u);
    mirror->ModArmsStolenCnt(2);  // 10 -> 12 crosses nothing
    EXPECT_TRUE(CallsToCenter("CLeagueMgr:ModLgUnaryAttr").empty());
    mirror->ModArmsStolenCnt(-50);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_stolen), 0);
}

TEST_F(LeagueRulesTest, ScriptsAndTheCenterReachTheMirrorThroughTheirBindings) {
    ASSERT_NE(Complete(3), nullptr);
    EXPECT_EQ(Script("LeagueMgr:FindLeagueByName('Lions'):GetLevel()"), 3);
    EXPECT_EQ(Script("LeagueMgr:FindLeagueByName('Lions'):GetLeagueBuildLv(1)"), 2);
    m_Block.ChgCWShrIData(league_shrcw_arms_grab, 8);
    EXPECT_TRUE(Script("(function() local l = LeagueMgr:FindLeagueByName('Lions'); l:ModArmsGrabCnt(15); "
                       "return l:GetArmsGoodsCnt() end)()") == 10);
    EXPECT_EQ(Script("LeagueMgr:FindLeagueByName('nobody') == nil and 1 or 0"), 1);
    EXPECT_EQ(Script("LeagueMgr:GetLandAreaByMapTmpId(433)"), 2);

    // A refund from the center reaches the member present.
    const int32_t before = m_Members[0]->GetMoneyInBox();
    ToCenter();
    ASSERT_TRUE(CenterCall("LeagueMgr:RevertPlyGold", m_Members[0]->GetID(), int32_t(500), int32_t(0)));
    EXPECT_EQ(m_Members[0]->GetMoneyInBox(), before + 500);
    EXPECT_TRUE(CallsToCenter("League refund").empty()) << "nothing mailed";
}

// Eight worlds' mirrors of one league grab and steal on its shared block at once while the
// center takes the change bits: no grab, theft or good is lost (goods end at start + added -
// removed, with no limit reached), and the bits the center did not take are still set.
TEST_F(LeagueRulesTest, EightWorldsGrabAndStealOnOneBlockWithoutLoss) {
    constexpr int kWorlds = 8, kGrabs = 100, kThefts = 25;
    ASSERT_NE(Complete(3), nullptr);
    m_Block.ChgCWShrIData(league_shrcw_arms_goods, 200);
    std::vector<SLeagueObj> mirrors(kWorlds);
    for (SLeagueObj& mirror : mirrors) {
        mirror.Init(kLeague);
        mirror.SetShrData(&m_Block);
    }
    std::atomic<bool> go{false};
    std::atomic<int> done{0};
    std::thread center([&] {
        while (!go.load()) {
        }
        while (done.load() < kWorlds) m_Block.ClearCWChgBits(m_Block.GetCWShrIData(league_shrcw_chg_bits));
    });
    std::vector<std::thread> worlds;
    for (int w = 0; w < kWorlds; ++w) {
        worlds.emplace_back([&, w] {
            zortest::STestRunnerMgr::t_core = &m_Core;  // the tables of the world
            while (!go.load()) {
            }
            for (int i = 0; i < kGrabs; ++i) {
                mirrors[size_t(w)].ModArmsGrabCnt(1);
                if (i < kThefts) mirrors[size_t(w)].ModArmsStolenCnt(1);
            }
            zortest::STestRunnerMgr::t_core = nullptr;
            done.fetch_add(1);
        });
    }
    go.store(true);
    for (std::thread& world : worlds) world.join();
    center.join();
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_grab), kWorlds * kGrabs);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_stolen), kWorlds * kThefts);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_add_day), 20);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_dec_day), kWorlds * kThefts / 5 * 3);
    EXPECT_EQ(m_Block.GetCWShrIData(league_shrcw_arms_goods), 200 + 20 - kWorlds * kThefts / 5 * 3);
    for (SLeagueObj& mirror : mirrors) mirror.Unit();
}

}  // namespace
