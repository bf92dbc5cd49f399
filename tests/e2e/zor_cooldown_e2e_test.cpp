// Activity cooldowns, played by the test client over loopback: entering the world reports each
// of the sample's cooldowns ("SyncCD"); a clear paid in IB through the payment stand-in costs 100,
// is answered "ClearCDSuc", and after a relog the next one costs 200: the count of paid clears
// (task value 58) is kept with the role.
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

constexpr const char* kTestGate = R"(
function C2SGate.E2ECDClear(player, id)
    player:GetCDAgent():ReqClearCDTime(id)
end

function C2SGate.E2ECDIB(player)
    SCallClient(player, "E2ECDIB", player:GetIB())
end
)";

class CoolDownE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    // Asks for the balance until it reads want or ms pass; the last balance answered.
    static int IBUntil(e2e::SPlayers& players, bot::SBot& b, int want, uint32_t ms) {
        int ib = -1;
        const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
        do {
            const auto v = players.Ask(b, "E2ECDIB");
            if (v && !v->empty()) ib = int((*v)[0]);
            if (ib == want) break;
            players.Until([] { return false; }, 300);
        } while (bot::NowUs() < end);
        return ib;
    }
};

TEST_F(CoolDownE2E, EnteringReportsTheCooldownsAndPaidClearsCostMoreAfterARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("cda"), role = e2e::Unique("cdr");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Run(b, "login;create " + role + " 0 1") && players.Until([&] {
        return CallsOf(b, "SyncCD").size() >= 2;
    })) << b.Error();
    const auto synced = CallsOf(b, "SyncCD");
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_EQ(synced[0].values, (std::vector<double>{1, 0}));
    EXPECT_EQ(synced[1].values, (std::vector<double>{2, 0}));

    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 23);
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, 1000, 1, detail); }));
    // A generous wait: the suite runs many servers at once on a shared machine.
    ASSERT_EQ(IBUntil(players, b, 1000, e2e::kWaitMs), 1000) << zortest::ReadFile(run.Path("svrrunnig.log"));

    ASSERT_TRUE(players.Run(b, "call E2ECDClear 1")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "ClearCDSuc").empty(); })) << "paid and cleared";
    EXPECT_EQ(CallsOf(b, "ClearCDSuc")[0].values, std::vector<double>{1});
    EXPECT_EQ(IBUntil(players, b, 900, e2e::kWaitMs), 900) << "the first clear costs 100";

    ASSERT_TRUE(players.Quit(b)) << b.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(IBUntil(players, *again, 900, e2e::kWaitMs), 900);
    ASSERT_TRUE(players.Run(*again, "call E2ECDClear 1")) << again->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*again, "ClearCDSuc").empty(); }));
    EXPECT_EQ(IBUntil(players, *again, 700, e2e::kWaitMs), 700) << "the second clear costs 200";
    ASSERT_TRUE(players.Quit(*again)) << again->Error();
}

}  // namespace
