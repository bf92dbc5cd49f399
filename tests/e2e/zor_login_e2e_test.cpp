// The login road of the real server, played by the test client over loopback: the login and
// its refusals, the queue when the server is full, the role list plain and compressed,
// creation, selection, deletion, renaming and paging, entry into a world with the world's
// first messages, the role kept across logins, recharges charged once and answered, a recharge
// reaching a player in the world, and every connection slot coming back.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/zor_compressor.h"
#include "runtime/zor_tcpclient.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"
#include "zor_serverrun.h"

namespace {

using e2e::SPlayers;
using e2e::Unique;

std::vector<std::string> Names(const bot::SServerMsg& list) {
    std::vector<std::string> names;
    for (const bot::SRoleEntry& r : list.roles) names.push_back(r.name);
    return names;
}

using LoginE2E = e2e::SBotTest;

TEST_F(LoginE2E, RoleListCreationRenamingDeletionAndPaging) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    run.Set("Basesetting", "NoEnter", "1");  // created roles go back to the list
    run.WriteIni();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(run.WaitForText("svrrunnig.log", "Payment platform bound"));
    SPlayers players(run.Port());
    bot::SBot& b = players.New(Unique("acc"));
    ASSERT_TRUE(players.Run(b, "login")) << b.Error();
    EXPECT_EQ(b.LastResult(), 18);  // accepted, entry closed
    EXPECT_TRUE(b.LastRoles().roles.empty());
    EXPECT_EQ(b.LastRoles().body.size(), 10u);
    const std::string r1 = Unique("a"), r2 = Unique("b"), r3 = Unique("c"), r4 = Unique("d"),
                      r5 = Unique("e");
    ASSERT_TRUE(players.Run(b, "create " + r1 + " 1 0")) << b.Error();
    EXPECT_EQ(b.LastResult(), 1);
    ASSERT_EQ(b.LastRoles().roles.size(), 1u);
    EXPECT_EQ(b.LastRoles().body.size(), 75u);
    EXPECT_EQ(b.LastRoles().roles[0].profession, 1);
    EXPECT_EQ(b.LastRoles().roles[0].level, 1);
    EXPECT_EQ(players.Refused(b, "create " + r1 + " 0 0"), 10);  // the name is taken
    for (const std::string& r : {r2, r3, r4, r5})
        ASSERT_TRUE(players.Run(b, "create " + r + " 0 1")) << b.Error();
    const bot::SServerMsg five = b.LastRoles();
    EXPECT_EQ(five.roles.size(), 5u);
    EXPECT_EQ(five.body.size(), 335u);
    EXPECT_TRUE(five.compressed);
    EXPECT_EQ(players.Refused(b, "create " + Unique("f") + " 0 0"), 7);  // five roles
    EXPECT_EQ(players.Refused(b, "select " + r1), 19);                   // entry closed
    ASSERT_TRUE(players.Run(b, "rename " + r2 + " " + Unique("z"))) << b.Error();
    EXPECT_EQ(Names(b.LastRoles())[1], Unique("z"));
    ASSERT_TRUE(players.Run(b, "page 1")) << b.Error();
    EXPECT_EQ(b.LastRoles().page, 1);
    EXPECT_TRUE(b.LastRoles().roles.empty());
    EXPECT_EQ(b.LastRoles().total, 5);
    ASSERT_TRUE(players.Run(b, "page 0;delete " + r3)) << b.Error();
    EXPECT_EQ(b.LastResult(), 1);
    EXPECT_EQ(Names(b.LastRoles()), (std::vector<std::string>{r1, Unique("z"), r4, r5}));
}

TEST_F(LoginE2E, CreatedRoleEntersTheWorldAndIsThereAfterANewLogin) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = Unique("hero"), role = Unique("h");
    {
        SPlayers players(run.Port());
        bot::SBot& b = players.New(account);
        ASSERT_TRUE(players.Run(b, "login;create " + role + " 2 1")) << b.Error();
        EXPECT_EQ(b.Stats().entered, 1u);
        bool world = false;
        for (const bot::SServerMsg& m : b.Received()) world = world || m.kind == bot::SMsgKind::kWorld;
        EXPECT_TRUE(world);
        // The world sends its first messages and takes the client's first calls (a ping's answer
        // follows them); it holds the connection from then on.
        ASSERT_TRUE(players.Ready(b)) << b.Error();
        players.Run(b, "quit");
    }
    // The account is free again once the old session has ended, 10 seconds after its last
    // code; until then a login gets code 5, and nothing else.
    SPlayers players(run.Port(), 16);
    bot::SBot* again = nullptr;
    for (int attempt = 0; attempt < 12; ++attempt) {
        bot::SBot& b = players.New(account);
        if (players.Run(b, "login")) {
            again = &b;
            break;
        }
        ASSERT_EQ(b.Error().rfind("result 5: ", 0), 0u) << b.Error();
        b.DropSteps();
        b.Close();
        sleep(2);
    }
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Run(*again, "select " + role)) << again->Error();
    ASSERT_EQ(Names(again->LastRoles()), std::vector<std::string>{role});
    EXPECT_EQ(again->LastRoles().roles[0].profession, 2);
    EXPECT_EQ(again->LastRoles().roles[0].level, 1);
    EXPECT_EQ(again->Stats().entered, 1u);
}

// The platform's recharges of a logged-in account: the center charges the account database
// through the real procedure and answers with the balance; a repeated notice (the same detail id)
// is answered again without charging twice.
TEST_F(LoginE2E, RechargesAreChargedOnceAndAnsweredWithTheBalance) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = Unique("rich");
    SPlayers players(run.Port());
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Run(b, "login")) << b.Error();
    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr));
    struct Case {
        uint64_t detail;
        uint32_t amount, balance;
        const char* why;
    } cases[] = {{detail, 250, 250, "a first recharge"},
                 {detail + 1, 50, 300, "a second one adds"},
                 {detail + 1, 50, 300, "the platform repeats its notice"}};
    uint32_t answers = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, c.amount, 1, c.detail); }))
            << c.why;
        ++answers;
        ASSERT_TRUE(players.Until(
            [&] { return sim.With([](SPaySim& s) { return s.LastCharge().answers; }) == answers; }, 20000))
            << c.why;
        const SPaySim::SChargeAnswer got = sim.With([](SPaySim& s) { return s.LastCharge(); });
        EXPECT_EQ(got.code, 1) << c.why;
        EXPECT_EQ(got.balance, c.balance) << c.why;
        EXPECT_EQ(got.detailId, c.detail) << c.why;
    }
}

// A recharge of a player in the world: the center tells the player's world, whose player tells
// its client.
TEST_F(LoginE2E, ARechargeReachesThePlayerInTheWorld) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = Unique("rich");
    SPlayers players(run.Port());
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Run(b, "login;create " + Unique("r") + " 1 0")) << b.Error();
    ASSERT_EQ(b.Stats().entered, 1u);
    // The world keeps the new role on the sample's start point: its body answers where it stands.
    ASSERT_TRUE(players.Run(b, "where")) << b.Error();
    ASSERT_TRUE(b.InWorld() && b.Connected()) << "the world keeps the new role";
    const auto told = [&] {
        for (const bot::SServerMsg& m : b.Received()) {
            const std::string body(m.body.begin(), m.body.end());
            if (m.kind == bot::SMsgKind::kWorld && m.code == 2 && body.find("IbRchge") != std::string::npos)
                return true;
        }
        return false;
    };
    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 7);
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, 250, 1, detail); }));
    EXPECT_TRUE(players.Until(told));
    const std::string log = zortest::ReadFile(run.Path("svrrunnig.log"));
    EXPECT_EQ(log.find("Trans attach failed"), std::string::npos) << log;
}

TEST_F(LoginE2E, RefusedLoginsGetTheirCodes) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    SPlayers players(run.Port());
    bot::SBot& old = players.New(Unique("v"), 1);
    EXPECT_EQ(players.Refused(old, "login"), 4);  // another minor version
    bot::SBot& first = players.New(Unique("twice"));
    ASSERT_TRUE(players.Run(first, "login")) << first.Error();
    bot::SBot& second = players.New(Unique("twice"));
    EXPECT_EQ(players.Refused(second, "login"), 5);
    // The second is closed about 10 seconds after its code; the first goes on.
    EXPECT_TRUE(players.Until([&] { return !second.Connected(); }));
    EXPECT_TRUE(first.Connected());
    ASSERT_TRUE(players.Run(first, "page 0")) << first.Error();
}

TEST_F(LoginE2E, ThePlatformChecksThePassword) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    const std::string account = Unique("pwd");
    run.PaySim().With([&](SPaySim& s) { return s.AddAccount(account, "right-pw"), 0; });
    ASSERT_TRUE(Start());
    SPlayers players(run.Port());
    bot::SBot& wrong = players.New(account, 0, "pw");
    EXPECT_EQ(players.Refused(wrong, "login"), 6);
    // The refused session holds the account until it is closed.
    ASSERT_TRUE(players.Until([&] { return !wrong.Connected(); }));
    bot::SBot& right = players.New(account, 0, "right-pw");
    ASSERT_TRUE(players.Run(right, "login")) << right.Error();
    EXPECT_EQ(right.LastResult(), 1);
    EXPECT_EQ(run.PaySim().With([](SPaySim& s) { return s.Received(0x10003802u); }), 2u);
}

// Each kind of bad frame from the platform leaves its line in the server's log: a wrong CRC
// (the answer is dropped), and a frame announcing too many or too few bytes (the link closes
// and binds again).
TEST_F(LoginE2E, PaymentLinkFaultsAreLogged) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    constexpr uint32_t kBind = 0x10000001u, kFaultMs = 60000;
    ASSERT_TRUE(Start());
    SPlayers players(run.Port());
    const struct {
        SPaySim::SFault fault;
        const char* line;
    } faults[] = {
        {SPaySim::kBadCrc, "Payment request link: a frame with a wrong CRC was dropped"},
        {SPaySim::kOversize, "Payment request link: a frame announced more than the largest packet"},
        {SPaySim::kShortHeader, "Payment request link: a frame announced fewer bytes than its header"},
    };
    uint32_t binds = run.PaySim().With([&](SPaySim& s) { return s.Received(kBind); });
    for (const auto& f : faults) {
        // The link is bound again after a fault that closed it.
        ASSERT_TRUE(players.Until(
            [&] { return run.PaySim().With([&](SPaySim& s) { return s.Received(kBind); }) >= binds; },
            kFaultMs))
            << f.line;
        run.PaySim().With([&](SPaySim& s) { return s.SetFault(f.fault), 0; });
        bot::SBot& b = players.New(Unique("flt"));
        // Its answer is the bad frame; the bot is polled until its login has reached the platform
        // and the server has logged the fault.
        players.Run(b, "login", 100);
        EXPECT_TRUE(players.Until(
            [&] { return zortest::ReadFile(run.Path("svrrunnig.log")).find(f.line) != std::string::npos; },
            kFaultMs))
            << f.line;
        run.PaySim().With([](SPaySim& s) { return s.SetFault(SPaySim::kNoFault), 0; });
        b.Close();
        binds += f.fault == SPaySim::kBadCrc ? 0 : 1;
    }
    // The recharge link's keep-alives, sent at their own times, never took a fault meant for the
    // request link.
    EXPECT_EQ(zortest::ReadFile(run.Path("svrrunnig.log")).find("Payment recharge link: a frame"),
              std::string::npos);
}

// A start whose bind the platform leaves unanswered fails; the next start finds a fresh
// stand-in on new ports and comes up.
TEST_F(LoginE2E, AStartWhoseBindIsNotAnsweredIsMadeAgainOnAFreshStandIn) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    run.PaySim().With([](SPaySim& s) { return s.SetFault(SPaySim::kSilence), 0; });
    const std::string silent = run.Ini();
    ASSERT_TRUE(Start());
    EXPECT_NE(run.Ini(), silent) << "the payment settings point at the new stand-in";
    size_t links = 0;
    for (const std::string& line : run.PaySim().History())
        links += line.find("request link connected") != std::string::npos ? 1 : 0;
    EXPECT_EQ(links, 2u) << run.StartReport();
    EXPECT_TRUE(run.PaySim().With([](SPaySim& s) { return s.RequestBound(); }));
}

TEST_F(LoginE2E, LoginPacketsOfAnotherLengthAreDroppedUntilTheTimeOut) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    SPlayers players(run.Port());
    bot::SBot& b = players.New(Unique("len"));
    ASSERT_TRUE(players.Until([&] { return b.Connected(); }));
    bot::SLoginArgs args;
    args.account = Unique("len");
    args.password = "pw";
    args.major = 1;
    bot::Bytes pak = bot::LoginPacket(args);
    pak.pop_back();
    ASSERT_TRUE(b.SendRaw(pak));
    pak.push_back(0);
    pak.push_back(0);
    ASSERT_TRUE(b.SendRaw(pak));
    const uint64_t sent = bot::NowUs();
    ASSERT_TRUE(players.Until([&] { return !b.Connected(); }, 45000));
    const uint64_t waited = (bot::NowUs() - sent) / 1000000;
    EXPECT_GE(waited, 31u);
    EXPECT_LE(waited, 36u);
    EXPECT_TRUE(b.Received().empty());
}

TEST_F(LoginE2E, FullServerQueuesAndAdmitsWhenAPlaceFrees) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    run.Set("Net", "MaxCon", "2");
    run.WriteIni();
    ASSERT_TRUE(Start());
    SPlayers players(run.Port());
    bot::SBot& a = players.New(Unique("qa"));
    bot::SBot& b = players.New(Unique("qb"));
    ASSERT_TRUE(players.Run(a, "login")) << a.Error();
    ASSERT_TRUE(players.Run(b, "login")) << b.Error();
    bot::SBot& c = players.New(Unique("qc"));
    c.AddStep({bot::SStepOp::kLogin, {}});
    EXPECT_TRUE(players.Until([&] { return c.LastQueue() == 1; }));
    EXPECT_TRUE(c.Busy());
    a.Close();
    EXPECT_TRUE(players.Until([&] { return c.Done(); })) << c.Error();
}

// Connections closed, reset or left silent never use up the gate: after 10,000 of them a new
// client logs in.
TEST_F(LoginE2E, EveryConnectionSlotComesBack) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(run.Port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> silent;
    for (int i = 0; i < 10000; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            usleep(20000);  // the listen queue is full: the server is catching up
            --i;
            continue;
        }
        if (i % 500 == 0 && silent.size() < 20) {
            silent.push_back(fd);  // left open without a byte until the server's time-out
            continue;
        }
        if (i % 2 == 1) {
            linger reset{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        close(fd);
    }
    // The gate may still be taking the last of them; a client refused meanwhile tries again.
    SPlayers players(run.Port(), 64);
    bool in = false;
    for (int attempt = 0; attempt < 30 && !in; ++attempt) {
        bot::SBot& b = players.New(Unique("after"));
        in = players.Run(b, "login", 10000);
        if (!in) sleep(1);
    }
    EXPECT_TRUE(in);
    for (int fd : silent) close(fd);
}

}  // namespace
