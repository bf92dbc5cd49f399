// Test fixture of the league mirror tests: a world with its league module, the members present
// as players with recording links, a shared league block held by the test as the center holds
// it, and the center's league messages made by a driver in their byte layouts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <lua.hpp>
#include <string>
#include <vector>

#include "league/zor_leaguemgr.h"
#include "league/zor_leagueproto.h"
#include "league/zor_leagueshrdata.h"
#include "player/tests/zor_loadedplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"

namespace leaguetest {

using namespace leagueproto;

constexpr const char* kLeague = "league-0001";

// The center's league messages.
class SCenterDriver {
public:
    static std::string Head(uint8_t sub, const char* id) {
        std::string m(kBodyAt, '\0');
        m[0] = char(kCenterId);
        m[1] = char(sub);
        std::memcpy(&m[kLeagueAt], id, strnlen(id, kIdSize - 1));
        return m;
    }
    static std::string Reg(const char* id, SCWLeagueShrData* block) {
        std::string m = Head(kC2WReg, id);
        const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(block));
        m.append(reinterpret_cast<const char*>(&address), 8);
        return m;
    }
    static std::string UnReg(const char* id) { return Head(kC2WUnReg, id); }
    // Entry 2's 286-byte head: name "Lions", level, state 1, 12 members, buildings 1..5 at levels
    // 2..6, gold 5000, upgrading byte curBuild, popularity 40.
    static std::string AllHead(const char* id, uint8_t level, uint8_t curBuild = 3, uint8_t skillCount = 0,
                               int32_t prayLength = 0) {
        std::string m = Head(kC2WSyncInfoAll, id);
        m.resize(kAllHeadLen, '\0');
        SByteWriter out(reinterpret_cast<uint8_t*>(m.data()), m.size());
        out.Seek(kAllNameAt).Text("Lions", kNameField);
        out.Seek(kAllLeaderNameAt).Text("Leo", kNameField);
        out.U8(3).U8(level).U8(1).U16(12);
        for (uint8_t b = 2; b <= 6; ++b) out.U8(b);
        out.U8(0).I32(5000);
        for (int32_t i = 0; i < 5; ++i) out.I32(100 + i);
        out.I32(70).I32(40).I32(90).U8(curBuild).I32(11).I32(12).I32(13).I32(1).I32(2).I32(3).U8(2);
        out.U8(4).I32(0).U16(1);
        const char* names[5] = {"Chief", "Deputy", "Officer", "Elite", "Member"};
        const uint32_t powers[5] = {4094, 766, 14, 0, 0};
        for (int i = 0; i < 5; ++i) out.Text(names[i], kPosNameField).U32(powers[i]);
        out.U8(skillCount).I32(prayLength);
        EXPECT_TRUE(out.Ok());
        EXPECT_EQ(out.Pos(), kAllHeadLen);
        return m;
    }
    // A message with n records of (u8 index, i32 value).
    static std::string Attrs(uint8_t sub, const char* id,
                             const std::vector<std::pair<uint8_t, int32_t>>& records) {
        std::string m = Head(sub, id);
        for (const auto& [index, value] : records) {
            m.push_back(char(index));
            m.append(reinterpret_cast<const char*>(&value), 4);
        }
        return m;
    }
    static std::string WithI32s(std::string m, const std::vector<int32_t>& values) {
        for (int32_t v : values) m.append(reinterpret_cast<const char*>(&v), 4);
        return m;
    }
    // Entry 24: the player joins league id at a position.
    static std::string PlayerInfo(uint32_t playerId, const char* id, uint8_t position) {
        std::string m = ToPlayer(kC2WSyncPlayerFirst, playerId);
        m.append(kIdSize, '\0');
        std::memcpy(&m[kPlayerKeyAt], id, strnlen(id, kIdSize - 1));
        m.push_back(char(position));
        return m;
    }
    static std::string ToPlayer(uint8_t sub, uint32_t playerId) {
        std::string m(6, '\0');
        m[0] = char(kCenterId);
        m[1] = char(sub);
        std::memcpy(&m[kPlayerAt], &playerId, 4);
        return m;
    }
};

// Makes the player a present member (place 4) of kLeague, a level-3 league in use whose skill 2083
// is at level 2, through the center's messages to the league module.
inline void SJoinSkilledLeague(SLeagueMgr& mgr, SCWLeagueShrData& block, uint32_t playerId) {
    const auto center = [&mgr](const std::string& m) {
        mgr.ProcessCenterMsg(reinterpret_cast<const uint8_t*>(m.data()), int32_t(m.size()));
    };
    center(SCenterDriver::Reg(kLeague, &block));
    center(SCenterDriver::AllHead(kLeague, 3));
    center(SCenterDriver::WithI32s(SCenterDriver::Head(kC2WSyncInfoSkill, kLeague), {2083, 2}));
    center(SCenterDriver::PlayerInfo(playerId, kLeague, 4));
}

class LeagueWorld : public playertest::LoadedPlayerWorld {
protected:
    static constexpr int kMembers = 3;

    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        m_Mgr = SGetLeagueMgr();
        ASSERT_NE(m_Mgr, nullptr);
        ASSERT_TRUE(m_Mgr->Init());
        m_Block.Init();
        for (int i = 0; i < kMembers; ++i) {
            const std::string name = "member" + std::to_string(i);
            m_Members[i] = Enter(*SGetPlayerSet(), 101 + uint32_t(i), name.c_str(), &m_Links[i]);
            ASSERT_NE(m_Members[i], nullptr);
        }
        Drain();
    }
    void TearDown() override {
        if (m_Mgr != nullptr) m_Mgr->Unit();
        LoadedPlayerWorld::TearDown();
    }
    void Center(const std::string& m) {
        m_Mgr->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(m.data()), int32_t(m.size()));
    }
    // A center script call ("LeagueMgr:...") to this world.
    template <class... Values>
    bool CenterCall(const char* name, Values... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        return SProcessScriptRPC(SGetScriptEnv(), buf, len, 1);
    }
    // The number a world script chunk leaves in its global "r".
    double Script(const std::string& chunk) {
        IScriptEnv* env = SGetScriptEnv();
        EXPECT_TRUE(env->DoString(("r = " + chunk).c_str())) << chunk;
        lua_State* L = env->GetState();
        lua_getglobal(L, "r");
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }
    // Registers kLeague with the block and brings every member in as present.
    SLeagueObj* Registered() {
        Center(SCenterDriver::Reg(kLeague, &m_Block));
        for (SPlayer* member : m_Members) m_Mgr->AttachWorld(member, kLeague);
        return m_Mgr->FindLeague(kLeague);
    }
    // The league packets (family 134) that member i got since the last call.
    std::vector<std::string> Got(int i) {
        std::vector<std::string> out;
        for (const std::string& m : ToClient(m_Members[i], &m_Links[i]))
            if (!m.empty() && uint8_t(m[0]) == kClientFamily) out.push_back(m);
        return out;
    }
    void Drain() {
        for (int i = 0; i < kMembers; ++i) Got(i);
        ToCenter();
    }
    // The world's script calls to the center named name.
    std::vector<std::string> CallsToCenter(const std::string& name) {
        std::vector<std::string> out;
        for (const std::string& m : ToCenter())
            if (m.find(name) != std::string::npos) out.push_back(m);
        return out;
    }

    SLeagueMgr* m_Mgr = nullptr;
    SCWLeagueShrData m_Block;  // the center's block of kLeague
    SPlayer* m_Members[kMembers] = {};
    coretest::SConnectionDouble m_Links[kMembers];
};

}  // namespace leaguetest
