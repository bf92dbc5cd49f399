// Test rig of the center team tests: the center map rig with 32 online players spread over its
// three worlds and the center team manager, with readers of what the center sent to the worlds
// as call names and packed values. Everything made is released with the rig.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "login/zor_cplayer.h"
#include "map/tests/zor_centermaprig.h"
#include "player/zor_playercfg.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"

namespace teamtest {

using maptest::Bytes;

// A center-to-world call's name and its values as the script value packer writes them.
template <class... Values>
std::string Call(const char* name, Values... values) {
    uint8_t buf[1024];
    SScriptValPacker packer(buf, sizeof buf);
    (packer.PushVal(values), ...);
    return std::string(name) + ":" + std::string(reinterpret_cast<const char*>(buf), packer.GetPackedSize());
}
inline std::string Call(const Bytes& msg) {
    const char* name = nullptr;
    SSCRIPTPAKARG args{};
    if (msg.empty() || msg[0] != 1 || !SReadRPCHeader(msg.data(), uint32_t(msg.size()), 1, name, args))
        return "";
    return std::string(name) + ":" + std::string(static_cast<const char*>(args.data), size_t(args.length));
}

class CenterTeamTest : public maptest::CenterMapRig {
protected:
    static constexpr uint32_t kPlayers = 32;

    void SetUp() override {
        if (maxPlayers < int32_t(kPlayers) + 8) maxPlayers = int32_t(kPlayers) + 8;
        CenterMapRig::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(SGetPlayerCfg(), nullptr);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerTeamInviteExpireTime, 30);
        for (uint32_t id = 1; id <= kPlayers; ++id)
            ASSERT_NE(Online(id, ("u" + std::to_string(id)).c_str(), 1 + id % 3), nullptr);
        Drain();
    }
    void TearDown() override {
        // The players still online go as at a logout, with the friend lists their facets hold.
        std::vector<uint32_t> ids;
        Players().RestartIterPlayer();
        while (SCPlayer* p = Players().NextIterPlayer()) ids.push_back(p->GetID());
        for (uint32_t id : ids) Players().Remove(id);
        CenterMapRig::TearDown();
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
            EXPECT_EQ(teams().ReqInviteId(captain, m), 1) << m;
            EXPECT_EQ(teams().ReplyInvite(m, team->GetId(), 1), 1) << m;
        }
        Drain();
        return team;
    }
};

}  // namespace teamtest
