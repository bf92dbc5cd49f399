// Team play on a world: three members of one team (two on one map, one on another) in the
// world's team registry; team statuses and life averaging through the actors' team calls, the
// member queries, kill experience by team mode and the team trap's wait for far members.
#include <gtest/gtest.h>

#include "actor/tests/zor_npcsetworld.h"
#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"

namespace {

using namespace npcsettest;
using statustest::kEcho;

// The fixture places A and B 300 units apart on one map and C on a second map, all in one
// registry. The tests call the actors and agents directly and compare who was reached.
class TeamPlayTest : public WolfWorld {
protected:
    static constexpr uint32_t kTeam = 77;

    void SetUp() override {
        WolfWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Far = AddMap(2);
        m_A = &AddPlayer(m_Map, {1000, 1000, 0});
        m_B = &AddPlayer(m_Map, {1300, 1000, 0});
        // C has A's coordinates, so a check that looked at distance and forgot the map would
        // wrongly count C as near.
        m_C = &AddPlayer(m_Far, {1000, 1000, 0});
        SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
        ASSERT_NE(teams, nullptr);
        teams->CrtReg(kTeam);
        m_Reg = teams->FindTeamRegistry(kTeam);
        ASSERT_NE(m_Reg, nullptr);
        for (TestPlayer* p : {m_A, m_B, m_C}) {
            p->player->SetTeamId(kTeam);
            p->player->GetTeamAgent().RegInWorld();
        }
        // Three members with a level sum of 61, which gives the average of 20 in MemberQueries.
        m_Reg->Update(3, 61, 0, player_team_pick_free, 2);
    }
    // The members leave the registry before it is destroyed; the null checks cover a SetUp that
    // stopped early.
    void TearDown() override {
        for (TestPlayer* p : {m_A, m_B, m_C})
            if (p != nullptr) p->player->GetTeamAgent().UnRegInWorld();
        if (SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr()) teams->DtyReg(kTeam);
        WolfWorld::TearDown();
    }
    bool Has(TestPlayer* p) { return p->body->GetStatusList().IsHaveStatusByTemplateID(kEcho); }

    SMap* m_Far = nullptr;
    TestPlayer* m_A = nullptr;
    TestPlayer* m_B = nullptr;
    TestPlayer* m_C = nullptr;
    SWorldTeamRegestry* m_Reg = nullptr;
};

TEST_F(TeamPlayTest, TeamStatusesReachTheNearMembersOfTheCopy) {
    struct Case {
        const char* what;
        int32_t range;
        bool b;
    };
    const Case cases[] = {
        {"range -1 covers the whole copy", -1, true},
        {"a member exactly at the range is not near", 300, false},
        {"a member inside the range is near", 301, true},
    };
    for (const Case& c : cases) {
        // B is exactly 300 away, so ranges 300 and 301 fall on the two sides of a strict
        // comparison.
        m_A->body->AddTeamStatusByTplId(kEcho, c.range, 0);
        EXPECT_TRUE(Has(m_A)) << c.what;
        EXPECT_EQ(Has(m_B), c.b) << c.what;
        EXPECT_FALSE(Has(m_C)) << c.what << ": another map";
        // Removed with range -1, which covers the whole copy, so the next row starts with no
        // status left on A or B.
        m_A->body->RmvTeamStatusByTplId(kEcho, -1, 0);
        EXPECT_FALSE(Has(m_A) || Has(m_B)) << c.what;
    }
}

TEST_F(TeamPlayTest, LifeIsEvenedOutAmongTheNearMembers) {
    // The limits go up first so that a life of 3000 fits under them.
    for (TestPlayer* p : {m_A, m_B}) p->body->SetLifeUpLimit(0, 5000);
    m_A->body->SetLife(1000);
    m_B->body->SetLife(3000);
    m_A->body->AvgTeamBlood(100, 0, 0, 1);
    EXPECT_EQ(m_A->body->GetLife(), 1000) << "alone within 100: nothing changes";
    // Range -1 brings B in: (1000 + 3000) / 2 is 2000 for both.
    m_A->body->AvgTeamBlood(-1, 0, 0, 1);
    EXPECT_EQ(m_A->body->GetLife(), 2000);
    EXPECT_EQ(m_B->body->GetLife(), 2000);
}

TEST_F(TeamPlayTest, MemberQueries) {
    SWPlayerTeamAgent& agent = m_A->player->GetTeamAgent();
    // 61 / 3 is 20.33, cut to 20.
    EXPECT_EQ(agent.GetAvgLv(), 20) << "level sum 61 over 3 members";
    EXPECT_EQ(agent.GetNearMembCount(301), 2);
    // The agent's own player counts too, so 1 means that nobody else is near.
    EXPECT_EQ(agent.GetNearMembCount(300), 1);
    EXPECT_EQ(agent.GetMapTeamMembCnt(), 2);
    // The walk keeps its place inside the agent, so it has to be started again before NextIterMemb
    // is used.
    agent.BeginIterMemb();
    std::vector<uint32_t> walked;
    while (SPlayer* p = agent.NextIterMemb(0)) walked.push_back(p->GetID());
    EXPECT_EQ(walked,
              (std::vector<uint32_t>{m_A->player->GetID(), m_B->player->GetID(), m_C->player->GetID()}))
        << "range 0: every member present, any map, ascending ids";
}

TEST_F(TeamPlayTest, KillExperienceReachesTheNearMembersUnlessTheTeamModeKeepsItToTheKiller) {
    struct Case {
        const char* what;
        uint32_t teamMode;
        bool bGains;
    };
    const Case cases[] = {
        {"team mode 0: the near member gains too", 0, true},
        {"team mode 1: the killer alone", 1, false},
    };
    for (const Case& c : cases) {
        // Sets the team mode for the row and leaves the other values as SetUp had them.
        m_Reg->Update(3, 61, c.teamMode, player_team_pick_free, 2);
        // Each row needs its own wolf, since the last one is dead. It stands 100 from A and 200
        // from B.
        SNpc* wolf = Spawn(kWolf, m_Map, {1100, 1000, 0});
        ASSERT_NE(wolf, nullptr);
        // Read before the kill, because experience adds up from row to row.
        const int64_t a = m_A->player->GetExp().GetExp(), b = m_B->player->GetExp().GetExp(),
                      far = m_C->player->GetExp().GetExp();
        wolf->KillSelf(m_A->body);
        ASSERT_TRUE(wolf->IsDead()) << c.what;
        EXPECT_GT(m_A->player->GetExp().GetExp(), a) << c.what;
        EXPECT_EQ(m_B->player->GetExp().GetExp() > b, c.bGains) << c.what;
        EXPECT_EQ(m_C->player->GetExp().GetExp(), far) << c.what << ": another map";
    }
}

TEST_F(TeamPlayTest, ALivingMemberFarFromTheTrapKeepsTheTeamBack) {
    // B stands 2,000 units from A on their map; C is on another map and does not count.
    m_B->body->TransTo({3000, 1000, 0}, 0, 1);
    // Confirms that the move took effect: the squared distance is 4,000,000, well above 1000
    // squared.
    ASSERT_GT(m_B->body->DistanceSquareTo(m_A->body), 1000000);
    EXPECT_EQ(m_A->player->TrapTo(1, 1, 0, 1, 0), 0) << "a living member too far away";
    // Dead members are not waited for.
    m_B->body->SetUnaryAttr(npc_unary_stateflag,
                            m_B->body->GetUnaryAttr(npc_unary_stateflag) | kNpcStateGhost);
    // The same call now succeeds with B still standing far away; the ghost flag is what changed.
    EXPECT_EQ(m_A->player->TrapTo(1, 1, 0, 1, 0), 1);
    // Without a team agent's registry the trap moves nobody.
    m_A->player->GetTeamAgent().UnRegInWorld();
    // A alone has left the registry, and this is enough to turn the call that just worked back
    // into 0.
    EXPECT_EQ(m_A->player->TrapTo(1, 1, 0, 1, 0), 0);
}

}  // namespace
