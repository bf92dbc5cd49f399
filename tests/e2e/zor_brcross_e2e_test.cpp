// The battle race across servers end to end: a war server under the supervisor stand-in on a game
// database of its own, holding a finals between rounds (eight finalists of the child server in the
// round-0 bracket, 300 and 200 in premium currency wagered on the two sides of match 0), and its
// child game server (sample copies, payment stand-in) with a test client. Once linked the client
// reads the eight finalists from the child's copy of the war server's data; three flowers on match
// 0 cost its premium currency once and count on the war server; a wager of 100 on the side that
// then wins the match (the map's report stood in for by the war server's script) collects 145.
// With the war server's answers withheld, the child keeps a flower's charge (in its database too)
// until the war server, asked to cancel the ticket once the wait ends, answers booked or not:
// exactly one of the two stands, also for a booking that arrives late, and a charge kept when the
// child is killed comes back once after its restart. A charge reaches the war server only once the
// child's database has written its kept row; a row the database refuses gives the charge back and
// sends nothing. A premium payment writes its charge with it: one whose child is killed before
// the kept row is written comes back once after the restart; a kept row whose answer is lost with
// the child's database link is written again once the link is back and booked once. A wager in
// bound money is written with the role's money before the center hears of it: a child killed
// while that write is held has the role's bound money as before after its restart. The child
// runs on a game database of its own.
// The war server keeps its record of the tickets in its database: a ticket it booked before it
// was killed is still booked after its restart. A read of the finalists that failed on the war
// server is asked again, and its answer reaches the linked child.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/zor_testdb.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botrace.h"
#include "zor_botplayers.h"
#include "zor_brfinalists.h"
#include "zor_clockat.h"
#include "zor_crosspair.h"
#include "zor_dbrelay.h"
#include "zor_rowshold.h"
#include "zor_supervisedrun.h"

namespace {

using e2e::CallsOf;

constexpr const char* kReady = "Server Start ready ...";
// The war server's node slot of the child: the link tests count the log lines of slots 0 and 1.
constexpr int kChildSlot = 2;
constexpr const char* kCfgFile = "settings/task/battleracecfg.ini";
// How long a page ask may go unanswered before it is asked again: the center drops the asks of
// a player it does not know yet.
constexpr uint32_t kPageAnswerMs = 2000;

// The caller's premium currency, its role UUID, and its bound money after a gift of n.
constexpr const char* kGate = R"(
function C2SGate.E2EBRPurse(player)
    SCallClient(player, "E2EBRPurse", player:GetIB())
end
function C2SGate.E2EBRWho(player)
    SCallClient(player, "E2EBRWho", player:GetUUIDStr())
end
function C2SGate.E2EBRBind(player, n)
    if n > 0 then player:GMBindEarn(n) end
    SCallClient(player, "E2EBRBind", player:GetBindMoneyInBox())
end
)";

// The readable battle race pages the client got, in order.
std::vector<std::string> Pages(const bot::SBot& b, const std::string& head) {
    std::vector<std::string> pages;
    for (const bot::SServerMsg& m : b.Received())
        if (std::string page = bot::DescribeRaceMsg(m); page.rfind(head, 0) == 0) pages.push_back(page);
    return pages;
}

// Rows of a query on the log database.
size_t LogRows(const std::string& where) {
    return e2e::Query("SELECT id FROM zorath_log.game_log WHERE " + where).size();
}

// Both servers' clocks start at the parameter's moment.
class BRCrossE2E : public e2e::SSupervisedTest, public ::testing::WithParamInterface<e2e::SClockAt> {
protected:
    void SetUp() override {
        // Every window of the season lies in the days ahead: the finals stay between rounds.
        const time_t at = e2e::ClockAt(GetParam());
        run.SetClock(at);
        game.SetClock(at);
        const time_t now = run.Now();
        struct tm today = {};
        localtime_r(&now, &today);
        const std::string cfg =
            e2e::BRSeasonCfg((today.tm_wday + 1) % 7, (today.tm_wday + 2) % 7, "08:00-09:00",
                             (today.tm_wday + 3) % 7, "20:00-21:00", "20:00-21:00", 50);
        ASSERT_TRUE(zortest::WriteFile(run.Path(kCfgFile), cfg));
        ASSERT_TRUE(zortest::WriteFile(game.Path(kCfgFile), cfg));
        ASSERT_TRUE(game.AddGate(kGate));
        e2e::SetCrossPair(run, game, kChildSlot);
        // The child keeps its charges in a game database of its own (the war server's node names
        // it): another test's child, which reads back every kept charge at its start, never takes
        // this one's, nor this one theirs.
        if (!zortest::NeedDb()) GTEST_SKIP() << zortest::kNoDb;
        childDb = game.MakeOwnDatabase("zorath_test_brc");
        ASSERT_FALSE(childDb.empty());
        run.Set("GNode" + std::to_string(kChildSlot), "DBName", childDb);
        run.WriteIni();
        SetUpServer("zorath_test_brx", "");
        if (IsSkipped() || HasFatalFailure()) return;
        // The finals are written while the war server is down and read at its start.
        StopServer();
        finalists = e2e::BRFinalists("brx");
        finalists[0].premiumPool = 300;
        finalists[1].premiumPool = 200;
        SBattleRaceSavedState finals;
        finals.state = 3;
        finals.round = 0;
        finals.week = 1;
        finals.weekAnchor = uint32_t(now);
        ASSERT_TRUE(OnOwn(e2e::BRFinalsSql(finalists, finals)));
        StartServer();
        ASSERT_TRUE(e2e::OnTheRunsClock(Value("SUnixTimeStamp()"), run));
        // A port picked free may be taken by another test before the child listens: it starts
        // again once the port is free.
        ASSERT_TRUE(game.StartReady(kReady, kStartMs)) << game.StartReport();
    }
    // Logs a new player in on the child (account and role names of the test's own bases) with
    // 1000 in premium currency, and waits until the link's full push has brought the eight
    // finalists to the child; the bot, or null. With roleName, also the role's name.
    bot::SBot* EnterFunded(e2e::SPlayers& players, const std::string& base, std::string& role,
                           std::string* roleName = nullptr) {
        // A count of its own: a repeated test makes new accounts and roles.
        static int s_Entered = 0;
        const std::string made = base + std::to_string(s_Entered++);
        const std::string account = e2e::Unique(made + "a"), name = e2e::Unique(made + "r");
        if (roleName != nullptr) *roleName = name;
        bot::SBot& b = players.New(account);
        b.KeepMessages(true);
        if (!players.Enter(b, name) || !players.Ask(b, "E2EBRWho") ||
            CallsOf(b, "E2EBRWho").back().texts.empty()) {
            ADD_FAILURE() << "entered and asked who: " << b.Error();
            return nullptr;
        }
        role = CallsOf(b, "E2EBRWho").back().texts[0];
        auto& sim = game.PaySim();
        const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 89);
        if (!players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }) ||
            !sim.With([&](SPaySim& s) { return s.SendCharge(account, 1000, 1, detail); }) ||
            !Purse(players, b, 1000)) {
            ADD_FAILURE() << "charged 1000";
            return nullptr;
        }
        const std::string bracket = "battle race finals bracket";
        if (!PageUntil(players, b, "br bracket", bracket, [&](const std::string& page) {
                for (const e2e::SBRFinalist& f : finalists)
                    if (page.find(f.name) == std::string::npos) return false;
                return true;
            })) {
            ADD_FAILURE() << (Pages(b, bracket).empty() ? "no bracket" : Pages(b, bracket).back());
            return nullptr;
        }
        return &b;
    }
    // Waits until the server tells the client that its premium currency reads want (within the
    // shared wait), and the world's answer to an ask agrees.
    static bool Purse(e2e::SPlayers& players, bot::SBot& b, double want) {
        if (!players.Until([&] { return b.Status().premium == want; })) return false;
        const auto v = players.Ask(b, "E2EBRPurse");
        return v && v->size() == 1 && (*v)[0] == want;
    }
    // Runs a battle race request until done() holds, again on each refusal as too soon after
    // the last one; no request runs twice otherwise.
    static bool Request(e2e::SPlayers& players, bot::SBot& b, const std::string& step,
                        const std::function<bool()>& done) {
        return players.Spaced(b, step, done, [&] { return e2e::TooSoon(b); });
    }
    // Asks a page until one of its kind satisfies done, within ms; an ask the center leaves
    // unanswered (before it knows the player) is asked again after a while.
    template <class Done>
    static bool PageUntil(e2e::SPlayers& players, bot::SBot& b, const std::string& step,
                          const std::string& head, Done done, uint32_t ms = e2e::kWaitMs) {
        const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
        while (bot::NowUs() < end) {
            const size_t before = Pages(b, head).size();
            if (!players.Spaced(
                    b, step, [&] { return Pages(b, head).size() > before; }, [&] { return e2e::TooSoon(b); },
                    kPageAnswerMs, uint32_t((end - bot::NowUs()) / 1000)))
                return false;
            if (done(Pages(b, head).back())) return true;
        }
        return false;
    }

    void TearDown() override {
        if (game.Pid() > 0 && game.SendLine("q")) {
            EXPECT_EQ(game.WaitExit(kStopMs), 0);
        }
        SSupervisedTest::TearDown();
        e2e::DropOwnDatabase(childDb);
    }

    e2e::SServerRun game;
    std::string childDb;
    std::vector<e2e::SBRFinalist> finalists;
};

// The season's week ends with Sunday: the test runs mid-week, on Saturday night (its windows
// wrap into the next week), and minutes before the week ends.
INSTANTIATE_TEST_SUITE_P(Clock, BRCrossE2E,
                         ::testing::Values(e2e::SClockAt{"Wednesday", 3, 12, 0, 0},
                                           e2e::SClockAt{"SaturdayNight", 6, 23, 30, 0},
                                           e2e::SClockAt{"WeekEnd", 0, 23, 55, 0}),
                         e2e::ClockAtName);

TEST_P(BRCrossE2E, TheChildShowsTheWarServersFinalsFlowersCountThereAndAWagerCollects) {
    e2e::SPlayers players(game.Port());
    std::string role;
    // The link's full push brings the state and the eight finalists to the child.
    bot::SBot* funded = EnterFunded(players, "brx", role);
    ASSERT_NE(funded, nullptr);
    bot::SBot& b = *funded;
    const auto purse = [&](double want) { return Purse(players, b, want); };
    const auto pageUntil = [&](const std::string& step, const std::string& head, auto done) {
        return PageUntil(players, b, step, head, done);
    };
    const std::string bracket = "battle race finals bracket";
    EXPECT_NE(Pages(b, bracket)
                  .back()
                  .find("4 matches\n  0: " + finalists[0].name + " - " + finalists[1].name + ", won by 0"),
              std::string::npos)
        << Pages(b, bracket).back();

    ASSERT_TRUE(Request(players, b, "br op 0 0 0 0 3", [&] { return !CallsOf(b, "BRPlyOpSuc").empty(); }))
        << b.Error() << ::testing::PrintToString(e2e::SocietyCodes(b));
    EXPECT_EQ(CallsOf(b, "BRPlyOpSuc")[0].values, (std::vector<double>{0, 0, 0, 0, 3}));
    EXPECT_TRUE(purse(997)) << "three flowers at 1";
    // The war server answers the gift before its database channel has written the booking.
    const std::string booking =
        "SELECT CONCAT(op_count, ':', svr_id) FROM battle_race_op WHERE kind = 0 AND role_uuid = '" + role +
        "'";
    std::string row;
    const auto booked = [&] { return OnOwn(booking, &row) && !row.empty(); };
    ASSERT_TRUE(players.Until(booked)) << "the war server booked the gift of the child's player";
    EXPECT_EQ(row, "3:1") << "the gift of the child's player, booked once";
    EXPECT_TRUE(pageUntil("br match 0 0", "battle race finals match", [](const std::string& page) {
        return page.find("group 1: 0 wins, 3 flowers") != std::string::npos;
    })) << "the child's copy follows the war server's count";

    ASSERT_TRUE(
        Request(players, b, "br wager 0 0 0 0 100", [&] { return !CallsOf(b, "BRWagerSuc").empty(); }))
        << b.Error() << ::testing::PrintToString(e2e::SocietyCodes(b));
    EXPECT_EQ(CallsOf(b, "BRWagerSuc")[0].values, (std::vector<double>{0, 0, 0, 0, 400}));
    EXPECT_TRUE(purse(897)) << "the flowers were paid once, the wager once";
    EXPECT_EQ(LogRows("event = 294 AND amount = 3 AND object_a = '" + role + "'"), 1u);

    // Match 0 decided for group 1, as the finals map reports it on the war server.
    Chunk("CBRMgr:SetFinalsWinGroup(0, '" + finalists[0].role + "', 1, '" + finalists[1].role + "', 0)");
    ASSERT_TRUE(pageUntil("br bracket", bracket, [&](const std::string& page) {
        return page.find(finalists[1].name + ", won by 1") != std::string::npos;
    }));
    // 100 + max(200 x 100 x (100 - 10) / (400 x 100), 100 x 20 / 100) = 145 vouchers.
    EXPECT_TRUE(
        Request(players, b, "br award 0 0",
                [&] { return LogRows("event = 309 AND amount = 145 AND object_a = '" + role + "'") == 1; }))
        << b.Error() << ::testing::PrintToString(e2e::SocietyCodes(b));
    // The war server's award row is written by its own log channel, apart from the child's.
    EXPECT_TRUE(players.Until(
        [&] {
            return LogRows(
                       "event = 301 AND text = 'Series=0, AgainstIdx=0, AwardIB=145, AwardBindMoney=0' AND "
                       "object_a = '" +
                       role + "'") == 1;
        },
        20000));
}

}  // namespace

namespace {

// The war server restarted on a game database whose finalists' table is away fails its read of
// the finalists: the child, linked again, mirrors the bracket without them until the table is
// back, and then the war server's read asked again brings them to the child.
class BRCrossFinalsReadE2E : public BRCrossE2E {};

INSTANTIATE_TEST_SUITE_P(Clock, BRCrossFinalsReadE2E,
                         ::testing::Values(e2e::SClockAt{"Wednesday", 3, 12, 0, 0}), e2e::ClockAtName);

TEST_P(BRCrossFinalsReadE2E, AChildGetsTheFinalistsOnceTheWarServersFailedReadIsAskedAgain) {
    e2e::SPlayers players(game.Port());
    std::string role;
    bot::SBot* funded = EnterFunded(players, "brf", role);
    ASSERT_NE(funded, nullptr);
    bot::SBot& b = *funded;
    const std::string bracket = "battle race finals bracket";
    // Whether a page names each finalist (all) or none of them.
    const auto names = [&](const std::string& page, bool all) {
        const auto named = [&](const e2e::SBRFinalist& f) { return page.find(f.name) != std::string::npos; };
        return all ? std::all_of(finalists.begin(), finalists.end(), named)
                   : std::none_of(finalists.begin(), finalists.end(), named);
    };
    StopServer();
    ASSERT_TRUE(OnOwn("RENAME TABLE battle_race_finals TO battle_race_finals_away"));
    StartServer();
    // The war server's restart under its supervisor and the child's link again come first.
    ASSERT_TRUE(PageUntil(
        players, b, "br bracket", bracket,
        [&](const std::string& page) { return page.find("4 matches") != std::string::npos && names(page, false); },
        2 * e2e::kWaitMs))
        << "the child linked again and mirrors the bracket without its finalists: "
        << Pages(b, bracket).back();
    ASSERT_TRUE(OnOwn("RENAME TABLE battle_race_finals_away TO battle_race_finals"));
    EXPECT_TRUE(PageUntil(players, b, "br bracket", bracket, [&](const std::string& page) {
        return names(page, true);
    })) << Pages(b, bracket).back();
}

}  // namespace

namespace {

// The child's wait for the war server's answer: ten seconds, room for the test to see the charge
// taken before the child asks for it back.
class BRCrossWaitE2E : public BRCrossE2E {
protected:
    void SetUp() override {
        game.Set("Cross", "AnswerWait", "10");
        BRCrossE2E::SetUp();
    }
    // The child's kept charges of a role, as ticket rows.
    size_t KeptRows(const std::string& role) const {
        return e2e::Query("SELECT ticket FROM battle_race_paid WHERE role_uuid = '" + role + "'", childDb)
            .size();
    }
    // The charges of a role written with their takes and not kept yet, as operation rows.
    size_t TakenRows(const std::string& role) const {
        return e2e::Query("SELECT op_id FROM battle_race_taken WHERE role_uuid = '" + role + "'", childDb)
            .size();
    }
    // Runs a paid request that the war server leaves unanswered (the role keeps no charge
    // before) until the child keeps its charge.
    bool Kept(e2e::SPlayers& players, bot::SBot& b, const std::string& role, const std::string& step) const {
        return Request(players, b, step, [&] { return KeptRows(role) == 1; });
    }
    // The flowers the war server counted for a role, once its database has them all (want),
    // within the shared wait; what it counted.
    std::string Flowers(e2e::SPlayers& players, const std::string& role, const std::string& want) {
        const std::string sql =
            "SELECT COALESCE(SUM(op_count), 0) FROM battle_race_op WHERE kind = 0 AND role_uuid = '" + role +
            "'";
        std::string row;
        players.Until([&] { return OnOwn(sql, &row) && row == want; });
        return row;
    }
};

INSTANTIATE_TEST_SUITE_P(Clock, BRCrossWaitE2E, ::testing::Values(e2e::SClockAt{"Wednesday", 3, 12, 0, 0}),
                         e2e::ClockAtName);

// The war server's gate of the flower bookings and of the child's cancels. While hold is 1 a
// booking is held unanswered; the next booking first hands the held one on (late). With release
// 1 a cancel first hands the held booking on, so that it is booked just before the cancel
// arrives. While holdcancel is 1 the cancels are dropped unanswered. The center's globals are
// fixed once it runs, so the state lives in a table of its own under TaskEnv; cancels counts the
// cancels that came.
constexpr const char* kHoldGate = R"(
TaskEnv.E2EGate = {hold = 1, release = 0, holdcancel = 0, cancels = 0}
local function late(gate)
    if gate.held ~= nil then
        local held = gate.held
        gate.held = nil
        CBRMgr:RmtRspDoPlyOp(unpack(held))
    end
end
CrossGate['CBRMgr:RmtRspDoPlyOp'] = function(...)
    local gate = TaskEnv.E2EGate
    if gate.hold == 1 then
        gate.held = {...}
        return
    end
    late(gate)
    CBRMgr:RmtRspDoPlyOp(...)
end
CrossGate['CBRMgr:RmtCancelPaid'] = function(...)
    local gate = TaskEnv.E2EGate
    gate.cancels = gate.cancels + 1
    if gate.holdcancel == 1 then return end
    if gate.release == 1 then late(gate) end
    CBRMgr:RmtCancelPaid(...)
end
)";

TEST_P(BRCrossWaitE2E, AnUnansweredChargeIsEitherBookedOrGivenBackNeverBoth) {
    e2e::SPlayers players(game.Port());
    std::string role;
    bot::SBot* funded = EnterFunded(players, "brw", role);
    ASSERT_NE(funded, nullptr);
    bot::SBot& b = *funded;
    Chunk(kHoldGate);
    const std::string asked =
        "Player paid step asked back, because the war server did not answer in time, "
        "RoleUUID = " +
        role + "%";
    const std::string dropped =
        "Player paid step dropped, because its ticket was cancelled or booked before, RoleUUID = " + role +
        "%";
    // Flowers whose booking the war server holds: taken and kept, until the wait ends and the
    // child asks the war server to cancel the ticket.
    const auto held = [&](int count, double before) {
        SCOPED_TRACE(count);
        const int asks = e2e::SystemLogRows(asked);
        EXPECT_TRUE(players.Until([&] { return KeptRows(role) == 0; })) << "no charge kept before";
        EXPECT_TRUE(Kept(players, b, role, "br op 0 0 0 0 " + std::to_string(count)))
            << "the child keeps the charge: " << b.Error();
        EXPECT_TRUE(Purse(players, b, before - count)) << "the world took the flowers";
        EXPECT_TRUE(e2e::WaitForRows(asked, asks + 1, e2e::kWaitMs)) << "the wait ended";
    };

    // The booking never came before the cancel: the charge comes back, and the booking that
    // arrives late (before the next one, which is answered) is refused without a give-back.
    held(3, 1000);
    EXPECT_TRUE(Purse(players, b, 1000)) << "the charge came back";
    EXPECT_TRUE(players.Until([&] { return KeptRows(role) == 0; }));
    const size_t answers = CallsOf(b, "BRPlyOpSuc").size();
    Chunk("TaskEnv.E2EGate.hold = 0");
    EXPECT_TRUE(Request(players, b, "br op 0 0 0 0 2", [&] {
        return CallsOf(b, "BRPlyOpSuc").size() > answers;
    })) << b.Error();
    EXPECT_TRUE(e2e::WaitForRows(dropped, 1, e2e::kWaitMs)) << "the late booking was refused";
    EXPECT_TRUE(Purse(players, b, 998)) << "only the answered booking is paid";
    EXPECT_EQ(Flowers(players, role, "2"), "2") << "the refused booking counts no flowers";

    // The booking came just before the cancel: the charge stands, booked once.
    Chunk("TaskEnv.E2EGate.hold = 1; TaskEnv.E2EGate.release = 1");
    held(1, 998);
    EXPECT_EQ(Flowers(players, role, "3"), "3");
    EXPECT_TRUE(players.Until([&] { return KeptRows(role) == 0; })) << "the booking settled the charge";
    EXPECT_TRUE(Purse(players, b, 997)) << "nothing came back";
    EXPECT_EQ(Value("TaskEnv.E2EGate.cancels"), "2");
}

// A charge goes to the war server only once the child's database has written its kept row: while
// the child's write of the row waits in a stall, the world has taken the money and nothing has
// reached the war server. A row the database then refuses gives the charge back and sends
// nothing: neither kept nor booked nor asked about. A row that lands sends the booking, which
// finds the row standing and is booked once.
TEST_P(BRCrossWaitE2E, AChargeReachesTheWarServerOnlyOnceItsRowIsWritten) {
    e2e::SPlayers players(game.Port());
    std::string role;
    bot::SBot* funded = EnterFunded(players, "brr", role);
    ASSERT_NE(funded, nullptr);
    bot::SBot& b = *funded;
    Chunk(kHoldGate);
    const auto arrived = [&] { return Value("TaskEnv.E2EGate.held ~= nil") == "true"; };
    const std::string roleRow = "NEW.role_uuid = '" + role + "'";
    // Flowers whose kept row the child's database holds in the stall; nothing reached the war
    // server meanwhile.
    const auto stalled = [&](e2e::SWriteStall& stall, int count, double before) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(stall.Set());
        ASSERT_TRUE(Request(players, b, "br op 0 0 0 0 " + std::to_string(count),
                            [&] { return b.Status().premium == before - count; }))
            << "the world took the flowers: " << b.Error();
        EXPECT_TRUE(Purse(players, b, before - count));
        EXPECT_TRUE(players.Until([&] { return stall.Caught(); })) << "the child's write waits";
        EXPECT_EQ(KeptRows(role), 0u);
        EXPECT_FALSE(arrived()) << "nothing reached the war server before the row";
        stall.Release();
    };

    {
        e2e::SWriteStall refused(childDb, "battle_race_paid", roleRow, e2e::SWriteStall::SEnd::kFail);
        stalled(refused, 3, 1000);
    }
    const std::string givenBack =
        "Player paid step given back, because its charge could not be kept, RoleUUID = " + role + "%";
    EXPECT_TRUE(e2e::WaitForRows(givenBack, 1, e2e::kWaitMs)) << "the refused row gave the charge back";
    EXPECT_TRUE(Purse(players, b, 1000)) << "the charge came back";
    EXPECT_EQ(KeptRows(role), 0u);
    EXPECT_FALSE(arrived()) << "nothing reached the war server";
    EXPECT_EQ(Value("TaskEnv.E2EGate.cancels"), "0") << "no ticket to ask about";
    const std::vector<int> codes = e2e::SocietyCodes(b);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1), codes.end()) << "the player was told it failed";

    {
        e2e::SWriteStall landing(childDb, "battle_race_paid", roleRow, e2e::SWriteStall::SEnd::kLand);
        stalled(landing, 2, 1000);
    }
    EXPECT_TRUE(players.Until(arrived)) << "the booking came once the row was written";
    EXPECT_EQ(KeptRows(role), 1u) << "the row stands while the war server holds the booking";
    // The held booking is booked just before the child's ask: booked once, nothing comes back.
    Chunk("TaskEnv.E2EGate.release = 1");
    EXPECT_EQ(Flowers(players, role, "2"), "2");
    EXPECT_TRUE(players.Until([&] { return KeptRows(role) == 0; })) << "the booking settled the charge";
    EXPECT_TRUE(Purse(players, b, 998)) << "only the booked flowers are paid";
    EXPECT_EQ(Value("TaskEnv.E2EGate.cancels"), "1");
}

// A premium payment writes its charge with it: a child killed after its world paid for flowers
// but before its center wrote the kept row (the write waits in a stall, which then fails it) finds
// the payment's charge at its restart, keeps it under a new ticket, which the war server never
// booked, and gives it back once.
TEST_P(BRCrossWaitE2E, APaymentOfAChildKilledBeforeItsKeptRowComesBackOnce) {
    const auto taken = [this](const std::string& role) { return TakenRows(role); };
    std::string role, name, account;
    {
        e2e::SPlayers players(game.Port());
        bot::SBot* funded = EnterFunded(players, "brn", role, &name);
        ASSERT_NE(funded, nullptr);
        account = funded->Account();
        Chunk(kHoldGate);
        e2e::SWriteStall stall(childDb, "battle_race_paid", "NEW.role_uuid = '" + role + "'",
                               e2e::SWriteStall::SEnd::kFail);
        ASSERT_TRUE(stall.Set());
        ASSERT_TRUE(
            Request(players, *funded, "br op 0 0 0 0 4", [&] { return funded->Status().premium == 996; }))
            << "the world paid for the flowers: " << funded->Error();
        ASSERT_TRUE(players.Until([&] { return stall.Caught(); })) << "the kept row's write waits";
        EXPECT_EQ(taken(role), 1u) << "the payment's charge stands with it";
        // The child dies before its kept row is written; the write caught in the stall fails.
        ASSERT_EQ(kill(game.Pid(), SIGKILL), 0);
        ASSERT_NE(game.WaitExit(10000), -1);
        game.CloseInput();
        std::remove(game.Path("stdout.txt").c_str());  // the next start's ready line is its own
    }
    EXPECT_EQ(KeptRows(role), 0u) << "no kept row outlived the child";
    EXPECT_EQ(taken(role), 1u) << "the payment's charge did";
    EXPECT_EQ(Value("TaskEnv.E2EGate.held == nil"), "true") << "nothing reached the war server";
    ASSERT_TRUE(game.StartReady(kReady, kStartMs)) << game.StartReport();
    e2e::SPlayers players(game.Port());
    EXPECT_TRUE(players.Until([&] { return taken(role) == 0 && KeptRows(role) == 0; }))
        << "kept at the start and settled";
    EXPECT_EQ(Value("TaskEnv.E2EGate.cancels"), "1") << "the war server was asked once";
    bot::SBot* again = players.Reenter(account, name);
    ASSERT_NE(again, nullptr);
    again->KeepMessages(true);
    EXPECT_TRUE(Purse(players, *again, 1000))
        << "the payment came back once: " << ::testing::PrintToString(players.Ask(*again, "E2EBRPurse"));
    EXPECT_EQ(Flowers(players, role, "0"), "0") << "the war server counted no flowers";
}

// The war server's gate of the wagers: each is dropped unanswered and counted.
constexpr const char* kDropWagers = R"(
TaskEnv.E2EWagers = 0
CrossGate['CBRMgr:RmtRspDoWager'] = function(...)
    TaskEnv.E2EWagers = TaskEnv.E2EWagers + 1
end
)";

// A bound-money wager is written with its charge before anything reaches the center: a child
// killed while the relay to its database holds the role's money write (the write lost with the
// child, or landing after it died) keeps and books nothing, and after its restart the role's
// bound money reads as before the wager, given back once when the write landed.
TEST_P(BRCrossWaitE2E, ABoundMoneyWagerOfAChildKilledBeforeItsWriteLandsIsNeitherLostNorPaidTwice) {
    Chunk(kHoldGate);
    Chunk(kDropWagers);
    // Stops the child when it runs and starts it on the database port given.
    const auto restartOn = [this](int port) {
        if (game.SendLine("q")) {
            EXPECT_EQ(game.WaitExit(kStopMs), 0);
        }
        game.CloseInput();
        std::remove(game.Path("stdout.txt").c_str());  // the next start's ready line is its own
        game.Set("Db", "Port", std::to_string(port));
        game.WriteIni();
        return game.StartReady(kReady, kStartMs);
    };
    const auto bound = [](e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EBRBind 0");
        return v && v->size() == 1 ? (*v)[0] : -1.0;
    };
    const struct {
        const char* why;
        bool lands;
    } cases[] = {{"the write lost with the child", false}, {"the write landing after the child died", true}};
    int cancels = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        e2e::SDbRelay relay(e2e::FreePort(), e2e::DbPort());
        ASSERT_TRUE(relay.Open());
        ASSERT_TRUE(restartOn(relay.Port())) << game.StartReport();
        std::string role, name, account;
        // The role's bound money as saved in the child's database.
        const auto saved = [&] {
            const auto rows =
                e2e::Query("SELECT bind_money_bag FROM role_base WHERE role_name = '" + name + "'", childDb);
            return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : std::string();
        };
        {
            e2e::SPlayers players(game.Port());
            bot::SBot* funded = EnterFunded(players, "brm", role, &name);
            ASSERT_NE(funded, nullptr);
            account = funded->Account();
            const auto given = players.Ask(*funded, "E2EBRBind 500");
            ASSERT_TRUE(given && given->size() == 1 && (*given)[0] == 500);
            ASSERT_TRUE(players.Until([&] { return saved() == "500"; })) << "the bound money was saved";
            relay.Catch("CALL SetRoleTopData ('" + name + "'");
            ASSERT_TRUE(Request(players, *funded, "br wager 0 0 0 1 200", [&] { return relay.Caught() > 0; }))
                << "the role's money write is held: " << funded->Error();
            EXPECT_EQ(bound(players, *funded), 300) << "the world took the wager";
            EXPECT_EQ(KeptRows(role), 0u) << "nothing kept before the write";
            EXPECT_EQ(TakenRows(role), 0u);
            EXPECT_EQ(Value("TaskEnv.E2EWagers"), "0") << "nothing reached the war server";
            ASSERT_EQ(kill(game.Pid(), SIGKILL), 0);
            ASSERT_NE(game.WaitExit(10000), -1);
            game.CloseInput();
        }
        if (c.lands) {
            relay.Deliver();
            e2e::SPlayers none(game.Port());
            EXPECT_TRUE(none.Until([&] { return relay.Delivered() == relay.Caught(); }));
            ++cancels;
        }
        EXPECT_EQ(TakenRows(role), c.lands ? 1u : 0u) << "the charge stands exactly with the saved take";
        EXPECT_EQ(saved(), c.lands ? "300" : "500");
        ASSERT_TRUE(restartOn(e2e::DbPort())) << game.StartReport();
        e2e::SPlayers players(game.Port());
        EXPECT_TRUE(players.Until([&] { return TakenRows(role) == 0 && KeptRows(role) == 0; }))
            << "kept at the start and settled";
        EXPECT_TRUE(players.Until([&] {
            return Value("TaskEnv.E2EGate.cancels") == std::to_string(cancels);
        })) << "the war server was asked about the landed charge only";
        const auto givebacks = [&] {
            return e2e::Query("SELECT command FROM role_gm_cmd WHERE role_name = '" + name + "'", childDb).size();
        };
        EXPECT_EQ(givebacks(), c.lands ? 1u : 0u) << "a give-back stored for the landed charge only";
        bot::SBot* again = players.Reenter(account, name);
        ASSERT_NE(again, nullptr);
        again->KeepMessages(true);
        EXPECT_TRUE(players.Until([&] { return bound(players, *again) == 500; }))
            << "neither lost nor paid twice: " << bound(players, *again);
        EXPECT_EQ(givebacks(), 0u) << "the give-back ran at the login";
        EXPECT_EQ(Value("TaskEnv.E2EWagers"), "0") << "no wager reached the war server";
    }
}

// The child reaches its game database through a relay that the test can take away.
class BRCrossLinkE2E : public BRCrossWaitE2E {
protected:
    void SetUp() override {
        const int port = e2e::FreePort();
        relay = std::make_unique<e2e::SDbRelay>(port, e2e::DbPort());
        ASSERT_TRUE(relay->Open());
        game.Set("Db", "Port", std::to_string(port));
        BRCrossWaitE2E::SetUp();
    }
    std::unique_ptr<e2e::SDbRelay> relay;
};

INSTANTIATE_TEST_SUITE_P(Clock, BRCrossLinkE2E, ::testing::Values(e2e::SClockAt{"Wednesday", 3, 12, 0, 0}),
                         e2e::ClockAtName);

// The child's database link drops while the write of a premium step's kept row waits (and lands
// after the loss, its answer lost): nothing reaches the war server while the link is away; once
// it is back the child writes the row again, finds it kept, and sends the booking, which is booked
// once; nothing comes back.
TEST_P(BRCrossLinkE2E, AKeptRowWhoseAnswerIsLostWithTheLinkIsBookedOnce) {
    e2e::SPlayers players(game.Port());
    std::string role;
    bot::SBot* funded = EnterFunded(players, "brl", role);
    ASSERT_NE(funded, nullptr);
    bot::SBot& b = *funded;
    Chunk(kHoldGate);
    Chunk("TaskEnv.E2EGate.hold = 0");
    const std::string booking =
        "SELECT op_count FROM battle_race_op WHERE kind = 0 AND role_uuid = '" + role + "'";
    std::string row;
    {
        e2e::SWriteStall landing(childDb, "battle_race_paid", "NEW.role_uuid = '" + role + "'",
                                 e2e::SWriteStall::SEnd::kLand);
        ASSERT_TRUE(landing.Set());
        ASSERT_TRUE(Request(players, b, "br op 0 0 0 0 2", [&] { return b.Status().premium == 998; }))
            << "the world paid for the flowers: " << b.Error();
        ASSERT_TRUE(players.Until([&] { return landing.Caught(); })) << "the kept row's write waits";
        ASSERT_TRUE(relay->TurnAway());
        ASSERT_TRUE(game.WaitForText("svrstartup.log", "DB link lost: channel"));
    }
    EXPECT_TRUE(OnOwn(booking, &row) && row.empty()) << "nothing reached the war server: " << row;
    ASSERT_TRUE(relay->Open());
    EXPECT_TRUE(players.Until([&] { return !CallsOf(b, "BRPlyOpSuc").empty(); }))
        << "booked once the link is back";
    EXPECT_EQ(Flowers(players, role, "2"), "2") << "booked once";
    EXPECT_TRUE(players.Until([&] { return KeptRows(role) == 0; })) << "the booking settled the charge";
    EXPECT_TRUE(Purse(players, b, 998)) << "paid once, nothing came back";
}

// The child drops the war server's second booked answer, as the war server killed right after it
// booked a step loses it; the other answers pass.
constexpr const char* kLoseSecondBooked = R"(
local booked = CrossGate['CBRMgr:ProcWarPaidBooked']
local answers = 0
CrossGate['CBRMgr:ProcWarPaidBooked'] = function(...)
    answers = answers + 1
    if answers ~= 2 then booked(...) end
end
)";

class BRCrossWarRestartE2E : public BRCrossWaitE2E {
protected:
    void SetUp() override {
        const std::string center = game.Path("scripts/utility/center.lua");
        ASSERT_TRUE(zortest::WriteFile(center, zortest::ReadFile(center) + kLoseSecondBooked));
        BRCrossWaitE2E::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Clock, BRCrossWarRestartE2E,
                         ::testing::Values(e2e::SClockAt{"Wednesday", 3, 12, 0, 0}), e2e::ClockAtName);

TEST_P(BRCrossWarRestartE2E, AStepBookedBeforeTheWarServerIsKilledStaysBookedAfterItsRestart) {
    e2e::SPlayers players(game.Port());
    std::string role;
    bot::SBot* funded = EnterFunded(players, "brt", role);
    ASSERT_NE(funded, nullptr);
    bot::SBot& b = *funded;
    const std::string bookedRows = "SELECT COUNT(*) FROM battle_race_ticket WHERE svr_id = 1 AND state = 2";
    const auto booked = [&](const std::string& want) {
        std::string count;
        return players.Until([&] { return OnOwn(bookedRows, &count) && count == want; });
    };
    const std::string asked =
        "Player paid step asked back, because the war server did not answer in time, RoleUUID = " + role +
        "%";
    // Two flowers, answered: the war server's table has their ticket booked.
    ASSERT_TRUE(Request(players, b, "br op 0 0 0 0 2", [&] { return !CallsOf(b, "BRPlyOpSuc").empty(); }))
        << b.Error();
    ASSERT_TRUE(players.Until([&] { return KeptRows(role) == 0; })) << "the answer settled the charge";
    EXPECT_TRUE(booked("1"));
    ASSERT_TRUE(Purse(players, b, 998));

    // One more, booked and written, its answer lost: the child keeps the charge when the war
    // server is killed. Its asks to cancel are dropped at the war server's gate until then, so
    // that a wait ended on a slow machine settles nothing before the kill.
    Chunk(kHoldGate);
    Chunk("TaskEnv.E2EGate.hold = 0; TaskEnv.E2EGate.holdcancel = 1");
    ASSERT_TRUE(Kept(players, b, role, "br op 0 0 0 0 1")) << "the child keeps the charge: " << b.Error();
    ASSERT_TRUE(Purse(players, b, 997)) << "the world took the flower";
    ASSERT_EQ(Flowers(players, role, "3"), "3") << "the war server booked it";
    ASSERT_TRUE(booked("2")) << "and wrote its ticket booked";
    ASSERT_EQ(KeptRows(role), 1u) << "the child still keeps the charge";
    const pid_t war = run.FindByDir();
    ASSERT_GT(war, 0);
    ASSERT_EQ(kill(war, SIGKILL), 0);
    ASSERT_TRUE(run.WaitGone(kStopMs, war));
    const int asks = e2e::SystemLogRows(asked);
    StartServer();

    // The child's wait ends and it asks the restarted war server, whose gate is its own again
    // (the chunk went with the killed process), which answers from its table.
    EXPECT_TRUE(e2e::WaitForRows(asked, asks + 1, 2 * e2e::kWaitMs)) << "the child asked";
    EXPECT_TRUE(players.Until([&] { return KeptRows(role) == 0; })) << "the charge was settled";
    EXPECT_TRUE(Purse(players, b, 997)) << "booked: nothing came back";
    EXPECT_EQ(Flowers(players, role, "3"), "3") << "booked once";
}

// A charge kept when the child is killed while the war server holds its booking: the restarted
// child reads it back and asks the war server, which never booked the ticket, to cancel it; the
// charge comes back once, at the role's next login, or at once to a role online again by the
// answer (the asks held at the war server's gate until the role is back).
TEST_P(BRCrossWaitE2E, AChargeKeptWhenTheChildIsKilledComesBackAfterItsRestart) {
    const struct {
        const char* why;
        bool online;
    } cases[] = {{"the role offline: at its next login", false}, {"the role online again: at once", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string role, name, account;
        {
            e2e::SPlayers players(game.Port());
            bot::SBot* funded = EnterFunded(players, "brk", role, &name);
            ASSERT_NE(funded, nullptr);
            account = funded->Account();
            Chunk(kHoldGate);
            ASSERT_TRUE(Kept(players, *funded, role, "br op 0 0 0 0 4"))
                << "the child keeps the charge: " << funded->Error();
            ASSERT_TRUE(Purse(players, *funded, 996)) << "the world took the flowers";
            // The child dies while the war server holds the booking.
            ASSERT_EQ(kill(game.Pid(), SIGKILL), 0);
            ASSERT_NE(game.WaitExit(10000), -1);
            game.CloseInput();
            std::remove(game.Path("stdout.txt").c_str());  // the next start's ready line is its own
        }
        EXPECT_EQ(KeptRows(role), 1u) << "the charge outlived the child";
        Chunk(std::string("TaskEnv.E2EGate.held = nil; TaskEnv.E2EGate.holdcancel = ") +
              (c.online ? "1" : "0"));
        ASSERT_TRUE(game.StartReady(kReady, kStartMs)) << game.StartReport();
        e2e::SPlayers players(game.Port());
        bot::SBot* again = nullptr;
        if (c.online) {
            again = players.Reenter(account, name);
            ASSERT_NE(again, nullptr);
            again->KeepMessages(true);
            EXPECT_TRUE(players.Until([&] { return Value("TaskEnv.E2EGate.cancels") != "0"; }))
                << "the restarted child asked";
            EXPECT_TRUE(Purse(players, *again, 996)) << "nothing came back while the asks are held";
            EXPECT_EQ(KeptRows(role), 1u);
            Chunk("TaskEnv.E2EGate.holdcancel = 0");
        }
        EXPECT_TRUE(players.Until([&] { return KeptRows(role) == 0; })) << "the charge was settled";
        if (!c.online) {
            EXPECT_EQ(Value("TaskEnv.E2EGate.cancels"), "1");
            again = players.Reenter(account, name);
            ASSERT_NE(again, nullptr);
            again->KeepMessages(true);
        }
        EXPECT_TRUE(Purse(players, *again, 1000))
            << "the charge came back: " << ::testing::PrintToString(players.Ask(*again, "E2EBRPurse"));
        EXPECT_EQ(Flowers(players, role, "0"), "0") << "the war server counted no flowers";
    }
}

}  // namespace
