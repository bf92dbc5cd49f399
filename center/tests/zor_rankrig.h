// Test rig of the center ranking tests: the center rig with the ranking tables of the tests (a
// point-rank table with a recharge and a protected row, a paying reward row, two activities), the
// weekly award hour set to the rig's moment (Monday 13:00 UTC), the ranking modules started, the
// worlds' script calls delivered through the center channel, a millisecond clock the test moves,
// and what reached the worlds split into script calls and ranking messages (module 12).
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "center/tests/zor_centerrig.h"
#include "center/zor_actranking.h"
#include "center/zor_centergmcmd.h"
#include "center/zor_centerrankingmgr.h"
#include "center/zor_instanceranking.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "social/zor_ranklistcfg.h"
#include "social/zor_scorecfg.h"
#include "tests/support/zor_testtable.h"

namespace ranktest {

using centertest::Bytes;
using centertest::SCall;

inline uint32_t g_Ms = 100000;
inline uint32_t TestClock() {
    return g_Ms;
}

// The rig's moment, 1000000: Monday 12 January 1970, 13:46:40 UTC.
constexpr uint32_t kAwardWeekday = 1, kAwardHour = 13;

// Reward row 1 pays places 1..10 except place 3; row 2 pays nothing.
inline const char* kRewards =
    "rankwrd_id\trankwrd_desc\trankwrd_is_gains_item\trankwrd_gains_item0\trankwrd_gains_item1\t"
    "rankwrd_gains_item2\trankwrd_gains_item3\trankwrd_gains_item4\trankwrd_gains_item5\trankwrd_gains_item6\t"
    "rankwrd_gains_item7\trankwrd_gains_item8\trankwrd_gains_item9\r\n"
    "1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\r\n"
    "1\tPaid\t1\t7,1\t7,2\t\t7,4\t7,5\t7,6\t7,7\t7,8\t7,9\t7,10\r\n"
    "2\tNothing\t0\t\t\t\t\t\t\t\t\t\t\r\n";
// Rank type 1 twice (the second row waits while the first is fresh), the recharge ranking 3 and
// the battle score (point type 5, never cleaned).
inline const char* kPointRanks =
    "rank_type\trank_point_type\trank_eq_filter\trank_range_filter_min\trank_range_filter_max\trank_sort\t"
    "rank_sort_extra\r\n"
    "1\t1\t1\t1\t1\t1\t1\r\n"
    "1\t1\t1\t1\t1\t1\t1\r\n"
    "1\t1\t0\t0\t0\t1\t1\r\n"
    "3\t7\t0\t0\t0\t1\t0\r\n"
    "4\t5\t2\t10\t20\t0\t1\r\n"
    "1\t6\t0\t0\t0\t1\t0\r\n";
// Activity 1 on map 1 (Field) announces and pays with row 1; activity 2 on map 6 (Lane) is off.
inline const char* kActivities =
    "actranklist_id\tactranklist_name\tactranklist_enbale\tactranklist_mapid\tactranklist_gains_id\t"
    "actranklist_is_show_effect\tactranklist_first_banners\tactranklist_orderid\r\n"
    "1\t1\t1\t1\t1\t1\t1\t1\r\n"
    "1\tRace\t1\t1\t1\t1\t1\t1\r\n"
    "2\tHunt\t0\t6\t1\t1\t0\t2\r\n";

class RankRig : public centertest::CenterRig {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        maxPlayers = 48;
        zortest::WriteFile("./settings/task/rankwrd.txt",
                           zortest::WithEveryColumn(SRankWrdSet::m_Creator.GetDecleration(), kRewards));
        zortest::WriteFile("./settings/pointrank.txt",
                           zortest::WithEveryColumn(SScoreTypeSet::m_Creator.GetDecleration(), kPointRanks));
        zortest::WriteFile(
            "./settings/task/actranklist.txt",
            zortest::WithEveryColumn(SActRankListCfg::m_Creator.GetDecleration(), kActivities));
        std::string ini = zortest::ReadFile("./settings/player/playercfg.ini");
        const std::string section = "[PlayerCommonVar]\r\n";
        ini.insert(ini.find(section) + section.size(),
                   "player_weaktask_wday=" + std::to_string(kAwardWeekday) + "\r\nplayer_daytask_hour=" +
                       std::to_string(kAwardHour) + "\r\n");
        ReplaceKey(ini, "player_common_billboard_figure_refreshtime", figurePeriod);
        zortest::WriteFile("./settings/player/playercfg.ini", ini);
        CenterRig::SetUp();
        if (HasFatalFailure()) return;
        for (uint32_t slot = 11; slot <= 511; ++slot) SChgCenterComShrData(int32_t(slot), 0);
        // This week's gains and awards are done unless a test says otherwise.
        SChgGlobalTaskUShrData(SCenterRankingMgr::kGainsDoneVal, g_SysTime);
        SChgGlobalTaskUShrData(SActRanking::kAwardsDoneVal, g_SysTime);
        g_Ms = 100000;
        InstRank().SetClock(TestClock);
        ActRank().SetClock(TestClock);
        ASSERT_TRUE(SGetCenterGMCmd()->Init());
        ASSERT_TRUE(Ranking().Init());
        ASSERT_TRUE(InstRank().Init());
        ASSERT_TRUE(ActRank().Init());
        Db();
        Calls();
    }
    void TearDown() override {
        SSetSvrInfo(m_SavedType, SGetSvrId(), nullptr);
        Players().RestartIterPlayer();
        std::vector<uint32_t> ids;
        while (SCPlayer* p = Players().NextIterPlayer()) ids.push_back(p->GetID());
        for (uint32_t id : ids) Players().Remove(id);
        ActRank().Unit();
        InstRank().Unit();
        CenterRig::TearDown();
    }
    static void ReplaceKey(std::string& ini, const std::string& key, const std::string& value) {
        const size_t at = ini.find(key + "=");
        if (at == std::string::npos) return;
        const size_t from = at + key.size() + 1;
        ini.replace(from, ini.find("\r\n", from) - from, value);
    }

    static SCenterRankingMgr& Ranking() { return *SGetCenterRankingMgr(); }
    static SInstanceRanking& InstRank() { return *SGetInstanceRanking(); }
    static SActRanking& ActRank() { return *SGetActRanking(); }

    // The script calls to the worlds since the last call, the ranking messages (module 12) in rank.
    std::vector<SCall> Sent(std::vector<Bytes>* rank = nullptr) {
        std::vector<Bytes> raw;
        std::vector<SCall> calls = Calls(&raw);
        if (rank != nullptr)
            for (const Bytes& m : raw)
                if (!m.empty() && m[0] == 12) rank->push_back(m);
        return calls;
    }
    // The procedure calls since the last call that begin with prefix.
    std::vector<std::string> DbCalls(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& c : Db())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // An answer to a ranking module: context bytes, rows, codes.
    template <class Module>
    void Answer(Module& module, std::vector<uint8_t> ctx, std::vector<std::vector<std::string>> rows = {},
                int32_t ret = 1) {
        auto r = CenterRig::Answer(std::move(ctx), std::move(rows), ret, 0);
        module.ProcessDbRet(&r);
    }
    void Limit(bool on) { SSetSvrInfo(on ? 1 : 0, SGetSvrId(), nullptr); }
    // n once-a-second ticks of a module.
    template <class Module>
    static void Ticks(Module& module, int n) {
        for (int i = 0; i < n; ++i) module.TimeTrigger1FPS();
    }

    std::string figurePeriod = "600";
    uint32_t m_SavedType = SGetSvrType();
};

}  // namespace ranktest
