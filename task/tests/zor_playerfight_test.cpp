// Duel invitations on a world through the sample's gate: alice (id 11), bob (id 12) and carol (id 13)
// on the channel map at level 10, the sample's lowest duel level. Refusals come back as fight messages
// (chat type 15 with the code); an acceptance asks the center for the duel map.
#include "task/zor_playerfight.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "player/zor_player.h"
#include "runtime/zor_time.h"
#include "zor_centeractworld.h"

namespace {

constexpr uint32_t kT0 = 1800000000;

class FightTest : public tasktest::CenterActWorld {
protected:
    void SetUp() override {
        CenterActWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(JoinCarol(), nullptr);
        SetNow(kT0);
    }
    // Invitation requests of one player must be more than 200 ms apart.
    static void Space() { std::this_thread::sleep_for(std::chrono::milliseconds(215)); }
    // The fight message codes a client got since the last look.
    static std::vector<int> Codes(coretest::SConnectionDouble& link) {
        std::vector<int> codes;
        for (const std::string& m : Take(link))
            if (m.size() >= 4 && uint8_t(m[0]) == 126 && m[1] == 0 && m[2] == 15)
                codes.push_back(uint8_t(m[3]));
        return codes;
    }
    void Invite(SPlayer* from, SPlayer* to) {
        Space();
        Gate(from, "ReqFight", {int(to->GetID())});
    }
};

TEST_F(FightTest, AnInvitationIsRefusedWithMessageTen) {
    Invite(m_A, m_B);
    EXPECT_TRUE(Has(Take(m_LinkB), ClientCall("OnReqFight", "alice")));
    EXPECT_EQ(m_A->GetFight().GetInviteState(), SPlayerFight::kStateInviting);
    EXPECT_EQ(m_B->GetFight().GetInviteState(), SPlayerFight::kStateInvited);
    EXPECT_EQ(m_A->GetFight().GetInviteTime(), kT0);
    GateTextFirst(m_B, "ReplyInvite", "alice", {0});
    const std::vector<std::string> toAlice = Take(m_LinkA);
    ASSERT_EQ(toAlice.size(), 1u);
    EXPECT_EQ(toAlice[0].substr(0, 8), std::string("\x7e\x00\x0f\x0a\x03\x0b\x00\x00", 8)) << "string 2819";
    EXPECT_EQ(m_A->GetFight().GetInviteState(), 0u);
    EXPECT_EQ(m_B->GetFight().GetInviteState(), 0u);
}

TEST_F(FightTest, EveryRefusalHasItsCode) {
    Space();  // the interval clock starts with the process; the first request counts from 0
    Gate(m_A, "ReqFight", {0});
    Gate(m_A, "ReqFightByName", {}, "");
    EXPECT_EQ(Codes(m_LinkA), (std::vector<int>{5, 5})) << "no target named";
    Gate(m_A, "ReqFight", {999});
    Gate(m_A, "ReqFightByName", {}, "bob");
    EXPECT_EQ(Codes(m_LinkA), (std::vector<int>{5, 2})) << "not here, then too soon";
    Invite(m_A, m_B);
    Take(m_LinkB);
    struct Case {
        SPlayer* from;
        SPlayer* to;
        int code;
    };
    const Case cases[] = {{m_A, m_C, 6}, {m_B, m_C, 7}, {m_C, m_A, 8}, {m_C, m_B, 9}};
    for (const Case& c : cases) {
        Invite(c.from, c.to);
        coretest::SConnectionDouble& link = c.from == m_A ? m_LinkA : c.from == m_B ? m_LinkB : m_LinkC;
        EXPECT_EQ(Codes(link), std::vector<int>{c.code}) << c.code;
    }
    GateTextFirst(m_B, "ReplyInvite", "alice", {0});
    Take(m_LinkA);
    // Both must reach the duel level (10); exactly 10 passes.
    m_A->GetNpc()->SetLevel(9);
    Invite(m_A, m_C);
    EXPECT_EQ(Codes(m_LinkA), std::vector<int>{3});
    Invite(m_C, m_A);
    EXPECT_EQ(Codes(m_LinkC), std::vector<int>{4});
    m_A->GetNpc()->SetLevel(10);
    Invite(m_C, m_A);
    EXPECT_TRUE(Codes(m_LinkC).empty());
    EXPECT_TRUE(Has(Take(m_LinkA), ClientCall("OnReqFight", "carol")));
}

// Players on two copies of one map template may duel; on different templates the other player
// counts as not found (5), for the invitation and for the acceptance alike.
TEST_F(FightTest, OnlyPlayersOfOneMapTemplateDuel) {
    constexpr uint32_t kChannel = 1, kKeep = 2, kOtherChannel = 7, kKeepCopy = 8;
    ASSERT_TRUE(Script("MapEnv = {ChkEnterCond = function() return 1 end}"));
    ASSERT_GE(SGetMapSet()->OpenMap(kChannel, kOtherChannel, 4, 4, 0), 0);
    ASSERT_GE(SGetMapSet()->OpenMap(kKeep, kKeepCopy, 4, 4, 0), 0);
    m_C->ChangeMap(kChannel, {100, 100, 0}, kOtherChannel, 0);
    ASSERT_EQ(m_C->GetMap()->GetInstanceId(), kOtherChannel);
    Take(m_LinkA);
    Take(m_LinkC);
    Invite(m_A, m_C);
    EXPECT_TRUE(Codes(m_LinkA).empty());
    EXPECT_TRUE(Has(Take(m_LinkC), ClientCall("OnReqFight", "alice"))) << "another copy of the channel";
    m_C->ChangeMap(kKeep, {100, 100, 0}, kKeepCopy, 0);
    ASSERT_EQ(m_C->GetMap()->GetTemplateId(), kKeep);
    Take(m_LinkC);
    ToCenter();
    GateTextFirst(m_C, "ReplyInvite", "alice", {1});
    EXPECT_EQ(Codes(m_LinkC), std::vector<int>{5}) << "accepted from another template";
    EXPECT_TRUE(ToCenter().empty()) << "no duel map asked for";
    EXPECT_EQ(m_A->GetFight().GetInviteState(), 0u);
    Invite(m_A, m_C);
    EXPECT_EQ(Codes(m_LinkA), std::vector<int>{5}) << "invited on another template";
    EXPECT_EQ(m_C->GetFight().GetInviteState(), 0u);
}

TEST_F(FightTest, OnlyTheInvitedPlayersReplyCounts) {
    Invite(m_A, m_B);
    GateTextFirst(m_C, "ReplyInvite", "alice", {1});
    GateTextFirst(m_C, "ReplyInvite", "alice", {0});
    EXPECT_EQ(Codes(m_LinkC), (std::vector<int>{1, 1}));
    EXPECT_TRUE(Codes(m_LinkA).empty()) << "no refusal from carol";
    EXPECT_EQ(m_A->GetFight().GetInviteState(), SPlayerFight::kStateInviting);
    ToCenter();
    GateTextFirst(m_B, "ReplyInvite", "alice", {1});
    EXPECT_TRUE(HasCenterCall(ToCenter(), "CFightMgr:RspToFightMap", m_B->GetID(), m_A->GetID()));
    EXPECT_EQ(m_A->GetFight().GetInviteState(), 0u);
    EXPECT_EQ(m_B->GetFight().GetInviteState(), 0u);
}

TEST_F(FightTest, AnInvitationLapsesAfterSixtySeconds) {
    Invite(m_A, m_B);
    SetNow(kT0 + 60);
    m_A->TimeTrigger1FPS();
    m_B->TimeTrigger1FPS();
    EXPECT_EQ(m_B->GetFight().GetInviteState(), SPlayerFight::kStateInvited);
    SetNow(kT0 + 61);
    m_A->TimeTrigger1FPS();
    m_B->TimeTrigger1FPS();
    EXPECT_EQ(m_A->GetFight().GetInviteState(), 0u);
    EXPECT_EQ(m_B->GetFight().GetInviteState(), 0u);
    GateTextFirst(m_B, "ReplyInvite", "alice", {1});
    EXPECT_EQ(Codes(m_LinkB), std::vector<int>{1});
}

TEST_F(FightTest, TheCenterClearsAndAnAbsentInviterIsHandedToIt) {
    Invite(m_A, m_B);
    CenterCall("FightMgr:ProcClearState", m_A->GetID());
    EXPECT_EQ(m_A->GetFight().GetInviteState(), 0u);
    Invite(m_C, m_B);
    ToCenter();
    GateTextFirst(m_B, "ReplyInvite", "zed", {1});
    EXPECT_TRUE(HasCenterCall(ToCenter(), "CFightMgr:RspClearState", "zed"));
    EXPECT_EQ(Codes(m_LinkB), std::vector<int>{5});
    EXPECT_EQ(m_B->GetFight().GetInviteState(), 0u);
    // Not invited: nothing goes to the center.
    GateTextFirst(m_B, "ReplyInvite", "zed", {1});
    EXPECT_TRUE(ToCenter().empty());
}

// The interval clock is the process's own: each case waits until the clock stands exactly at the
// distance from the last accepted request and retries when it ticked during a request (a loaded
// machine preempts now and then).
TEST_F(FightTest, RequestsTwoHundredMillisecondsApartAreRefusedTwoHundredOneAccepted) {
    for (const uint32_t distance : {200u, 201u}) {
        bool measured = false;
        for (int attempt = 0; attempt < 80 && !measured; ++attempt) {
            Space();
            const uint32_t start = SGetMilliSecondes();
            Gate(m_A, "ReqFight", {999});  // accepted as a request: its time is kept
            if (SGetMilliSecondes() != start) continue;
            Take(m_LinkA);
            while (SGetMilliSecondes() - start < distance) {
            }
            const uint32_t at = SGetMilliSecondes();
            Gate(m_A, "ReqFight", {999});
            if (SGetMilliSecondes() != at || at - start != distance) continue;
            measured = true;
            EXPECT_EQ(Codes(m_LinkA), std::vector<int>{distance == 200 ? 2 : 5}) << distance;
        }
        EXPECT_TRUE(measured) << distance;
    }
}

}  // namespace
