// Trading and viewing, played by the test client over loopback: two players of world 1 trade a
// weapon and money through the trade scripts, each paying its tax, and keep what they got over
// a relog; a player of world 2 views the weapon and the holder's equipment through the center,
// equipment views spaced by their own stamp. A request with oneself is ignored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_bottrade.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint8_t kMsgMoved = 0x6C;
constexpr uint8_t kMsgMoney = 0x70;
constexpr uint8_t kMsgItemView = 0x72;
constexpr uint8_t kMsgEquipView = 0x73;

// Test-only gate functions in the server's copy of the sample: who the caller is, on which
// world and with how much money, and a grant of money (and the sample's Iron Sword).
constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId(), player:GetItemList():GetItemboxMoney())
end

function C2SGate.E2EGive(player, sword)
    player:GMEarn(1000)
    if sword == 1 then
        player:TaskAddItemStr("0,12,1,1", 1, 0, 0, 0)
    end
end
)";

class TradeE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }

    static const bot::SServerMsg* LastOf(const bot::SBot& b, uint8_t code) {
        const bot::SServerMsg* last = nullptr;
        for (const bot::SServerMsg& msg : b.Received())
            if (msg.kind == bot::SMsgKind::kWorld && msg.code == code) last = &msg;
        return last;
    }
    static int32_t Money(const bot::SBot& b) {
        const bot::SServerMsg* msg = LastOf(b, kMsgMoney);
        int32_t money = -1;
        if (msg != nullptr && msg->body.size() >= 5) std::memcpy(&money, msg->body.data() + 1, 4);
        return money;
    }
    // The sword b holds: its id and the place kind it lies at, 0 when none.
    static std::pair<uint32_t, uint8_t> Sword(const bot::SBot& b) {
        for (const auto& [id, item] : b.Items())
            if (item.genre == 0 && item.detail == 12) return {id, item.room};
        return {0, 0};
    }
    // What b's player answers about itself: its id, world and money; zeros without an answer.
    struct SWho {
        uint32_t id = 0, world = 0;
        int32_t money = 0;
    };
    static SWho Who(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EWho");
        if (!v || v->size() < 3) return {};
        return {uint32_t((*v)[0]), uint32_t((*v)[1]), int32_t((*v)[2])};
    }
};

TEST_F(TradeE2E, TwoPlayersTradeAWeaponAndMoneyAndAPlayerOfTheOtherWorldViewsIt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string accA = e2e::Unique("ta"), accB = e2e::Unique("tb"), accC = e2e::Unique("tc");
    const std::string roleA = e2e::Unique("tra"), roleC = e2e::Unique("trc");
    bot::SBot* a = players.Enter(accA, roleA);
    ASSERT_NE(a, nullptr);
    bot::SBot* c = players.Enter(accC, roleC);
    ASSERT_NE(c, nullptr);
    bot::SBot* b = players.Enter(accB, e2e::Unique("trb"));
    ASSERT_NE(b, nullptr);
    const uint32_t idA = Who(players, *a).id, idC = Who(players, *c).id;
    ASSERT_EQ(Who(players, *a).world, 1u);
    ASSERT_EQ(Who(players, *c).world, 1u);
    ASSERT_EQ(Who(players, *b).world, 2u);

    ASSERT_TRUE(players.Run(*a, "call E2EGive 1;ping")) << a->Error();
    ASSERT_TRUE(players.Run(*c, "call E2EGive 0;ping")) << c->Error();
    ASSERT_TRUE(players.Until([&] { return Sword(*a).first != 0; }));
    const auto [sword, swordPlace] = Sword(*a);
    const int32_t moneyA = Money(*a), moneyC = Money(*c);
    ASSERT_GE(moneyA, 1000);
    ASSERT_GE(moneyC, 1000);

    // A trade with oneself is ignored: nothing comes before the answer to a later ping.
    ASSERT_TRUE(players.Run(*a, "trade invite " + std::to_string(idA) + ";ping")) << a->Error();
    EXPECT_TRUE(CallsOf(*a, "ReqTrade").empty());

    // A invites C, C accepts: "StartTrade" of 28 bytes with the partner and the tax.
    ASSERT_TRUE(players.Run(*a, "trade invite " + std::to_string(idC))) << a->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*c, "ReqTrade").empty(); }));
    EXPECT_EQ(CallsOf(*c, "ReqTrade").back().values, std::vector<double>{double(idA)});
    ASSERT_TRUE(players.Run(*c, "trade accept " + std::to_string(idA))) << c->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*a, "StartTrade").empty(); }));
    EXPECT_EQ(CallsOf(*a, "StartTrade").back().values, (std::vector<double>{double(idC), 5, 200}));
    for (const bot::SServerMsg& msg : c->Received()) {
        bot::SClientCall call;
        if (bot::ReadClientCall(msg, call) && call.name == "StartTrade") {
            EXPECT_EQ(msg.body.size(), 28u);
        }
    }

    // The move puts the sword into the offer, and C sees it at the partner's offer.
    ASSERT_EQ(swordPlace, bot::kPlaceItemBox);
    const int16_t cell = int16_t(a->Items().at(sword).body[14] | a->Items().at(sword).body[15] << 8);
    ASSERT_TRUE(a->SendRaw(bot::MovePlacePacket(bot::kPlaceItemBox, cell, bot::kPlaceTrade, 0)));
    ASSERT_TRUE(players.Until([&] { return LastOf(*a, kMsgMoved) != nullptr; }));
    ASSERT_TRUE(players.Until([&, sword = sword] {
        return Sword(*c) == std::pair<uint32_t, uint8_t>{sword, bot::kPlaceTradeOpposite};
    }));

    // Offers of 100 and 30, both lock and confirm: taxes of 7 and 5, and 70 moves from A to C.
    // Each step is handled (its ping answered) before the partner's next.
    ASSERT_TRUE(players.Run(*a, "trade money 100;ping")) << a->Error();
    ASSERT_TRUE(players.Run(*c, "trade money 30;ping")) << c->Error();
    ASSERT_TRUE(players.Run(*a, "trade lock;ping")) << a->Error();
    ASSERT_TRUE(players.Run(*c, "trade lock;ping")) << c->Error();
    ASSERT_TRUE(players.Run(*a, "trade confirm;ping")) << a->Error();
    ASSERT_TRUE(players.Run(*c, "trade confirm")) << c->Error();
    ASSERT_TRUE(players.Until(
        [&] { return !CallsOf(*a, "TradeDone").empty() && !CallsOf(*c, "TradeDone").empty(); }));
    ASSERT_TRUE(players.Until([&] { return Sword(*c).second == bot::kPlaceItemBox; }));
    EXPECT_EQ(Sword(*c).first, sword);
    EXPECT_EQ(Sword(*a).first, 0u);
    EXPECT_TRUE(players.Until([&] { return Money(*a) == moneyA - 77 && Money(*c) == moneyC + 65; }))
        << Money(*a) << " " << Money(*c);

    // B, on world 2, views the sword that C holds on world 1 (views are spaced by two seconds
    // from the start of the session: one sooner is refused as too fast).
    ASSERT_TRUE(players.Spaced(
        *b, "view item " + std::to_string(idC) + " " + std::to_string(sword),
        [&] { return LastOf(*b, kMsgItemView) != nullptr; }, [&] { return e2e::ItemTooFast(*b); }))
        << b->Error();
    uint32_t viewed = 0;
    std::memcpy(&viewed, LastOf(*b, kMsgItemView)->body.data() + 1, 4);
    EXPECT_EQ(viewed, sword);
    // Equipment views keep their own stamp: the first one right after the item view is served,
    // a second at once is not.
    const auto equipViews = [&] {
        int n = 0;
        for (const bot::SServerMsg& msg : b->Received())
            n += msg.kind == bot::SMsgKind::kWorld && msg.code == kMsgEquipView;
        return n;
    };
    ASSERT_TRUE(players.Run(*b, "view equip " + std::to_string(idC) + " 16")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return equipViews() == 1; }));
    ASSERT_TRUE(players.Run(*b, "view equip " + std::to_string(idC) + " 16;ping")) << b->Error();
    EXPECT_EQ(equipViews(), 1);

    // After a relog both keep what they got.
    ASSERT_TRUE(players.Quit(*a)) << a->Error();
    ASSERT_TRUE(players.Quit(*c)) << c->Error();
    for (const auto& [account, role, money, holds] :
         {std::tuple{accA, roleA, moneyA - 77, false}, {accC, roleC, moneyC + 65, true}}) {
        bot::SBot* again = players.Reenter(account, role);
        ASSERT_NE(again, nullptr) << role;
        ASSERT_TRUE(players.Until([&] { return again->SelfId() != 0; })) << role;
        EXPECT_EQ(Who(players, *again).money, money) << role;
        EXPECT_TRUE(players.Until([&, holds = holds] { return (Sword(*again).first != 0) == holds; }))
            << role;
    }
}

}  // namespace
