// Test fixture of the social facets of a loaded player: the loaded-player world with the world
// script package, the sample's client gate and an injected social clock, and helpers that make
// the player's client requests and read the system messages, script calls and database calls
// they cause.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "player/tests/zor_loadedplayer.h"
#include "player/tests/zor_periphworld.h"
#include "player/zor_player.h"
#include "runtime/tests/zor_nettest.h"
#include "server/tests/zor_gatecall.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_socialclock.h"
#include "tests/support/zor_testfile.h"

int tolua_zor_world_all_open(lua_State* L);

namespace socialtest {

inline uint32_t g_Ms = 100000;
inline uint32_t g_Unix = 1700000000;
inline uint32_t Ms() {
    return g_Ms;
}
inline uint32_t Unix() {
    return g_Unix;
}

class SocialWorld : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        g_Ms = 100000;
        g_Unix = 1700000000;
        SSocialClock::Set(Ms, Unix);
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        IScriptEnv* env = m_Core.GetScriptEnv();
        ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
        ASSERT_TRUE(
            env->DoString(zortest::ReadFile(zortest::SourcePath("sample/scripts/c2srpc.lua")).c_str()));
        m_Me = Loaded();
        ASSERT_NE(m_Me, nullptr);
        ToClient(m_Me);
        ToCenter();
        m_Proc.calls.clear();
    }
    void TearDown() override {
        LoadedPlayerWorld::TearDown();
        SSocialClock::Set(nullptr, nullptr);
    }
    // A request of the player's client: a call of the sample's gate.
    bool Gate(const std::string& name, const std::vector<int>& values = {}, const char* text = nullptr) {
        return zortest::SGateCall(m_Me->GetIndex(), name, values, text);
    }
    // The codes of the system messages of a domain (11 society, 8 auction, 2 friend) the client
    // got since the last call; the script calls named name are counted in calls when given.
    std::vector<int> Codes(uint8_t domain, const char* name = nullptr, std::vector<std::string>* calls = nullptr) {
        std::vector<int> codes;
        for (const std::string& m : ToClient(m_Me)) {
            if (m.size() >= 8 && uint8_t(m[0]) == 126 && m[1] == 0 && uint8_t(m[2]) == domain)
                codes.push_back(uint8_t(m[3]));
            if (name != nullptr && calls != nullptr && IsCall(m, name)) calls->push_back(m);
        }
        return codes;
    }
    // Whether a client message is the script call of that name.
    static bool IsCall(const std::string& m, const char* name) {
        char head[64];
        const int32_t n = SS2CRPCPackHeader(name, head, sizeof head);
        return n > 0 && m.size() >= size_t(n) && std::memcmp(m.data(), head, size_t(n)) == 0;
    }
    // The names of the procedures queued since the last call.
    std::vector<std::string> Procs() {
        std::vector<std::string> names = playertest::Names(m_Proc.calls);
        m_Proc.calls.clear();
        return names;
    }

    SPlayer* m_Me = nullptr;
};

}  // namespace socialtest
