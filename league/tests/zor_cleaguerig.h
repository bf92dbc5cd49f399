// Test rig of the center league tests: a center core of two worlds on the calling thread over a
// private copy of the sample settings and scripts, with a map template table whose templates 146,
// 432 and 433 are league land instances, the center player and map managers, and the league
// manager on an injected millisecond clock with small settings of its own (or, for a test that
// asks, those the module took from the sample). Database calls are recorded; the test answers
// them with fake results. What the center sends to each world is unpacked from the batches.
// Everything made is released with the rig.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/tests/zor_centermaprig.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_mapblocks.h"
#include "map/zor_maptemplate.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_worldcenter.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace cleaguetest {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kWorlds = 2;
// Wednesday 2026-12-23 12:00:00 UTC; the tests run in UTC.
constexpr uint32_t kNow = 1798027200;

inline uint32_t g_Ms = 1000;
inline uint32_t RigClock() {
    return g_Ms;
}

// A map template table of 433 rows: every template a plain field except the three league lands.
inline std::string LandTemplates() {
    std::string t =
        "map_id\tmap_name\tmap_type\tmap_isinstance\tmap_instance_reenterable\tmap_def_enterpos\t"
        "map_ef_playercount\tmap_spawn_ef\tmap_parent_id\r\n0\t0\t0\t0\t0\t0\t0\t0\t0\r\n";
    for (int id = 1; id <= 433; ++id) {
        const bool land = id == 146 || id == 432 || id == 433;
        t += std::to_string(id) + "\tM" + std::to_string(id) +
             (land ? "\t4\t1\t0\t1\t10\t0\t0\r\n" : "\t0\t0\t0\t1\t100\t0\t0\r\n");
    }
    return t;
}

// Settings of the rig: gold limit 1000 per coffers level, upkeep and score numbers.
inline void FillSettings(SCLeagueSettings& s) {
    s = SCLeagueSettings{};
    s.prosperityCfg[0] = 2;
    s.prosperityCfg[1] = 1;
    s.reduceLvAddMoney = 100;
    s.reduceLvAddPopularity = 50;
    s.praySettingsCost = 10;
    s.scaleCfg[0] = 10;
    s.scaleCfg[1] = 5;
    s.buildCfg[0] = 1;
    s.buildCfg[1] = 2;
    const int32_t bands[5] = {20, 50, 80, 100, 101}, changes[5] = {-3, -2, -1, 0, 1};
    for (int i = 0; i < 5; ++i) {
        s.maintainUpLmt[i] = bands[i];
        s.maintainChgVal[i] = changes[i];
    }
    for (int b = 0; b < 6; ++b) {
        s.scoreCfg[b] = 10 * (b + 1);
        s.buildName[b] = "B" + std::to_string(b);
    }
    const int32_t skills[3] = {1001, 1002, 2086};
    for (int k = 0; k < 3; ++k) s.skillIds[k] = skills[k];
    s.newSkillPos = 2;  // 2086 costs upkeep
    s.warAwardScoreCfg[1] = 10;
    s.warRankScoreCfg[3][0] = 20;
    s.warRankScoreCfg[3][1] = 50;  // war level 1, rank 3: 10 * 20 + 50 = 250
    s.armsLimitForWeek = 30;
    s.armsIncLimitRatio = 5;
    for (int level = 1; level <= 5; ++level) {
        s.build.push_back({20 * level, 100 * level, 1000 * level, 7 * level, 3 * level, 2 * level});
        s.needProgress.push_back({50 * level, 40 * level});
        s.skillUp.push_back({15 * level, 4 * level});
    }
}

class CLeagueRig : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_SavedTz = tz != nullptr ? tz : "";
        m_HadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        SRefreshLocalZone();
        zortest::WriteFile(
            "./settings/map/maptemplate.txt",
            zortest::WithEveryColumn(SMapTemplateSet::m_Creator.GetDecleration(), LandTemplates()));
        ASSERT_TRUE(dir.OpenPaks());
        ASSERT_EQ(SInitGlobalCfg(), 1);
        m_SavedCore = g_CenterCore;
        g_CenterCore = &core;
        m_SavedTime = g_SysTime;
        g_SysTime = kNow;
        m_SavedMax = g_MaxPlayerCount;
        g_MaxPlayerCount = 8;
        g_Ms = 1000;
        ASSERT_EQ(core.GetCfgList()->Init(), 1);
        ASSERT_TRUE(core.UseCompressorAndScript("Center"));
        ASSERT_EQ(tolua_zor_center_all_open(core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(core.GetCommunication().Init());
        core.SetDBProcs(&db, &db);
        ASSERT_TRUE(SCreateMapBlocks(1024));
        ASSERT_TRUE(Players().Init());
        ASSERT_TRUE(Maps().Init());
        for (uint32_t w = 1; w <= kWorlds; ++w) Maps().OnWorldConnect(w);
        Leagues().SetClock(&RigClock);
        ASSERT_TRUE(Leagues().Init());
        if (ownSettings) FillSettings(Leagues().Settings());
        Drain();
        db.calls.clear();
        db.contexts.clear();
    }
    void TearDown() override {
        Leagues().Unit();
        Leagues().SetClock(nullptr);
        Maps().Unit();
        Players().Unit();
        SReleaseMapBlocks();
        core.SetDBProcs(nullptr, nullptr);
        core.GetCfgList()->Unit();
        g_CenterCore = m_SavedCore;
        g_SysTime = m_SavedTime;
        g_MaxPlayerCount = m_SavedMax;
        SUnitGlobalCfg();
        dir.ClosePaks();
        if (m_HadTz)
            setenv("TZ", m_SavedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SRefreshLocalZone();
    }

    static SCLeagueMgr& Leagues() { return *SGetCenterLeagueMgr(); }
    static SCenterMapMgr& Maps() { return *SGetCenterMapMgr(); }
    static SCenterPlayerMgr& Players() { return *SGetCenterPlayerMgr(); }

    // What the center sent to each world (index w - 1) since the last call, one message each.
    std::vector<std::vector<Bytes>> Drain() { return maptest::DrainWorlds(core, runners, kWorlds); }
    // The league messages (module 11) world 1 got since the last drain; world 2 must have got
    // the same.
    std::vector<Bytes> LeagueMsgs() {
        std::vector<std::vector<Bytes>> all = Drain();
        std::vector<Bytes> out[kWorlds];
        for (int w = 0; w < kWorlds; ++w)
            for (const Bytes& m : all[w])
                if (!m.empty() && m[0] == cleagueproto::kWorldModule) out[w].push_back(m);
        EXPECT_EQ(out[0], out[1]);
        return out[0];
    }
    // A script call of world 1 reaching the center through its world message entry.
    template <class... Values>
    bool FromWorld(const char* name, Values... values) {
        uint8_t buf[1024];
        const uint32_t n = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        if (n == 0) return false;
        core.GetCommunication().ProcessWorldProtocol(0, buf, n);
        return true;
    }
    // The latest league context of the sub queued (of that length unless it is 0); empty when
    // none.
    std::string LastContext(uint8_t sub, size_t length = 0) const {
        for (auto it = db.contexts.rbegin(); it != db.contexts.rend(); ++it)
            if (it->size() >= 2 && (length == 0 || it->size() == length) && uint8_t((*it)[0]) == 10 &&
                uint8_t((*it)[1]) == sub)
                return *it;
        return "";
    }
    // The society codes ([5][3] system messages) shown to the player since the last drain, from
    // what world 1 got; the other messages are dropped.
    std::vector<int> SocietyCodes(uint32_t playerId) {
        std::vector<int> codes;
        const std::vector<std::vector<Bytes>> sent = Drain();
        for (const Bytes& m : sent[0])
            if (m.size() >= 13 && m[0] == 5 && m[1] == 3 && m[2] == uint8_t(playerId) && m[3] == 0)
                codes.push_back(m[10]);
        return codes;
    }
    // The account id of an online player of id.
    static uint32_t AccountOf(uint32_t id) { return 1000 + id; }
    // An online center player on world 1.
    SCPlayer* Online(uint32_t id, const char* uuid, const char* name) {
        SAccountData account = {};
        std::snprintf(account.account, sizeof account.account, "acc%u", id);
        account.accountId = AccountOf(id);
        account.dbSelector = -1;
        SCPlayer* p = Players().Add(id, account, &conn, uuid, name, id, SWorldPos{});
        if (p == nullptr) return nullptr;
        p->SetInTrans(0);
        p->SetWorldID(1);
        p->ModDataReady(kCPlayerReadyWorld);
        Drain();
        return p;
    }

    // A league row of 35 columns: id, name, level 3, state 1, leader, member count 10, gold
    // 1500, building levels 2, 1, 1, 1, 1; other columns zero or empty.
    static std::vector<std::string> Row(const std::string& id, const std::string& name) {
        std::vector<std::string> row(35, "0");
        row[0] = id;
        row[1] = name;
        row[2] = "3";
        row[3] = "1";
        row[4] = "leader-uuid";
        row[5] = "Boss";
        row[6] = "10";
        for (int c : {8, 9, 10, 11, 18, 32}) row[size_t(c)] = "";
        row[12] = "1500";
        row[13] = "2";
        for (int c = 14; c <= 17; ++c) row[size_t(c)] = "1";
        row[23] = "-1";
        row[30] = "2";
        row[31] = "1700000000";
        return row;
    }
    // The result of a league load whose context the league queued.
    static playertest::SFakeResult Answer(const std::string& context, std::vector<std::string> row) {
        playertest::SFakeResult r;
        r.context = context;
        r.rows.push_back(std::move(row));
        return r;
    }
    // A league loaded for a member through the module, its row answered.
    SCLeagueObj* Loaded(SCPlayer* member, const std::string& id, std::vector<std::string> row) {
        SCLeagueObj* league = Leagues().GetLeagueQueryer(member, id.c_str());
        if (league == nullptr) return nullptr;
        playertest::SFakeResult r = Answer(LoadContext(id), std::move(row));
        Leagues().ProcessDbRet(&r);
        db.calls.clear();
        db.contexts.clear();
        Drain();
        return league;
    }
    static std::string LoadContext(const std::string& id) {
        std::string ctx = {char(10), char(0)};
        ctx += id;
        ctx.resize(52, '\0');
        return ctx;
    }

    zortest::SSampleTree dir{{"settings", "scripts"}, zortest::SSampleTree::kLater};
    zortest::STestCenterCore core{kWorlds};
    zortest::STestRunnerMgr runners;
    zortest::SOnCore on{&core, &runners};
    zortest::SRecordingProc db;
    logintest::SFakeConn conn;
    bool ownSettings = true;  // false: the leagues keep the settings Init took from the sample

private:
    SCenterCore* m_SavedCore = nullptr;
    uint32_t m_SavedTime = 0;
    int32_t m_SavedMax = 0;
    std::string m_SavedTz;
    bool m_HadTz = false;
};

}  // namespace cleaguetest
