// The cash shop, played by the test client over loopback with premium currency recharged through
// the payment stand-in: a promotion search by name reads the sample catalogue's small potion and
// then the sales ranking; a purchase of the sample catalogue's record 1 (5 potions for 10) puts the
// potions in the bag and takes 10; a gift of 3 bundles mails 15 potions to another role; a smelt
// pays money; all of it is kept over a relog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "itemlist/zor_ibshopproto.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botibshop.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr const char* kTestGate = R"(
function C2SGate.E2EShopState(player)
    SCallClient(player, "E2EShopState", player:GetIB(), player:CountItemInAllBox(1, 1, 1, 1, 0),
        player:GetMoneyInBox())
end
)";

class IBShopE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    // The readable text of every shop page b got.
    static std::string Pages(const bot::SBot& b) {
        std::string text;
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.code == ibshop::kMsgKind)
                text += bot::DescribeIBShop(m.body);
        return text;
    }
    // Asks for IB, potions and money until want(state) holds or ms pass; the last state.
    template <class Want>
    static std::vector<double> StateUntil(e2e::SPlayers& players, bot::SBot& b, Want want, uint32_t ms) {
        std::vector<double> state;
        const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
        do {
            const auto v = players.Ask(b, "E2EShopState", 3000);
            if (v && v->size() == 3) state = *v;
            if (!state.empty() && want(state)) break;
            players.Until([] { return false; }, 300);
        } while (bot::NowUs() < end);
        return state;
    }
};

TEST_F(IBShopE2E, APurchaseAGiftAndASmeltAreKeptOverARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port());
    const std::string account = e2e::Unique("iba"), role = e2e::Unique("ibr"),
                      friendRole = e2e::Unique("ibf");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Run(b, "login;create " + role + " 0 1;wait 500")) << b.Error();
    bot::SBot& f = players.New(e2e::Unique("ibfa"));
    ASSERT_TRUE(players.Run(f, "login;create " + friendRole + " 0 1;wait 500")) << f.Error();

    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }, 20000));
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 61);
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, 1000, 1, detail); }));
    ASSERT_EQ(StateUntil(
                  players, b, [](const auto& s) { return s[0] == 1000; }, 60000)
                  .at(0),
              1000)
        << zortest::ReadFile(run.Path("svrrunnig.log"));

    ASSERT_TRUE(players.Run(b, "ib search 0 1 8 Small")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Pages(b).find("shop 8:") != std::string::npos; }, 20000))
        << Pages(b);
    const std::string pages = Pages(b);
    EXPECT_NE(
        pages.find("shop page 1 of 1, shop 0: 1 goods\n  goods 1: Small potion (1/1/1/1) x5 for 10, 100%"),
        std::string::npos)
        << pages;

    ASSERT_TRUE(players.Run(b, "ib buy 1 1")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "IBRes").empty(); }, 20000));
    EXPECT_EQ(CallsOf(b, "IBRes")[0].values, std::vector<double>{0});
    std::vector<double> state = StateUntil(
        players, b, [](const auto& s) { return s[0] == 990; }, 20000);
    EXPECT_EQ(state, (std::vector<double>{990, 5, state.at(2)})) << "5 potions for 10";
    const double money = state.at(2);

    ASSERT_TRUE(players.Run(b, "ib gift 1 3 " + friendRole)) << b.Error();
    ASSERT_TRUE(players.Until([&] { return CallsOf(b, "IBRes").size() >= 2; }, 20000));
    EXPECT_EQ(CallsOf(b, "IBRes")[1].values, std::vector<double>{0});
    EXPECT_EQ(StateUntil(
                  players, b, [](const auto& s) { return s[0] == 960; }, 20000)
                  .at(0),
              960)
        << "three bundles for 30";
    ASSERT_TRUE(players.Until(
        [&] { return !e2e::Query("SELECT id FROM mail WHERE receiver = '" + friendRole + "'").empty(); },
        20000))
        << "the gift is mailed";

    ASSERT_TRUE(players.Run(b, "ib smelt")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "SmeltGSuc").empty(); }, 20000));
    EXPECT_GT(StateUntil(
                  players, b, [&](const auto& s) { return s[2] > money; }, 20000)
                  .at(2),
              money);

    ASSERT_TRUE(players.Run(b, "quit;wait 3000")) << b.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    state = StateUntil(
        players, *again, [](const auto& s) { return s[1] == 5; }, 20000);
    ASSERT_EQ(state.size(), 3u);
    EXPECT_EQ(state[1], 5) << "the potions stay";
    EXPECT_GT(state[2], money) << "the smelt's money stays";
}

}  // namespace
