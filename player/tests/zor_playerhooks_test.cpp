// The hooks of a player's body and its small operations: the shared slots and the ranking they
// write, the flags word, the fight state, the sex change, the team questions, the new-role guide
// bits, whether the player may join an activity, task fatigue, the over-weight status, the wear
// of hits and the steering of the client's casts.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "item/tests/zor_itemworld.h"
#include "player/tests/zor_emptybag.h"
#include "player/tests/zor_oneplayer.h"
#include "player/zor_fatigueset.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_logicmath.h"
#include "server/zor_scriptapi.h"
#include "skill/tests/zor_skilltemplaterows.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skilltemplate.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

using PlayerHooksTest = playertest::OnePlayer;

// One call feeds two places, the shared slot and score 1 of the ranking. The ranking is
// overwritten with 7 by hand before the same value is reported again: a 7 afterwards proves that
// the second call did not write, where a 500 could have come from either call.
TEST_F(PlayerHooksTest, BodyChangesReachTheSharedBlockAndTheRanking) {
    Player().OnCombatValChged(500);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_combat_val), 500);
    EXPECT_EQ(Player().GetRankAgent().GetScore(1), 500);
    Player().GetRankAgent().SetScore(1, 7, -1, 0);
    Player().OnCombatValChged(500);
    EXPECT_EQ(Player().GetRankAgent().GetScore(1), 7) << "an unchanged value leaves the ranking alone";
    Player().OnLifeChged(40);
    Player().OnManaChged(1);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_life_pct), 40);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_mana_pct), 1);
    Player().ChgMulddless(1);
    EXPECT_EQ(Player().GetSyncAttr(kSyncFlags) & kFlagMuddled, kFlagMuddled);
    Player().ChgMulddless(0);
    EXPECT_EQ(Player().GetSyncAttr(kSyncFlags) & kFlagMuddled, 0);
}

// ReqSwitchFightState is a toggle, so two calls come back to the start. For the sex change, 2 and
// -1 must leave the body and the shared slot as they were, the slot still at 0. The row that
// changes something stands last, since the rows before it compare with the starting sex; 1 - sex
// turns 0 into 1 and 1 into 0.
TEST_F(PlayerHooksTest, FightStateAndSex) {
    const auto fighting = [&] {
        return (m_P->body->GetUnaryAttr(npc_unary_stateflag) & kNpcStateFight) != 0;
    };
    ASSERT_FALSE(fighting());
    Player().ReqSwitchFightState();
    EXPECT_TRUE(fighting());
    Player().ReqSwitchFightState();
    EXPECT_FALSE(fighting());

    const int32_t sex = m_P->body->GetSex();
    struct Case {
        int32_t sex;
        bool changes;
    };
    for (const Case& c : {Case{2, false}, Case{-1, false}, Case{1 - sex, true}}) {
        Player().ChgSex(c.sex);
        EXPECT_EQ(m_P->body->GetSex(), c.changes ? c.sex : sex) << c.sex;
        EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_sex), c.changes ? c.sex : 0) << c.sex;
    }
}

TEST_F(PlayerHooksTest, TeamQuestionsAndLeavingATeam) {
    const struct {
        int32_t team;
        int32_t inTeam, count;
        bool cap;
    } cases[] = {
        {0, 0, 1, true},   // alone: one player, its own captain
        {9, 1, 0, false},  // in a team the agent holds no record of: no members, not the captain
    };
    for (const auto& c : cases) {
        // Being in a team follows from the body's team id, while the count and the captaincy also
        // depend on the agent's record, so id 9 without a record gives a player in a team of 0
        // members.
        m_P->body->SetUnaryAttr(npc_unary_teamid, c.team);
        EXPECT_EQ(Player().GetTeamId(), c.team);
        EXPECT_EQ(Player().IsInTeam(), c.inTeam) << c.team;
        EXPECT_EQ(Player().GetRltPlayerCnt(), c.count) << c.team;
        EXPECT_EQ(Player().IsUnitCap(), c.cap) << c.team;
    }
    // A value planted in the trap slot shows which hook clears it: joining leaves the 5, leaving
    // the team sets 0.
    m_Shr.ChgWorldShrIData(player_shrw_team_trap, 5);
    Player().OnJoinTeam();
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_team_trap), 5);
    Player().OnLeavTeam();
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_team_trap), 0);
}

TEST_F(PlayerHooksTest, NewRoleGuideBitsAreSavedOnlyWhenTheyChange) {
    SWPlayerDBMgr& db = Player().GetDBMgr();
    Player().ChgNewRoleFlags(0x14, 1);
    EXPECT_EQ(Player().GetSyncAttr(kSyncNewRoleFlags), 0x14);
    EXPECT_EQ(Player().ChkNewroleFlags(0x10), 1);
    EXPECT_TRUE(db.IsDirty(kDBExtraAttrData));
    // The mark is cleared by hand so that the checks below see only what the later calls do. Bit 2
    // is already set in 0x14, so the next call leaves the value and the mark alone; clearing the
    // bit gives 0x10 and marks the group again.
    db.SetDirtyFlag(kDBExtraAttrData, 0);
    Player().ChgNewRoleFlags(0x04, 1);
    EXPECT_FALSE(db.IsDirty(kDBExtraAttrData)) << "no change, no save";
    Player().ChgNewRoleFlags(0x04, 0);
    EXPECT_EQ(Player().GetSyncAttr(kSyncNewRoleFlags), 0x10);
    EXPECT_TRUE(db.IsDirty(kDBExtraAttrData));
    // The second group lives in task value 45.
    Player().ChgNewRoleFlagsEx(0x3, 1);
    Player().ChgNewRoleFlagsEx(0x1, 0);
    EXPECT_EQ(Player().GetTask().GetTaskVal(kTaskNewRoleFlagsEx), 0x2);
    EXPECT_EQ(Player().ChkNewroleFlagEx(0x2), 1);
    EXPECT_EQ(Player().ChkNewroleFlagEx(0x1), 0);
}

TEST_F(PlayerHooksTest, TheRecordsSmallReadersAndWriters) {
    SPlayer& p = Player();
    p.SetSyncAttr(kSyncPrayRank, 6, 0);
    p.SetSyncAttr(kSyncIBTotal, 1200, 0);
    p.SetSyncAttr(kSyncVipScore, 33, 0);
    EXPECT_EQ(p.GetPrayRank(), 6);
    EXPECT_EQ(p.GetEnergyLv(), 6) << "the energy level is the pray rank";
    EXPECT_EQ(p.GetIBTotal(), 1200);
    EXPECT_EQ(p.GetVipScore(), 33);
    p.SetGMFlag(3);
    p.SetPKVal(9);
    EXPECT_EQ(p.GetGMFlag(), 3);
    EXPECT_EQ(p.GetPKVal(), 9u);
    EXPECT_EQ(p.GetAccOnlineTime(), p.GetOnlineTime());
    EXPECT_FALSE(p.HasStoneSetup()) << "no stone set up";
    EXPECT_EQ(p.GetCurFatigueMax(), p.GetFatigue().GetCurGiveLimit());

    EXPECT_TRUE(p.IsHistroyZero());
    p.GMModHistry(0, 5);
    EXPECT_FALSE(p.IsHistroyZero()) << "either history value counts";

    // Series 0 is the only series: changing to another leaves the attribute alone.
    p.SetSyncAttr(kSyncSeries, 4, 0);
    // The 4 planted beforehand makes each write visible: a refused change leaves it, and an
    // accepted change or a removal turns it into 0.
    p.ChgSeries(1);
    EXPECT_EQ(p.GetSeries(), 4);
    p.ChgSeries(0);
    EXPECT_EQ(p.GetSeries(), 0);
    p.SetSyncAttr(kSyncSeries, 4, 0);
    p.RemoveSeries();
    EXPECT_EQ(p.GetSeries(), 0);

    // Task value 34 holds the own bowl times below bit 31, the waiting gift in it.
    p.ChgSelfTreasureTimes(5);
    // With the gift flag the stored value is 0x80000005. Reading the times has to mask bit 31 out,
    // and clearing the flag must touch no other bit, or the 5 would be lost.
    p.ChgHaveTreasureGift(1);
    EXPECT_EQ(p.GetSelfTreasureTimes(), 5u);
    EXPECT_EQ(p.HaveTreasureGift(), 1);
    p.ChgHaveTreasureGift(0);
    EXPECT_EQ(p.GetSelfTreasureTimes(), 5u);
    EXPECT_EQ(p.HaveTreasureGift(), 0);
}

TEST_F(PlayerHooksTest, JoiningAnActivity) {
    EXPECT_EQ(Player().CanJoinActivity(), 1);
    Player().ChgActivityTaskId(12);
    EXPECT_EQ(Player().CanJoinActivity(), 0) << "busy with an activity task";
    Player().ChgActivityTaskId(0);
    Player().EnableAction(kActionJoinActivity, 0);
    EXPECT_EQ(Player().CanJoinActivity(), 0) << "action 7 switched off";
    Player().EnableAction(kActionJoinActivity, 1);
    EXPECT_EQ(Player().CanJoinActivity(), 1);
    // The sample's template 2 is an instance of type 1: a game instance.
    SMap* game = AddMap(2);
    // The body is taken off its old map before it is placed on the new one. The two questions
    // below then differ: being in a game instance rules out joining an activity, but not the entry
    // into a game instance.
    m_Map->RemoveNpc(m_P->body->GetIndex(), m_P->body->GetZoneIdx());
    Place(m_P->body, game, {100, 100, 0});
    EXPECT_EQ(Player().CanJoinActivity(), 0) << "in a game instance";
    EXPECT_EQ(Player().CanEnterGameInstance(), 1);
}

}  // namespace

namespace {

TEST_F(PlayerHooksTest, TaskFatigueAndThePrayFlag) {
    // Row 9 belongs to the body's level 10. The limit of 300 leaves room for the 40 points below,
    // since a reward stops at the limit; amounts of 0 and below are answered with 0 and change
    // nothing.
    SGetFatigueSet()->SetInt(9, kFatigueRefreshLimit, 300);
    const int32_t before = Player().GetTotalFatigue();
    EXPECT_EQ(Player().TaskAddFatigue(0, 5), 0);
    EXPECT_EQ(Player().TaskAddFatigue(-3, 0), 0);
    EXPECT_EQ(Player().GetTotalFatigue(), before);
    EXPECT_EQ(Player().TaskAddFatigue(40, 0), 1);
    EXPECT_EQ(Player().GetTotalFatigue(), before + 40);
    Player().ChgCanPray(1);
    EXPECT_EQ(Player().GetSyncAttr(kSyncFlags) & kFlagCanPray, kFlagCanPray);
    Player().ChgCanPray(0);
    EXPECT_EQ(Player().GetSyncAttr(kSyncFlags) & kFlagCanPray, 0);
}

// Statuses 1 and 7 of the sample stand for the over-weight status.
class PlayerWeightTest : public PlayerHooksTest {
protected:
    // The script environment and its bindings come up first, then the store that holds the cast
    // statuses, and the status manager starts last, when the store has its capacity and the
    // preload script is on disk.
    void SetUp() override {
        PlayerHooksTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(g_StatusStore.InitCapacity(64));
        ASSERT_TRUE(zortest::WriteFile("./scripts/status/preload.lua", "Log = {}\n"));
        ASSERT_TRUE(SGetStatusMgr()->Init());
    }
    void TearDown() override {
        PlayerHooksTest::TearDown();
        g_StatusStore.Unit();
    }
    static void Key(int32_t status) {
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerOverweightStatus, status);
    }
    // Changes the room's weight without any item and then reports a changed bag, which is the call
    // that makes the player compare its weight and cast or remove the status.
    void Weigh(int32_t delta) {
        Player().GetItemList().GetRoom(room_itembox)->ModWeight(delta);
        Player().GetItemList().OnBagChanged();
    }
    int Statuses(uint32_t id) { return m_P->body->GetStatusList().CalcStatusNumByTpltID(id); }
};

// The changes add up: 5, then 8, then 0. The second call finds the body over weight already and
// casts nothing, so there is one status to remove.
TEST_F(PlayerWeightTest, TheOverWeightStatusFollowsTheWeightOnce) {
    Key(7);
    Weigh(5);
    Weigh(3);
    EXPECT_EQ(Statuses(7), 1) << "cast once while over weight";
    Weigh(-8);
    EXPECT_EQ(Statuses(7), 0);
    // Without a status key the flag still follows the weight: a key set later is not cast
    // until the weight crosses again.
    Key(0);
    Weigh(5);
    Key(7);
    // The weight goes from 5 to 6 without crossing the limit, so the new key casts nothing. The
    // next call clears the flag at 0, and the 2 after that crosses again, this time with key 7
    // set.
    Weigh(1);
    EXPECT_EQ(Statuses(7), 0);
    Weigh(-6);
    Weigh(2);
    EXPECT_EQ(Statuses(7), 1);
}

// The item methods the scripts call on a player with an empty bag.
class PlayerScriptItemsTest : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(playertest::OpenEmptyBag(Player()));
    }
    void TearDown() override {
        playertest::CloseBag(Player());
        OnePlayer::TearDown();
    }
    // Reads back what a script left in a global. A name that was never set is nil and gives 0
    // through lua_tointeger, so a 0 by itself does not show that the script got that far. The pop
    // keeps the Lua stack balanced.
    static lua_Integer Global(const char* name) {
        lua_State* L = SGetScriptEnv()->GetState();
        lua_getglobal(L, name);
        const lua_Integer v = lua_tointeger(L, -1);
        lua_pop(L, 1);
        return v;
    }
};

TEST_F(PlayerScriptItemsTest, TheScriptsGiveCountAndTakeItems) {
    // Read before the script runs, because the three potions form one stack and take up one cell.
    // Two of them are then removed and one is left; the items of the task call are another kind,
    // so they do not disturb that count.
    const lua_Integer free = Player().GetBagSpace();
    Player().ExcScript(
        "Got = Me:GMAddItem(1, 1, 1, 1, 3) Space = Me:GetBagSpace() Held = Me:CountItemInBox(1, 1, 1, 1)"
        " Taken = Me:TaskRmvItem(1, 1, 1, 1, 2, 9) Left = Me:CountItemInAllBox(1, 1, 1, 1)"
        " Task = Me:TaskAddItem(1, 2, 1, 1, 2, 9) None = Me:GMAddItem(9, 9, 9, 9)");
    EXPECT_EQ(Global("Got"), 1);
    EXPECT_EQ(Global("Space"), free - 1) << "three potions in one stack";
    EXPECT_EQ(Global("Held"), 3);
    EXPECT_EQ(Global("Taken"), 1);
    EXPECT_EQ(Global("Left"), 1);
    EXPECT_EQ(Global("Task"), 1);
    EXPECT_EQ(Player().GetItemList().CountItemInBox(1, 2, 1, 1), 2);
    EXPECT_EQ(Global("None"), 0) << "no such template";
    EXPECT_TRUE(Player().GetItemList().FindInItemBox(1, 1, 1, 1)->IsBind())
        << "a game master's items are bound";
}

// Potions of one kind in each storage room, 1, 2, 4, 8 and 16 of them, so each sum names the
// rooms its walk visited; the removal takes the task box first, then the item box.
TEST_F(PlayerScriptItemsTest, TheCountsWalkExactlyTheirRooms) {
    // Powers of two make each sum unambiguous: 3 can only be 1 + 2, and 31 only all five rooms
    // together.
    const struct {
        int32_t pos;
        int32_t count;
    } rooms[] = {{pos_room_itembox, 1},
                 {pos_room_taskbox, 2},
                 {pos_room_store, 4},
                 {pos_room_ride_bag, 8},
                 {pos_room_treasure_bag, 16}};
    SPlayerItemList& list = Player().GetItemList();
    for (const auto& r : rooms) {
        const int32_t room = SPlayerItemList::CorePos2coreRoom(r.pos);
        if (list.GetRoomSize(room, item_roomsize_validsize) == 0) {
            ASSERT_TRUE(list.ModRoomSize(room, 1)) << r.pos;
        }
        const int32_t item = SItemMgr::CreateItem(itemtest::kRedPotion, r.count, 0, "");
        ASSERT_GE(item, 0);
        ASSERT_TRUE(list.DoAdd(item, {r.pos, 0, 0}, item_gain_type_init, nullptr, 1)) << r.pos;
    }
    Player().ExcScript(
        "Box = Me:CountItemInBox(1, 1, 1, 1) Task = Me:CountItemInTaskBox(1, 1, 1, 1)"
        " Both = Me:CountItemInAllBox(1, 1, 1, 1) All = Me:CountItemInAllBox(1, 1, 1, 1, 1)"
        " Taken = Me:TaskRmvItem(1, 1, 1, 1, 3, 9) Left = Me:CountItemInAllBox(1, 1, 1, 1, 1)");
    EXPECT_EQ(Global("Box"), 1);
    EXPECT_EQ(Global("Task"), 2);
    EXPECT_EQ(Global("Both"), 3) << "the item box and the task box";
    EXPECT_EQ(Global("All"), 31) << "and the store, the ride bag and the treasure bag";
    EXPECT_EQ(Global("Taken"), 1);
    // Taking 3 empties the task box of its 2 and takes 1 from the item box; 4 + 8 + 16 = 28 stay
    // in the other rooms.
    EXPECT_EQ(Global("Left"), 28);
}

}  // namespace

namespace {

// The cast steering over a skill table of its own: 1 a combat skill, 2 and 3 combat skills exempt
// from the fight state, 4 a special-act skill, 5 one the user may not cast; the combo links
// 10 > 11 > 12 > 13, 20 linked to itself, 21 <> 22, and 14 (column 154 set, not castable by the
// user) reached from 15.
class PlayerCastTest : public playertest::OnePlayer {
protected:
    // The table is written ahead of OnePlayer::SetUp, so that the world starts with these rows.
    // Each id from 1 to 22 gets a row, and the listed skills then override the columns under test.
    // The body learns all 22, so that a refused cast comes from the cast rules and not from a
    // skill it lacks.
    void SetUp() override {
        struct Skill {
            int id, style, link, cond, canUser, defUse, special;
        };
        const Skill skills[] = {
            {1, 0, 0, 0, 1, 0, 0},   {2, 0, 0, 0, 1, 15, 0},  {3, 0, 0, 0, 1, 0, 1 << 16},
            {4, 1, 0, 0, 1, 0, 0},   {5, 1, 0, 0, 0, 0, 0},   {10, 0, 11, 0, 1, 0, 0},
            {11, 0, 12, 0, 1, 0, 0}, {12, 0, 13, 1, 1, 0, 0}, {13, 0, 0, 0, 1, 0, 0},
            {14, 0, 13, 1, 0, 0, 0}, {15, 0, 14, 0, 1, 0, 0}, {20, 0, 20, 0, 1, 0, 0},
            {21, 0, 22, 0, 1, 0, 0}, {22, 0, 21, 0, 1, 0, 0},
        };
        // The columns read here besides those the table's row checks need.
        std::vector<std::string> cols = skilltest::kCols;
        for (const char* c :
             {"skill_attr_act_style", "skill_attr_direct_insect_skill", "skill_attr_direct_insect_skill_cond",
              "skill_attr_canuser_cast", "skill_attr_def_use_type", "skill_special_flag",
              "skill_contichg_speed_limit_dist", "skill_contichg_speed_op", "skill_attr_cast_radius"})
            cols.push_back(c);
        // Columns a cast reads that would otherwise ask for a weapon, a caught actor or a doing.
        const char* const plain[] = {
            "skill_attr_interruptmode",      "skill_attr_needweapon",     "skill_attr_act_cond",
            "skill_attr_parent_skill_group", "skill_attr_intterupt_cond", "skill_attr_canmovecast",
            "skill_attr_castacion",          "skill_attr_casttype",       "skill_attr_insect_skill_group",
            "skill_attr_canturncast",        "skill_attr_chgdir_flag"};
        for (const char* c : plain) cols.push_back(c);
        std::vector<skilltest::SRow> rows;
        for (int id = 1; id <= 22; ++id) {
            skilltest::SRow row = skilltest::GoodRow(id);
            for (const Skill& s : skills) {
                if (s.id != id) continue;
                row["skill_attr_act_style"] = std::to_string(s.style);
                row["skill_attr_direct_insect_skill"] = std::to_string(s.link);
                row["skill_attr_direct_insect_skill_cond"] = std::to_string(s.cond);
                row["skill_attr_canuser_cast"] = std::to_string(s.canUser);
                row["skill_attr_def_use_type"] = std::to_string(s.defUse);
                row["skill_special_flag"] = std::to_string(s.special);
            }
            // Casts at a point anywhere; skill 2 steers its area at 1000 units a second without
            // a distance limit.
            for (const char* c : plain) row[c] = "0";
            // This has to follow the loop that sets the plain columns to 0, as that loop covers
            // the same column.
            row["skill_attr_canturncast"] = "1";
            row["skill_attr_style"] = "3";
            row["skill_attr_cast_radius"] = "100000";
            row["skill_contichg_speed_op"] = id == 2 ? "1" : "0";
            row["skill_contichg_speed_val"] = id == 2 ? "1000" : "0";
            row["skill_contichg_speed_limit_dist"] = "-1";
            rows.push_back(row);
        }
        ASSERT_TRUE(zortest::WriteFile("./settings/skill/skilltemplate.txt",
                                       zortest::WithEveryColumn(SSkillTemplateSet::m_Creator.GetDecleration(),
                                                                skilltest::TabText(cols, rows))));
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
        ASSERT_TRUE(g_SkillStore.InitCapacity(32));
        for (uint32_t id = 1; id <= 22; ++id) ASSERT_EQ(Body().GetSkillList().AddSkill(id, 2), 1) << id;
    }
    void TearDown() override {
        OnePlayer::TearDown();
        g_SkillStore.Unit();
    }
    SNpc& Body() { return *m_P->body; }
    // Puts the body into a known state: standing, or casting the given skill. It goes to the
    // body's action directly and so passes by the checks of SPlayer::ForceCast, which is how skill
    // 14 can be running although the user may not cast it.
    void CastNow(uint32_t skill) {
        Body().GetAction().ForceStand();
        if (skill != 0) {
            ASSERT_EQ(Body().GetAction().ForceCastSkill(skill, 0, 0, 0, 0), 0);
        }
    }
    // The cast results (message 87) the player's client got.
    std::vector<int> Results() const {
        std::vector<int> results;
        for (const std::string& m : m_P->connection.sent) {
            if (uint8_t(m[0]) == 87) results.push_back(uint8_t(m.back()));
        }
        return results;
    }
};

TEST_F(PlayerCastTest, ForcedCastsOfTheClient) {
    // Results and cast skill are checked apart because a refusal can be silent: outside the fight
    // state the client gets 15, but a skill the user may not cast, a missing row and a mounted
    // body end without a message. A cast of 0 is not always a refusal, as a special act runs
    // without a cast doing.
    const struct {
        const char* why;
        uint32_t skill;
        bool fight, mounted;
        uint32_t cast;
        std::vector<int> results;
    } cases[] = {
        {"a combat skill outside the fight state", 1, false, false, 0, {15}},
        {"a combat skill in the fight state", 1, true, false, 1, {}},
        {"use type 15 needs no fight state", 2, false, false, 2, {}},
        {"special flag bit 16 needs no fight state", 3, false, false, 3, {}},
        {"a special act needs no fight state, and has no cast doing", 4, false, false, 0, {}},
        {"the user may not cast it", 5, true, false, 0, {}},
        {"no template row", 99, true, false, 0, {}},
        {"a combat skill while mounted only re-checks riding", 1, true, true, 0, {}},
        {"a special act while mounted", 4, false, true, 0, {}},
    };
    for (const auto& c : cases) {
        CastNow(0);
        m_P->connection.sent.clear();
        Body().SetFightState(c.fight ? 1 : 0, 1);
        Body().ChgRide(c.mounted ? 2 : 0);
        Player().ForceCast(c.skill, 0, 0, 0, Body().GetPos(), 0, 900);
        EXPECT_EQ(Body().GetAction().GetCurCastingSkill(), c.cast) << c.why;
        EXPECT_EQ(Results(), c.results) << c.why;
        if (c.cast != 0) {
            EXPECT_EQ(Body().GetAction().GetCastPersuitDir(), 900) << c.why;
        }
    }
}

TEST_F(PlayerCastTest, ARefusedCastPutsTheBodyBack) {
    Body().SetFightState(1, 1);
    for (const int32_t chain : {0, 1}) {
        CastNow(2);
        m_P->connection.sent.clear();
        const SLogicVectorBase kept = Body().GetPos();
        // The client reports a position 40 units further along x while skill 2 is still running.
        // The request is refused in both rounds and the body ends at its old x, but the chain
        // argument decides the rest: without it the client gets result 1 and the direction stays
        // -1, with it nothing is sent and the running cast takes over 700.
        Player().ForceCast(1, 0, 0, 0, {kept.x + 40, kept.y, kept.z}, chain, 700);
        EXPECT_EQ(Body().GetAction().GetCurCastingSkill(), 2u) << "the running cast goes on";
        EXPECT_EQ(Body().GetPos().x, kept.x) << chain;
        EXPECT_EQ(Results(), chain == 0 ? std::vector<int>{1} : std::vector<int>{}) << chain;
        EXPECT_EQ(Body().GetAction().GetCastPersuitDir(), chain == 0 ? -1 : 700) << chain;
    }
}

// The walk follows the links from the requested skill. With 10 requested while 12 runs it goes 10,
// 11, 12 and meets the running skill, whose column 154 is set, so 12 is chosen. In the next row 11
// is met too, but its column is clear and the request stands, as it does when the user may not
// cast the running skill. The links of 20 and of 21 and 22 form loops, so the walk needs an end of
// its own.
TEST_F(PlayerCastTest, ComboChainsChooseTheSkill) {
    const struct {
        const char* why;
        uint32_t casting, requested;
        int32_t chain;
        uint32_t chosen;
    } cases[] = {
        {"without chain", 12, 10, 0, 10},
        {"nothing being cast", 0, 10, 1, 10},
        {"the skill being cast itself, its column 154 set", 12, 12, 1, 12},
        {"links reach the skill being cast", 12, 10, 1, 12},
        {"reached, column 154 clear", 11, 10, 1, 10},
        {"reached, the skill being cast links nowhere", 13, 12, 1, 12},
        {"a skill linked to itself", 12, 20, 1, 20},
        {"a loop of links", 12, 21, 1, 21},
        {"the chosen skill is not the user's", 14, 15, 1, 15},
        {"a requested skill without a row", 12, 4001, 1, 4001},
    };
    for (const auto& c : cases) {
        CastNow(c.casting);
        EXPECT_EQ(SPlayer::ChooseCastSkill(Body(), c.requested, c.chain), c.chosen) << c.why;
    }
}

// Offsets below 32 on both axes count as no movement. The limit is the smaller of distance and
// column, and -1 means none: 300 against 500 gives 300, against 200 gives 200. For -3000000 and
// 4000000 the distance is 5000000, so a speed of 1000 splits into -600 and 800; the squares add up
// to 2.5e13, too much for 32 bits.
TEST_F(PlayerCastTest, SteeredAreas) {
    const struct {
        const char* why;
        int64_t dx, dy;
        int32_t speed, limitCol;
        bool moves;
        int32_t vx, vy, limit;
    } cases[] = {
        {"31 units on both axes is the dead zone", 31, -31, 1000, -1, false, 0, 0, 0},
        {"32 units on one axis moves", 32, 0, 1000, -1, true, 1000, 0, -1},
        {"along y", 0, -300, 1000, -1, true, 0, -1000, -1},
        {"the limit is the point's distance", 300, 0, 1000, 500, true, 1000, 0, 300},
        {"a nearer limit stays", 300, 0, 1000, 200, true, 1000, 0, 200},
        {"no area speed", 300, 0, 0, -1, false, 0, 0, 0},
        {"a far point neither overflows nor wraps", int64_t{INT32_MAX} * 2, 0, 1 << 20, INT32_MAX, true,
         1 << 20, 0, INT32_MAX},
        {"far on both axes: the distance scales back", -3000000, 4000000, 1000, INT32_MAX, true, -600, 800,
         5000000},
    };
    for (const auto& c : cases) {
        SLogicVectorBase v{0, 0, 0};
        int32_t limit = 0;
        ASSERT_EQ(SPlayer::CalcSkillEnvMove(c.dx, c.dy, c.speed, c.limitCol, v, limit), c.moves) << c.why;
        if (!c.moves) continue;
        EXPECT_NEAR(v.x, c.vx, 1) << c.why;
        EXPECT_NEAR(v.y, c.vy, 1) << c.why;
        EXPECT_EQ(v.z, 0) << c.why;
        // The tolerance is an integer division: 0 for limits of 300, 200 and -1, which must be
        // exact, and 500 for 5000000.
        EXPECT_NEAR(limit, c.limit, c.limit / 10000) << c.why << ": the table root's error only";
    }
    // A learned cast is steered towards the point, one change a call.
    CastNow(2);
    // 500 units lie well outside the dead zone, and skill 2 steers at 1000 a second, which is 50
    // for each of the 20 steps in a second.
    Player().ChkUpdateEnv(Body().GetPosX() + 500, Body().GetPosY());
    const auto& env = Body().GetAction().GetEnvChange();
    EXPECT_EQ(env.count, 1u);
    EXPECT_NEAR(env.velocity.x, 1000 / 20, 1) << "per second in the table, per 50 ms step here";
    EXPECT_EQ(env.velocity.y, 0);
    EXPECT_EQ(env.limit, -1);
    CastNow(0);
    Player().ChkUpdateEnv(Body().GetPosX() + 500, Body().GetPosY());
    EXPECT_EQ(Body().GetAction().GetEnvChange().count, 1u) << "a standing body is not steered";
}

}  // namespace

namespace {

// Iron swords (durability 100) worn in every slot a hit can wear, 17..27.
class PlayerWearTest : public itemtest::ItemWorld {
protected:
    // The item list is set up and loaded from an empty result before the first sword is added, so
    // the worn slots hold just the eleven swords made here.
    void SetUp() override {
        ItemWorld::SetUp();
        if (HasFatalFailure()) return;
        m_P = &NewPlayer();
        SPlayerItemList& list = m_P->player->GetItemList();
        list.Init(m_P->player->GetIndex());
        playertest::SFakeResult empty;
        ASSERT_TRUE(list.OnLoadRet(&empty));
        for (int32_t part = 17; part <= 27; ++part) {
            SItem* item = Make(itemtest::kIronSword);
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(
                list.DoAdd(item->GetPoolIndex(), {pos_equip, part, 0}, item_gain_type_init, nullptr, 1));
        }
    }
    // Durability lost by the worn swords together.
    int32_t Worn() const {
        int32_t worn = 0;
        for (int32_t part = 17; part <= 27; ++part) {
            worn += 100 - m_P->player->GetItemList().GetEquipment(part)->GetDurability();
        }
        return worn;
    }

    TestPlayer* m_P = nullptr;
};

TEST_F(PlayerWearTest, EveryNthHitWearsOneWornItem) {
    // The hits are counted across both rows, and the counter is not reset when the key changes.
    // With 2 the hits 2 and 4 wear an item, and with 0 the hits 6 and 9 do, multiples of 3; a
    // counter starting afresh would wear at the third hit of the row instead of the second.
    const struct {
        int32_t key;
        std::vector<int32_t> worn;  // after each further hit
    } cases[] = {
        {2, {0, 1, 0, 1}},     // hits 1..4
        {0, {0, 1, 0, 0, 1}},  // hits 5..9: every third without the key
    };
    int32_t before = Worn();
    for (const auto& c : cases) {
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, 128, c.key);
        std::vector<int32_t> worn;
        for (size_t i = 0; i < c.worn.size(); ++i) {
            m_P->player->OnDamaged();
            // Worn returns a running total, so the difference to the hit before shows this hit
            // alone: 1 means that one sword lost one point.
            worn.push_back(Worn() - before);
            before = Worn();
        }
        EXPECT_EQ(worn, c.worn) << c.key;
    }
}

}  // namespace
