// The daily activities played by the test client over loopback with the private database and the
// payment stand-in: a sign-in gives the sign-in month (137, 132 bytes) with the reward flag and
// rule 1's item, a second that day nothing, and the month comes back refreshed after a relog and a
// restart; own feedings fill the bowl (limit 3) that is emptied for vouchers; a recharge offers
// the first-charge gift once; after the recharge and FixPointCharge the recharge award gives its
// items and vouchers and draws the record; the purchase ranking comes from the platform.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botactivity.h"
#include "tools/paysim/zor_paysim.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

class SigninE2E : public e2e::SBotTest {
protected:
    static std::vector<bot::SSigninMonth> Months(const bot::SBot& b) {
        std::vector<bot::SSigninMonth> months;
        for (const bot::SServerMsg& m : b.Received()) {
            bot::SSigninMonth month;
            if (m.kind == bot::SMsgKind::kWorld && bot::ReadSigninMonth(m, month)) months.push_back(month);
        }
        return months;
    }
    static bool Rewarded(const bot::SBot& b) {
        for (const bot::SSigninMonth& m : Months(b))
            if (m.reward != 0) return true;
        return false;
    }
    static size_t Kinds(const bot::SBot& b, uint8_t family, uint8_t kind) {
        size_t n = 0;
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 2 && m.body[0] == family && m.body[1] == kind) ++n;
        return n;
    }
    // The gate call again and again (the server spaces the requests) until done holds.
    static bool Retry(e2e::SPlayers& players, bot::SBot& b, const std::string& call,
                      const std::function<bool()>& done) {
        return players.Retry(b, "call " + call, done, 400);
    }
};

TEST_F(SigninE2E, ASignInIsRewardedOnceADayAndItsMonthSurvivesARelogAndARestart) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 8);
    const std::string account = e2e::Unique("sg"), role = e2e::Unique("sgr");
    bot::SBot* b = players.Enter(account, role);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(players.Until([&] { return !Months(*b).empty(); })) << "the month at entering";
    EXPECT_EQ(Months(*b)[0].refresh, 1);
    EXPECT_TRUE(Months(*b)[0].times.empty());
    ASSERT_TRUE(Retry(players, *b, "ReqSignup", [&] { return Rewarded(*b); }));
    bot::SSigninMonth signed_;
    for (const bot::SSigninMonth& m : Months(*b))
        if (m.reward != 0) signed_ = m;
    EXPECT_EQ(signed_.times.size(), 1u);
    const auto signIns = [&] {
        return e2e::Query("SELECT COUNT(*) FROM role_signin WHERE role_name = '" + role + "'")[0][0];
    };
    EXPECT_EQ(signIns(), "1");
    // A second sign-in past the request spacing (one within it is refused as too fast) is taken
    // and does nothing.
    ASSERT_TRUE(players.Taken(*b, "call ReqSignup", [&] { return e2e::TooSoon(*b); })) << b->Error();
    EXPECT_EQ(signIns(), "1") << "one sign-in a day";
    RelogAndRestart(players, *b, account, role, [&](e2e::SPlayers& p, bot::SBot& again) {
        ASSERT_TRUE(p.Until([&] { return !Months(again).empty(); }));
        const bot::SSigninMonth m = Months(again)[0];
        EXPECT_EQ(m.refresh, 1);
        EXPECT_EQ(m.times, signed_.times) << "the month kept";
    });
}

TEST_F(SigninE2E, TheBowlTheFirstChargeGiftAndTheRechargeAward) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 8);
    const std::string account = e2e::Unique("sb"), role = e2e::Unique("sbr");
    bot::SBot* b = players.Enter(account, role);
    ASSERT_NE(b, nullptr);
    // Own feedings to the limit of 3, each after the last one's cool-down (status 2751, at least a
    // second), then the bowl emptied for vouchers.
    for (size_t fed = 1; fed <= 3; ++fed) {
        const auto suc = [&] { return CallsOf(*b, "SelfTBowlSuc").size() >= fed; };
        ASSERT_TRUE(Retry(players, *b, "ReqSelfTBowl", suc)) << fed;
    }
    EXPECT_EQ(CallsOf(*b, "SelfTBowlSuc").back().values, (std::vector<double>{3, 3}));
    ASSERT_TRUE(players.Run(*b, "call ReqTBowlGains")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "TBowlGainSuc").empty(); }));

    // A recharge through the platform offers the first-charge gift.
    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 11);
    // Above every earlier run's recharge of the day, so that the day's ranking holds it.
    const uint32_t amount = 100000000u + uint32_t(time(nullptr) % 86400) * 100;
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, amount, 1, detail); }));
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "IbRchge").empty(); }));
    const std::string acc =
        e2e::Query("SELECT acc_id FROM role_list WHERE role_name = '" + role + "'")[0][0];
    const auto firstCharge = [&] {
        const auto rows = e2e::Query("SELECT first_charge FROM account_premium WHERE acc_id = " + acc);
        return rows.empty() ? std::string("0") : rows[0][0];
    };
    ASSERT_TRUE(Retry(players, *b, "ReqGetGift", [&] { return firstCharge() == "2"; })) << "the gift taken";
    ASSERT_TRUE(players.Run(*b, "call ReqGetGift")) << b->Error();
    ASSERT_TRUE(players.Run(*b, "ping")) << b->Error();
    EXPECT_EQ(firstCharge(), "2");

    // The day's recharges ranked: the award's record is drawn.
    e2e::Query("CALL FixPointCharge()");
    const auto open = [&] {
        return e2e::Query("SELECT COUNT(*) FROM charge_reward WHERE drawn = 0 AND acc_id = " + acc)[0][0];
    };
    ASSERT_EQ(open(), "1");
    ASSERT_TRUE(Retry(players, *b, "ReqGainAward", [&] { return open() == "0"; })) << "the record drawn";
    ASSERT_TRUE(Retry(players, *b, "ReqSrhSelfRank", [&] { return Kinds(*b, 132, 5) > 0; }));
    ASSERT_TRUE(Retry(players, *b, "ReqSrhCostRank", [&] { return Kinds(*b, 132, 7) > 0; }))
        << "the purchase ranking from the platform";
    ASSERT_TRUE(players.Quit(*b)) << b->Error();
}

}  // namespace
