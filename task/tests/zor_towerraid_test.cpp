// The tower raid's entry as the scripts call it ("SGetTowerRaid():Trans(Me, layer)") on the
// sample's one-layer tower: a player without a team asks the center to reset his copy of the
// layer's map and then for a copy to enter; a layer of 0 or past the table, and a team member
// whose captain is not on this world, send nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_instanceproto.h"
#include "player/tests/zor_loadedplayer.h"
#include "server/zor_scriptapi.h"
#include "task/zor_towerraidcfg.h"

namespace {

class TowerRaidTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        // The world's messages to the center reach the recording runner.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        IScriptEnv* env = m_Core.GetScriptEnv();
        ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
        m_Player = Loaded();
        ASSERT_NE(m_Player, nullptr);
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{m_Player, "SPlayer"}) && env->SetGlobal("Me"));
        ToCenter();
    }
    // The instance messages to the center since the last look: "reset <map>" and "ask <map>
    // create <c>".
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const std::string& m : ToCenter()) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(m.data());
            const int32_t n = int32_t(m.size());
            SInstTicketMsg reset;
            SInstReqIDMsg ask;
            if (n >= 2 && bytes[0] == kInstanceModuleId && bytes[1] == kInstW2CReset &&
                SInstTicketMsg::Read(bytes, n, reset))
                out.push_back("reset " + std::to_string(reset.templateId));
            if (n >= 2 && bytes[0] == kInstanceModuleId && bytes[1] == kInstW2CReqInstanceID &&
                SInstReqIDMsg::Read(bytes, n, ask))
                out.push_back("ask " + std::to_string(ask.templateId) + " create " +
                              std::to_string(ask.create));
        }
        return out;
    }

    SPlayer* m_Player = nullptr;
};

TEST_F(TowerRaidTest, TheSampleLayerReadsItsColumns) {
    const STowerRaidCfg* tower = SGetTowerRaid();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->GetRowNum(), 1);
    EXPECT_EQ(tower->GetIntAttr(1, kTowerMapId), 6);
    EXPECT_STREQ(tower->GetStrAttr(1, kTowerPlayerPos), "entry");
    EXPECT_EQ(tower->GetIntAttr(1, STowerSpawnAttr(1, kTowerSpawnNpcId)), 11);
    EXPECT_STREQ(tower->GetStrAttr(1, STowerSpawnAttr(1, kTowerSpawnGroupName)), "towerguard");
    EXPECT_EQ(tower->GetIntAttr(1, STowerSpawnAttr(13, kTowerSpawnNpcId)), 0);
    for (int32_t layer : {0, 2, -1}) {
        EXPECT_EQ(tower->GetIntAttr(layer, kTowerMapId), 0) << layer;
        EXPECT_STREQ(tower->GetStrAttr(layer, kTowerPlayerPos), "") << layer;
    }
}

TEST_F(TowerRaidTest, TransAsksForAFreshCopyOnlyForAPlayerOutsideATeam) {
    const struct {
        const char* call;
        int32_t team;
        std::vector<std::string> sent;
    } cases[] = {
        {"SGetTowerRaid():Trans(Me, 0)", 0, {}},
        {"SGetTowerRaid():Trans(Me, 2)", 0, {}},  // past the table
        {"SGetTowerRaid():Trans(nil, 1)", 0, {}},
        {"SGetTowerRaid():Trans(Me, 1)", 9, {}},  // the captain is not on this world
        {"SGetTowerRaid():Trans(Me, 1)", 0, {"reset 6", "ask 6 create 1"}},
    };
    for (const auto& c : cases) {
        m_Player->GetNpc()->SetUnaryAttr(npc_unary_teamid, c.team);
        ASSERT_TRUE(m_Core.GetScriptEnv()->DoString(c.call)) << c.call;
        EXPECT_EQ(Sent(), c.sent) << c.call << " team " << c.team;
    }
    EXPECT_TRUE(m_Player->GetInstanceAgent().IsEnterPending());
}

}  // namespace
