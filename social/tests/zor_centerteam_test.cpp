// The center's teams with players on three worlds, driven through the manager's request
// methods (the worlds' "CTeamMgr:" calls) and its one-second pass: ids and the pool limit,
// invitations and join requests with their expiry and limits, leaving with succession, the
// modes, groups and text, the summaries, and the rejoin after a login.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "login/zor_cplayer.h"
#include "map/tests/zor_centermaprig.h"
#include "player/zor_playercfg.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"
#include "social/zor_teamproto.h"

namespace {

using maptest::Bytes;

// A center-to-world call's name and its values as the script value packer writes them.
template <class... Values>
std::string Call(const char* name, Values... values) {
    uint8_t buf[1024];
    SScriptValPacker packer(buf, sizeof buf);
    (packer.PushVal(values), ...);
    return std::string(name) + ":" + std::string(reinterpret_cast<const char*>(buf), packer.GetPackedSize());
}
std::string Call(const Bytes& msg) {
    const char* name = nullptr;
    SSCRIPTPAKARG args{};
    if (msg.empty() || msg[0] != 1 || !SReadRPCHeader(msg.data(), uint32_t(msg.size()), 1, name, args))
        return "";
    return std::string(name) + ":" + std::string(static_cast<const char*>(args.data), size_t(args.length));
}

class CenterTeamTest : public maptest::CenterMapRig {
protected:
    void SetUp() override {
        CenterMapRig::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(SGetPlayerCfg(), nullptr);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerTeamInviteExpireTime, 30);
        for (uint32_t id = 1; id <= 8; ++id)
            ASSERT_NE(Online(id, ("u" + std::to_string(id)).c_str(), 1 + id % 3), nullptr);
        Drain();
    }
    static SCenterTeamMgr& teams() { return *SGetCenterTeamMgr(); }
    static SCPlayer* P(uint32_t id) { return Players().FindPlayer(id); }
    static SCTeam* TeamOf(uint32_t id) { return P(id)->GetTeam(); }
    // Every call and message the worlds got since the last look, as (world, call or bytes).
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        const auto sent = Drain();
        for (size_t w = 0; w < sent.size(); ++w)
            for (const Bytes& m : sent[w]) {
                const std::string call = Call(m);
                out.push_back(std::to_string(w + 1) + " " +
                              (call.empty() ? std::string(m.begin(), m.end()) : call));
            }
        return out;
    }
    static bool Has(const std::vector<std::string>& sent, const std::string& what) {
        for (const std::string& s : sent)
            if (s == what) return true;
        return false;
    }
    // A team of captain with the members, the invitations accepted.
    SCTeam* Team(uint32_t captain, std::vector<uint32_t> members) {
        EXPECT_EQ(teams().ReqCreate(captain, 0), 1);
        SCTeam* team = TeamOf(captain);
        if (team == nullptr) return nullptr;
        for (uint32_t m : members) {
            teams().ReqInviteId(captain, m);
            teams().ReplyInvite(m, team->GetId(), 1);
        }
        Drain();
        return team;
    }
};

TEST_F(CenterTeamTest, IdsStartBelowTheTopAndWrapToOne) {
    ASSERT_EQ(teams().ReqCreate(1, 0), 1);
    EXPECT_EQ(TeamOf(1)->GetId(), 4294966297u);
    const auto sent = Sent();
    EXPECT_TRUE(Has(sent, "1 " + Call("TeamMgr:CrtReg", 4294966297u)));
    EXPECT_TRUE(Has(sent, "2 " + Call("TeamMgr:Create", 1u, 4294966297u))) << "to player 1's world";
    teams().SetLastID(4294967294u);
    ASSERT_EQ(teams().ReqCreate(2, 0), 1);
    ASSERT_EQ(teams().ReqCreate(3, 0), 1);
    EXPECT_EQ(TeamOf(2)->GetId(), 4294967295u);
    EXPECT_EQ(TeamOf(3)->GetId(), 1u);
    // Already in a team: 5.
    Drain();
    EXPECT_EQ(teams().ReqCreate(1, 0), 0);
    EXPECT_TRUE(Has(Sent(), "2 " + Call("TeamMgr:ResCode", 1u, 5u)));
}

class CenterTeamPoolTest : public CenterTeamTest {
protected:
    void SetUp() override {
        maxPlayers = int32_t(kTeamPoolSize + 16);
        CenterTeamTest::SetUp();
    }
};

TEST_F(CenterTeamPoolTest, TheTwoThousandFirstTeamIsRefused) {
    // Players 9.. fill the pool with one-member teams.
    for (uint32_t id = 9; id < 9 + kTeamPoolSize - 8; ++id)
        ASSERT_NE(Online(id, ("x" + std::to_string(id)).c_str(), 1), nullptr);
    for (uint32_t id = 1; id < 9 + kTeamPoolSize - 8; ++id) ASSERT_EQ(teams().ReqCreate(id, 0), 1) << id;
    ASSERT_EQ(teams().GetTeamNum(), kTeamPoolSize);
    SCPlayer* late = Online(9 + kTeamPoolSize, "late", 1);
    Drain();
    EXPECT_EQ(teams().ReqCreate(late->GetID(), 0), 0);
    EXPECT_TRUE(Has(Sent(), "1 " + Call("TeamMgr:ResCode", late->GetID(), 6u)));
    teams().ReqDissmiss(1);
    EXPECT_EQ(teams().ReqCreate(late->GetID(), 0), 1) << "after one team ended";
}

}  // namespace
