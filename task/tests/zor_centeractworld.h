// Test fixture of the world halves of the center's activities (quiz, verification, duels): alice
// (id 11) and bob (id 12), and carol (id 13) when she joins, together on the channel map with shared blocks,
// the sample's gate and tables, and the world's quiz, verification and duel modules published. A test driver
// writes the center's messages and script calls as the center would send them; what the clients and the
// center got is read back whole.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "item/tests/zor_twoplayers.h"
#include "player/tests/zor_loadedplayer.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "server/tests/zor_gatecall.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "task/zor_answermgr.h"
#include "task/zor_fightmgr.h"
#include "task/zor_worldverifymgr.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

int tolua_zor_world_all_open(lua_State* L);

namespace tasktest {

class CenterActWorld : public itemtest::TwoPlayers {
protected:
    void SetUp() override {
        TwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(zortest::WriteFile("./scripts/c2srpc.lua",
                                       zortest::ReadFile(zortest::SourcePath("sample/scripts/c2srpc.lua"))));
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(m_Core.GetCommunication().Init());
        ASSERT_TRUE(m_Core.GetScriptEnv()->DoString(
            zortest::ReadFile(zortest::SourcePath("sample/scripts/c2srpc.lua")).c_str()));
        ASSERT_TRUE(SGetAnswerMgr()->Init());
        ASSERT_TRUE(SGetWorldVerifyMgr()->Init());
        ASSERT_TRUE(SGetFightMgr()->Init());
        m_SavedTime = g_SysTime.load();
        // What the world sends the center is kept for the tests that read it.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        m_ShrA.Init();
        m_ShrB.Init();
        m_A = Join(11, "alice", m_LinkA, &m_ShrA);
        m_B = Join(12, "bob", m_LinkB, &m_ShrB);
        ASSERT_NE(m_A, nullptr);
        ASSERT_NE(m_B, nullptr);
        m_Runner.sent.clear();
    }
    void TearDown() override {
        if (m_C != nullptr) m_C->GetItemList().Unit();
        SGetWorldVerifyMgr()->Unit();
        SGetAnswerMgr()->Unit();
        g_SysTime.store(m_SavedTime);
        TwoPlayers::TearDown();
    }

    // Carol (id 13) joins alice and bob.
    SPlayer* JoinCarol() {
        m_ShrC.Init();
        m_C = Join(13, "carol", m_LinkC, &m_ShrC);
        return m_C;
    }
    static void SetNow(uint32_t now) { g_SysTime.store(now); }
    // A center message to the world's modules, routed by its first byte.
    void Center(const std::string& msg) {
        m_Core.GetModuleMgr().ProcessCenterMsg(reinterpret_cast<const uint8_t*>(msg.data()),
                                               int32_t(msg.size()));
    }
    // A center script call to this world.
    template <class... Values>
    void CenterCall(const char* name, Values... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        ASSERT_TRUE(SProcessScriptRPC(SGetScriptEnv(), buf, len, 1)) << name;
    }
    bool Gate(SPlayer* p, const std::string& name, const std::vector<int>& values = {},
              const char* text = nullptr) {
        return zortest::SGateCall(p->GetIndex(), name, values, text);
    }
    // A gate call whose text comes first, then the numbers.
    static bool GateTextFirst(SPlayer* p, const std::string& name, const char* text,
                              const std::vector<int>& values) {
        std::string packet(1 + kC2SScriptNameField, '\0');
        packet.replace(1, name.size(), name);
        char packed[256];
        SScriptValPacker packer(packed, sizeof packed);
        if (!packer.PushVal(text)) return false;
        for (int v : values)
            if (!packer.PushVal(v)) return false;
        packet.append(packed, size_t(packer.GetPackedSize()));
        return SProcessPlayerMsg(p->GetIndex(), reinterpret_cast<const uint8_t*>(packet.data()),
                                 int32_t(packet.size()));
    }
    bool Script(const std::string& text) { return m_Core.GetScriptEnv()->DoString(text.c_str()); }

    // A client script call as the world packs it.
    template <class... Values>
    static std::string ClientCall(const char* name, Values... values) {
        uint8_t buf[kClientCallBuffer];
        const int32_t n = SPackClientCall(buf, name, values...);
        return std::string(reinterpret_cast<const char*>(buf), size_t(n < 0 ? 0 : n));
    }
    // What the client got since the last look.
    static std::vector<std::string> Take(coretest::SConnectionDouble& link) {
        std::vector<std::string> sent = std::move(link.sent);
        link.sent.clear();
        return sent;
    }
    static bool Has(const std::vector<std::string>& sent, const std::string& msg) {
        return std::find(sent.begin(), sent.end(), msg) != sent.end();
    }
    // The messages of a client family among them.
    static std::vector<std::string> Family(const std::vector<std::string>& sent, uint8_t family) {
        std::vector<std::string> out;
        for (const std::string& m : sent)
            if (!m.empty() && uint8_t(m[0]) == family) out.push_back(m);
        return out;
    }
    // What the world sent the center since the last look.
    std::vector<std::string> ToCenter() { return playertest::SentToCenter(m_Core, m_Runner); }
    // Whether one of the center messages is the script call packed from these values.
    template <class... Values>
    static bool HasCenterCall(const std::vector<std::string>& sent, const char* name, Values... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        return Has(sent, std::string(reinterpret_cast<const char*>(buf), len));
    }

    zortest::STestRunnerMgr m_Runner;
    SCWPlayerShrData m_ShrA, m_ShrB, m_ShrC;
    coretest::SConnectionDouble m_LinkC;
    SPlayer* m_C = nullptr;
    uint32_t m_SavedTime = 0;
};

}  // namespace tasktest
