// The league war on the league rig, run the way the server runs it: the saved state answered as
// the record-2 load, signups and results as "CLeagueMgr:" calls of world 1, game-master steps as
// center script, and the week driven by the league module's one-second pass on an injected
// clock over the sample timetable (signup Monday 10:00 to Friday 20:00; series 0 Saturday
// 19:00-20:45, series 1 Sunday 19:00-20:45, series 2 Sunday 21:00-22:45). What the war sends is
// read from the worlds' messages and the recorded procedure calls.
#include "league/zor_leaguewar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "center/tests/zor_centerrig.h"
#include "center/zor_centergmcmd.h"
#include "league/tests/zor_cleaguerig.h"
#include "map/zor_maptemplate.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "tests/support/zor_testtable.h"
#include "tests/support/zor_warlink.h"

namespace {

using cleaguetest::Bytes;
using cleaguetest::CLeagueRig;

constexpr uint32_t kLeaderA = 1, kLeaderB = 2;
// Monday 2026-12-21 00:00 UTC, the week of the rig's clock.
constexpr uint32_t kMonday = cleaguetest::kNow - 2 * 86400 - 12 * 3600;
constexpr int32_t kFuncSwitchSlot = 63;  // switches 1..32; the war is switch 3

uint32_t At(int day, int hour, int minute) {  // day 1 Monday .. 7 Sunday
    return kMonday + uint32_t((day - 1) * 86400 + hour * 3600 + minute * 60);
}

std::string LgName(uint32_t level, uint32_t rank) {
    return "L" + std::to_string(level) + "R" + std::to_string(rank);
}

// A war state as the war server would have saved it, made on an activity of its own.
struct SImage {
    SLeagueActivity war;
    void Rank(uint32_t level, uint32_t rank, const std::string& name, uint32_t svrId = 7) {
        SLeagueWarCacheData source;
        std::snprintf(source.uuid, sizeof source.uuid, "id-%s", name.c_str());
        war.DoAddWarLg(name.c_str(), &source, level, rank, 100, svrId);
    }
    void Levels(uint32_t full, uint32_t lastCount) {
        for (uint32_t level = 0; level < full; ++level)
            for (uint32_t r = 0; r < 8; ++r) Rank(level, r, LgName(level, r));
        for (uint32_t r = 0; r < lastCount; ++r) Rank(full, r, LgName(full, r));
    }
    // The image in a war state: 1 entered as the signup window opens, 2 as a fixed series.
    Bytes Save(uint8_t state) {
        if (state == 1 && war.GetWarState() == 0) {
            const uint32_t now = g_SysTime;
            g_SysTime = At(2, 12, 0);
            war.ActiveFreeState();
            g_SysTime = now;
        } else if (state == 2 && war.GetWarState() != 2) {
            war.GMFixBeginLeagueWar(0);
            SChgCenterComShrData(kLgWarFixOrderSlot, 0);
        }
        Bytes out(kLgWarImageRoom);
        out.resize(war.SaveToBuff(out.data(), uint32_t(out.size())));
        return out;
    }
};

class LeagueWarTest : public CLeagueRig {
protected:
    void SetUp() override {
        // Template 324 is an instance map here: its matches open copies.
        std::string templates = cleaguetest::LandTemplates();
        const std::string plain = "\r\n324\tM324\t0\t0\t0\t1\t100\t0\t0\r\n";
        templates.replace(templates.find(plain), plain.size(), "\r\n324\tM324\t0\t1\t0\t1\t60\t0\t0\r\n");
        zortest::WriteFile("./settings/map/maptemplate.txt",
                           zortest::WithEveryColumn(SMapTemplateSet::m_Creator.GetDecleration(), templates));
        // Signups of at least 1000 (continued: 500), within the rig's gold limit of 2000.
        std::string cfg = zortest::ReadFile("./settings/task/leaguecfg.ini");
        for (auto [key, value] : {std::pair{"leaguewar_min_signupmoney=", "1000"},
                                  std::pair{"leaguewar_min_continue_signupmoney=", "500"}}) {
            const size_t at = cfg.find(key) + std::strlen(key);
            cfg.replace(at, cfg.find('\r', at) - at, value);
        }
        zortest::WriteFile("./settings/task/leaguecfg.ini", cfg);
        CLeagueRig::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(core.GetLoger().Init(), 1);
        SChgCenterComShrData(kFuncSwitchSlot, SGetCenterComShrData(kFuncSwitchSlot) | 4);
    }
    void TearDown() override {
        SChgCenterComShrData(kFuncSwitchSlot, 0);
        for (uint32_t id : {kLeaderA, kLeaderB})
            if (SCPlayer* p = Players().FindPlayer(id)) p->GetLeague().SetLeagueObj(nullptr);
        CLeagueRig::TearDown();
    }
    SLeagueActivity& War() { return Leagues().GetActivity(); }
    // The record-2 answer of the war's start: the image, or no row.
    void Load(const Bytes& image) {
        playertest::SFakeResult r;
        r.context = {char(10), char(29)};
        if (!image.empty()) r.rows.push_back({std::string(image.begin(), image.end())});
        Leagues().ProcessDbRet(&r);
        ASSERT_EQ(War().IsLoaded(), 1u);
    }
    // The league module's pass at the clock's second, then the clock moves one second on.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            SCLeagueMgr::TimeTrigger1FPS(&Leagues());
            ++g_SysTime;
        }
    }
    void TickAt(uint32_t when, int times = 1) {
        g_SysTime = when;
        Tick(times);
    }
    std::vector<centertest::SCall> Calls(const char* name) {
        std::vector<centertest::SCall> out;
        const std::vector<std::vector<Bytes>> sent = Drain();
        for (const Bytes& m : sent[0]) {
            const char* n = nullptr;
            SSCRIPTPAKARG args{};
            if (!m.empty() && m[0] == 1 && SReadRPCHeader(m.data(), uint32_t(m.size()), 1, n, args) &&
                std::strcmp(n, name) == 0)
                out.push_back({1, n, centertest::Values(static_cast<const uint8_t*>(args.data), size_t(args.length))});
        }
        return out;
    }
    int Banners(uint32_t id) {
        int n = 0;
        for (const auto& c : Calls("ChatMgr:GMsg")) n += c.values.at(0) == std::to_string(id);
        return n;
    }
    // The recorded calls of a procedure, their text after the name's parenthesis.
    std::vector<std::string> Procs(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& c : db.calls)
            if (c.rfind(name + "(", 0) == 0) out.push_back(c.substr(name.size() + 1));
        return out;
    }
    // A league loaded for a leader online, with gold and a founding time.
    SCLeagueObj* LeagueOf(uint32_t leaderId, const char* id, const char* name, uint32_t created) {
        SCPlayer* leader = Online(leaderId, (std::string("u-") + id).c_str(), (std::string("Boss") + id).c_str());
        EXPECT_NE(leader, nullptr);
        std::vector<std::string> row = Row(id, name);
        row[12] = "2000";
        row[31] = std::to_string(created);
        SCLeagueObj* league = Loaded(leader, id, row);
        EXPECT_NE(league, nullptr);
        leader->GetLeague().SetLeagueObj(league);
        leader->GetLeague().SetPosition(0);
        return league;
    }
};

TEST_F(LeagueWarTest, TheWarIdlesUntilItsStateIsReadThenAsksForTheStoredCommands) {
    TickAt(At(1, 10, 0));
    EXPECT_EQ(War().GetWarState(), 0u) << "not loaded: no tick";
    db.contexts.clear();
    Load({});
    EXPECT_EQ(LastContext(30), std::string({char(10), char(30)}));
    EXPECT_EQ(Procs("GetGlobalGMCmd"), std::vector<std::string>{"0)"});
    TickAt(At(1, 10, 0));
    EXPECT_EQ(War().GetWarState(), 1u);
}

TEST_F(LeagueWarTest, SignupCodesFollowTheLeagueAndTheList) {
    constexpr int32_t kAge = 259200;  // signup_need_createtime of the sample
    constexpr uint32_t kLeaderC = 3;
    SImage image;
    image.Rank(0, 0, "Alpha");
    for (int i = 0; i < 198; ++i)
        image.war.RspSignupWar(("S" + std::to_string(i)).c_str(), "id-s", 1000, 1, 7, 100);
    g_SysTime = At(3, 12, 30);
    Load(image.Save(1));
    ASSERT_EQ(War().GetSignups().size(), 198u);
    LeagueOf(kLeaderA, "lg-a", "Alpha", g_SysTime - kAge + 1);
    LeagueOf(kLeaderB, "lg-b", "Beta", g_SysTime - kAge);
    LeagueOf(kLeaderC, "lg-c", "Gamma", g_SysTime - kAge);
    const struct {
        uint32_t player;
        const char* league;
        int money;
        uint32_t isContinue;
        int code;
        const char* why;
    } cases[] = {
        {kLeaderA, "Alpha", 1200, 0, 100, "a second too young"},
        {kLeaderB, "Beta", 1200, 1, 109, "a continued signup before a signup"},
        {kLeaderB, "Beta", 1000, 0, 0, "exactly old enough"},
        {kLeaderB, "Beta", 1000, 0, 99, "signed up already"},
        {kLeaderB, "Beta", 300, 1, 1, "below the least continued money"},
        {kLeaderB, "Beta", 500, 1, 0, "continued: money added"},
        {kLeaderC, "Gamma", 1000, 0, 0, "the 200th signup"},
        {kLeaderC, "Gamma", 1000, 0, 110, "200 signed up"},
        {kLeaderB, "Delta", 1200, 0, 45, "no such league here"},
        {kLeaderB, "Beta", 999, 0, 1, "below the least signup money"},
        {kLeaderB, "Beta", 501, 1, 1, "more than the league's gold"},
        {kLeaderB, "Gamma", 1200, 1, 1, "not his league"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(FromWorld("CLeagueMgr:RspSignWar", c.player, c.league, c.money, c.isContinue));
        EXPECT_EQ(SocietyCodes(c.player), std::vector<int>{c.code}) << c.why;
    }
    ++g_SysTime;
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspSignWar", kLeaderA, "Alpha", 1200, 0u));
    EXPECT_EQ(SocietyCodes(kLeaderA), std::vector<int>{132}) << "ranked already; a league exactly old passes";
    SCLeagueObj* beta = Leagues().FindLeague("lg-b");
    EXPECT_EQ(beta->GetUnaryAttr(league_unary_gold), 2000 - 1500);
    EXPECT_EQ(beta->GetWarSignupMoney(), 1500);
    const auto& s = War().GetSignups();
    ASSERT_EQ(s.size(), 200u);
    EXPECT_STREQ(s[0].name, "Beta") << "the highest bid first";
    EXPECT_EQ(s[0].money, 1500u);
}

// The bytes of a recorded SetGlobal(2, image): the last one.
Bytes SavedImage(const std::vector<std::string>& calls) {
    if (calls.empty() || calls.back().rfind("2,'", 0) != 0) return {};
    const std::string& c = calls.back();
    return Bytes(c.begin() + 3, c.end() - 2);
}

// The image's fixed tail: an empty snapshot and broadcast entries as a new war holds them.
void PutTail(Bytes& b) {
    b.resize(b.size() + 1088, 0);
    for (int e = 0; e < 96; ++e) {
        b.resize(b.size() + 16, 0);
        b.push_back(255);
        b.resize(b.size() + 3, 0);
    }
}

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

void PutText(Bytes& b, const std::string& text, size_t field) {
    b.insert(b.end(), text.begin(), text.end());
    b.resize(b.size() + field - text.size(), 0);
}

// A state loaded, its servers renamed by the game-master command, and the image the tick saves
// compared with the layout written out field by field.
class LeagueWarImageTest : public LeagueWarTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(LeagueWarImageTest, TheSavedImageCarriesSignupsInTheSignupAndSeriesInTheWar) {
    const uint8_t state = GetParam();
    {
        SImage image;
        image.Rank(0, 0, "Alpha");
        if (state == 1) image.war.RspSignupWar("Beta", "id-b", 20000, 5, 7, 1234);
        Bytes saved = image.Save(state);
        if (state == 2) saved[12 + 92 + 4] = 2;  // series 0 ranked: resumes until series 1 admits
        g_SysTime = state == 1 ? At(2, 10, 0) : At(6, 21, 0);
        db.calls.clear();
        Load(saved);
        ASSERT_EQ(War().GetWarState(), state);
        ASSERT_TRUE(SGetCenterGMCmd()->Init());
        ASSERT_TRUE(core.GetScriptEnv()->DoString("GM:ChangeSeverID(7, 9)"));
        SGetCenterGMCmd()->Unit();
        Tick();
        Bytes want = {0, 0, state, 0};
        Put32(want, 1);
        Put32(want, state == 1 ? 1 : 0);
        PutText(want, "id-Alpha", 50);
        PutText(want, "Alpha", 18);
        for (uint32_t v : {0u, 0u, 100u, 0xFFFFFFFFu, 0xFFFFFFFFu, 9u}) Put32(want, v);
        if (state == 1) {
            PutText(want, "id-b", 50);
            PutText(want, "Beta", 18);
            for (uint32_t v : {1234u, 20000u, 5u, 9u}) Put32(want, v);
        } else {
            Put32(want, 0);
            Put32(want, 2);
            for (int m = 0; m < 32; ++m)
                for (uint32_t v : {0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}) Put32(want, v);
        }
        PutTail(want);
        EXPECT_EQ(SavedImage(Procs("SetGlobal")), want);
    }
}

INSTANTIATE_TEST_SUITE_P(States, LeagueWarImageTest, ::testing::Values(uint8_t(1), uint8_t(2)));

TEST_F(LeagueWarTest, DamagedImagesAreRefused) {
    SImage image;
    image.Levels(1, 2);
    image.war.RspSignupWar("Beta", "id-b", 20000, 5, 7, 1234);
    const Bytes whole = image.Save(1);
    SLeagueActivity war;
    EXPECT_EQ(war.LoadFromBuff(whole.data(), uint32_t(whole.size())), whole.size());
    EXPECT_EQ(war.GetRanked().size(), 10u);
    Bytes counted = whole;
    counted[8] = 200;  // more signups than the bytes hold
    const struct {
        Bytes bytes;
        const char* why;
    } cases[] = {
        {Bytes(whole.begin(), whole.begin() + 11), "shorter than the head"},
        {Bytes(whole.begin(), whole.begin() + 12 + 92 * 9 + 50), "a ranked record cut"},
        {Bytes(whole.begin(), whole.begin() + 12 + 92 * 10 + 83), "a signup record cut"},
        {counted, "a count past the length"},
    };
    for (const auto& c : cases) EXPECT_EQ(war.LoadFromBuff(c.bytes.data(), uint32_t(c.bytes.size())), 0u) << c.why;
}

TEST_F(LeagueWarTest, ARestartInAnOpenSeriesEndsTheWar) {
    SImage image;
    image.Levels(1, 0);
    image.war.GMFixBeginLeagueWar(0);
    Bytes saved = image.Save(2);
    saved[12 + 8 * 92 + 4] = 1;  // the series' maps were open
    g_SysTime = At(6, 19, 35);
    Load(saved);
    EXPECT_EQ(War().GetWarNextOpState(), 0u);
    EXPECT_EQ(War().GetSeriesCurSeries(), -1);
    EXPECT_EQ(War().GetGroup(0).against[0].rank[0], -1);
    Tick();
    EXPECT_EQ(War().GetWarState(), 0u) << "ended, not resumed";
    EXPECT_EQ(War().GetRanked().size(), 8u) << "the places stay";
}

TEST_F(LeagueWarTest, FixedOrderEndsASeries4200SecondsAfterTheMapsOpen) {
    g_SysTime = At(5, 21, 0);
    Load({});
    ASSERT_TRUE(core.GetScriptEnv()->DoString("CLeagueMgr:GMFixBeginLeagueWar(0)"));
    EXPECT_EQ(SGetCenterComShrData(kLgWarFixOrderSlot), 1);
    Tick();
    EXPECT_EQ(War().GetWarNextOpState(), 4u) << "the maps open at the next tick";
    Tick(4199);
    EXPECT_EQ(War().GetWarNextOpState(), 4u);
    Tick();
    EXPECT_EQ(War().GetWarNextOpState(), 2u);
    EXPECT_EQ(War().GetSeriesWarState(), 2u);
}

TEST_F(LeagueWarTest, MoreSignupsThanPlacesGoByBidAndTheRestAreRefunded) {
    SImage image;
    image.Levels(7, 4);  // 60 ranked: 4 places
    for (int i = 0; i < 70; ++i) {
        const std::string name = "S" + std::to_string(i);
        uint32_t money = 10000 + 100 * uint32_t(i), time = 100;
        if (i == 65 || i == 66) money = 16600, time = i == 65 ? 50 : 40;  // the earlier of two equal bids
        image.war.RspSignupWar(name.c_str(), ("id-" + name).c_str(), money, 1, 7, time);
    }
    g_SysTime = At(5, 19, 59);
    Load(image.Save(1));
    LeagueOf(kLeaderA, "id-S69", "S69", 1000);
    db.calls.clear();
    Drain();
    TickAt(At(5, 20, 0));
    EXPECT_EQ(War().GetWarState(), 2u);
    for (const char* placed : {"S69", "S68", "S67", "S66"}) EXPECT_EQ(War().GetLgWarLevel(placed), 7) << placed;
    EXPECT_EQ(War().GetLgWarLevel("S65"), -1);
    EXPECT_EQ(War().GetRanked().size(), 64u);
    EXPECT_TRUE(War().GetSignups().empty());
    const std::vector<std::string> refunds = Procs("ModifySocietyGold");
    ASSERT_EQ(refunds.size(), 66u);
    EXPECT_NE(std::find(refunds.begin(), refunds.end(), "'id-S65',8300,-1)"), refunds.end());
    EXPECT_NE(std::find(refunds.begin(), refunds.end(), "'id-S0',5000,-1)"), refunds.end());
    const auto told = Calls("ChatMgr:LgMsg");
    ASSERT_EQ(told.size(), 1u) << "the placed league that is loaded";
    EXPECT_EQ(told[0].values.at(1), "3026");
}

// The award record (rank, level) of each league rewarded while not loaded.
std::map<std::pair<int, int>, std::string> Awards(const std::vector<std::string>& calls) {
    std::map<std::pair<int, int>, std::string> out;
    for (const std::string& c : calls) {
        const size_t name = c.find(",'") + 2, end = c.find("',5,1,'", name);
        if (end == std::string::npos || c.size() < end + 7 + 8) continue;
        const size_t record = end + 7;
        out[{uint8_t(c[record + 5]), uint8_t(c[record + 4])}] = c.substr(name, end - name);
    }
    return out;
}

TEST_F(LeagueWarTest, AWeekRunsFromSignupThroughThreeSeriesToTheFinalRanking) {
    SImage image;
    image.Levels(7, 2);
    g_SysTime = At(1, 9, 59);
    Load(image.Save(0));
    Tick();
    EXPECT_EQ(War().GetWarState(), 0u);
    db.calls.clear();
    TickAt(At(1, 10, 0));
    EXPECT_EQ(War().GetWarState(), 1u);
    EXPECT_EQ(Procs("SetGlobal").size(), 1u) << "the change is saved at once";

    SCLeagueObj* alpha = LeagueOf(kLeaderA, "lg-a", "Alpha", 1000);
    LeagueOf(kLeaderB, "lg-b", "Beta", 1000);
    g_SysTime = At(3, 11, 59);
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspSignWar", kLeaderA, "Alpha", 1200, 0u));
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspSignWar", kLeaderB, "Beta", 1300, 0u));
    EXPECT_EQ(War().GetSignups().size(), 2u);
    Drain();
    TickAt(At(3, 11, 59));
    EXPECT_EQ(Banners(2804), 0);
    TickAt(At(3, 12, 0), 60);
    EXPECT_EQ(Banners(2804), 1) << "once in its minute";
    TickAt(At(3, 12, 1));
    TickAt(At(4, 12, 0), 2);
    EXPECT_EQ(Banners(2804), 1) << "again the next day";

    TickAt(At(5, 20, 0));
    EXPECT_EQ(War().GetWarState(), 2u);
    EXPECT_EQ(War().GetWarNextOpState(), 1u);
    EXPECT_EQ(War().GetLgWarLevel("Alpha"), 7);
    EXPECT_EQ(War().GetLgWarLevel("Beta"), 7);

    TickAt(At(6, 19, 0));
    EXPECT_EQ(War().GetWarNextOpState(), 2u);
    Tick();
    EXPECT_EQ(War().GetWarNextOpState(), 3u);
    EXPECT_EQ(War().GetSeriesCurSeries(), 0);
    // Level 7 holds four leagues and no opponents: byes, won before any fight.
    for (uint32_t j = 0; j < 4; ++j) EXPECT_EQ(War().GetBroadcast()[0][7][j].winner, 0) << j;
    EXPECT_EQ(War().GetBroadcast()[0][3][0].winner, 255);

    Drain();
    TickAt(At(6, 19, 30));
    EXPECT_EQ(War().GetWarNextOpState(), 4u);
    EXPECT_EQ(War().GetSeriesWarState(), 1u);
    EXPECT_EQ(Calls("LeagueMgr:RecvOpenWarMap").size(), 28u) << "a map for every fought match";
    EXPECT_EQ(War().GetGroup(7).against[2].instance, 0u);
    EXPECT_EQ(War().GetGroup(7).against[2].result, 0);
    EXPECT_NE(War().GetGroup(3).against[0].instance, 0u);

    // Level 3's side B of match 0 wins its first fight, then wins as side A by default.
    const std::string champion = War().GetLgNameByAgainstGroup(3, 0, 2);
    ASSERT_FALSE(champion.empty());
    ASSERT_TRUE(FromWorld("CLeagueMgr:SetLgWarWinGroup", champion.c_str(), 7, 2));
    EXPECT_EQ(War().GetGroup(3).against[0].result, 1);
    EXPECT_EQ(War().GetGroup(3).against[0].instance, 0u);
    EXPECT_EQ(War().GetBroadcast()[0][3][0].winner, 1);
    EXPECT_EQ(War().GetBroadcast()[0][3][0].side[1].value, 7u);
    EXPECT_EQ(War().GetBroadcast()[0][3][0].side[0].value, 2u);

    const struct {
        uint32_t when;
        uint32_t op;
        int32_t series;
    } steps[] = {
        {At(6, 20, 45), 2, 0}, {At(7, 19, 0), 3, 1}, {At(7, 19, 30), 4, 1}, {At(7, 20, 45), 2, 1},
        {At(7, 21, 0), 3, 2},  {At(7, 21, 30), 4, 2}, {At(7, 22, 45), 5, 2},
    };
    for (const auto& step : steps) {
        TickAt(step.when);
        EXPECT_EQ(War().GetWarNextOpState(), step.op) << step.when;
        EXPECT_EQ(War().GetSeriesCurSeries(), step.series) << step.when;
    }
    EXPECT_EQ(War().GetLgWarAgainstIdx(champion.c_str()), 0);
    db.calls.clear();
    Tick();
    EXPECT_EQ(War().GetWarNextOpState(), 0u);
    EXPECT_EQ(War().GetSeriesCurSeries(), -1);
    const auto awards = Awards(Procs("AddSocietyOfflineOp"));
    ASSERT_EQ(awards.count({3, 0}), 1u);
    EXPECT_EQ(awards.at({3, 0}), champion) << "the final's winner ranks first";
    EXPECT_STREQ(War().GetGroup(2).names[6], champion.c_str()) << "and moves up";
    // The last two of level 3 trade places with the first two of level 4.
    EXPECT_EQ(War().GetGroup(4).names[0], awards.at({3, 6}));
    EXPECT_EQ(War().GetGroup(4).names[1], awards.at({3, 7}));
    EXPECT_EQ(War().GetGroup(3).names[6], awards.at({4, 0}));
    EXPECT_EQ(War().GetGroup(3).names[7], awards.at({4, 1}));
    // Level 7 leaves, with the two just moved down from level 6.
    for (uint32_t r = 0; r < 8; ++r) EXPECT_STREQ(War().GetGroup(7).names[r], "") << r;
    EXPECT_EQ(War().GetLgWarLevel(awards.at({6, 7}).c_str()), -1);
    EXPECT_EQ(War().GetLgWarLevel("Alpha"), -1);
    EXPECT_EQ(alpha->GetWarSignupMoney(), 0);
    EXPECT_EQ(War().GetRanked().size(), 56u);
    Tick();
    EXPECT_EQ(War().GetWarState(), 0u) << "Sunday night: no signup";
}

// A league's name reaches the script of its war map as a quoted literal: brackets and quotes in
// it stay text.
TEST_F(LeagueWarTest, NamesReachTheWarMapScriptAsLiterals) {
    SImage image;
    const std::string odd = "Q]]\")x";
    for (uint32_t r = 0; r < 8; ++r) image.Rank(0, r, r == 0 ? odd : LgName(0, r));
    g_SysTime = At(1, 9, 59);
    Load(image.Save(0));
    for (uint32_t when : {At(1, 10, 0), At(5, 20, 0), At(6, 19, 0), At(6, 19, 0) + 1}) TickAt(when);
    Drain();
    TickAt(At(6, 19, 30));
    const std::string want = "ActivityEnv:SetGrpDesc(Me,1,\"Q]]\\\")x\")";
    int found = 0;
    for (const std::vector<Bytes>& world : Drain())
        for (const Bytes& m : world) found += std::string(m.begin(), m.end()).find(want) != std::string::npos;
    EXPECT_EQ(found, 1) << want;
}

// The rig's center as a war server of two children on 127.0.0.1 and one child connected to it.
class LeagueWarLinkTest : public LeagueWarTest {
protected:
    void SetUp() override {
        LeagueWarTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(link.Up());
        // A war server's CrossGate: its scripts are read once it knows its type.
        ASSERT_TRUE(core.GetScriptEnv()->DoFile("./scripts/utility/center.lua"));
        ASSERT_TRUE(link.Child(0, childEnd));
    }
    void TearDown() override {
        link.Down();
        LeagueWarTest::TearDown();
    }
    template <class Cond>
    bool Pump(Cond cond) {
        return link.Pump(cond);
    }
    // The child's script call to its war server.
    template <class... V>
    bool ToWar(const char* name, V... values) {
        uint8_t buf[1024];
        const uint32_t n = SPackRPCCall(SG2WSRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        return n != 0 && link.ChildLink(0).SendMsgToParentSvr(buf, n);
    }
    // The child's copy of the war from the latest state message it got.
    void Mirror(SLeagueActivity& mirror) {
        ASSERT_FALSE(childEnd.states.empty());
        SSetSvrInfo(0, kChildId, "child");
        const Bytes& m = childEnd.states.back();
        mirror.ProcessLgWarSaveRsp(m.data(), uint32_t(m.size()));
        SSetSvrInfo(1, kWarId, "war");
    }

    static constexpr int32_t kWarId = zortest::SWarLink::kWarId;
    static constexpr int32_t kChildId = zortest::SWarLink::kChildIds[0];
    static constexpr int32_t kOtherId = zortest::SWarLink::kChildIds[1];
    zortest::SWarLink link;
    zortest::SChildEnd childEnd;
};

TEST_F(LeagueWarLinkTest, AChildGetsTheStateOnConnectAndSignupsAreSavedButNotSent) {
    SImage image;
    image.Rank(0, 0, "Alpha", kChildId);
    g_SysTime = At(3, 13, 0);
    Load(image.Save(1));
    ASSERT_TRUE(Pump([&] { return !childEnd.states.empty(); })) << "sent on connect";
    SLeagueActivity mirror;
    Mirror(mirror);
    EXPECT_EQ(mirror.GetWarState(), 1u);
    EXPECT_EQ(mirror.GetLgWarLevel("Alpha"), 0);
    // A state message whose length field says more than arrived is dropped.
    childEnd.states.back().pop_back();
    SLeagueActivity cut;
    Mirror(cut);
    EXPECT_EQ(cut.GetLgWarLevel("Alpha"), -1);

    // A child's signup: the war takes it, tells every child, saves it and sends no state.
    ASSERT_TRUE(ToWar("CLeagueMgr:RemoteRspSignWar", uint32_t(kChildId), "Beta", "lg-b", 1200, 40, "Ann", 0u));
    ASSERT_TRUE(Pump([&] { return War().HaveSignupWar("Beta"); }));
    ASSERT_TRUE(Pump([&] {
        return std::count(childEnd.calls.begin(), childEnd.calls.end(), "CLeagueMgr:ProcRecvWarSignup") == 1;
    }));
    // A call naming a server the link did not carry it from, or none: logged and dropped.
    ASSERT_TRUE(ToWar("CLeagueMgr:RemoteRspSignWar", uint32_t(kOtherId), "Gamma", "lg-g", 1200, 40, "Bo", 0u));
    ASSERT_TRUE(ToWar("CLeagueMgr:RemoteRspSignWar", 555u, "Delta", "lg-d", 1200, 40, "Cy", 0u));
    ASSERT_TRUE(ToWar("CLeagueMgr:RemoteRspToWarMap", 555u, "Alpha", "Cy"));
    Pump([] { return false; });
    EXPECT_FALSE(War().HaveSignupWar("Gamma"));
    EXPECT_FALSE(War().HaveSignupWar("Delta"));
    const size_t sent = childEnd.states.size();
    db.calls.clear();
    Tick(20);
    Pump([] { return false; });
    EXPECT_EQ(Procs("SetGlobal").size(), 1u) << "saved";
    EXPECT_EQ(childEnd.states.size(), sent) << "not sent";

    // A change that asks for replication reaches the child at the next 10-second tick.
    SGetCenterGMCmd()->Init();
    ASSERT_TRUE(core.GetScriptEnv()->DoString("GM:ChangeSeverID(101, 103)"));
    SGetCenterGMCmd()->Unit();
    Tick(10);
    ASSERT_TRUE(Pump([&] { return childEnd.states.size() > sent; }));
    SLeagueActivity later;
    Mirror(later);
    EXPECT_TRUE(later.HaveSignupWar("Beta"));
    EXPECT_EQ(later.GetRanked().at("Alpha").svrId, 103u);
}

}  // namespace
