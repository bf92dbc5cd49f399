// Test fixture of the daily activities: a loaded player of the player world with the sample's
// gate, its queued procedure calls answered through the world's module manager as the database
// results would come, and the client's society codes and activity messages read back.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "player/tests/zor_loadedplayer.h"
#include "server/tests/zor_gatecall.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_testfile.h"

int tolua_zor_world_all_open(lua_State* L);

namespace tasktest {

class ActivityWorld : public playertest::LoadedPlayerWorld {
protected:
    using Rows = std::vector<std::vector<std::string>>;
    static constexpr int32_t kPoolItems = 256;

    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), kPoolItems));
        SItemMgr::SetIDGen(1);
        IScriptEnv* env = m_Core.GetScriptEnv();
        ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
        ASSERT_TRUE(env->DoString(zortest::ReadFile(zortest::SourcePath("sample/scripts/c2srpc.lua")).c_str()));
        m_SavedTime = g_SysTime.load();
        // What the world sends the center is kept for the tests that read it.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        m_A = Loaded(playertest::BaseRow(), BowlHistory());
        ASSERT_NE(m_A, nullptr);
    }
    void TearDown() override {
        g_SysTime.store(m_SavedTime);
        LoadedPlayerWorld::TearDown();
        SReleaseItemPool();
    }
    // The treasure bowl's history that the loading reads.
    virtual Rows BowlHistory() const { return {}; }
    bool Gate(const std::string& name, const std::vector<int>& values = {}, const char* text = nullptr) {
        return zortest::SGateCall(m_A->GetIndex(), name, values, text);
    }
    // The index of the last queued call named name, -1 for none since from.
    int Last(const std::string& name, size_t from = 0) const {
        for (size_t i = m_Proc.calls.size(); i > from; --i)
            if (m_Proc.calls[i - 1].rfind(name + "(", 0) == 0) return int(i - 1);
        return -1;
    }
    // Answers queued call i as the database would: its context, rows and return code.
    void Answer(int i, Rows rows, int32_t ret = 1, int32_t exe = 0) {
        ASSERT_GE(i, 0);
        playertest::SFakeResult result;
        result.context = m_Proc.contexts[size_t(i)];
        result.rows = std::move(rows);
        result.retCode = ret;
        result.exeCode = exe;
        m_Core.GetModuleMgr().ProcessDbRet(&result);
    }
    // The society codes and the client messages of family `family` the player got since the
    // last look.
    std::vector<int> Codes(std::vector<std::string>* messages = nullptr, uint8_t family = 0) {
        std::vector<int> codes;
        for (const std::string& m : ToClient(m_A)) {
            if (m.size() >= 4 && uint8_t(m[0]) == 126 && m[1] == 0 && m[2] == 11)
                codes.push_back(uint8_t(m[3]));
            else if (messages != nullptr && !m.empty() && uint8_t(m[0]) == family)
                messages->push_back(m);
        }
        return codes;
    }
    // Waits out a request spacing of ms milliseconds.
    static void Space(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms + 15)); }
    static uint32_t U32(const std::string& m, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(m[at + size_t(i)]);
        return v;
    }

    SPlayer* m_A = nullptr;
    uint32_t m_SavedTime = 0;
};

}  // namespace tasktest
