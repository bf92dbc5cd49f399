// The invitations of a player: ids that never repeat or are 0, answers only from the invited
// player, the team checks at answer time and the time-outs.
#include <gtest/gtest.h>

#include "actor/zor_npc.h"
#include "player/tests/zor_playerworld.h"

namespace {

class ComInviteTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_A = Enter(*SGetPlayerSet(), 11, "alice", &m_LinkA);
        m_B = Enter(*SGetPlayerSet(), 12, "bob", &m_LinkB);
        ASSERT_NE(m_A, nullptr);
        ASSERT_NE(m_B, nullptr);
    }
    static void Team(SPlayer* player, int32_t team) {
        player->GetNpc()->SetUnaryAttr(npc_unary_teamid, team);
    }

    coretest::SConnectionDouble m_LinkA, m_LinkB;
    SPlayer* m_A = nullptr;
    SPlayer* m_B = nullptr;
};

TEST_F(ComInviteTest, IdsAreSharedNeverZeroAndSurviveAPlayersEnd) {
    SPlayerComInvite::m_RecIdGen = 0xFFFFFFFEu;
    EXPECT_EQ(SPlayerComInvite::GenId(), 0xFFFFFFFFu);
    EXPECT_EQ(SPlayerComInvite::GenId(), 1u) << "0 is skipped";
    const uint32_t id = m_A->GetComInvite().AddRideInvite(m_B->GetIndex(), 10000);
    EXPECT_EQ(id, 2u);
    m_B->GetComInvite().Unit();
    EXPECT_EQ(SPlayerComInvite::GenId(), 3u) << "one player's end does not restart the ids";
    EXPECT_NE(m_A->GetComInvite().FindInvite(id), nullptr);
}

TEST_F(ComInviteTest, AnswersCountOnlyFromTheInvitedAndTheTeamIsCheckedAgain) {
    Team(m_A, 5);
    SPlayerComInvite& invites = m_A->GetComInvite();
    EXPECT_EQ(invites.AddTeamTransInvite(6, {playertest::kChannelMap, 0, 300, 300, 0}, 10000), 0u)
        << "another team";
    const uint32_t id = invites.AddTeamTransInvite(5, {playertest::kChannelMap, 0, 300, 300, 0}, 10000);
    ASSERT_NE(id, 0u);
    // Bob's answer to Alice's own invitation is not taken.
    m_B->GetComInvite().ReqRespons(m_A->GetID(), id, 1);
    EXPECT_NE(invites.FindInvite(id), nullptr);
    // Alice accepts after leaving the team: the record goes, nobody moves.
    Team(m_A, 0);
    invites.ReqRespons(m_A->GetID(), id, 1);
    EXPECT_EQ(invites.FindInvite(id), nullptr);
    EXPECT_EQ(m_A->GetTransSchedule(), uint32_t(kTransNone));

    // The vote on recreating the instance is recorded on the team agent.
    const uint32_t vote = invites.AddTeamRecreateInst(10000);
    invites.ReqRespons(m_A->GetID(), vote, 0);
    EXPECT_EQ(m_A->GetTeamAgent().GetReInstVote(), 2u);
    // A refused seat removes the invitation; a revive offer needs a dead teammate.
    const uint32_t seat = invites.AddRideInvite(m_B->GetIndex(), 10000);
    m_B->GetComInvite().ReqRespons(m_A->GetID(), seat, 0);
    EXPECT_EQ(invites.GetInviteCount(), 0u);
    Team(m_A, 5);
    Team(m_B, 5);
    EXPECT_EQ(invites.AddReviveInvite(m_B->GetIndex(), 300000), 0u) << "bob is alive";
}

TEST_F(ComInviteTest, InvitationsRunOut) {
    SPlayerComInvite& invites = m_A->GetComInvite();
    const uint32_t id = invites.AddRideInvite(m_B->GetIndex(), 10000);
    const uint32_t created = invites.FindInvite(id)->created;
    invites.OnTime(created + 10000);
    EXPECT_NE(invites.FindInvite(id), nullptr);
    invites.OnTime(created + 10001);
    EXPECT_EQ(invites.FindInvite(id), nullptr);
    // An answer after that finds nothing.
    m_B->GetComInvite().ReqRespons(m_A->GetID(), id, 1);
    EXPECT_EQ(invites.GetInviteCount(), 0u);
    // The clock wraps: elapsed time is an unsigned difference.
    const uint32_t late = invites.AddRideInvite(m_B->GetIndex(), 10000);
    invites.OnTime(invites.FindInvite(late)->created - 1);
    EXPECT_EQ(invites.FindInvite(late), nullptr);
}

}  // namespace
