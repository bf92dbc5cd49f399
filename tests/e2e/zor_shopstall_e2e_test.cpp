// The item lock, NPC shops and player stalls, played by the test client over loopback. A bot sets
// an item lock password, which role_base keeps as a salted digest, relogs and throws a valuable
// potion: the server asks for the password ("OpenUnlock"), a wrong one gets item message 12 and
// drops the throw, and after the right one the throw goes through. A bot buys 45 potions at shop
// 1 (stacks of 20, 20 and 5); it rents a stall for 601 s, paying two units of 600 s, and B views
// it, buys 3 of its 5 potions ("SaleItemChg" 2 to the viewers) and keeps them over a relog; a bot
// on world 2 views A's equipment with all six sections; A sells a potion, buys it back and
// repairs its sword; bots on both worlds buy the one unit of the limited row and one gets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;
using e2e::Query;

constexpr uint8_t kMsgEquipView = 0x73;
constexpr uint8_t kMsgStallGoods = 0x6F;
constexpr uint8_t kMsgChat = 126;
constexpr uint8_t kItemMsgType = 5;
constexpr uint8_t kPlaceSellBox = 9;
constexpr int32_t kUnitCost = 50;  // player_sale_min_price of the sample, per 600 s

// Test-only gate functions in the server's copy of the sample: who the caller is, on which
// world and with how much money; a grant of money, bound money (buying back pays with it) and
// items; a worn-down sword.
constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId(), player:GetItemList():GetItemboxMoney())
end

function C2SGate.E2EGive(player, money, item, count)
    player:GMEarn(money)
    player:GMBindEarn(money)
    if item == 1 then player:TaskAddItemStr("1,1,1,1", count, 0, 0, 0) end
    if item == 2 then player:TaskAddItemStr("0,12,1,1", count, 0, 0, 0) end
end

function C2SGate.E2EWear(player, id)
    player:GetItemList():ModDurabilityByID(id, -50)
end
)";

class ShopStallE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }

    struct SWho {
        uint32_t id = 0, world = 0;
        int32_t money = 0;
    };
    static SWho Who(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EWho");
        if (!v || v->size() < 3) return {};
        return {uint32_t((*v)[0]), uint32_t((*v)[1]), int32_t((*v)[2])};
    }
    // The counts of the stacks of a template b was told it holds, in the order they came.
    static std::vector<int32_t> Stacks(const bot::SBot& b, int32_t genre, int32_t detail, uint8_t room = 1) {
        std::vector<std::pair<uint32_t, int32_t>> found;
        for (const auto& [id, item] : b.Items())
            if (item.genre == genre && item.detail == detail && item.room == room)
                found.emplace_back(id, item.count);
        std::sort(found.begin(), found.end());
        std::vector<int32_t> counts;
        for (const auto& [id, count] : found) counts.push_back(count);
        return counts;
    }
    static uint32_t HeldId(const bot::SBot& b, int32_t genre, int32_t detail, int32_t count,
                           uint8_t room = 1) {
        for (const auto& [id, item] : b.Items())
            if (item.genre == genre && item.detail == detail && item.room == room &&
                (count < 0 || item.count == count))
                return id;
        return 0;
    }
    // Whether b was shown item message n.
    static bool ItemMsg(const bot::SBot& b, uint8_t n) {
        for (const bot::SServerMsg& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && m.code == kMsgChat && m.body.size() > 3 &&
                m.body[1] == 0 && m.body[2] == kItemMsgType && m.body[3] == n)
                return true;
        return false;
    }
};

TEST_F(ShopStallE2E, APasswordIsKeptAsADigestAndAValuableThrowWaitsForIt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 8);
    const std::string account = e2e::Unique("la"), role = e2e::Unique("lok");
    bot::SBot* a = players.Enter(account, role);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(
        players.Run(*a, "call E2EGive 0 1 1;call ReqResetPwd \"\" \"4711\";call ReqChgLockUIState 5 1;ping"))
        << a->Error();
    ASSERT_TRUE(players.Until([&] { return HeldId(*a, 1, 1, -1) != 0; }));
    ASSERT_TRUE(
        players.Until([&] { return !CallsOf(*a, "BoxPS").empty() && !CallsOf(*a, "SyncLMV").empty(); }));

    // After a relog the lock is on again; the base record holds a digest, not the password.
    ASSERT_TRUE(players.Quit(*a)) << a->Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Until([&] { return HeldId(*again, 1, 1, -1) != 0; }));
    const auto stored = Query("SELECT item_password FROM role_base WHERE role_name = '" + role + "'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0].rfind("$y$", 0), 0u) << stored[0][0];
    EXPECT_EQ(stored[0][0].find("4711"), std::string::npos);
    const uint32_t potion = HeldId(*again, 1, 1, -1);

    ASSERT_TRUE(players.Run(*again, "throw " + std::to_string(potion))) << again->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*again, "OpenUnlock").empty(); }));
    ASSERT_TRUE(players.Run(*again, "call ReqUnlock \"12\"")) << again->Error();
    ASSERT_TRUE(players.Until([&] { return ItemMsg(*again, 12); })) << "the wrong password's message";
    ASSERT_TRUE(players.Run(*again, "ping")) << again->Error();
    EXPECT_NE(HeldId(*again, 1, 1, -1), 0u) << "still held";
    // The wrong password dropped the held throw; the right one opens the lock for the session.
    ASSERT_TRUE(players.Run(*again, "call ReqUnlock \"4711\";ping")) << again->Error();
    EXPECT_NE(HeldId(*again, 1, 1, -1), 0u);
    ASSERT_TRUE(players.Run(*again, "throw " + std::to_string(potion))) << again->Error();
    EXPECT_TRUE(players.Until([&] { return HeldId(*again, 1, 1, -1) == 0; })) << "thrown";
}

TEST_F(ShopStallE2E, ShopsOnBothWorldsAStallOnOneAndAViewFromTheOther) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string accB = e2e::Unique("sb"), roleB = e2e::Unique("stb");
    bot::SBot* a = players.Enter(e2e::Unique("sa"), e2e::Unique("sta"));
    ASSERT_NE(a, nullptr);
    bot::SBot* b = players.Enter(accB, roleB);
    ASSERT_NE(b, nullptr);
    bot::SBot* c = players.Enter(e2e::Unique("sc"), e2e::Unique("stc"));
    ASSERT_NE(c, nullptr);
    const SWho whoA = Who(players, *a);
    ASSERT_EQ(whoA.world, 1u);
    ASSERT_EQ(Who(players, *b).world, 1u);
    ASSERT_EQ(Who(players, *c).world, 2u);

    // 45 potions come as stacks of 20, 20 and 5 for 450.
    ASSERT_TRUE(players.Run(*a, "call E2EGive 5000 2 1;ping")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return HeldId(*a, 0, 12, -1) != 0; }));
    const int32_t money = Who(players, *a).money;
    ASSERT_TRUE(players.Run(*a, "shop open 1;shop buy 1 45;ping")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return Stacks(*a, 1, 1).size() == 3; }));
    EXPECT_EQ(Stacks(*a, 1, 1), (std::vector<int32_t>{20, 20, 5}));
    EXPECT_EQ(Who(players, *a).money, money - 450);

    // A's stall: 601 s are two units; B views it and buys 3 of the 5.
    const int32_t beforeStall = Who(players, *a).money;
    ASSERT_TRUE(players.Run(*a, "stall open 601")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*a, "OpenUserSale").empty(); }));
    EXPECT_EQ(CallsOf(*a, "OpenUserSale").back().values, std::vector<double>{601});
    EXPECT_EQ(Who(players, *a).money, beforeStall - 2 * kUnitCost);
    const uint32_t five = HeldId(*a, 1, 1, 5);
    ASSERT_NE(five, 0u);
    ASSERT_TRUE(players.Run(*a, "stall add " + std::to_string(five) + " 9;stall name cheap potions;ping"))
        << a->Error();
    ASSERT_TRUE(players.Run(*b, "stall view " + std::to_string(whoA.id))) << b->Error();
    ASSERT_TRUE(players.Until([&] {
        for (const bot::SServerMsg& m : b->Received())
            if (m.kind == bot::SMsgKind::kWorld && m.code == kMsgStallGoods && m.body.size() == 491)
                return true;
        return false;
    }));
    ASSERT_FALSE(CallsOf(*b, "OpenUserSaleView").empty());
    ASSERT_TRUE(players.Run(*b, "call E2EGive 1000 0 0;ping")) << b->Error();
    const int32_t moneyB = Who(players, *b).money;
    ASSERT_TRUE(players.Run(*b, "stall buy " + std::to_string(five) + " 3")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "SaleItemChg").empty(); }));
    EXPECT_EQ(CallsOf(*b, "SaleItemChg").back().values, (std::vector<double>{double(five), 2}));
    ASSERT_TRUE(players.Until([&] { return HeldId(*b, 1, 1, 3) != 0; }));
    EXPECT_EQ(Who(players, *b).money, moneyB - 27);

    // C, on world 2, views A's equipment with every section (views are spaced by two seconds
    // from the start of the session: one sooner is refused as too fast).
    ASSERT_TRUE(players.Spaced(
        *c, "view equip " + std::to_string(whoA.id) + " 63",
        [&] {
            for (const bot::SServerMsg& m : c->Received())
                if (m.kind == bot::SMsgKind::kWorld && m.code == kMsgEquipView) return true;
            return false;
        },
        [&] { return e2e::ItemTooFast(*c); }))
        << c->Error();
    for (const bot::SServerMsg& m : c->Received()) {
        if (m.kind != bot::SMsgKind::kWorld || m.code != kMsgEquipView) continue;
        ASSERT_GE(m.body.size(), 17u);
        uint32_t viewed = 0, present = 0;
        std::memcpy(&viewed, m.body.data() + 1, 4);
        std::memcpy(&present, m.body.data() + 13, 4);
        EXPECT_EQ(viewed, whoA.id);
        EXPECT_EQ(present, 63u);
    }

    // The stall closed and the shop open again: one sold from a full stack goes to the sell box and is bought
    // back; the worn sword is repaired.
    const uint32_t full = HeldId(*a, 1, 1, 20);
    ASSERT_TRUE(players.Run(*a, "stall close;shop open 1;shop sell " + std::to_string(full) + " 1;ping"))
        << a->Error();
    ASSERT_TRUE(players.Until([&] { return HeldId(*a, 1, 1, 1, kPlaceSellBox) != 0; }));
    const uint32_t sold = HeldId(*a, 1, 1, 1, kPlaceSellBox);
    ASSERT_TRUE(players.Run(*a, "shop buyback " + std::to_string(sold) + " 1;ping")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return HeldId(*a, 1, 1, -1, kPlaceSellBox) == 0; }));
    const uint32_t sword = HeldId(*a, 0, 12, -1);
    ASSERT_TRUE(
        players.Run(*a, "call E2EWear " + std::to_string(sword) + ";shop repair " + std::to_string(sword)))
        << a->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*a, "RepaireSuc").empty(); }));

    // The one unit of row 2 goes to one of the buyers on the two worlds.
    ASSERT_TRUE(players.Run(*c, "call E2EGive 1000 0 0;shop open 1")) << c->Error();
    ASSERT_TRUE(players.Run(*a, "shop buy 2 1")) << a->Error();
    ASSERT_TRUE(players.Run(*c, "shop buy 2 1;ping")) << c->Error();
    ASSERT_TRUE(players.Run(*a, "ping")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return Stacks(*a, 1, 2).size() + Stacks(*c, 1, 2).size() >= 1; }));
    ASSERT_TRUE(players.Run(*a, "ping;ping")) << a->Error();
    ASSERT_TRUE(players.Run(*c, "ping;ping")) << c->Error();
    EXPECT_EQ(Stacks(*a, 1, 2).size() + Stacks(*c, 1, 2).size(), 1u);

    // B keeps the three over a relog.
    ASSERT_TRUE(players.Quit(*b)) << b->Error();
    bot::SBot* again = players.Reenter(accB, roleB);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(players.Until([&] { return HeldId(*again, 1, 1, 3) != 0; }));
}

}  // namespace
