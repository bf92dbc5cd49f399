// The sample's moves of a player into a battle race match that the war server hosts, through
// their real caller: the center's "PlayerSet:PlayerExc" running the text the war server sent
// with the player as Me. The player's world asks its center to move the player to the war
// server, into the match's instance at the entry point the text names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/zor_maprevivecfg.h"
#include "player/zor_playerset.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "social/tests/zor_socialworld.h"
#include "tests/support/zor_testfile.h"

namespace {

class BRRemoteEntryTest : public socialtest::SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        if (HasFatalFailure()) return;
        // The center's calls reach the player set as its Init publishes it.
        IScriptEnv* env = SGetScriptEnv();
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{SGetPlayerSet(), "SPlayerSet"}) && env->SetGlobal("PlayerSet"));
        const std::string world = zortest::ReadFile(zortest::SourcePath("sample/scripts/utility/world.lua"));
        ASSERT_TRUE(env->DoString(world.c_str()));
    }
    // The center runs the text on the player's world.
    bool Run(const std::string& text) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), "PlayerSet:PlayerExc",
                                          m_Me->GetID(), text.c_str());
        return SProcessScriptRPC(SGetScriptEnv(), buf, len, 1);
    }
    // The exchange request the world sends for the revive point of the map, into the instance.
    std::string Exchange(uint32_t map, uint32_t point, uint32_t instance) {
        SLogicVectorBase pos;
        EXPECT_TRUE(SGetMapRevivePos(map, point, pos)) << map << " " << point;
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), "CPlayerMgr:ReqExchgSvr",
                                          m_Me->GetID(), map, pos.x, pos.y, pos.z, instance);
        return std::string(reinterpret_cast<const char*>(buf), len);
    }
};

TEST_F(BRRemoteEntryTest, AWarServersMatchSendsThePlayerThere) {
    struct Case {
        std::string text;
        uint32_t map, point, instance;
    };
    const std::vector<Case> cases = {
        {"ActivityEnv:OnMatchPlyEnterRemoteBRMap(Me,8,4242,2,5,6)", 8, 2, 4242},  // a finalist, by group
        {"ActivityEnv:OnPlyEnterRemoteBRMap(Me,7,77,1)", 7, 1, 77},              // a qualifier, by side
        {"ActivityEnv:OnPlyEnterRemoteBRMap(Me,8,4242,3)", 8, 3, 4242},          // a spectator
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(c.text)) << c.text;
        const std::vector<std::string> sent = ToCenter();
        ASSERT_EQ(sent.size(), 1u) << c.text;
        EXPECT_EQ(sent[0], Exchange(c.map, c.point, c.instance)) << c.text;
    }
}

}  // namespace
