// Leagues played by the test client over loopback: a new role without a league is refused by
// the world (applying below league_use_lv with society code 23, storing gold with 45), and the
// league list search goes to the database and answers the client as [134][25]. Three bots run
// a league's life through the world, the center, the platform stand-in and the database: the
// founding at the steward, a supporter making it usable and the list search finding it, an
// invitation refused, an application listed and accepted, a promotion and a departure; the
// membership outlives a relog and a restart. In a second league a member resigning is refused, a
// member is promoted to vice leader and no further, the vice leader resigns, a member is kicked,
// and foundings under taken names are refunded: a loaded league's before the platform is asked,
// a stored one's after the platform granted the group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/zor_bytecodec.h"

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botleague.h"
#include "tools/bot/zor_bottask.h"
#include "zor_botearn.h"
#include "zor_botplayers.h"
#include "zor_leaguesteward.h"

namespace {

class LeagueE2E : public e2e::SBotTest {
protected:
    static const bot::SServerMsg* ListAnswer(const bot::SBot& b) {
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 6 && m.body[0] == 134 && m.body[1] == 25) return &m;
        return nullptr;
    }
};

TEST_F(LeagueE2E, ABotWithoutALeagueIsRefusedAndSearchesTheList) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    // The sample lets level-1 roles use leagues; this copy asks for level 2.
    const std::string cfg = run.Path("settings/task/leaguecfg.ini");
    std::string text = zortest::ReadFile(cfg);
    const size_t at = text.find("league_use_lv=1\r");
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(zortest::WriteFile(cfg, text.replace(at, 15, "league_use_lv=2")));
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 2);
    bot::SBot* b = players.Enter(e2e::Unique("lg"), e2e::Unique("lgr"));
    ASSERT_NE(b, nullptr);
    // The rate window opens 200 ms after the facet is set up; a request before then is refused
    // as busy.
    ASSERT_TRUE(e2e::LeagueStep(players, *b, "apply Lions hello")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return e2e::SocietyAnswers(*b).size() >= 1; }));
    EXPECT_EQ(e2e::SocietyAnswers(*b), std::vector<int>{23}) << "below league_use_lv";
    ASSERT_TRUE(e2e::LeagueStep(players, *b, "store 20000")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return e2e::SocietyAnswers(*b).size() >= 2; }));
    EXPECT_EQ(e2e::SocietyAnswers(*b).back(), 45) << "no league to store in";

    // The database outlives the tests: a name of this run matches no league.
    ASSERT_TRUE(players.Run(*b, "league list 0 " + e2e::Unique("none") + " \"\" 0 0 0 0 0")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return ListAnswer(*b) != nullptr; }));
    const bot::SServerMsg* answer = ListAnswer(*b);
    EXPECT_EQ(answer->body[5], 0) << "no usable league of that name";
    EXPECT_EQ(answer->body.size(), 6u);
    EXPECT_EQ(bot::DescribeLeagueMsg(*answer).rfind("league list: result 0", 0), 0u);
}

// The league family's client subs and what the checks read of them.
constexpr uint8_t kList = 25, kApplyIns = 31;
constexpr int kLeaderPos = 0, kElitePos = 3, kMemberPos = 4;
constexpr double kPositionEvent = 2, kQuitEvent = 7;  // base events: a new position, a departure
constexpr int kInviteRefused = 6;
constexpr int kViceLeaderPos = 1;
constexpr double kKickedEvent = 12;
constexpr int kNoGroup = 7, kNameTaken = 8, kPromoteHigh = 35, kMemberResign = 37;

// Test-only gates (the founders earn the founding's gold as players): contribution earned in the
// league (task value 24 holds the current contribution), and the caller's money.
constexpr const char* kLeagueGate = R"(
function C2SGate.E2ELgContrib(player, n)
    if n > 0 then player:GetLeague():GainedContribute(n) end
    SCallClient(player, "E2ELgContrib", player:GetTask():GetTaskVal(24))
end
function C2SGate.E2ELgPurse(player)
    SCallClient(player, "E2ELgPurse", player:GetItemList():GetItemboxMoney())
end
)";
constexpr int kFounderCode = 24;  // a founder of a league still being founded

class LeagueLifeE2E : public e2e::SBotTest {
protected:
    using Rows = std::vector<std::vector<std::string>>;
    // The sample as it is, with the steward by the gate (zor_leaguesteward.h).
    void SetUp() override { ASSERT_TRUE(run.AddGate(kLeagueGate)); }
    static int Position(const bot::SBot& b) { return e2e::LeaguePosition(b); }
    static std::string LeagueName(const bot::SBot& b) { return e2e::LeagueName(b); }
    static bool Usable(const bot::SBot& b) { return e2e::LeagueUsable(b); }
    // Whether the world told the bot's client the league base event with its value.
    static bool Event(const bot::SBot& b, double event, double value) {
        for (const bot::SClientCall& call : e2e::CallsOf(b, "LgNtyBaseEvent"))
            if (call.values == std::vector<double>{event, value}) return true;
        return false;
    }
    static Rows Members(const std::string& league) {
        return e2e::Query(
            "SELECT m.role_name, m.position FROM society_member m JOIN society s ON s.society_id = m.society_id "
            "WHERE s.name = '" + league + "' ORDER BY m.position, m.role_name");
    }
    static ::testing::AssertionResult OpenLeagueWindow(e2e::SPlayers& players, bot::SBot& b) {
        return e2e::OpenLeagueWindow(players, b);
    }
    static double Purse(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2ELgPurse");
        return v && !v->empty() ? (*v)[0] : -1.0;
    }
    // Whether b was told society code since the first told codes.
    static bool Told(const bot::SBot& b, size_t told, int code) {
        const std::vector<int> codes = e2e::SocietyCodes(b);
        return codes.size() > told && std::find(codes.begin() + long(told), codes.end(), code) != codes.end();
    }
    // A earns the founding's gold, founds league at the steward and B's support makes it usable.
    static void FoundUsable(e2e::SPlayers& players, bot::SBot& a, bot::SBot& b, const std::string& league) {
        ASSERT_TRUE(e2e::EarnMoney(players, a, e2e::kLeagueFoundingGold));
        ASSERT_TRUE(OpenLeagueWindow(players, a));
        ASSERT_TRUE(e2e::LeagueStep(players, a, "create " + league + " anvil")) << a.Error();
        ASSERT_TRUE(players.Until([&] { return Position(a) == kLeaderPos && LeagueName(a) == league; }))
            << "[134][21] and [134][0] to the founder; society codes "
            << ::testing::PrintToString(e2e::SocietyCodes(a));
        ASSERT_TRUE(e2e::LeagueStep(players, b, "respond " + league)) << b.Error();
        ASSERT_TRUE(players.Until([&] { return Usable(a) && Usable(b) && Position(b) == kMemberPos; }))
            << "[134][2] with state 1; B's codes " << ::testing::PrintToString(e2e::SocietyCodes(b));
    }
};

TEST_F(LeagueLifeE2E, FoundedJoinedPromotedAndLeftWithMembershipKeptOverARelogAndARestart) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string league = e2e::Unique("Ir");
    const std::string accA = e2e::Unique("lla"), roleA = e2e::Unique("llra");
    const std::string accB = e2e::Unique("llb"), roleB = e2e::Unique("llrb");
    const std::string roleC = e2e::Unique("llrc");
    {
        e2e::SPlayers players(run, 4);
        bot::SBot* a = players.Enter(accA, roleA);
        bot::SBot* b = players.Enter(accB, roleB);
        bot::SBot* c = players.Enter(e2e::Unique("llc"), roleC);
        ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);

        // A earns the gold and founds the league at the steward; the platform stand-in grants the
        // group.
        ASSERT_TRUE(e2e::EarnMoney(players, *a, e2e::kLeagueFoundingGold));
        ASSERT_TRUE(OpenLeagueWindow(players, *a));
        const auto purse = [&] { return Purse(players, *a); };
        const double before = purse();
        ASSERT_GE(before, e2e::kLeagueFoundingGold);
        ASSERT_TRUE(e2e::LeagueStep(players, *a, "create " + league + " anvil")) << a->Error();
        ASSERT_TRUE(players.Until([&] { return Position(*a) == kLeaderPos && LeagueName(*a) == league; }))
            << "[134][21] and [134][0] to the founder; society codes "
            << ::testing::PrintToString(e2e::SocietyCodes(*a));
        EXPECT_FALSE(Usable(*a)) << "a founding league is not usable";
        EXPECT_EQ(purse(), before - e2e::kLeagueFoundingGold) << "the founding's gold";
        // A second founding while his first waits for supporters is refused before any gold goes.
        const size_t told = e2e::SocietyAnswers(*a).size();
        ASSERT_TRUE(e2e::LeagueStep(players, *a, "create " + e2e::Unique("Cu") + " anvil")) << a->Error();
        ASSERT_TRUE(players.Until([&] { return e2e::SocietyAnswers(*a).size() > told; }));
        EXPECT_EQ(e2e::SocietyAnswers(*a).back(), kFounderCode);
        EXPECT_EQ(purse(), before - e2e::kLeagueFoundingGold);
        EXPECT_EQ(e2e::Query("SELECT state, leader_name, mem_count FROM society WHERE name = '" + league + "'"),
                  (Rows{{"0", roleA, "1"}}));

        // B supports it: one supporter makes it usable for both.
        ASSERT_TRUE(e2e::LeagueStep(players, *b, "respond " + league)) << b->Error();
        ASSERT_TRUE(players.Until([&] { return Usable(*a) && Usable(*b) && Position(*b) == kMemberPos; }))
            << "[134][2] with state 1; B's codes " << ::testing::PrintToString(e2e::SocietyCodes(*b));
        EXPECT_EQ(e2e::Query("SELECT state, mem_count FROM society WHERE name = '" + league + "'"),
                  (Rows{{"1", "2"}}));
        // The usable league is found in the list search.
        ASSERT_TRUE(e2e::LeagueStep(players, *c, "list 0 " + league + " \"\" 0 0 0 0 0")) << c->Error();
        ASSERT_TRUE(players.Until([&] { return !e2e::LeagueMsgs(*c, kList).empty(); }));
        EXPECT_EQ(bot::DescribeLeagueMsg(*e2e::LeagueMsgs(*c, kList).back()),
                  "league list: result 1, start 0, sort 0, 1 leagues\n  " + league + " (leader " + roleA +
                      ") level 1, 2 members");

        // C refuses an invitation: the inviter hears of it.
        ASSERT_TRUE(e2e::LeagueStep(players, *a, "invite " + roleC + " " + league)) << a->Error();
        ASSERT_TRUE(players.Until([&] { return !e2e::CallsOf(*c, "LgRecvInvite").empty(); }));
        EXPECT_EQ(e2e::CallsOf(*c, "LgRecvInvite").back().texts, (std::vector<std::string>{roleA, league}));
        ASSERT_TRUE(e2e::LeagueStep(players, *c, "invited 0 " + roleA + " " + league)) << c->Error();
        ASSERT_TRUE(players.Until([&] {
            const std::vector<int> codes = e2e::SocietyCodes(*a);
            return std::find(codes.begin(), codes.end(), kInviteRefused) != codes.end();
        })) << ::testing::PrintToString(e2e::SocietyCodes(*a));
        EXPECT_EQ(Position(*c), -1);

        // C applies; A lists the applications and accepts C's.
        ASSERT_TRUE(e2e::LeagueStep(players, *c, "apply " + league + " letmein")) << c->Error();
        int32_t operation = -1;
        for (int tries = 0; tries < 20 && operation < 0; ++tries) {
            ASSERT_TRUE(e2e::LeagueStep(players, *a, "applications 0 -1 0")) << a->Error();
            players.Until(
                [&] {
                    for (const bot::SServerMsg* m : e2e::LeagueMsgs(*a, kApplyIns)) {
                        SByteReader in(m->body.data(), m->body.size());
                        if (m->body.size() >= 5 + 53 && in.At<uint8_t>(4) >= 1 && std::string(in.TextAt(9, 17)) == roleC)
                            operation = in.At<int32_t>(5);
                    }
                    return operation >= 0;
                },
                1000);
        }
        ASSERT_GE(operation, 0) << "C's application in [134][31]";
        EXPECT_EQ(e2e::Query("SELECT COUNT(*) FROM society_offline_op WHERE id = " + std::to_string(operation)),
                  (Rows{{"1"}}));
        ASSERT_TRUE(e2e::LeagueStep(players, *a, "answer " + std::to_string(operation) + " 1 " + roleC))
            << a->Error();
        ASSERT_TRUE(players.Until([&] { return Position(*c) == kMemberPos && LeagueName(*c) == league; }))
            << ::testing::PrintToString(e2e::SocietyCodes(*a));
        EXPECT_EQ(e2e::Query("SELECT COUNT(*) FROM society_offline_op WHERE id = " + std::to_string(operation)),
                  (Rows{{"0"}}))
            << "the answered application is gone";

        // A promotes B; C leaves.
        ASSERT_TRUE(e2e::LeagueStep(players, *a, "promote " + roleB + " " + std::to_string(kElitePos)))
            << a->Error();
        ASSERT_TRUE(players.Until([&] { return Event(*b, kPositionEvent, kElitePos); }))
            << "the position event" << ::testing::PrintToString(e2e::SocietyCodes(*a));
        const auto contribution = [&](int n) {
            const auto v = players.Ask(*c, "E2ELgContrib " + std::to_string(n));
            return v && !v->empty() ? (*v)[0] : -1.0;
        };
        const double held = contribution(0);
        EXPECT_EQ(contribution(10), held + 10);
        ASSERT_TRUE(e2e::LeagueStep(players, *c, "quit movingon")) << c->Error();
        ASSERT_TRUE(players.Until([&] { return Event(*c, kQuitEvent, 0); }))
            << "the departure event" << ::testing::PrintToString(e2e::SocietyCodes(*c));
        EXPECT_EQ(contribution(0), std::floor((held + 10) / 2)) << "a departure halves the contribution";
        const Rows left = {{roleA, std::to_string(kLeaderPos)}, {roleB, std::to_string(kElitePos)}};
        ASSERT_TRUE(players.Until([&] { return Members(league) == left; })) << "the member rows";
        EXPECT_EQ(e2e::Query("SELECT mem_count FROM society WHERE name = '" + league + "'"), (Rows{{"2"}}));
        EXPECT_EQ(e2e::Query("SELECT COUNT(*) FROM society_quit_member q JOIN society s ON s.society_id = "
                             "q.society_id WHERE s.name = '" + league + "' AND q.role_name = '" + roleC + "'"),
                  (Rows{{"1"}}))
            << "a former member";

        // B's membership and position come back after a relog and a restart.
        RelogAndRestart(players, *b, accB, roleB, [&](e2e::SPlayers& again, bot::SBot& back) {
            EXPECT_TRUE(again.Until([&] {
                return Position(back) == kElitePos && LeagueName(back) == league;
            })) << "position "
                << Position(back) << ", league " << LeagueName(back);
            EXPECT_TRUE(again.Until([&] { return Usable(back); }));
        });
    }
    EXPECT_EQ(Members(league), (Rows{{roleA, "0"}, {roleB, "3"}}));
}

TEST_F(LeagueLifeE2E, KickedResignedPromotedToViceLeaderAndATakenNameRefundedAfterThePlatform) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string league = e2e::Unique("St");
    const std::string roleA = e2e::Unique("lsra"), roleB = e2e::Unique("lsrb"), roleC = e2e::Unique("lsrc");
    e2e::SPlayers players(run, 5);
    bot::SBot* a = players.Enter(e2e::Unique("lsa"), roleA);
    bot::SBot* b = players.Enter(e2e::Unique("lsb"), roleB);
    bot::SBot* c = players.Enter(e2e::Unique("lsc"), roleC);
    bot::SBot* d = players.Enter(e2e::Unique("lsd"), e2e::Unique("lsrd"));
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr && d != nullptr);
    FoundUsable(players, *a, *b, league);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(e2e::LeagueStep(players, *a, "invite " + roleC + " " + league)) << a->Error();
    ASSERT_TRUE(players.Until([&] { return !e2e::CallsOf(*c, "LgRecvInvite").empty(); }));
    ASSERT_TRUE(e2e::LeagueStep(players, *c, "invited 1 " + roleA + " " + league)) << c->Error();
    ASSERT_TRUE(players.Until([&] { return Position(*c) == kMemberPos && LeagueName(*c) == league; }))
        << ::testing::PrintToString(e2e::SocietyCodes(*c));

    // A member has no position to step down from.
    size_t told = e2e::SocietyCodes(*c).size();
    ASSERT_TRUE(e2e::LeagueStep(players, *c, "resign 0")) << c->Error();
    ASSERT_TRUE(players.Until([&] { return Told(*c, told, kMemberResign); }))
        << ::testing::PrintToString(e2e::SocietyCodes(*c));

    // A promotes B one position at a time up to vice leader; one more would reach A's own.
    for (int position = kElitePos; position >= kViceLeaderPos; --position) {
        ASSERT_TRUE(e2e::LeagueStep(players, *a, "promote " + roleB + " 0")) << a->Error();
        ASSERT_TRUE(players.Until([&] { return Event(*b, kPositionEvent, position); }))
            << "to position " << position << "; A's codes "
            << ::testing::PrintToString(e2e::SocietyCodes(*a));
    }
    ASSERT_TRUE(players.Until([&] {
        return Members(league) == Rows{{roleA, "0"}, {roleB, "1"}, {roleC, "4"}};
    }));
    told = e2e::SocietyCodes(*a).size();
    ASSERT_TRUE(e2e::LeagueStep(players, *a, "promote " + roleB + " 0")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return Told(*a, told, kPromoteHigh); }))
        << ::testing::PrintToString(e2e::SocietyCodes(*a));
    EXPECT_EQ(Members(league), (Rows{{roleA, "0"}, {roleB, "1"}, {roleC, "4"}}));

    // The vice leader resigns to a plain member.
    ASSERT_TRUE(e2e::LeagueStep(players, *b, "resign 0")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return Event(*b, kPositionEvent, kMemberPos); }))
        << ::testing::PrintToString(e2e::SocietyCodes(*b));
    ASSERT_TRUE(players.Until([&] {
        return Members(league) == Rows{{roleA, "0"}, {roleB, "4"}, {roleC, "4"}};
    }));

    // A kicks C: C is told and out of the league, the rows follow.
    ASSERT_TRUE(e2e::LeagueStep(players, *a, "kick " + roleC + " 0")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return Event(*c, kKickedEvent, 0); })) << "the kick event";
    ASSERT_TRUE(players.Until([&] { return Members(league) == Rows{{roleA, "0"}, {roleB, "4"}}; }));
    EXPECT_EQ(e2e::Query("SELECT mem_count FROM society WHERE name = '" + league + "'"), (Rows{{"2"}}));

    // D founds under taken names, each time refunded: the loaded league's name is refused before
    // the platform is asked (7); the name of a league only in the database passes the platform,
    // which grants the group, and is refused by the database (8).
    const std::string stored = e2e::Unique("Sd");
    e2e::Query("INSERT INTO society (society_id, name, state, leader_name, mem_count) VALUES ('" + stored +
               "-id', '" + stored + "', 1, 'nobody', 0)");
    ASSERT_TRUE(e2e::EarnMoney(players, *d, e2e::kLeagueFoundingGold));
    for (const auto& [name, code] : {std::pair{league, kNoGroup}, std::pair{stored, kNameTaken}}) {
        ASSERT_TRUE(OpenLeagueWindow(players, *d));
        const double before = Purse(players, *d);
        ASSERT_GE(before, e2e::kLeagueFoundingGold);
        told = e2e::SocietyCodes(*d).size();
        ASSERT_TRUE(e2e::LeagueStep(players, *d, "create " + name + " anvil")) << d->Error();
        ASSERT_TRUE(players.Until([&, code = code] { return Told(*d, told, code); }))
            << name << ": " << ::testing::PrintToString(e2e::SocietyCodes(*d));
        ASSERT_TRUE(players.Until([&] { return Purse(players, *d) == before; })) << "the refund";
        EXPECT_EQ(Position(*d), -1);
        EXPECT_EQ(e2e::Query("SELECT COUNT(*) FROM society WHERE name = '" + name + "'"), (Rows{{"1"}}));
    }
}

}  // namespace
