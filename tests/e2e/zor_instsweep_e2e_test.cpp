// The instance sweep paid in IB, played by the test client over loopback: the bot's account is
// recharged through the payment stand-in, a one-run sweep of the sample's map 2 with one
// experience item is paid from that IB, runs out and gives its award, and the payment is reported
// to the platform, which takes it. A second sweep whose payment the account refuses gives the
// experience item back and counts no entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

// Test-only gate functions in the server's copy of the sample. Sweeps are function switch 8, which
// the sample turns on at the start. The experience item is the Red Potion (1,1,1,1), the award
// the Iron Sword (0,12,1,1).
constexpr const char* kTestGate = R"(
function C2SGate.E2ESwpPrepare(player)
    player:TaskAddItemStr("1,1,1,1", 2, 0, 0, 0)
end

function C2SGate.E2ESwp(player, count, expItems)
    player:GetInstanceClean():ReqStartInstClean(2, 0, 1, count, expItems)
end

function C2SGate.E2ESwpWindow(player)
    local c = player:GetInstanceClean()
    c:OpenInstClean()
    local function has(item) return item ~= nil and 1 or 0 end
    SCallClient(player, "E2ESwpWindow", c:GetInstCleanFshExchangeCfg(), c:CalcSpeedFshCleanNeedIB(),
        c:GetInstCleanMemAddExpPro(0), c:GetInstCleanMemAddExpPro(3), has(c:GetInstCleanAddExpProItem()),
        has(c:GetInstCleanFshItem()), has(c:GetInstCleanGainItem(2, 0, 1, 0)), has(c:GetInstCleanGainItem(2, 0, 1, 4)))
end

function C2SGate.E2ESwpState(player)
    SCallClient(player, "E2ESwpState", player:GetIB(), player:CountItemInBox(1, 1, 1, 1),
        player:CountItemInBox(0, 12, 1, 1), player:GetInstanceChoicer():GetEnterTimes(2, 0))
end
)";

// Map 2 at level 0 swept in IB: 10 IB and 2 seconds a run, 15 tenths of the base experience 100.
constexpr int kRunPrice = 10;
constexpr int kRunExp = 150;

// The bound of a wait on the server's answer or row: generous, as the suite runs many servers at
// once on a shared machine.

// The sweep's state as the server reports it.
struct SSwpState {
    int ib = -1, potions = -1, swords = -1, entered = -1;
};

// On a game database of its own: every center reports the unacknowledged IB payments of the whole
// database to its own platform stand-in, so a server of another test could take this one's.
class InstSweepE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        if (!zortest::NeedDb()) GTEST_SKIP();
        m_Db = run.MakeOwnDatabase("zorath_test_swp");
        ASSERT_FALSE(m_Db.empty());
        ASSERT_TRUE(run.AddGate(kTestGate));
        // Rule 1, level 0, IB type: 2 seconds a run, award item 0 the sword at chance 100.
        const std::string table = run.Path("settings/map/instanceclean.txt");
        std::vector<std::string> lines = Split(zortest::ReadFile(table), "\r\n");
        ASSERT_GE(lines.size(), 3u);
        std::vector<std::string> row = Split(lines[2], "\t");
        ASSERT_EQ(row.size(), 80u);
        row[2 + 16] = "2";
        row[2 + 18] = "0,12,1,1";
        row[2 + 22] = "100";
        lines[2] = Join(row, "\t");
        ASSERT_TRUE(zortest::WriteFile(table, Join(lines, "\r\n")));
        const std::string cfg = run.Path("settings/player/playercfg.ini");
        std::string text = zortest::ReadFile(cfg);
        const std::string item = "instclean_addexp_item=1,2,3,4";
        const size_t at = text.find(item);
        ASSERT_NE(at, std::string::npos);
        ASSERT_TRUE(zortest::WriteFile(cfg, text.replace(at, item.size(), "instclean_addexp_item=1,1,1,1")));
    }
    void TearDown() override { e2e::DropOwnDatabase(m_Db); }
    std::vector<std::vector<std::string>> Query(const std::string& sql) const {
        return e2e::Query(sql, m_Db);
    }
    static std::vector<std::string> Split(const std::string& text, const std::string& sep) {
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + sep.size())
            parts.push_back(text.substr(from, at - from));
        parts.push_back(text.substr(from));
        return parts;
    }
    static std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : sep) + parts[i];
        return text;
    }
    // Asks for the state until it satisfies done or ms pass; the last state answered.
    template <typename Done>
    static SSwpState StateUntil(e2e::SPlayers& players, bot::SBot& b, Done done, uint32_t ms) {
        SSwpState state;
        const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
        do {
            const auto v = players.Ask(b, "E2ESwpState");
            if (v && v->size() == 4) {
                state = {int((*v)[0]), int((*v)[1]), int((*v)[2]), int((*v)[3])};
                if (done(state)) break;
            }
            players.Until([] { return false; }, 300);
        } while (bot::NowUs() < end);
        return state;
    }
    // Polls the bots until the query's first cell reads want, asking the database twice a second.
    bool UntilCell(e2e::SPlayers& players, const std::string& sql, const std::string& want,
                   uint32_t ms) const {
        const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
        while (bot::NowUs() < end) {
            const auto rows = Query(sql);
            if (!rows.empty() && !rows[0].empty() && rows[0][0] == want) return true;
            players.Until([] { return false; }, 500);
        }
        return false;
    }

    std::string m_Db;
};

// The sweep window's scripts open it and read its prices and items: the sample's finishing price of 5
// tenths a minute (1 at least), no member bonus configured, the experience item and award item 0 set,
// no finishing item and no award item 4.
TEST_F(InstSweepE2E, TheWindowOpensAndReadsItsPricesAndItems) {
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& b = players.New(e2e::Unique("sw"));
    ASSERT_TRUE(players.Enter(b, e2e::Unique("sw"))) << b.Error();
    const auto v = players.Ask(b, "E2ESwpWindow");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, (std::vector<double>{5, 1, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(CallsOf(b, "OpenIC").size(), 1u);
}

TEST_F(InstSweepE2E, AnIBSweepIsPaidRunsAndAwardsAndARefusedPaymentGivesTheItemBack) {
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("sa"), role = e2e::Unique("sr");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Enter(b, role)) << b.Error();
    ASSERT_TRUE(players.Run(b, "call E2ESwpPrepare")) << b.Error();

    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    const uint32_t accId = sim.With([&](SPaySim& s) { return s.FindAccount(account)->id; });
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 11);
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, 100, 1, detail); }));
    SSwpState state = StateUntil(
        players, b, [](const SSwpState& s) { return s.ib == 100; }, e2e::kWaitMs);
    const SPaySim::SChargeAnswer charged = sim.With([](SPaySim& s) { return s.LastCharge(); });
    ASSERT_EQ(state.ib, 100) << "the recharge reached the player; the center answered " << charged.answers
                             << " charge(s), the last with code " << charged.code << " and balance "
                             << charged.balance << "; the server's log:\n"
                             << zortest::ReadFile(run.Path("svrrunnig.log"));
    ASSERT_EQ(state.potions, 2);

    ASSERT_TRUE(players.Run(b, "call E2ESwp 1 1")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "StartICSuc").empty(); })) << "paid and started";
    const std::vector<double> started = CallsOf(b, "StartICSuc")[0].values;
    ASSERT_EQ(started.size(), 7u);
    EXPECT_EQ(std::vector<double>(started.begin(), started.begin() + 5),
              (std::vector<double>{2, 0, 1, 1, 1}));
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "FshIC").empty(); })) << "the run completed";
    // One run and one experience item, each a run's experience.
    EXPECT_EQ(CallsOf(b, "FshIC")[0].values, std::vector<double>{2 * kRunExp});
    // The balance comes back from its own database query, after the award.
    state = StateUntil(
        players, b, [](const SSwpState& s) { return s.swords == 1 && s.ib == 100 - kRunPrice; },
        e2e::kWaitMs);
    EXPECT_EQ(state.ib, 100 - kRunPrice);
    EXPECT_EQ(state.potions, 1);
    EXPECT_EQ(state.swords, 1) << "the award";
    EXPECT_EQ(state.entered, 1) << "the run counts as an entry";

    // The payment as the platform is told of it: the sweep's kind (17), the price.
    const std::string paid = "SELECT c7, c10 FROM ib_pay WHERE account = '" + account + "'";
    EXPECT_EQ(Query(paid), (std::vector<std::vector<std::string>>{{"17", std::to_string(kRunPrice)}}));
    EXPECT_TRUE(
        UntilCell(players, "SELECT acked FROM ib_pay WHERE account = '" + account + "'", "1", e2e::kWaitMs))
        << "reported and taken";

    // The account's IB is spent elsewhere: the player still shows 90, the payment is refused.
    Query("UPDATE account_cash SET balance = 0 WHERE acc_id = " + std::to_string(accId));
    ASSERT_TRUE(players.Run(b, "call E2ESwp 1 1")) << b.Error();
    const std::string ops = "SELECT COUNT(*) FROM ib_operation WHERE acc_id = " + std::to_string(accId);
    ASSERT_TRUE(UntilCell(players, ops, "2", e2e::kWaitMs)) << "the second payment was asked";
    EXPECT_EQ(Query("SELECT ret_code FROM ib_operation WHERE acc_id = " + std::to_string(accId) +
                    " ORDER BY ret_code"),
              (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
    state = StateUntil(
        players, b, [](const SSwpState& s) { return s.potions == 1; }, e2e::kWaitMs);
    EXPECT_EQ(state.potions, 1) << "the experience item came back";
    EXPECT_EQ(state.entered, 1) << "nothing counted";
    EXPECT_EQ(CallsOf(b, "StartICSuc").size(), 1u);
    ASSERT_TRUE(players.Quit(b)) << b.Error();
}

}  // namespace
