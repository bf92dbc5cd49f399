// The center battle race module on a fake clock (UTC): the saved block asked for at start-up and
// again 10 s after a failed read, nothing saved before it loads; a game master's Wednesday open
// that begins right after Sunday 23:59:59 and weeks that rise each Monday; banners twice; the last
// week's draw clearing the old finals and loading the finalists; finalists drawing lots; rounds
// with walkovers, results and combat values; restarts; qualify sign-ups matched into one
// instance; award mails; the game master's move of a finalist and the reports.
#include "center/zor_centerbattleracemgr.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "center/tests/zor_battleracerig.h"
#include "runtime/tests/zor_nettest.h"
#include "server/zor_centercomm.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_svrglobal.h"
#include "tests/support/zor_warlink.h"

namespace {

using centertest::SCall;

constexpr uint32_t kMonday = 1766966400;  // 2025-12-29 00:00 UTC, a Monday
constexpr uint32_t kDay = 86400;
constexpr uint32_t kHour = 3600;

uint32_t At(uint32_t day, uint32_t hour, uint32_t minute = 0, uint32_t second = 0) {
    return kMonday + day * kDay + hour * kHour + minute * 60 + second;
}

const char* kCfg =
    "[BattleRaceCommonVar]\ncom_continue_weeks=2\ncom_drawlots_week=6\ncom_drawlots_time=08:00-23:00\n"
    "[BattleRaceQualifyVar]\nqualifyrace_mapid=5\nqualifyrace_maxcnt=10\nqualifyrace_maxmate=1\n"
    "allqualify_end_week=6\nallqualify_end_time=00:00\nqualifybegin_banner_strid=3620\n"
    "qualify_work_time0=10:00-11:00\nfullcnt_award=1,1,1,1\nfullcnt_award_isbind=1\nwinhalf_award=1,1,1,2\n"
    "[BattleRaceFinalsVar]\nfinalsrace_mapid=5\nfinals_notify_prebegin_time=300\n"
    "finals_work_week0=0\nfinals_work_time0=19:00-19:30\nfinals_begin_time0=19:05\n"
    "finalsbegin_banner_strid0=3621\nfinalsend_banner_strid0=3624\n"
    "finals_work_week1=0\nfinals_work_time1=19:40-20:10\nfinals_begin_time1=19:45\n"
    "finalsbegin_banner_strid1=3622\nfinalsend_banner_strid1=3625\n"
    "finals_work_week2=0\nfinals_work_time2=20:20-20:50\nfinals_begin_time2=20:25\n"
    "finalsbegin_banner_strid2=3623\nfinalsend_banner_strid2=3626\n"
    "finalsend_prebanner_offsetsecond0=600\nfinalsend_prebanner_strid0=3627\n"
    "[BattleRaceAward]\nrole_award_item0=1,1,1,1\nrole_award_item_isbind0=1\n";

class CenterBattleRaceTest : public centertest::BattleRaceRig {
protected:
    void SetUp() override {
        BattleRaceRig::SetUp();
        if (HasFatalFailure()) return;
        Cfg(kCfg);
        if (HasFatalFailure()) return;
        g_SysTime = At(2, 12);  // a Wednesday noon
        ASSERT_TRUE(Mgr().Init());
    }
    void TearDown() override {
        Mgr().Unit();
        CenterRig::TearDown();
    }
    static SCenterBattleRaceMgr& Mgr() { return *SGetCenterBattleRaceMgr(); }
    static int32_t Slot(int32_t slot) { return SGetCenterComShrData(slot); }
    static int32_t State() { return Slot(SCenterBattleRaceMgr::kSlotState); }
    void Answer(playertest::SFakeResult r) { Mgr().ProcessDbRet(&r); }
    void Loaded(const std::string& block = "", int32_t ret = 1) {
        Answer(CenterRig::Answer({14, 0},
                                 block.empty() ? std::vector<std::vector<std::string>>{}
                                               : std::vector<std::vector<std::string>>{{block}},
                                 ret));
    }
    // One tick at the moment given.
    void TickAt(uint32_t now) {
        g_SysTime = now;
        Mgr().TimeTrigger1FPS();
    }
    // The finalists' rows: place, role, name, profession, sex, level, server, combat, data.
    void Finalists(uint32_t fresh, const std::vector<std::vector<std::string>>& rows) {
        std::vector<uint8_t> ctx = {14, 6, uint8_t(fresh), 0, 0, 0};
        Answer(CenterRig::Answer(ctx, rows, int32_t(rows.size())));
    }
    static std::vector<std::vector<std::string>> Rows(int n) {
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({"0", "role" + std::to_string(i), "Name" + std::to_string(i), "1", "0", "30", "1",
                            std::to_string(100 + i), ""});
        return rows;
    }
    // The display kinds of the banners of a string id among the calls.
    static std::vector<std::string> Banners(const std::vector<SCall>& calls, uint32_t id) {
        std::vector<std::string> out;
        for (const SCall& c : Named(calls, "ChatMgr:GMsg"))
            if (c.world == 1 && c.values.size() == 12 && c.values[0] == std::to_string(id))
                out.push_back(c.values[10]);
        return out;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        for (const std::string& c : calls)
            if (c.rfind(call, 0) == 0) return true;
        return false;
    }
    // A season opened on Wednesday, run to Saturday 00:00:30 of its last week with 7 finalists.
    void ToDrawLots(int finalists) {
        Loaded();
        Mgr().GMOpenBattleRace(0, 1);
        TickAt(At(13, 0, 0, 30));  // week 1 begins Monday, week 2 the Monday after
        TickAt(At(14, 0, 0, 30));
        Db();
        TickAt(At(19, 0, 0, 30));
        ASSERT_EQ(State(), 2);
        Finalists(1, Rows(finalists));
    }
};

TEST_F(CenterBattleRaceTest, SavedBlockLoadsAndIsAskedAgainAfterAFailedRead) {
    EXPECT_EQ(Db(), (std::vector<std::string>{"GetGlobal(3)", "GetBattleRaceRankCnt(1)"}));
    Loaded("", 0);  // a failed read
    Mgr().GMOpenBattleRace(1, 1);
    for (uint32_t s = 1; s < 10; ++s) TickAt(At(2, 12) + s);
    EXPECT_FALSE(Has(Db(), "GetGlobal")) << "asked again too early";
    TickAt(At(2, 12, 0, 10));
    const std::vector<std::string> calls = Db();
    EXPECT_TRUE(Has(calls, "GetGlobal(3)"));
    EXPECT_FALSE(Has(calls, "SetGlobal")) << "saved before the block loaded";
    // Results with errors are dropped, the read still counted as failed.
    playertest::SFakeResult error = CenterRig::Answer({14, 0}, {}, 1, 1);
    Answer(error);
    EXPECT_EQ(Mgr().IsLoaded(), 0u);
    Loaded(std::string(1230, 'x'));  // too short: ignored, but loaded
    EXPECT_EQ(Mgr().IsLoaded(), 1u);
    EXPECT_TRUE(Has(Db(), "LoadFinalsRoleData(0)"));
}

TEST_F(CenterBattleRaceTest, WednesdayOpenBeginsAfterSundayAndWeeksRiseOnMondays) {
    Loaded();
    Db();
    Calls();
    Mgr().GMOpenBattleRace(0, 1);
    TickAt(At(6, 23, 59, 59));
    EXPECT_EQ(State(), 0);
    TickAt(At(7, 0));
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotWeek), 1);
    EXPECT_EQ(Mgr().GetGMCloseTime(), Mgr().GetGMOpenTime() + 1);
    EXPECT_TRUE(Has(Db(), "ClearBattleRaceRank(0)"));
    EXPECT_EQ(Named(Calls(), "BRMgr:ProcBdState").size(), 3u);  // every world
    TickAt(At(7, 10, 0, 1));
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotSubState), 1);
    EXPECT_EQ(Banners(Calls(), 3620), (std::vector<std::string>{"4", "3"}));
    TickAt(At(13, 23, 59, 59));
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotWeek), 1);
    TickAt(At(14, 0, 0, 1));
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotWeek), 2);
    TickAt(At(21, 0, 0, 1));
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotWeek), 2) << "the last week does not rise";
}

TEST_F(CenterBattleRaceTest, LastWeekDrawClearsTheOldFinalsAndLoadsTheFinalists) {
    Loaded();
    Mgr().GMOpenBattleRace(0, 1);
    TickAt(At(7, 0, 0, 30));
    TickAt(At(14, 0, 0, 30));
    Db();
    TickAt(At(19, 0, 0, 30));
    EXPECT_EQ(State(), 2);
    const std::vector<std::string> calls = Db();
    for (const char* call : {"RefreshBattleRaceRank(0)", "ClearBattleRaceFinals()", "ClearBattleRaceWager()",
                             "ClearBattleRaceOpRank()", "LoadFinalsRoleData(1)"})
        EXPECT_TRUE(Has(calls, call)) << call;
    std::vector<std::vector<std::string>> rows = Rows(10);
    rows[9][1] = "role0";  // a later row of the same role replaces it
    Finalists(1, rows);
    EXPECT_EQ(Mgr().GetFinalists().size(), 8u);
    int placed = 0;
    for (int32_t p = 0; p < 8; ++p) placed += Mgr().GetAgainstTable().GetPositionRole(0, p)[0] != 0;
    EXPECT_EQ(placed, 8);
    for (const auto& [id, r] : Mgr().GetFinalists()) {
        EXPECT_EQ(Mgr().GetAgainstTable().GetAgainstRoleUUID(0, r.GetCurAgainstIdx(), r.GetCurAgainstGrpID()),
                  id);
    }
}

TEST_F(CenterBattleRaceTest, FinalistsDrawLotsAndPlayTheRounds) {
    ToDrawLots(7);
    ASSERT_EQ(Mgr().GetFinalists().size(), 7u);
    SCPlayer* p = Online(21, "role3", 1);
    ASSERT_NE(p, nullptr);
    const SCRoleBRFinals* me = &Mgr().GetFinalists().at("role3");
    TickAt(At(19, 9));
    Calls();
    Run("CBRMgr:RspDrawLots(21, 1)");
    auto dl = Named(Calls(), "BRMgr:ProcDLResult");
    ASSERT_EQ(dl.size(), 1u);
    EXPECT_EQ(dl[0].values, (std::vector<std::string>{"21", "1", "0"})) << "a check-only draw gives place 0";
    EXPECT_EQ(me->GetDrawLotsEnable(), 0u);
    Run("CBRMgr:RspDrawLots(21, 0)");
    dl = Named(Calls(), "BRMgr:ProcDLResult");
    ASSERT_EQ(dl.size(), 1u);
    EXPECT_EQ(dl[0].values[2], std::to_string(me->GetCurAgainstIdx() * 2 + me->GetCurAgainstGrpID()));
    Run("CBRMgr:RspDrawLots(21, 0)");
    EXPECT_TRUE(Named(Calls(), "BRMgr:ProcDLResult").empty()) << "drawn already: 156";

    TickAt(At(19, 23, 0, 1));
    ASSERT_EQ(State(), 3);
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotRound), 0);
    for (const auto& [id, r] : Mgr().GetFinalists()) EXPECT_EQ(r.GetDrawLotsEnable(), 1u) << id;
    Calls();
    TickAt(At(20, 18, 50, 0));  // 600 s before round 0
    EXPECT_EQ(Banners(Calls(), 3627), (std::vector<std::string>{"4", "3"}));
    TickAt(At(20, 18, 50, 2));
    EXPECT_TRUE(Banners(Calls(), 3627).empty()) << "only in its second";

    TickAt(At(20, 19, 0, 1));
    ASSERT_EQ(Slot(SCenterBattleRaceMgr::kSlotSubState), 1);
    const auto calls = Calls();
    EXPECT_EQ(Banners(calls, 3621).size(), 2u);
    EXPECT_EQ(Named(calls, "BRMgr:RecvOpenBRMap").size(), 3u * 3u) << "three matches, every world";
    const SBattleRaceAgainstTable& t = Mgr().GetAgainstTable();
    int walkovers = 0;
    for (int32_t a = 0; a < 4; ++a) {
        const bool empty1 = t.GetAgainstRoleUUID(0, a, 1)[0] == 0,
                   empty2 = t.GetAgainstRoleUUID(0, a, 2)[0] == 0;
        if (empty1 || empty2) {
            ++walkovers;
            EXPECT_EQ(t.GetAgainstWinGrpID(0, a), empty1 ? 2 : 1);
        } else {
            EXPECT_EQ(t.GetAgainstWinGrpID(0, a), 0);
            EXPECT_NE(t.GetAgainstMapInstID(0, a), 0);
        }
    }
    EXPECT_EQ(walkovers, 1);
    // One result comes in: the loser of a match wins nothing; the others are decided by combat value.
    int32_t played = -1;
    for (int32_t a = 0; a < 4 && played < 0; ++a)
        if (t.GetAgainstWinGrpID(0, a) == 0) played = a;
    const std::string one = t.GetAgainstRoleUUID(0, played, 1), two = t.GetAgainstRoleUUID(0, played, 2);
    Run("CBRMgr:SetFinalsWinGroup(0, '" + one + "', 2, '" + two + "', 1)");
    EXPECT_EQ(t.GetAgainstWinGrpID(0, played), 1);
    EXPECT_EQ(t.GetAgainstMapInstID(0, played), 0);
    Mgr().SetFinalsWinGroup(3, one.c_str(), 2, two.c_str(), 1);
    EXPECT_TRUE(Logged("Set finals player win failed, because nSeries is invalid"));

    TickAt(At(20, 19, 30, 1));
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotRound), 1);
    for (int32_t a = 0; a < 4; ++a) {
        ASSERT_NE(t.GetAgainstWinGrpID(0, a), 0);
        if (a == played || t.GetAgainstRoleUUID(0, a, 1)[0] == 0 || t.GetAgainstRoleUUID(0, a, 2)[0] == 0)
            continue;
        const int32_t c1 = Mgr().GetFinalists().at(t.GetAgainstRoleUUID(0, a, 1)).GetCombatVal();
        const int32_t c2 = Mgr().GetFinalists().at(t.GetAgainstRoleUUID(0, a, 2)).GetCombatVal();
        EXPECT_EQ(t.GetAgainstWinGrpID(0, a), c1 >= c2 ? 1 : 2) << "combat value decides";
    }
    // Winners to positions 0..3, losers to 4..7 of round 1.
    for (int32_t p = 0; p < 8; ++p) {
        const int32_t win = t.GetAgainstWinGrpID(0, p / 2) == p % 2 + 1;
        EXPECT_STREQ(t.GetPositionRole(1, win ? p / 2 : p / 2 + 4), t.GetPositionRole(0, p)) << p;
    }
    EXPECT_STREQ(t.GetPositionRole(1, played), one.c_str());
    EXPECT_EQ(Mgr().GetFinalists().at(one).GetCurAgainstIdx(), played / 2);

    // Rounds 1 and 2 without results; the champion gets the award and the statue.
    TickAt(At(20, 19, 40, 1));
    TickAt(At(20, 20, 10, 1));
    TickAt(At(20, 20, 20, 1));
    Calls();
    TickAt(At(20, 20, 50, 1));
    const auto end = Calls();
    const auto mails = Named(end, "GM:SendMailToPlayer");
    const std::string champion = Mgr().GetFirstFinalsRoleName();
    ASSERT_FALSE(champion.empty());
    ASSERT_EQ(mails.size(), 1u) << "only place 1 has an award";
    EXPECT_EQ(mails[0].values[0], champion);
    EXPECT_EQ(Banners(end, 3626).size(), 2u);
    ASSERT_FALSE(Named(end, "WRankMgr:UpdateStatue").empty());
    EXPECT_EQ(Named(end, "WRankMgr:UpdateStatue")[0].values[0], champion);
    int places = 0;
    for (const auto& [id, r] : Mgr().GetFinalists())
        places += r.GetFinalsRank() >= 1 && r.GetFinalsRank() <= 8;
    EXPECT_EQ(places, 7);
    TickAt(At(21, 0, 0, 1));
    EXPECT_EQ(State(), 1) << "a season without a close begins again at once";
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotWeek), 2);
}

// The test's settings with keys added after a section's head (and to the common section).
std::string With(const std::string& section, const std::string& keys, const std::string& common = "") {
    std::string cfg = kCfg;
    cfg.insert(cfg.find(section) + section.size(), keys);
    const std::string head = "[BattleRaceCommonVar]\n";
    cfg.insert(cfg.find(head) + head.size(), common);
    return cfg;
}

// A database answer to a wager call: the module's context of that kind for the role.
playertest::SFakeResult WagerAnswer(uint8_t kind, const std::string& role, std::vector<int32_t> values,
                                    std::vector<std::vector<std::string>> rows, int32_t ret) {
    std::vector<uint8_t> ctx(2 + 4 + 50 + 4 * values.size(), 0);
    ctx[0] = 14;
    ctx[1] = kind;
    std::memcpy(&ctx[6], role.data(), role.size());
    for (size_t i = 0; i < values.size(); ++i) std::memcpy(&ctx[56 + 4 * i], &values[i], 4);
    playertest::SFakeResult r;
    r.context.assign(ctx.begin(), ctx.end());
    r.rows = std::move(rows);
    r.retCode = ret;
    return r;
}

// The finals searches: a match's page or the bracket page for the player's world, the codes for a
// round or match out of range (1) and for a match without finalists (151).
TEST_F(CenterBattleRaceTest, FinalsSearchesAnswerWithPagesOrCodes) {
    ToDrawLots(8);
    ASSERT_NE(Online(21, "asker", 1), nullptr);
    struct Case {
        const char* why;
        std::string call;
        int sub;  // the page's sub-message, -1 for none
        size_t length;
        int code;  // the society code, -1 for none
    };
    const std::vector<Case> cases = {
        {"a match of round 0", "CBRMgr:RspSrhFRI(21, 0, 1)", 3, 52, -1},
        {"round 3", "CBRMgr:RspSrhFRI(21, 3, 0)", -1, 0, 1},
        {"match 4", "CBRMgr:RspSrhFRI(21, 0, 4)", -1, 0, 1},
        {"a match of round 1, not yet drawn", "CBRMgr:RspSrhFRI(21, 1, 0)", -1, 0, 151},
        {"the bracket after round 0: 4 records", "CBRMgr:RspSrhFA(21)", 2, 203, -1},
    };
    Calls();
    for (const Case& c : cases) {
        Run(c.call);
        std::vector<maptest::Bytes> raw;
        Calls(&raw);
        int sub = -1, code = -1;
        size_t length = 0;
        for (const maptest::Bytes& m : raw) {
            if (m.size() >= 7 && m[0] == 17) {
                sub = m[1];
                length = m.size();
            } else if (m.size() == 13) {
                code = m[10];
            }
        }
        EXPECT_EQ(sub, c.sub) << c.why;
        EXPECT_EQ(length, c.length) << c.why;
        EXPECT_EQ(code, c.code) << c.why;
    }
}

TEST_F(CenterBattleRaceTest, WinningWagersShareTheLosingPool) {
    Cfg(With("[BattleRaceCommonVar]\n",
             "com_awardwager_cfg0=100\ncom_awardwager_cfg1=10\ncom_winwager_minpro=20\n"));
    const struct {
        int64_t stake, own, other;
        int32_t award;
    } cases[] = {
        {100, 400, 200, 145},                              // 100 x 200 x 90 / 40000 = 45 against 20
        {100, 400, 0, 120},                                // the least win
        {2000000000, 2000000000, 2000000000, 2147483647},  // clamped, not wrapped
    };
    for (const auto& c : cases)
        EXPECT_EQ(SCenterBattleRaceMgr::WinWagerAward(c.stake, c.own, c.other), c.award) << c.stake;
}

TEST_F(CenterBattleRaceTest, FlowersWagersAndSpectatorsOfTheFinals) {
    Cfg(With("[BattleRaceFinalsVar]\n", "finals_watch_time0=19:00-19:30\nfinalswatch_maxnum0=50\n",
             "com_losewager_pro=30\n"));
    ToDrawLots(8);
    TickAt(At(19, 23, 0, 1));
    ASSERT_EQ(State(), 3);
    ASSERT_NE(Slot(SCenterBattleRaceMgr::kSlotSubState), 1);
    ASSERT_NE(Online(21, "giver", 1), nullptr);
    const SBattleRaceAgainstTable& t = Mgr().GetAgainstTable();
    const std::string target = t.GetAgainstRoleUUID(0, 0, 1);
    ASSERT_FALSE(target.empty());
    Calls();
    Db();

    // Flowers between rounds: the cost order, then the booking.
    Run("CBRMgr:RspChkPlyOp(21, 0, 0, 0, 0, 3)");
    auto calls = Named(Calls(), "BRMgr:ProcPlyOpCost");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"21", "0", "0", "0", "0", "3"}));
    Run("CBRMgr:RspDoPlyOp(21, 0, 0, 0, 0, 3)");
    EXPECT_EQ(Mgr().GetFinalists().at(target).GetFlowerNum(0), 3);
    calls = Named(Calls(), "BRMgr:ProcPlyOpSuc");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].values.back(), "3");
    EXPECT_TRUE(Has(Db(), "SetBattleRaceOp"));

    // A wager check reads the role's wagers on the match.
    const struct {
        const char* why;
        int32_t group, currency;
        std::vector<std::vector<std::string>> rows;
        bool order;
    } checks[] = {
        {"the other side: 147", 0, 0, {{"0", "50", "0", "1"}}, false},
        {"the same currency: 148", 0, 0, {{"0", "50", "0", "0"}}, false},
        {"the other currency on the same side", 0, 1, {{"0", "50", "0", "0"}}, true},
    };
    for (const auto& c : checks) {
        Run("CBRMgr:RspChkWager(21, 0, 0, " + std::to_string(c.group) + ", " + std::to_string(c.currency) +
            ", 100)");
        EXPECT_TRUE(Has(Db(), "GetBattleRaceWager")) << c.why;
        Answer(WagerAnswer(7, "giver", {0, 0, c.group, c.currency, 100}, c.rows, 1));
        EXPECT_EQ(Named(Calls(), "BRMgr:ProcWagerCost").size(), c.order ? 1u : 0u) << c.why;
    }
    // Mend: while that check's wager is not placed, a second check of the match waits.
    Run("CBRMgr:RspChkWager(21, 0, 0, 0, 1, 100)");
    EXPECT_FALSE(Has(Db(), "GetBattleRaceWager")) << "one check in flight";
    Run("CBRMgr:RspDoWager(21, 0, 0, 0, 1, 100)");
    EXPECT_TRUE(Has(Db(), "SetBattleRaceWager"));
    Answer(WagerAnswer(8, "giver", {0, 0, 0, 1, 100}, {}, 0));
    EXPECT_EQ(Mgr().GetFinalists().at(target).GetWagerBindMoney(0), 100);
    calls = Named(Calls(), "BRMgr:ProcWagerSuc");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"21", "0", "0", "0", "1", "100"}));

    // Spectators of a running round, up to the side's maximum.
    TickAt(At(20, 19, 0, 1));
    ASSERT_EQ(Slot(SCenterBattleRaceMgr::kSlotSubState), 1);
    int32_t open = -1;
    for (int32_t a = 0; a < 4 && open < 0; ++a)
        if (t.GetAgainstWinGrpID(0, a) == 0) open = a;
    ASSERT_GE(open, 0);
    const int32_t slot = SCenterBattleRaceMgr::kSlotWatchers + open * 2;
    Calls();
    for (int32_t count : {49, 50}) {
        SChgCenterComShrData(slot, count);
        Run("CBRMgr:RspChkEnterW(21, " + std::to_string(open) + ", 0)");
        EXPECT_EQ(Named(Calls(), "BRMgr:ProcEnterWCost").size(), count < 50 ? 1u : 0u)
            << count << " watching";
    }
    SChgCenterComShrData(slot, 0);
    Run("CBRMgr:RspDoEnterW(21, " + std::to_string(open) + ", 0)");
    const auto scripts = PlayerScripts(Calls());
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].rfind("21:ActivityEnv:OnPlyEnterBRMap(Me,5,", 0), 0u) << scripts[0];

    // After the round: a wager of 100 on the loser gives back 30.
    TickAt(At(20, 19, 30, 1));
    ASSERT_NE(t.GetAgainstWinGrpID(0, 0), 0);
    const int32_t losing = 2 - t.GetAgainstWinGrpID(0, 0);  // the group index of the loser
    Run("CBRMgr:RspRecWAward(21, 0, 0)");
    EXPECT_TRUE(Has(Db(), "GetBattleRaceWager"));
    Answer(WagerAnswer(9, "giver", {0, 0}, {{"1", "100", "0", std::to_string(losing)}}, 1));
    calls = Named(Calls(), "BRMgr:ProcRecWAward");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"21", "0", "30"}));
    EXPECT_TRUE(Has(Db(), "DrawBattleRaceWager"));
    // Without a share for losers the same wager collects nothing.
    Cfg(With("[BattleRaceFinalsVar]\n", "finals_watch_time0=19:00-19:30\nfinalswatch_maxnum0=50\n",
             "com_losewager_pro=0\n"));
    Run("CBRMgr:RspRecWAward(21, 0, 0)");
    EXPECT_TRUE(Has(Db(), "GetBattleRaceWager"));
    Answer(WagerAnswer(9, "giver", {0, 0}, {{"1", "100", "0", std::to_string(losing)}}, 1));
    calls = Named(Calls(), "BRMgr:ProcRecWAward");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"21", "0", "0"}));
}

// A procedure channel that queues nothing.
struct SRefusingProcs : zortest::SRecordingProc {
    bool CallProcedure() override {
        SRecordingProc::CallProcedure();
        calls.pop_back();
        return false;
    }
};

TEST_F(CenterBattleRaceTest, AFailedPaidStepGivesBackWhatTheWorldTookOnce) {
    ToDrawLots(8);
    TickAt(At(19, 23, 0, 1));
    ASSERT_EQ(State(), 3);
    ASSERT_NE(Slot(SCenterBattleRaceMgr::kSlotSubState), 1) << "between rounds: no match map open";
    ASSERT_NE(Online(21, "giver", 1), nullptr);
    const uint32_t savedCross = g_CrossSvrEnabled;
    SRefusingProcs refusing;
    // The give-backs the worlds were sent: player, money kind, amount, bound part, role, name.
    const auto paidBack = [this] {
        std::vector<std::vector<std::string>> out;
        for (const SCall& c : Named(Calls(), "BRMgr:ProcPayBack")) out.push_back(c.values);
        return out;
    };
    using V = std::vector<std::vector<std::string>>;
    const struct {
        const char* why;
        std::string chunk;
        bool child, refuse;
        int32_t bookingRet;  // -1: no booking is queued; else the database's answer to it
        V back;
    } cases[] = {
        {"a refused wager", "CBRMgr:RspDoWager(21, 0, 0, 5, 1, 100, 100, 0)", false, false, -1,
         V{{"21", "1", "100", "0", "giver", "role21"}}},
        {"a wager not queued", "CBRMgr:RspDoWager(21, 0, 0, 0, 0, 100, 100, 40)", false, true, -1,
         V{{"21", "2", "100", "40", "giver", "role21"}}},
        {"the finalist gone by the booking", "CBRMgr:RspDoWager(21, 0, 0, 0, 0, 100, 100, 40)", false, false, 1,
         V{{"21", "2", "100", "40", "giver", "role21"}}},
        {"a booked wager", "CBRMgr:RspDoWager(21, 0, 0, 0, 1, 100, 100, 0)", false, false, 0, V{}},
        {"flowers of a round without its matches", "CBRMgr:RspDoPlyOp(21, 1, 0, 0, 0, 3, 30, 10)", false, false,
         -1, V{{"21", "2", "30", "10", "giver", "role21"}}},
        {"booked flowers", "CBRMgr:RspDoPlyOp(21, 0, 0, 0, 0, 3, 30, 10)", false, false, -1, V{}},
        {"an entry in game money with no match map", "CBRMgr:RspDoEnterW(21, 0, 0, 100, 0)", false, false, -1,
         V{{"21", "0", "100", "0", "giver", "role21"}}},
        {"an entry in premium currency with no match map", "CBRMgr:RspDoEnterW(21, 0, 1, 7, 3)", false, false,
         -1, V{{"21", "2", "7", "3", "giver", "role21"}}},
        {"a free step has nothing to give back", "CBRMgr:RspDoPlyOp(21, 1, 0, 0, 0, 3, 0, 0)", false, false, -1,
         V{}},
        {"a child's wager with the war server unreachable", "CBRMgr:RspDoWager(21, 0, 0, 0, 1, 100, 100, 0)",
         true, false, -1, V{{"21", "1", "100", "0", "giver", "role21"}}},
        {"a child's flowers with the war server unreachable", "CBRMgr:RspDoPlyOp(21, 0, 0, 0, 0, 3, 30, 10)",
         true, false, -1, V{{"21", "2", "30", "10", "giver", "role21"}}},
        {"a child's entry with the war server unreachable", "CBRMgr:RspDoEnterW(21, 0, 0, 100, 0)", true, false,
         -1, V{{"21", "0", "100", "0", "giver", "role21"}}},
        {"the war server's give-back on a child", "CBRMgr:ProcWarPayBack('giver', 'role21', 1, 50, 0)", true,
         false, -1, V{{"21", "1", "50", "0", "giver", "role21"}}},
    };
    for (const auto& c : cases) {
        g_CrossSvrEnabled = c.child ? 1 : 0;
        if (c.refuse) core.SetDBProcs(&refusing, &db);
        Calls();
        db.contexts.clear();
        Run(c.chunk);
        core.SetDBProcs(&db, &db);
        V back = paidBack();
        if (c.bookingRet >= 0) {
            EXPECT_TRUE(back.empty()) << c.why << ": nothing before the booking's answer";
            ASSERT_TRUE(Has(Db(), "SetBattleRaceWager")) << c.why;
            const std::string& ctx = db.contexts.back();
            Answer(CenterRig::Answer(std::vector<uint8_t>(ctx.begin(), ctx.end()), {}, c.bookingRet));
            back = paidBack();
        }
        EXPECT_EQ(back, c.back) << c.why;
    }
    g_CrossSvrEnabled = savedCross;

    // A player who logged out before the booking failed gets it at the next login, once.
    Calls();
    db.contexts.clear();
    Run("CBRMgr:RspDoWager(21, 0, 0, 0, 0, 100, 100, 40)");
    ASSERT_TRUE(Has(Db(), "SetBattleRaceWager"));
    const std::string ctx = db.contexts.back();
    Players().Remove(21);
    Answer(CenterRig::Answer(std::vector<uint8_t>(ctx.begin(), ctx.end()), {}, 1));
    EXPECT_TRUE(paidBack().empty());
    std::string stored;
    for (const std::string& call : Db())
        if (call.rfind("AddGMCmd('role21',", 0) == 0) stored = call;
    const std::string command = "CBRMgr:ProcWarPayBack(\"giver\",\"role21\",2,100,40)";
    ASSERT_NE(stored.find(command), std::string::npos) << stored;
    SCPlayer* back = Online(21, "giver", 2);
    ASSERT_NE(back, nullptr);
    playertest::SFakeResult login = CenterRig::Answer({}, {{command}}, 1);
    back->GetOfflineMsg().OnLoad(&login);
    const auto calls = Calls();
    EXPECT_EQ(Named(calls, "BRMgr:ProcPayBack").size(), 1u);
    for (const SCall& c : Named(calls, "BRMgr:ProcPayBack")) {
        EXPECT_EQ(c.world, 2u) << "the world the player is on now";
        EXPECT_EQ(c.values, (std::vector<std::string>{"21", "2", "100", "40", "giver", "role21"}));
    }
}

// A child keeps no new charge before the charges kept over its restart are read back; a kept
// charge the war server gives back becomes the role's stored command in one database step, once,
// run at once for the role online; a step that failed keeps the charge to be asked about again.
TEST_F(CenterBattleRaceTest, AChildsKeptChargeComesBackOnceThroughTheDatabase) {
    SCPlayer* giver = Online(21, "giver", 1);
    ASSERT_NE(giver, nullptr);
    giver->ModDataReady(kCPlayerReadyAll);
    const uint32_t savedCross = g_CrossSvrEnabled;
    g_CrossSvrEnabled = 1;
    ASSERT_TRUE(Mgr().Init());
    ASSERT_TRUE(Has(Db(), "LoadBattleRacePaidMark("));
    Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaidMark}, {{"0"}}));
    ASSERT_TRUE(Has(Db(), "LoadBattleRacePaid("));
    Calls();
    Run("CBRMgr:RspDoPlyOp(21, 0, 0, 0, 0, 3, 30, 10)");
    EXPECT_FALSE(Has(Db(), "AddBattleRacePaid(")) << "no charge kept before the kept ones are in";
    EXPECT_EQ(Named(Calls(), "BRMgr:ProcPayBack").size(), 1u) << "given back at once";

    Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaid},
                             {{"77", "giver", "role21", "2", "30", "10"}}));
    const auto settle = [this] {
        db.contexts.clear();
        Run("CBRMgr:ProcWarPayBack('giver', '', 0, 0, 0, 77)");
        const std::vector<std::string> calls = Db();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.rfind("SettleBattleRacePaid(77,", 0) == 0 &&
                   c.find("ProcWarPayBack") != std::string::npos;
        });
    };
    ASSERT_EQ(settle(), 1);
    const std::string ctx = db.contexts.back();
    EXPECT_EQ(settle(), 0) << "the charge is settled once";
    // The step failed: the charge is kept again, and a later answer settles it.
    Answer(CenterRig::Answer(std::vector<uint8_t>(ctx.begin(), ctx.end()), {}, -1, 1));
    ASSERT_EQ(settle(), 1);
    EXPECT_TRUE(Named(Calls(), "BRMgr:ProcPayBack").empty()) << "nothing given before the step is done";
    Answer(CenterRig::Answer(std::vector<uint8_t>(ctx.begin(), ctx.end()), {}, 1));
    EXPECT_TRUE(Has(Db(), "GetGMCmd(")) << "the role online runs its stored give-back at once";
    g_CrossSvrEnabled = savedCross;
}

// A child's paid step waits for the database's answer to its kept row before anything goes to
// the war server. A row surely not written (refused, another charge under the ticket, or the call
// not queued) gives the charge back to the world at once; a row written goes on, here to a war
// server not linked, so the row becomes the role's stored give-back. An answer lost with the link
// leaves it unsure: the row is written again each second until the procedure answers, and then
// "kept already" means the lost write landed.
TEST_F(CenterBattleRaceTest, AChildsPaidStepGoesOnOnlyOnceItsKeptRowIsWritten) {
    SCPlayer* giver = Online(21, "giver", 1);
    ASSERT_NE(giver, nullptr);
    giver->ModDataReady(kCPlayerReadyAll);
    const uint32_t savedCross = g_CrossSvrEnabled;
    g_CrossSvrEnabled = 1;
    ASSERT_TRUE(Mgr().Init());
    Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaidMark}, {{"0"}}));
    Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaid}, {}, 0));
    constexpr int32_t kRefused = 1644, kLost = 2013, kNoLink = 2002;
    struct SAnswer {
        int32_t exe, ret;
    };
    const struct {
        const char* why;
        bool queued;
        std::vector<SAnswer> answers;  // to the row's writes in turn
        bool back, settled;            // given back to the world at once; the row settled
    } cases[] = {
        {"the write not queued", false, {}, true, false},
        {"refused by the database", true, {{kRefused, -1}}, true, false},
        {"another charge kept under the ticket", true, {{0, 2}}, true, false},
        {"no role", true, {{0, 1}}, true, false},
        {"written", true, {{0, 0}}, false, true},
        {"lost, then written", true, {{kLost, -1}, {0, 0}}, false, true},
        {"lost, then found kept already", true, {{kLost, -1}, {0, 2}}, false, true},
        {"lost, then the link down, then found kept",
         true,
         {{kLost, -1}, {kNoLink, -1}, {0, 2}},
         false,
         true},
        {"lost, then not written", true, {{kLost, -1}, {0, 1}}, true, false},
    };
    SRefusingProcs refusing;
    uint32_t now = At(2, 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Calls();
        Db();
        db.contexts.clear();
        if (!c.queued) core.SetDBProcs(&refusing, &db);
        Run("CBRMgr:RspDoPlyOp(21, 0, 0, 0, 0, 3, 30, 10)");
        core.SetDBProcs(&db, &db);
        std::vector<std::string> calls = Db();
        for (size_t i = 0; i < c.answers.size(); ++i) {
            ASSERT_TRUE(Has(calls, "AddBattleRacePaid(")) << "write " << i;
            EXPECT_TRUE(Named(Calls(), "BRMgr:ProcPayBack").empty()) << "nothing back before answer " << i;
            std::string ctx;
            for (const std::string& k : db.contexts)
                if (k.size() >= 2 && uint8_t(k[1]) == SCenterBattleRaceMgr::kDbAddPaid) ctx = k;
            ASSERT_FALSE(ctx.empty());
            db.contexts.clear();
            Answer(CenterRig::Answer(std::vector<uint8_t>(ctx.begin(), ctx.end()), {}, c.answers[i].ret,
                                     c.answers[i].exe));
            calls = Db();
            if (i + 1 == c.answers.size()) break;
            EXPECT_FALSE(Has(calls, "AddBattleRacePaid(")) << "written again at once " << i;
            TickAt(++now);
            calls = Db();
        }
        TickAt(++now);
        const std::vector<std::string> later = Db();
        calls.insert(calls.end(), later.begin(), later.end());
        EXPECT_FALSE(Has(calls, "AddBattleRacePaid(")) << "written no more";
        EXPECT_EQ(Named(Calls(), "BRMgr:ProcPayBack").size(), c.back ? 1u : 0u);
        EXPECT_EQ(Has(calls, "SettleBattleRacePaid("), c.settled);
    }
    g_CrossSvrEnabled = savedCross;
}

// A child's paid step names the take whose charge was written with it (a premium payment's, or
// the role's money write of a bound-money wager or a game-money watch seat): the kept row takes
// that charge out in the same step. A row surely not written gives the take's charge back
// through the database in its own money (never to the world at once, which would give it twice
// after a restart); a take whose charge was settled before (kept at a start) is dropped, given
// nothing.
TEST_F(CenterBattleRaceTest, AChildsPaidStepKeepsOrGivesBackItsTakesOwnCharge) {
    SCPlayer* giver = Online(21, "giver", 1);
    ASSERT_NE(giver, nullptr);
    const uint32_t savedCross = g_CrossSvrEnabled;
    g_CrossSvrEnabled = 1;
    ASSERT_TRUE(Mgr().Init());
    Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaidMark}, {{"0"}}));
    Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaid}, {}, 0));
    constexpr int32_t kRefused = 1644;
    const struct {
        const char* why;
        const char* step;
        const char* charge;  // the money kind, amount and bound part
    } steps[] = {
        {"flowers in premium currency", "CBRMgr:RspDoPlyOp(21, 0, 0, 0, 0, 3, 30, 10, 'op-7')", "2,30,10"},
        {"a bound-money wager", "CBRMgr:RspDoWager(21, 0, 0, 0, 1, 30, 30, 0, 'op-7')", "1,30,0"},
        {"a watch seat in game money", "CBRMgr:RspDoEnterW(21, 0, 0, 30, 0, 'op-7')", "0,30,0"},
    };
    const struct {
        const char* why;
        int32_t exe, ret;   // the database's answer to the kept row
        bool settledTaken;  // the take's charge moved into a stored give-back
    } cases[] = {
        {"written", 0, 0, false},
        {"refused by the database", kRefused, -1, true},
        {"no role", 0, 1, true},
        {"the take's charge settled before", 0, 3, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.why);
        const std::string kept = std::string(",") + step.charge + ",'op-7')";
        const std::string back = std::string("ProcWarPayBack(\"giver\",\"role21\",") + step.charge + ")";
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why);
            Calls();
            Db();
            db.contexts.clear();
            Run(step.step);
            std::vector<std::string> calls = Db();
            ASSERT_EQ(std::count_if(calls.begin(), calls.end(),
                                    [&](const std::string& k) {
                                        return k.rfind("AddBattleRacePaid(", 0) == 0 &&
                                               k.find(kept) != std::string::npos;
                                    }),
                      1);
            std::string ctx;
            for (const std::string& k : db.contexts)
                if (k.size() >= 2 && uint8_t(k[1]) == SCenterBattleRaceMgr::kDbAddPaid) ctx = k;
            ASSERT_FALSE(ctx.empty());
            Answer(CenterRig::Answer(std::vector<uint8_t>(ctx.begin(), ctx.end()), {}, c.ret, c.exe));
            calls = Db();
            EXPECT_TRUE(Named(Calls(), "BRMgr:ProcPayBack").empty()) << "nothing to the world at once";
            const auto taken = std::count_if(calls.begin(), calls.end(), [&](const std::string& k) {
                return k.rfind("SettleBattleRacePaid(0,'role21',", 0) == 0 &&
                       k.find(back) != std::string::npos && k.find(",'op-7')") != std::string::npos;
            });
            EXPECT_EQ(taken, c.settledTaken ? 1 : 0);
        }
    }
    g_CrossSvrEnabled = savedCross;
}

// A stored give-back run at the role's login that its world could not give (the player left the
// world meanwhile) comes back from the world and is stored again, the same command, not sent to a
// world again at once; run at the next login it reaches the player's world once more.
TEST_F(CenterBattleRaceTest, AStoredGiveBackTheWorldCouldNotGiveIsStoredAgain) {
    SCPlayer* giver = Online(21, "giver", 1);
    ASSERT_NE(giver, nullptr);
    const std::string command = "CBRMgr:ProcWarPayBack(\"giver\",\"role21\",2,100,40)";
    Calls();
    Db();
    // The world's give-backs sent since the last call.
    const auto sent = [this] { return Named(Calls(), "BRMgr:ProcPayBack"); };
    // The commands stored for role21 since the last call.
    const auto stored = [this] {
        std::vector<std::string> out;
        for (const std::string& call : Db())
            if (call.rfind("AddGMCmd('role21',", 0) == 0) out.push_back(call);
        return out;
    };
    const auto login = [&] {
        playertest::SFakeResult commands = CenterRig::Answer({}, {{command}}, 1);
        giver->GetOfflineMsg().OnLoad(&commands);
    };

    login();
    auto back = sent();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].world, 1u);
    EXPECT_EQ(back[0].values, (std::vector<std::string>{"21", "2", "100", "40", "giver", "role21"}))
        << "the world is told whose it is";
    EXPECT_TRUE(stored().empty()) << "sent to the world, not stored";

    // The player is gone from the world: it answers with what it was sent.
    const std::vector<std::string>& v = back[0].values;
    FromWorld("CBRMgr:RspPayBackFailed", v[4].c_str(), v[5].c_str(), std::stoi(v[1]), std::stoi(v[2]),
              std::stoi(v[3]));
    const std::vector<std::string> again = stored();
    ASSERT_EQ(again.size(), 1u) << "stored again, once";
    EXPECT_NE(again[0].find(command), std::string::npos) << again[0];
    EXPECT_TRUE(sent().empty()) << "not sent to a world again at once";

    // Nothing to store for an answer without a role or an amount.
    FromWorld("CBRMgr:RspPayBackFailed", "", "role21", 2, 100, 40);
    FromWorld("CBRMgr:RspPayBackFailed", "giver", "role21", 2, 0, 0);
    EXPECT_TRUE(stored().empty());

    login();
    EXPECT_EQ(sent().size(), 1u) << "the next login gives it";
}

// A child hands out its tickets after the unix time at its start and after its database's mark,
// the highest ticket its runs before handed out: a restart after a burst of more tickets than
// seconds passed hands out none already used. No charge is kept before the mark is read, and a
// failed read is asked again.
TEST_F(CenterBattleRaceTest, ARestartedChildHandsOutNoTicketUsedBefore) {
    ASSERT_NE(Online(21, "giver", 1), nullptr);
    const uint32_t savedCross = g_CrossSvrEnabled;
    g_CrossSvrEnabled = 1;
    // The tickets of the charges kept since the last call.
    const auto kept = [this] {
        std::vector<uint32_t> out;
        for (const std::string& c : Db())
            if (c.rfind("AddBattleRacePaid(", 0) == 0) out.push_back(uint32_t(std::stoul(c.substr(18))));
        return out;
    };
    // Paid steps in one second, one charge each.
    const auto burst = [&](uint32_t steps) {
        for (uint32_t i = 0; i < steps; ++i) Run("CBRMgr:RspDoPlyOp(21, 0, 0, 0, 0, 3, 30, 10)");
        return kept();
    };
    const auto start = [&](uint32_t now) {
        g_SysTime = now;
        ASSERT_TRUE(Mgr().Init());
        ASSERT_TRUE(Has(Db(), "LoadBattleRacePaidMark("));
    };
    const auto read = [&](const std::string& mark) {
        Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaidMark}, {{mark}}));
        ASSERT_TRUE(Has(Db(), "LoadBattleRacePaid("));
        Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaid}, {}, 0));
    };
    const uint32_t t = At(2, 12);
    using T = std::vector<uint32_t>;

    start(t);
    read("0");  // a database that never had a ticket
    EXPECT_EQ(burst(5), (T{t + 1, t + 2, t + 3, t + 4, t + 5})) << "after the start's unix time";

    // Two seconds later the child restarts; its database kept the mark of the burst.
    start(t + 2);
    EXPECT_TRUE(burst(1).empty()) << "nothing kept before the mark is read";
    Answer(CenterRig::Answer({14, SCenterBattleRaceMgr::kDbLoadPaidMark}, {}, -1, 1));  // a failed read
    for (uint32_t s = 0; s < SCenterBattleRaceMgr::kLoadRetrySeconds; ++s) {
        TickAt(t + 2);
        EXPECT_FALSE(Has(Db(), "LoadBattleRacePaid")) << "asked again too early, tick " << s;
    }
    TickAt(t + 2);
    ASSERT_TRUE(Has(Db(), "LoadBattleRacePaidMark(")) << "asked again";
    read(std::to_string(t + 5));
    EXPECT_EQ(burst(3), (T{t + 6, t + 7, t + 8})) << "after the mark, none used before";

    // A start after more seconds than the run before handed out tickets follows its clock.
    start(t + 100);
    read(std::to_string(t + 8));
    EXPECT_EQ(burst(1), (T{t + 101}));
    g_CrossSvrEnabled = savedCross;
}

TEST_F(CenterBattleRaceTest, APushCarriesTheStateAndFinalistsToAChildsMirror) {
    ToDrawLots(8);
    TickAt(At(19, 23, 0, 1));
    ASSERT_EQ(State(), 3);
    std::vector<uint8_t> full(SCenterBattleRaceMgr::kSyncMax), one(SCenterBattleRaceMgr::kSyncMax);
    const auto flags = [](const std::vector<uint8_t>& m) { return m[3] | m[4] << 8; };
    ASSERT_EQ(Mgr().BuildSyncData(full.data(), 1, 1), 11u + 1231u + 8u * 133u);
    EXPECT_EQ(flags(full), 7);
    const std::string first = Mgr().GetAgainstTable().GetPositionRole(0, 0);
    Mgr().FindRoleByUUID(first.c_str())->SetFlowerNum(0, 5);
    Mgr().MarkBRSyncDetailMaskFlag(SCenterBattleRaceMgr::kSyncFinalists);
    ASSERT_EQ(Mgr().BuildSyncData(one.data(), 0, 0), 144u) << "one changed finalist";
    EXPECT_EQ(flags(one), 2);

    // A child's mirror, emptied, takes the push from the link.
    SCenterCrossSvrHandler link;
    Mgr().ClearRoleData();
    Mgr().GetAgainstTable().ClearAllAgainstData();
    std::vector<uint8_t> bad = full;
    bad[9] = 0xff;  // a state block longer than the message
    link.OnBattleRaceMsg(bad.data(), 2306);
    EXPECT_TRUE(Mgr().GetFinalists().empty()) << "a bad block stops the push";
    bad = full;
    bad[2] = 3;
    link.OnBattleRaceMsg(bad.data(), 2306);
    EXPECT_TRUE(Mgr().GetFinalists().empty()) << "sub 3 is ignored";
    link.OnBattleRaceMsg(full.data(), 2306);
    link.OnBattleRaceMsg(one.data(), 144);
    ASSERT_EQ(Mgr().GetFinalists().size(), 8u);
    EXPECT_STREQ(Mgr().GetAgainstTable().GetPositionRole(0, 0), first.c_str());
    EXPECT_EQ(Mgr().GetFinalists().at(first).GetFlowerNum(0), 5);
    EXPECT_EQ(Mgr().GetFinalists().at(first).GetCurAgainstIdx(), 0);
}

// A child that links to the war server gets the full push; a change not pushed yet still reaches
// the children linked before it.
TEST_F(CenterBattleRaceTest, AChildsLinkLeavesNoChangeUnpushedToTheOtherChildren) {
    zortest::SWarLink link;
    struct SDown {
        zortest::SWarLink& link;
        ~SDown() { link.Down(); }
    } down{link};
    ASSERT_TRUE(link.Up());
    ToDrawLots(8);
    TickAt(At(19, 23, 0, 1));
    ASSERT_EQ(State(), 3);
    zortest::SChildEnd first, second;
    ASSERT_TRUE(link.Child(0, first));
    ASSERT_TRUE(link.Pump([&] { return !first.pushes.empty(); })) << "the full push on its link";
    const std::string role = Mgr().GetAgainstTable().GetPositionRole(0, 0);
    SCRoleBRFinals* changed = Mgr().FindRoleByUUID(role.c_str());
    ASSERT_NE(changed, nullptr);
    changed->SetFlowerNum(0, 5);
    changed->MarkSyncDataFlag();
    const size_t seen = first.pushes.size();
    ASSERT_TRUE(link.Child(1, second));
    ASSERT_TRUE(link.Pump([&] { return !second.pushes.empty(); }));
    TickAt(At(19, 23, 0, 2));
    const auto pushedAgain = [&] {
        for (size_t i = seen; i < first.pushes.size(); ++i)
            if (std::string(first.pushes[i].begin(), first.pushes[i].end()).find(role) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(link.Pump(pushedAgain)) << "the changed finalist reaches the child linked first";
}

// A child server's sample gate passes the war server's move of a player into its match to the
// player's world; the world runs the text with the player as Me.
// The sample's center script with its link gate for this server's type. It sets switches in the
// process-wide slots, which are put back at the end of the test.
class CenterBattleRaceGateTest : public CenterBattleRaceTest {
protected:
    void SetUp() override {
        CenterBattleRaceTest::SetUp();
        for (uint32_t i = 0; i < kCShrDataSlots; ++i) m_Slots.push_back(SGetCenterComShrData(int32_t(i)));
    }
    void TearDown() override {
        for (uint32_t i = 0; i < m_Slots.size(); ++i) SChgCenterComShrData(int32_t(i), m_Slots[i]);
        CenterBattleRaceTest::TearDown();
    }
    void Gate() {
        const std::string center = zortest::ReadFile(zortest::SourcePath("sample/scripts/utility/center.lua"));
        ASSERT_TRUE(core.GetScriptEnv()->DoString(center.c_str()));
    }
    std::vector<int32_t> m_Slots;
};

TEST_F(CenterBattleRaceGateTest, AChildPassesTheWarServersMoveToThePlayersWorld) {
    Gate();
    ASSERT_NE(Online(21, "uuid-a", 2), nullptr);
    Calls();
    const char* text = "ActivityEnv:OnMatchPlyEnterRemoteBRMap(Me,8,4242,2,5,6)";
    uint8_t buf[512];
    const uint32_t len = SPackRPCCall(SWS2GRPCPackHeader, buf, int32_t(sizeof buf), "CPlayerMgr:PlayerExcByUUID",
                                      "uuid-a", text);
    SCenterCrossSvrHandler link;
    link.OnScriptCall(-1, buf, len);
    const auto calls = Named(Calls(), "PlayerSet:PlayerExc");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].world, 2u);
    EXPECT_EQ(PlayerScripts(calls), (std::vector<std::string>{std::string("21:") + text}));
}

// On the war server a child's request acts for the child its link slot names, whatever server id
// the call gives; the same call from the parent's side acts for no one.
TEST_F(CenterBattleRaceGateTest, AWarServerActsForTheChildTheCallCameOn) {
    SSetSvrInfo(1, 9, "war");
    SCrossSvrSettings war;
    war.svrType = 1;
    war.svrId = war.warSvrId = 9;
    war.childCnt = 2;
    war.nodes = {{11, zortest::kLoopback, 7101}, {12, zortest::kLoopback, 7102}};
    war.gateBindIp = zortest::kLoopback;
    bool up = false;
    for (int attempt = 0; attempt < 5 && !up; ++attempt) {
        war.warGatePort = zortest::PickFreePort();
        SGetCrossSvr()->Configure(war, nullptr, nullptr);
        up = SGetCrossSvr()->Init();
    }
    struct SDown {
        bool up;
        ~SDown() {
            if (up) SGetCrossSvr()->Unit();
            SSetSvrInfo(0, 0, "");
        }
    } down{up};
    ASSERT_TRUE(up);
    Gate();
    Db();
    uint8_t buf[512];
    const uint32_t len = SPackRPCCall(SG2WSRPCPackHeader, buf, int32_t(sizeof buf), "CBRMgr:RmtOffUpdatePlyBRInfo",
                                      12u, "role-x", "Named", 1, 0, 30, 500);
    SCenterCrossSvrHandler link;
    link.OnScriptCall(-1, buf, len);
    EXPECT_FALSE(Has(Db(), "UpdateBattleBaseData")) << "not from a child";
    link.OnScriptCall(0, buf, len);
    const std::vector<std::string> calls = Db();
    EXPECT_EQ(calls, (std::vector<std::string>{"UpdateBattleBaseData('role-x','Named',1,0,30,11,500)"}))
        << "child 11's slot, not the 12 the call names";
}

TEST_F(CenterBattleRaceTest, TheWarServersGiftRankingReachesTheAskingPlayer) {
    // 15 flower rows, 3 egg rows and one of another kind: 11 and 3 are taken.
    playertest::SFakeResult rows;
    for (int i = 0; i < 18; ++i)
        rows.rows.push_back({"u", "giver", "1", "30", "2", i < 15 ? "0" : "1", "5", std::to_string(i + 1)});
    rows.rows.push_back({"u", "odd", "1", "30", "2", "2", "5", "1"});
    uint8_t page[SCenterBattleRaceMgr::kWarOpRankMax];
    const uint32_t length = SCenterBattleRaceMgr::BuildOpRankPage("giver", &rows, page);
    EXPECT_EQ(length, 649u - (22u - 14u) * 27u);
    ASSERT_NE(Online(21, "giver", 1), nullptr);
    Calls();
    SCenterCrossSvrHandler link;
    link.OnBattleRaceMsg(page, length);
    std::vector<maptest::Bytes> raw;
    Calls(&raw);
    size_t pages = 0;
    for (const maptest::Bytes& m : raw) {
        if (m.size() < 8 || m[0] != 17 || m[1] != 1) continue;
        ++pages;
        EXPECT_EQ(m.size(), 602u - (22u - 14u) * 27u);
        EXPECT_EQ(m[6] | m[7] << 8, 14);
    }
    EXPECT_EQ(pages, 1u) << "the world page of the asking player";
}

TEST_F(CenterBattleRaceTest, RestartsKeepTheStateOrFreeARunningRound) {
    ToDrawLots(8);
    TickAt(At(20, 19, 0, 1));
    ASSERT_EQ(State(), 3);
    ASSERT_EQ(Slot(SCenterBattleRaceMgr::kSlotSubState), 1);
    uint8_t block[kBRSavedBlockSize];
    ASSERT_EQ(Mgr().SaveToBuff(block, sizeof block), kBRSavedBlockSize);
    Mgr().Unit();
    ASSERT_TRUE(Mgr().Init());
    EXPECT_EQ(State(), 0);
    Loaded(std::string(reinterpret_cast<char*>(block), sizeof block));
    EXPECT_EQ(State(), 0) << "a restart during a round frees the tournament";

    // A qualify state restored outside the draw keeps its state and week.
    SBattleRaceSavedState s;
    s.state = 1;
    s.week = 1;
    s.weekAnchor = At(7, 0);
    SBattleRaceAgainstTable empty;
    SBRSaveToBuff(s, empty, block, sizeof block);
    g_SysTime = At(8, 12);
    Mgr().Unit();
    ASSERT_TRUE(Mgr().Init());
    Loaded(std::string(reinterpret_cast<char*>(block), sizeof block));
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Slot(SCenterBattleRaceMgr::kSlotWeek), 1);
}

TEST_F(CenterBattleRaceTest, SignedUpPlayersEnterOneQualifyInstance) {
    Loaded();
    Mgr().GMOpenBattleRace(1, 1);
    Run("CBRMgr:RspSignQulify(31)");  // not online: nothing
    Online(31, "uuid-a", 1);
    Online(32, "uuid-b", 2);
    Db();
    TickAt(At(2, 9));
    Run("CBRMgr:RspSignQulify(31)");
    EXPECT_FALSE(Has(Db(), "GetBattleRace")) << "outside a window: 142";
    TickAt(At(2, 10, 0, 1));
    ASSERT_EQ(Slot(SCenterBattleRaceMgr::kSlotSubState), 1);
    for (const char* who : {"31", "32"}) {
        Db();
        Run(std::string("CBRMgr:RspSignQulify(") + who + ")");
        ASSERT_TRUE(Has(Db(), "GetBattleRace('uuid-")) << who;
        const std::string ctx = db.contexts.back();
        Answer(CenterRig::Answer(std::vector<uint8_t>(ctx.begin(), ctx.end()), {}, 0));
        ASSERT_TRUE(Has(Db(), "SetBattleRace('uuid-"));
        const std::string next = db.contexts.back();
        const std::string uuid = who == std::string("31") ? "uuid-a" : "uuid-b";
        Answer(CenterRig::Answer(std::vector<uint8_t>(next.begin(), next.end()),
                                 {{uuid, "n", "1", "30", "1", "100", "0", "0"}}, 0));
    }
    const auto scripts = PlayerScripts(Calls());
    ASSERT_EQ(scripts.size(), 2u);
    const std::string head = "31:ActivityEnv:OnPlyEnterLgWar(Me,5,";
    ASSERT_EQ(scripts[0].substr(0, head.size()), head);
    const std::string instance =
        scripts[0].substr(head.size(), scripts[0].find(',', head.size()) - head.size());
    EXPECT_NE(instance, "0");
    EXPECT_EQ(scripts[0], head + instance + ",2)") << "the first to sign up was chosen: side 2";
    EXPECT_EQ(scripts[1], "32:ActivityEnv:OnPlyEnterLgWar(Me,5," + instance + ",1)") << "one instance";
    EXPECT_EQ(Mgr().GetSignCount(), 0u);
}

TEST_F(CenterBattleRaceTest, QualifyResultsMailTheAwards) {
    Loaded();
    Db();
    Run("CBRMgr:SetQualifyWinGroup('w-role', 'l-role')");
    EXPECT_EQ(Db(), (std::vector<std::string>{"ModifyBattleRaceWinTimes('w-role',0,1)",
                                              "ModifyBattleRaceLoseTimes('l-role',0,1)"}));
    const struct {
        const char* why;
        std::vector<std::vector<std::string>> rows;
        std::vector<uint8_t> ctx;
        int32_t ret, exe;
        size_t mails;
    } cases[] = {
        {"6 wins of 10: both awards", {{"Winner", "1", "6", "4"}}, {14, 13}, 0, 0, 2},
        {"5 wins of 10: the full count only", {{"Winner", "1", "5", "5"}}, {14, 13}, 0, 0, 1},
        {"9 races: nothing yet", {{"Winner", "1", "5", "4"}}, {14, 13}, 0, 0, 0},
        {"an error is dropped", {{"Winner", "1", "6", "4"}}, {14, 13}, 0, 1, 0},
        {"return code -1 is dropped", {{"Winner", "1", "6", "4"}}, {14, 13}, -1, 0, 0},
        {"a short context is dropped", {{"Winner", "1", "6", "4"}}, {14}, 0, 0, 0},
        {"an unknown kind is dropped", {{"Winner", "1", "6", "4"}}, {14, 15}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Calls();
        Answer(CenterRig::Answer(c.ctx, c.rows, c.ret, c.exe));
        const auto mails = Named(Calls(), "GM:SendMailToPlayer");
        ASSERT_EQ(mails.size(), c.mails) << c.why;
        if (c.mails > 0) {
            EXPECT_EQ(mails[0].values[0], "Winner") << c.why;
        }
        if (c.mails > 1) {
            EXPECT_EQ(mails[1].values[9], "2") << c.why;  // the win-half item
        }
    }
}

TEST_F(CenterBattleRaceTest, QualifyRankingPagesForAChild) {
    const struct {
        const char* why;
        size_t rows;
        int32_t total;
        uint32_t length, records, shownTotal;
    } cases[] = {
        {"20 rows carry 13 records", 20, 30, 538, 13, 30},
        {"3 rows", 3, 3, 168, 3, 3},
        {"a total of 300 is sent as 240", 1, 300, 94, 1, 240},
    };
    for (const auto& c : cases) {
        SChgCenterComShrData(SCenterBattleRaceMgr::kSlotRankTotal, c.total);
        std::vector<std::vector<std::string>> rows(c.rows, {"r", "Name", "2", "30", "7", "5", "9", "1", "4"});
        playertest::SFakeResult r = CenterRig::Answer({14, 1}, rows);
        uint8_t page[SCenterBattleRaceMgr::kWarRankPageMax];
        EXPECT_EQ(SCenterBattleRaceMgr::BuildQualifyRankPage("asker", 0, &r, page), c.length) << c.why;
        EXPECT_EQ(page[0] | page[1] << 8, 6) << c.why;
        EXPECT_STREQ(reinterpret_cast<const char*>(page + 3), "asker") << c.why;
        EXPECT_EQ(page[53], c.shownTotal) << c.why;
        EXPECT_EQ(page[56], c.records) << c.why;
        EXPECT_EQ(page[57] | page[58] << 8, 4) << c.why;  // the rank of column 8
        EXPECT_STREQ(reinterpret_cast<const char*>(page + 59), "Name") << c.why;
    }
}

TEST_F(CenterBattleRaceTest, GameMasterMovesAFinalistAndReports) {
    ToDrawLots(8);
    const SBattleRaceAgainstTable& t = Mgr().GetAgainstTable();
    const std::string at3 = t.GetPositionRole(0, 2), at6 = t.GetPositionRole(0, 5);
    while (Mgr().GetSaveDirty() != 0) TickAt(g_SysTime + 1);
    Run("CBRMgr:GMSetDrawLostResult('" + at3 + "', 6)");
    EXPECT_EQ(t.GetPositionRole(0, 5), at3);
    EXPECT_EQ(t.GetPositionRole(0, 2), at6);
    EXPECT_EQ(Mgr().GetFinalists().at(at3).GetCurAgainstIdx(), 2);
    EXPECT_EQ(Mgr().GetFinalists().at(at3).GetCurAgainstGrpID(), 2);
    EXPECT_EQ(Mgr().GetFinalists().at(at6).GetCurAgainstIdx(), 1);
    EXPECT_EQ(Mgr().GetSaveDirty(), 1u) << "the move reaches the saved block";
    Run("CBRMgr:GMSetDrawLostResult('" + at3 + "', 6)");
    EXPECT_TRUE(Logged("GMSetDrawLostResult failed, because szRoleUUID is not change."));
    Run("CBRMgr:GMSetDrawLostResult('" + at3 + "', 9)");
    EXPECT_TRUE(Logged("GMSetDrawLostResult failed, because szRoleUUID is empty string."));
    Run("CBRMgr:GMSetDrawLostResult('nobody', 1)");
    EXPECT_TRUE(Logged("GMSetDrawLostResult failed, because szRoleUUID is not finals role."));

    Mgr().GMSetCurWeek(2);
    EXPECT_EQ(Mgr().BattleRaceStateText(),
              "----BattleRace State:\n----CurState = 2\n----CurSubState = 0\n----CurEnableCond = -1\n"
              "----CurWeek = 2\n----CurSeries = -1\n----QualifyRankTotalNum = 0\n"
              "----GMOpenTime = 2025-12-31 12:0:0\n----GMCloseTime = 2025-12-31 12:0:1\n");
    const std::string players = Mgr().FinalsPlayerText();
    const SCRoleBRFinals& r = Mgr().GetFinalists().at("role0");
    EXPECT_EQ(players.substr(0, 35), "----BattleRace Finals Player Data:\n");
    EXPECT_NE(
        players.find("----Name:Name0, SvrID:1, Combat:100, AgstIdx:" + std::to_string(r.GetCurAgainstIdx()) +
                     ", GrpID:" + std::to_string(r.GetCurAgainstGrpID()) +
                     ", IsDrawLots:0\n    FlowerNum:0,0,0\n    EggNum:0,0,0\n    WagerIB:0,0,0\n"
                     "    WagerBindMoney:0,0,0\n    SubWinTimes:0,0,0\n"),
        std::string::npos);
    const std::string against = Mgr().AgainstDataText();
    EXPECT_EQ(against.substr(0, 29), "----BattleRace Against Data:\n");
    EXPECT_NE(against.find("----Series = 1, Against = 0\n    Name1: , SvrID:0, Combat:0, IsDraw:0\n"
                           "    Name2: , SvrID:0, Combat:0, IsDraw:0\n    WinGroupID:0\n"),
              std::string::npos);
    Mgr().GMOpenBattleRace(1, 1);
    EXPECT_EQ(State(), 2) << "open does nothing in state 2";
    Mgr().GMClearBattleRace(1, 1, 1, 1);
    EXPECT_EQ(State(), 0);
    EXPECT_TRUE(Mgr().GetFinalists().empty());
    Mgr().GMCloseBattleRace(1);
    EXPECT_EQ(Mgr().GetGMCloseTime(), 0u) << "close does nothing in state 0";
}

}  // namespace
