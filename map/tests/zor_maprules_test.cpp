// The map's rule answers over the sample templates (1 a main-world map, 2 an instance of type
// 1, 3 a PVP map of type 3), the trap positions of template 1's trap table, and what stands at
// its revive rows (gate (6000, 6000), square (12000, 6000)).
#include <gtest/gtest.h>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_map.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "player/zor_playercfg.h"
#include "social/zor_worldteamagentmgr.h"

namespace {

// player_team_fatigue_percent_3
constexpr int kTeamOfThreeShare = 64;

// Template 2 balances levels by method 2 and costs 20 fatigue on level 0.
class MapRulesTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        // The cells are added ahead of the base SetUp, so they are in place when the world is set
        // up.
        AddTemplateCells(2, {{"map_lvbalance_methord", "2"},
                             {"map_lvbalance_param27", "31"},
                             {"map_instance_fatigue_0", "20"}});
        ActorWorld::SetUp();
    }
};

TEST_F(MapRulesTest, TypesDecidePvpFightAndRiding) {
    const struct {
        uint32_t tmpl;
        int32_t pvp, fight;
        bool instance, game;
    } cases[] = {
        {1, 0, 0, false, false}, {2, 0, 1, true, true}, {3, 1, 1, true, false}, {434, 0, 0, false, false}};
    for (const auto& c : cases) {
        // A fresh map for each row, so no flag or value carries over from the one before.
        SMap* map = AddMap(c.tmpl);
        EXPECT_EQ(map->IsPVP(), c.pvp) << c.tmpl;
        EXPECT_EQ(map->IsFightMap(), c.fight) << c.tmpl;
        EXPECT_EQ(map->IsInstance(), c.instance) << c.tmpl;
        EXPECT_EQ(map->IsGamingInstance(), c.game) << c.tmpl;
        EXPECT_EQ(map->CanRide(), c.game ? 0 : 1) << "a game instance forbids riding";
        EXPECT_EQ(map->GetParentTemplateId(), c.tmpl) << "no parent";
        EXPECT_EQ(map->GetSkillLimitCate(5), 0);
        // A negative category is answered with 0, like one without a limit.
        EXPECT_EQ(map->GetItemLimitCate(-1), 0);
    }
    SMap* field = AddMap(1);
    // The flag is set on a type 0 map to show that it has no effect there; the same bit does stop
    // riding on the type 3 map below.
    field->SetSpecialFlagBit(0x800, 1);
    EXPECT_EQ(field->CanRide(), 1) << "type 0 always";
    SMap* red = AddMap(3);
    EXPECT_EQ(red->CanRide(), 1);
    red->SetSpecialFlagBit(0x800, 1);
    EXPECT_EQ(red->CanRide(), 0) << "flag 0x800 off types 0, 5 and 6";
    // A map of a template without a row can still be made and asked for its name.
    EXPECT_STREQ(AddMap(9)->GetResName(), "") << "no row";
}

TEST_F(MapRulesTest, TheLevelFixComesFromTheTemplateUnlessTheSyncedValueSetsIt) {
    SMap* fixed = AddMap(2);
    const struct {
        const char* why;
        int32_t sync;  // -1: not set
        bool need;
        int32_t method;
    } cases[] = {
        {"the template's method", -1, true, 2},
        {"a synced 0 needs no fix", 0, false, 0},
        {"a synced 3 is the method", 3, true, 3},
    };
    for (const auto& c : cases) {
        // Synced index 0 overrides the level method. The rows share one map, so the first puts in
        // -1, the unset value, to fall back on the template's method 2. Note that 0 is a real
        // setting and switches the fix off.
        fixed->SetSyncVal(0, c.sync, 1);
        EXPECT_EQ(fixed->NeedLvFix(), c.need) << c.why;
        EXPECT_EQ(fixed->GetLvFixMethord(), c.method) << c.why;
    }
    EXPECT_EQ(fixed->GetLvFixMethordParam(27), 31);
    // 28 is the first index past the end, next to the 27 that holds 31.
    EXPECT_EQ(fixed->GetLvFixMethordParam(28), 0) << "parameters 0..27 only";
    EXPECT_EQ(fixed->GetLvFixMethordParam(-1), 0);
    EXPECT_FALSE(AddMap(1)->NeedLvFix()) << "a template without a method";
}

TEST_F(MapRulesTest, TeamMembersPayTheShareOfTheFatigueSetForTheirTeamsSize) {
    // The last argument is the map's level: 0 costs the 20 set in SetUp, while the level 3 map
    // further down has no cost to look up.
    SMap* keep = AddMap(2, 3, 3, 0);
    SPlayer* alone = AddPlayer(keep, {100, 100, 0}).player.get();
    TestPlayer& member = AddPlayer(keep, {200, 100, 0});
    EXPECT_EQ(keep->GetCostFatigue(alone), 20u);
    EXPECT_EQ(keep->GetCostFatigue(nullptr), 0u);
    EXPECT_EQ(AddMap(2, 3, 3, 3)->GetCostFatigue(alone), 0u) << "no level above 2";
    EXPECT_EQ(AddMap(9, 3, 3, 0)->GetCostFatigue(alone), 0u) << "no row";
    member.body->SetUnaryAttr(npc_unary_teamid, 41);
    // A team id on the body alone gives no discount: the full 20 is charged until both the size
    // and a share for it are known.
    EXPECT_EQ(keep->GetCostFatigue(member.player.get()), 20u) << "no share set for the size";
    SGetWorldTeamAgentMgr()->CrtReg(41);
    // The registry has to exist before the agent registers and before the size is written to it,
    // so the three calls keep this order.
    member.player->GetTeamAgent().RegInWorld();
    SGetWorldTeamAgentMgr()->FindTeamRegistry(41)->Update(3, 0, 0, 0, 2);
    SGetPlayerCfg()->SetInt(kPlayerCommonVar, kTeamOfThreeShare, 50);
    // 20 * 50 / 100 = 10. The player without a team keeps paying 20.
    EXPECT_EQ(keep->GetCostFatigue(member.player.get()), 10u) << "a team of 3 pays 50 %";
}

TEST_F(MapRulesTest, TrapsAreFoundByNameAndRow) {
    SMap* map = AddMap(1);
    // Starts away from the expected 20000, so the checks below can pass only if the lookup wrote
    // to it.
    SLogicVectorBase at{1, 1, 1};
    EXPECT_EQ(map->GetTrapPos("keepdoor", at), 1);
    EXPECT_EQ(at.x, 20000);
    EXPECT_EQ(at.y, 20000);
    EXPECT_EQ(map->GetTrapPos("nowhere", at), 0);
    EXPECT_EQ(map->GetTrapPos(nullptr, at), 0);
    EXPECT_EQ(map->GetTrapDir(2), 16384);
    // Rows count from 1, so 0 and 99 both lie outside the table. A caller can't tell this 0 from a
    // trap that faces direction 0.
    EXPECT_EQ(map->GetTrapDir(0), 0);
    EXPECT_EQ(map->GetTrapDir(99), 0);
    EXPECT_EQ(AddMap(3)->GetTrapPos("keepdoor", at), 0) << "no trap table";
}

TEST_F(MapRulesTest, TheAverageLevelOfThePlayers) {
    SMap* map = AddMap(1);
    // With no players the answer is 0, so the sum is not divided by zero.
    EXPECT_EQ(map->CalcPlayerAvgLv(), 0);
    AddPlayer(map, {100, 100, 0}).body->SetLevel(10);
    AddPlayer(map, {5000, 100, 0}).body->SetLevel(15);
    // (10 + 15) / 2 is 12.5, and the fraction is dropped.
    EXPECT_EQ(map->CalcPlayerAvgLv(), 12);
}

TEST_F(MapRulesTest, RevivePositionsPlaceStatusObjectsAndFindPlayerBodies) {
    ASSERT_TRUE(SCreateObjPool(kPlayers));
    SMap* map = AddMap(1, 4, 4);
    // This body stands 50 away from the gate, so a range of 100 finds it and 40 does not. The
    // square is 5950 away and finds nobody.
    const SNpc* near = AddPlayer(map, {6050, 6000, 0}).body;
    const struct {
        uint32_t revive;
        int32_t range;
        const SNpc* found;
    } cases[] = {{1, 100, near},    {1, 40, nullptr},   {2, 100, nullptr},
                 {0, 100, nullptr}, {99, 100, nullptr}, {1, -1, nullptr}};
    // Rows 0 and 99 have no revive position, and a negative range finds nobody even at the gate.
    for (const auto& c : cases)
        EXPECT_EQ(map->FindNpcByPos(c.revive, c.range), c.found) << c.revive << " " << c.range;
    const int32_t obj = map->CreateStatusObj(5, 3, 2);
    ASSERT_NE(SGetObj(obj), nullptr);
    // The last argument of CreateStatusObj is the revive row, here 2, so the object stands at the
    // square's x of 12000.
    EXPECT_EQ(SGetObj(obj)->m_Pos.x, 12000);
    // Without a position no object is made, and 0 is returned in place of an object index.
    EXPECT_EQ(map->CreateStatusObj(5, 3, 99), 0);
    map->DestroyObj(4);
    EXPECT_NE(SGetObj(obj), nullptr) << "another object template";
    // DestroyObj goes by object template, the second argument of CreateStatusObj, and not by the
    // returned index.
    map->DestroyObj(3);
    EXPECT_EQ(SGetObj(obj), nullptr);
    SReleaseObjPool();
}

}  // namespace
