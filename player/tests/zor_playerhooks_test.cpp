// The hooks of a player's body and its small operations: the shared slots and the ranking they
// write, the flags word, the fight state, the sex change, the team questions, the new-role guide
// bits and whether the player may join an activity.
#include <gtest/gtest.h>

#include "player/tests/zor_oneplayer.h"

namespace {

using PlayerHooksTest = playertest::OnePlayer;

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
        m_P->body->SetUnaryAttr(npc_unary_teamid, c.team);
        EXPECT_EQ(Player().GetTeamId(), c.team);
        EXPECT_EQ(Player().IsInTeam(), c.inTeam) << c.team;
        EXPECT_EQ(Player().GetRltPlayerCnt(), c.count) << c.team;
        EXPECT_EQ(Player().IsUnitCap(), c.cap) << c.team;
    }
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
    const int32_t type = m_Map->GetMapType();
    m_Map->SetMapType(2);
    EXPECT_EQ(Player().CanJoinActivity(), 0) << "in a gaming instance";
    m_Map->SetMapType(type);
    EXPECT_EQ(Player().CanEnterGameInstance(), 1);
}

}  // namespace
