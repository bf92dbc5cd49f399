// Player votes as the scripts give them ("Me:GetVote():RspVote(type, id)"): a kick vote against a
// player of this world counts at the target and is told to the voter ("AddVote"); other types,
// players elsewhere, a second vote with the limit of one and every cancellation are refused with
// society code 1 and change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/tests/zor_loadedplayer.h"
#include "player/tests/zor_periphworld.h"
#include "server/zor_scriptapi.h"

namespace {

using playertest::ClientCall;

class PlayerVoteTest : public playertest::LoadedPlayerWorld {
protected:
    static constexpr uint32_t kB = 501, kC = 502, kElsewhere = 503;

    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        IScriptEnv* env = m_Core.GetScriptEnv();
        ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
        m_A = Loaded();
        ASSERT_NE(m_A, nullptr);
        m_B = Enter(*SGetPlayerSet(), kB, "b", &m_LinkB);
        m_C = Enter(*SGetPlayerSet(), kC, "c", &m_LinkC);
        ASSERT_TRUE(m_B != nullptr && m_C != nullptr);
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{m_A, "SPlayer"}) && env->SetGlobal("Me"));
        ToClient(m_A);
    }
    // The voter's client calls of votes and its society codes since the last look.
    std::vector<std::string> Told() {
        std::vector<std::string> out;
        for (const std::string& m : ToClient(m_A)) {
            if (m.size() >= 4 && uint8_t(m[0]) == 126 && m[1] == 0 && m[2] == 11)
                out.push_back("code " + std::to_string(uint8_t(m[3])));
            else if (m == ClientCall("AddVote", 0, kB) || m == ClientCall("DelVote", 0, kB))
                out.push_back(m == ClientCall("AddVote", 0, kB) ? "AddVote B" : "DelVote B");
        }
        return out;
    }

    SPlayer* m_A = nullptr;
    SPlayer* m_B = nullptr;
    SPlayer* m_C = nullptr;
    coretest::SConnectionDouble m_LinkB, m_LinkC;
};

TEST_F(PlayerVoteTest, OneKickVoteForAPlayerOfThisWorldAndEveryOtherRefused) {
    const struct {
        const char* call;
        std::vector<std::string> told;
        uint32_t votesB, votesC;
    } cases[] = {
        {"Me:GetVote():RspVote(1, 501)", {"code 1"}, 0, 0},         // no vote of type 1
        {"Me:GetVote():RspVote(0, 503)", {"code 1"}, 0, 0},         // not on this world
        {"Me:GetVote():RspCancelVote(0, 501)", {"code 1"}, 0, 0},   // nothing to cancel
        {"Me:GetVote():RspVote(0, 501)", {"AddVote B"}, 1, 0},      // the vote
        {"Me:GetVote():RspVote(0, 502)", {"code 1"}, 1, 0},         // over the limit of one
        {"Me:GetVote():RspVote(0, 501)", {"code 1"}, 1, 0},         // again
        {"Me:GetVote():RspCancelVote(0, 501)", {"code 1"}, 1, 0},   // a full list cancels nothing
        {"Me:GetVote():RspCancelVote(-1, 501)", {"code 1"}, 1, 0},  // another type
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_Core.GetScriptEnv()->DoString(c.call)) << c.call;
        EXPECT_EQ(Told(), c.told) << c.call;
        EXPECT_EQ(m_B->GetVote().GetVotedCnt(0), c.votesB) << c.call;
        EXPECT_EQ(m_C->GetVote().GetVotedCnt(0), c.votesC) << c.call;
    }
    EXPECT_EQ(m_B->GetVote().GetVotedCnt(1), 0u) << "only type 0 counts";
    EXPECT_EQ(m_A->GetVote().GetVoteState(0, kB), Playerdef::votestate_disable);
    EXPECT_EQ(m_B->GetVote().GetVoteState(0, kC), Playerdef::votestate_able);
    EXPECT_EQ(m_B->GetVote().GetVoteState(0, kElsewhere), Playerdef::votestate_disable);
}

}  // namespace
