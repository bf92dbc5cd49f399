// Test fixture of the equipment improvement tests: the two-player item world with the world's
// script state, the sample's client gate and statuses, a recording database for the premium
// agent's payments, and alice holding money and premium currency. Gate sends a client script
// call (family 0) through the world's player message path; Pay answers the agent's payment.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <cstring>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "item/tests/zor_itemworld.h"
#include "item/tests/zor_twoplayers.h"
#include "item/zor_itemcfg.h"
#include "player/zor_player.h"
#include "player/zor_wplayeribagent.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/tests/zor_gatecall.h"
#include "tests/support/zor_fakeresult.h"
#include "server/zor_playermsg.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcomm.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_testfile.h"

int tolua_zor_world_all_open(lua_State* L);

namespace itemtest {

constexpr SItemTemplateId kRuneBlade{0, 16, 2, 1};    // upgradable value weapon, level requirement 10
constexpr SItemTemplateId kUpgradeStone{2, 2, 4, 1};  // quality 1, price-fix row 2 at 5 premium
constexpr int32_t kStartMoney = 10000;

class EquipImprove : public TwoPlayers {
protected:
    void SetUp() override {
        TwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(zortest::WriteFile("./scripts/c2srpc.lua",
                                       zortest::ReadFile(zortest::SourcePath("sample/scripts/c2srpc.lua"))));
        ASSERT_TRUE(zortest::WriteFile("./scripts/status/preload.lua", "StatusEnv = StatusEnv or {}\n"));
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(m_Core.GetCommunication().Init());
        ASSERT_TRUE(g_StatusStore.InitCapacity(64));
        ASSERT_TRUE(SGetStatusMgr()->Init());
        m_Core.SetDBProcs(&m_Proc, &m_Log);
        JoinBoth();
        SetMoney(*m_A, kStartMoney);
        SetPremium(0, 0);
        Calls(m_LinkA);
    }
    void TearDown() override {
        m_Core.SetDBProcs(nullptr, nullptr);
        TwoPlayers::TearDown();
        g_StatusStore.Unit();
    }

    SPlayerItemList& List() { return m_A->GetItemList(); }
    void SetPremium(int32_t premium, int32_t bound) {
        m_A->SetSyncAttr(kSyncIB, premium, 0);
        m_A->SetSyncAttr(kSyncBindIB, bound, 0);
    }
    static void CfgInt(int section, int key, int32_t value) { SGetItemCfg()->SetInt(section, key, value); }
    // A new item in alice's bag cell; its id.
    uint32_t Bag(const SItemTemplateId& id, int32_t cell, int32_t count = 1) {
        return Put(*m_A, id, {pos_room_itembox, cell, 0}, count);
    }
    int32_t Count(const SItemTemplateId& id) {
        return List().CountItemInBox(id.genre, id.detailType, id.particular, id.level);
    }
    bool HasStatus(uint32_t templateId) const {
        return m_A->GetNpc()->GetStatusList().FindStatusByTpltID(templateId) != nullptr;
    }
    // Alice's client calls the gate function with numbers; false when the world refused it.
    bool Gate(const std::string& name, const std::vector<int>& values = {}) {
        return zortest::SGateCall(m_A->GetIndex(), name, values);
    }
    // A gate call whose last value is a text, as a client sending the wrong type would.
    bool GateWithText(const std::string& name, const std::vector<int>& values, const char* text) {
        return zortest::SGateCall(m_A->GetIndex(), name, values, text);
    }
    // The values of the client calls of that name alice (or the link's player) received since
    // the last look at them.
    std::vector<std::vector<double>> Received(const char* name) { return Received(name, m_LinkA); }
    std::vector<std::vector<double>> Received(const char* name, const coretest::SConnectionDouble& link) {
        std::vector<std::vector<double>> all;
        IScriptEnv* env = m_Core.GetScriptEnv();
        lua_State* L = env->GetState();
        for (const std::string& msg : link.sent) {
            if (msg.size() < 3 || uint8_t(msg[0]) != 2 || std::string(msg.c_str() + 2) != name) continue;
            const size_t at = 2 + std::strlen(msg.c_str() + 2) + 1;
            const int top = lua_gettop(L);
            EXPECT_TRUE(env->PushVal(SSCRIPTPAKARG{msg.data() + at, int32_t(msg.size() - at)}));
            const int n = lua_gettop(L) - top;
            std::vector<double> values;
            for (int i = 0; i < n; ++i) {
                const int idx = top + 1 + i;
                if (lua_istable(L, idx)) {
                    for (int k = 1; lua_rawgeti(L, idx, k), !lua_isnil(L, -1); ++k) {
                        values.push_back(lua_tonumber(L, -1));
                        lua_pop(L, 1);
                    }
                    lua_pop(L, 1);
                } else {
                    values.push_back(lua_tonumber(L, idx));
                }
            }
            lua_settop(L, top);
            all.push_back(values);
        }
        return all;
    }
    // The answer of the premium payment the agent queued: 1 paid, 2 refused.
    void Pay(int32_t retCode) {
        ASSERT_FALSE(m_Proc.contexts.empty());
        playertest::SFakeResult r;
        r.retCode = retCode;
        r.context = m_Proc.contexts.back();
        m_A->GetIBAgent().ProcessIBPay(&r);
    }
    uint32_t PendingOp() { return m_A->GetIBAgent().GetOpKind(); }

    zortest::SRecordingProc m_Proc;
    zortest::SRecordingProc m_Log;
};

}  // namespace itemtest
