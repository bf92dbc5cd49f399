// The cash shop, played by the test client over loopback with premium currency recharged through
// the payment stand-in: a promotion search by name reads the sample catalogue's small potion and
// then the sales ranking; a purchase of the sample catalogue's record 1 (5 potions for 10) puts the
// potions in the bag and takes 10; a gift of 3 bundles mails 15 potions to another role; a smelt
// pays money and bound money; the other role sells a parcel of 2 premium currency for 40 money on
// the IB market, which the first buys with money (the money mailed to the seller); a welfare card
// turned (every card a sale package in this copy of the sample) is bought in shop type 13 (record
// 6, 3 potions for 15) and so received; all of it is kept over a relog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "itemlist/zor_ibshopproto.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botibshop.h"
#include "zor_botplayers.h"
#include "zor_rowshold.h"

namespace {

using e2e::CallsOf;

constexpr uint8_t kCardMsg = 0x79;  // the welfare house's card list
const std::vector<double> kBusy{1};  // a shop result: busy, or asked too soon

constexpr const char* kTestGate = R"(
function C2SGate.E2EShopState(player)
    SCallClient(player, "E2EShopState", player:GetIB(), player:CountItemInAllBox(1, 1, 1, 1, 0),
        player:GetMoneyInBox(), player:GetBindMoneyInBox())
end
)";

class IBShopE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate));
        // Every welfare card a sale package.
        const std::string cfg = run.Path("settings/item/welfarehousecfg.ini");
        std::string text = zortest::ReadFile(cfg);
        for (const char* key : {"rand0=50", "rand1=30", "rand2=20"}) {
            const size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << key;
            text.replace(at, std::strlen(key), std::string(key, 6) + (key[4] == '1' ? "100" : "0"));
        }
        ASSERT_TRUE(zortest::WriteFile(cfg, text));
    }
    // The welfare cards b was sent, in order: (slot, type, received) of each.
    static std::vector<std::vector<uint32_t>> Cards(const bot::SBot& b) {
        std::vector<std::vector<uint32_t>> cards;
        for (const bot::SServerMsg& m : b.Received()) {
            if (m.kind != bot::SMsgKind::kWorld || m.code != kCardMsg || m.body.size() < 2) continue;
            for (size_t at = 2; at + 12 <= m.body.size(); at += 12)
                cards.push_back({m.body[at], m.body[at + 1],
                                 uint32_t(m.body[at + 4] | m.body[at + 5] << 8 | m.body[at + 6] << 16 |
                                          uint32_t(m.body[at + 7]) << 24)});
        }
        return cards;
    }
    // The id of the first offer of the last premium offer page b got; -1 for none.
    static int OfferId(const bot::SBot& b) {
        const std::string pages = Pages(b);
        const size_t page = pages.rfind("premium offers page");
        const size_t at = page == std::string::npos ? page : pages.find("  offer ", page);
        int id = -1;
        if (at != std::string::npos) std::sscanf(pages.c_str() + at, "  offer %d:", &id);
        return id;
    }
    // The readable text of every shop page b got.
    static std::string Pages(const bot::SBot& b) {
        std::string text;
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.code == ibshop::kMsgKind)
                text += bot::DescribeIBShop(m.body);
        return text;
    }
    // The results of b's shop requests ("IBRes"), but for the refusals as busy or too soon after
    // the last search.
    static std::vector<std::vector<double>> Results(const bot::SBot& b) {
        std::vector<std::vector<double>> out;
        for (const bot::SClientCall& call : CallsOf(b, "IBRes"))
            if (call.values != kBusy) out.push_back(call.values);
        return out;
    }
    // Runs a shop step until done() holds, again on each refusal as busy.
    static bool Step(e2e::SPlayers& players, bot::SBot& b, const std::string& step,
                     const std::function<bool()>& done) {
        const auto busy = [&] { return CallsOf(b, "IBRes").size() - Results(b).size(); };
        return players.Spaced(b, step, done, busy);
    }
    // Asks for IB, potions, money and bound money until want(state) holds or ms pass; the last state.
    template <class Want>
    static std::vector<double> StateUntil(e2e::SPlayers& players, bot::SBot& b, Want want, uint32_t ms) {
        std::vector<double> state;
        const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
        do {
            const auto v = players.Ask(b, "E2EShopState");
            if (v && v->size() == 4) state = *v;
            if (!state.empty() && want(state)) break;
            players.Until([] { return false; }, 300);
        } while (bot::NowUs() < end);
        return state;
    }
};

TEST_F(IBShopE2E, PurchasesGiftsTheMarketSmeltingAndTheWelfareHouseAreKeptOverARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("iba"), role = e2e::Unique("ibr"),
                      friendRole = e2e::Unique("ibf");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Enter(b, role)) << b.Error();
    const std::string friendAccount = e2e::Unique("ibfa");
    bot::SBot& f = players.New(friendAccount);
    ASSERT_TRUE(players.Enter(f, friendRole)) << f.Error();

    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 61);
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, 1000, 1, detail); }));
    ASSERT_EQ(StateUntil(
                  players, b, [](const auto& s) { return s[0] == 1000; }, e2e::kWaitMs)
                  .at(0),
              1000)
        << zortest::ReadFile(run.Path("svrrunnig.log"));

    ASSERT_TRUE(players.Run(b, "ib search 0 1 8 Small")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Pages(b).find("shop 8, tab 0:") != std::string::npos; }))
        << Pages(b);
    const std::string pages = Pages(b);
    EXPECT_NE(
        pages.find(
            "shop page 1 of 1, shop 0, tab 0: 1 goods\n  goods 1: Small potion (1/1/1/1) x5 for 10, 100%"),
        std::string::npos)
        << pages;

    ASSERT_TRUE(players.Run(b, "ib buy 1 1")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !Results(b).empty(); }));
    EXPECT_EQ(Results(b)[0], std::vector<double>{0});
    std::vector<double> state = StateUntil(
        players, b, [](const auto& s) { return s[0] == 990; }, e2e::kWaitMs);
    EXPECT_EQ(state, (std::vector<double>{990, 5, state.at(2), state.at(3)})) << "5 potions for 10";
    const double money = state.at(2), bound = state.at(3);

    ASSERT_TRUE(players.Run(b, "ib gift 1 3 " + friendRole)) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Results(b).size() >= 2; }));
    EXPECT_EQ(Results(b)[1], std::vector<double>{0});
    EXPECT_EQ(StateUntil(
                  players, b, [](const auto& s) { return s[0] == 960; }, e2e::kWaitMs)
                  .at(0),
              960)
        << "three bundles for 30";
    ASSERT_TRUE(players.Until([&] {
        return !e2e::Query("SELECT id FROM mail WHERE receiver = '" + friendRole + "'").empty();
    })) << "the gift is mailed";

    ASSERT_TRUE(players.Run(b, "ib smelt")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "SmeltGSuc").empty(); }));
    state = StateUntil(
        players, b, [&](const auto& s) { return s[2] > money && s[3] > bound; }, e2e::kWaitMs);
    EXPECT_GT(state.at(2), money) << "the smelt pays money";
    EXPECT_GT(state.at(3), bound) << "and bound money";

    // The other role: premium currency, a smelt for the fee's money, then 2 premium for 40 money.
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(friendAccount, 100, 1, detail + 1); }));
    ASSERT_EQ(StateUntil(
                  players, f, [](const auto& s) { return s[0] == 100; }, e2e::kWaitMs)
                  .at(0),
              100);
    ASSERT_TRUE(players.Run(f, "ib smelt")) << f.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(f, "SmeltGSuc").empty(); }));
    ASSERT_TRUE(Step(players, f, "ib sell ib 0 40", [&] { return !Results(f).empty(); })) << f.Error();
    EXPECT_EQ(Results(f)[0], std::vector<double>{0}) << "offered";
    ASSERT_TRUE(Step(players, b, "ib market ib 0 0", [&] { return OfferId(b) > 0; })) << Pages(b);
    const double beforeMarket = StateUntil(
                                    players, b, [](const auto&) { return true; }, e2e::kWaitMs)
                                    .at(2);
    ASSERT_TRUE(Step(players, b, "ib take ib " + std::to_string(OfferId(b)), [&] {
        return Results(b).size() >= 3;
    })) << b.Error();
    EXPECT_EQ(Results(b)[2], std::vector<double>{0}) << "bought";
    state = StateUntil(
        players, b, [](const auto& s) { return s[0] == 952; }, e2e::kWaitMs);
    EXPECT_EQ(state.at(0), 952) << "950 and the parcel of 2";
    EXPECT_EQ(state.at(2), beforeMarket - 40) << "paid in money";
    ASSERT_TRUE(players.Until([&] {
        return !e2e::Query("SELECT id FROM mail WHERE receiver = '" + friendRole + "' AND money = 40")
                    .empty();
    })) << "the price is mailed to the seller";

    // A welfare card turned, its sale package bought for the card's slot.
    ASSERT_TRUE(players.Run(b, "welfare turn 0")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !Cards(b).empty(); }));
    EXPECT_EQ(Cards(b).back(), (std::vector<uint32_t>{0, 1, 0})) << "slot 0, a sale package, not bought";
    ASSERT_TRUE(Step(players, b, "ib buy 6 1", [&] { return Results(b).size() >= 4; })) << b.Error();
    EXPECT_EQ(Results(b)[3], std::vector<double>{0});
    EXPECT_EQ(Cards(b).back(), (std::vector<uint32_t>{0, 1, 1})) << "received";
    state = StateUntil(
        players, b, [](const auto& s) { return s[0] == 937 && s[1] == 8; }, e2e::kWaitMs);
    EXPECT_EQ(state.at(0), 937) << "3 potions for 15";
    EXPECT_EQ(state.at(1), 8);

    ASSERT_TRUE(players.Quit(b)) << b.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    state = StateUntil(
        players, *again, [](const auto& s) { return s[1] == 8; }, e2e::kWaitMs);
    ASSERT_EQ(state.size(), 4u);
    EXPECT_EQ(state[1], 8) << "the potions stay";
    EXPECT_GT(state[2], money) << "the smelt's money stays";
    ASSERT_TRUE(players.Until([&] { return !Cards(*again).empty(); }));
    EXPECT_EQ(Cards(*again).back(), (std::vector<uint32_t>{0, 1, 1})) << "the card stays received";
}

// A payment the database answers after the player dropped: the logout waits for it, so the
// potions bought are in the bag the role saves. Its own database: the statements on it are this
// server's alone.
class IBShopDropE2E : public IBShopE2E {
protected:
    void SetUp() override {
        if (!zortest::NeedDb()) GTEST_SKIP();
        m_Db = run.MakeOwnDatabase("zorath_test_ibq");
        ASSERT_FALSE(m_Db.empty());
        IBShopE2E::SetUp();
    }
    void TearDown() override { e2e::DropOwnDatabase(m_Db); }
    std::string m_Db;
};

TEST_F(IBShopDropE2E, APurchaseAnsweredAfterTheDropIsInTheBagWhenTheRoleReturns) {
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("ibqa"), role = e2e::Unique("ibqr");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Enter(b, role)) << b.Error();
    auto& sim = run.PaySim();
    ASSERT_TRUE(players.Until([&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | uint32_t(time(nullptr) + 97);
    ASSERT_TRUE(sim.With([&](SPaySim& s) { return s.SendCharge(account, 100, 1, detail); }));
    ASSERT_EQ(StateUntil(
                  players, b, [](const auto& s) { return s[0] == 100; }, e2e::kWaitMs)
                  .at(0),
              100);
    ASSERT_TRUE(players.Run(b, "ib search 0 1 8 Small")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Pages(b).find("shop 8, tab 0:") != std::string::npos; }))
        << Pages(b);

    // The account's balance is held: the purchase's payment waits for it, and the player drops
    // meanwhile. The payment's answer comes only once the server has taken the drop.
    const auto acc = e2e::Query("SELECT acc_id FROM account WHERE name = '" + account + "'", m_Db);
    ASSERT_EQ(acc.size(), 1u);
    e2e::SRowsHeld held("SELECT balance FROM account_cash WHERE acc_id = " + acc[0][0], m_Db);
    ASSERT_TRUE(held.Held());
    // The client's messages run in order: once the state after the purchase is answered, the
    // purchase has begun (its price asked, its payment queued).
    ASSERT_TRUE(players.Run(b, "ib buy 1 1")) << b.Error();
    ASSERT_TRUE(players.Ask(b, "E2EShopState"));
    ASSERT_TRUE(players.Run(b, "quit")) << b.Error();
    ASSERT_TRUE(run.WaitForText("svrrunnig.log", role + " Kick reason:3"));
    held.Release();

    bot::SBot* back = players.Reenter(account, role);
    ASSERT_NE(back, nullptr);
    // The balance comes from the platform after the entry: wait until it is known.
    const auto state = StateUntil(
        players, *back, [](const auto& s) { return s[0] != 0; }, e2e::kWaitMs);
    ASSERT_EQ(state.size(), 4u);
    EXPECT_EQ(state[0], 90) << "10 paid once";
    EXPECT_EQ(state[1], 5) << "for 5 potions";
}

}  // namespace
