// Test rig of the center map tests: a center core of three worlds on the calling thread over a
// private copy of the sample settings with a small map template table of its own, the center map
// manager on it, and what the center sends to each world, unpacked from the batches. The worlds'
// answers are fed to the manager by the test. Everything made is released with the rig.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerplayermgr.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_instanceproto.h"
#include "map/zor_mapblocks.h"
#include "map/zor_maptemplate.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "server/zor_svrglobal.h"
#include "server/zor_worldcenter.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace maptest {

using Bytes = std::vector<uint8_t>;

// Templates: 1 Field (channel, capacity 100, EF 150), 2 Keep (single-owner instance,
// re-enterable, EF 55), 3 Arena (battle instance, EF 80), 4 Land (league instance), 5 Ruin
// (ownerless instance, EF 120), 6 Lane (channel, capacity 10), 7 Moor (instance, EF 80).
inline const char* kTemplates =
    "map_id\tmap_name\tmap_type\tmap_isinstance\tmap_instance_reenterable\tmap_def_enterpos\t"
    "map_ef_playercount\tmap_spawn_ef\tmap_parent_id\r\n"
    "0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "1\tField\t0\t0\t0\t3\t100\t20\t0\r\n"
    "2\tKeep\t1\t1\t1\t1\t5\t0\t0\r\n"
    "3\tArena\t3\t1\t0\t2\t30\t50\t0\r\n"
    "4\tLand\t4\t1\t0\t1\t10\t0\t0\r\n"
    "5\tRuin\t0\t1\t0\t1\t70\t50\t0\r\n"
    "6\tLane\t0\t0\t0\t1\t10\t0\t0\r\n"
    "7\tMoor\t0\t1\t0\t1\t30\t60\t2\r\n";

// What a test center core of worlds worlds sent to each world (index w - 1) since the last
// call, one message each, unpacked from its batches.
inline std::vector<std::vector<Bytes>> DrainWorlds(zortest::STestCenterCore& core,
                                                   zortest::STestRunnerMgr& runners, int32_t worlds) {
    std::vector<std::vector<Bytes>> out(static_cast<size_t>(worlds));
    for (uint32_t w = 1; w <= uint32_t(worlds); ++w)
        core.GetCommunication().GetMessager(w)->FlushMsgToWorld();
    for (const auto& [to, batch] : runners.sent) {
        if (to < 1 || to > uint32_t(worlds)) continue;
        const uint32_t world = to;  // a local for the lambda: clang 14 cannot capture a binding
        SUnpackBatch<kWorldUnpackRoom>(
            core.GetCompressor(), reinterpret_cast<const uint8_t*>(batch.data()), uint32_t(batch.size()),
            [&](const uint8_t* m, uint32_t n) { out[world - 1].emplace_back(m, m + n); });
    }
    runners.sent.clear();
    return out;
}

constexpr uint32_t kField = 1, kKeep = 2, kArena = 3, kLand = 4, kRuin = 5, kLane = 6, kMoor = 7;
constexpr int32_t kWorlds = 3;

class CenterMapRig : public ::testing::Test {
protected:
    void SetUp() override {
        zortest::WriteFile("./settings/map/maptemplate.txt",
                           zortest::WithEveryColumn(SMapTemplateSet::m_Creator.GetDecleration(), kTemplates));
        ASSERT_TRUE(dir.OpenPaks());
        ASSERT_EQ(SInitGlobalCfg(), 1);
        m_SavedCore = g_CenterCore;
        g_CenterCore = &core;
        m_SavedTime = g_SysTime;
        g_SysTime = 1000000;
        m_SavedMax = g_MaxPlayerCount;
        g_MaxPlayerCount = maxPlayers;
        ASSERT_EQ(core.GetCfgList()->Init(), 1);
        ASSERT_TRUE(core.UseCompressorAndScript("Center"));
        ASSERT_EQ(tolua_zor_center_all_open(core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(core.GetCommunication().Init());
        core.SetDBProcs(&db, &db);
        ASSERT_TRUE(SCreateMapBlocks(1024));
        ASSERT_TRUE(Players().Init());
        ASSERT_TRUE(mgr().Init());
        for (uint32_t w = 1; w <= kWorlds; ++w) mgr().OnWorldConnect(w);
        Drain();
    }
    void TearDown() override {
        mgr().Unit();
        Players().Unit();
        SReleaseMapBlocks();
        core.SetDBProcs(nullptr, nullptr);
        core.GetCfgList()->Unit();
        g_CenterCore = m_SavedCore;
        g_SysTime = m_SavedTime;
        g_MaxPlayerCount = m_SavedMax;
        SUnitGlobalCfg();
        dir.ClosePaks();
    }

    static SCenterMapMgr& mgr() { return *SGetCenterMapMgr(); }
    static SCenterPlayerMgr& Players() { return *SGetCenterPlayerMgr(); }

    // What the center sent to each world (index w - 1) since the last call, one message each.
    std::vector<std::vector<Bytes>> Drain() { return DrainWorlds(core, runners, kWorlds); }
    // A world's message to the center's map module.
    void FromWorld(uint32_t world, const uint8_t* msg, int32_t len) {
        mgr().ProcessWorldMsg(world, msg, len);
    }
    void Key(uint32_t world, uint8_t sub, uint32_t tmpl, uint32_t id) {
        uint8_t msg[kInstKeyMsgLen];
        FromWorld(world, msg, SInstKeyMsg{sub, tmpl, id}.Write(msg));
    }
    // An online center player on a world, out of any transfer.
    SCPlayer* Online(uint32_t id, const char* uuid, uint32_t world) {
        SAccountData account = {};
        std::snprintf(account.account, sizeof account.account, "acc%u", id);
        account.dbSelector = -1;  // the main game database
        std::string name = "role" + std::to_string(id);
        SCPlayer* p = Players().Add(id, account, &conn, uuid, name.c_str(), id, SWorldPos{});
        if (p == nullptr) return nullptr;
        p->SetInTrans(0);
        p->SetWorldID(world);
        p->ModDataReady(kCPlayerReadyWorld);  // the world has reported the player
        Drain();
        return p;
    }

    // The player capacity of the rig's center; a fixture may raise it before SetUp.
    int32_t maxPlayers = 8;
    zortest::SSampleTree dir{{"settings"}, zortest::SSampleTree::kLater};
    zortest::STestCenterCore core{kWorlds};
    zortest::STestRunnerMgr runners;
    zortest::SOnCore on{&core, &runners};
    zortest::SRecordingProc db;
    logintest::SFakeConn conn;

private:
    SCenterCore* m_SavedCore = nullptr;
    uint32_t m_SavedTime = 0;
    int32_t m_SavedMax = 0;
};

}  // namespace maptest
