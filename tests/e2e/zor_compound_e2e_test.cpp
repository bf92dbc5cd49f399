// Compounding, played by the test client over loopback: a player given two red potions, a blue
// potion, money and fatigue opens the sample's compound shop 1 and carries out its first rule;
// the answer is "CompoundResult" 0, the potions, 100 money and 5 fatigue are gone and a ruby is
// in the bag. The shop's inlay rule, whose status script inlays the offered ruby into a charm
// with a slot, sends the charm's inlay data (message 116) with the ruby in a slot, and after a
// relog the ruby is still in that slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

// Test-only gate functions in the server's copy of the sample: the materials with money and
// fatigue, and the caller's money and fatigue.
constexpr const char* kTestGate = R"(
function C2SGate.E2EGiveMats(player)
    player:GMEarn(1000)
    player:TaskAddFatigue(10)
    player:TaskAddItemStr("1,1,1,1", 2, 0, 0, 0)
    player:TaskAddItemStr("1,2,1,1", 1, 0, 0, 0)
end

function C2SGate.E2EGiveInlay(player)
    player:TaskAddItemStr("0,16,1,1", 1, 0, 0, 0)
    player:TaskAddItemStr("2,1,1,1", 1, 0, 0, 0)
end

function C2SGate.E2ESlot(player, id)
    local item = player:GetItemList():SearchID(id)
    if item ~= nil then
        item:CreateSlot(1)
    end
end

function C2SGate.E2EPurse(player)
    SCallClient(player, "E2EPurse", player:GetItemList():GetItemboxMoney(), player:GetFatigue():GetTotal())
end
)";

class CompoundE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    // Money and fatigue as the player reports them; -1 without an answer.
    static std::pair<int32_t, int32_t> Purse(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EPurse");
        if (!v || v->size() < 2) return {-1, -1};
        return {int32_t((*v)[0]), int32_t((*v)[1])};
    }
    // The id of the first held item of that kind, 0 when none.
    static uint32_t Held(const bot::SBot& b, int32_t genre, int32_t detail) {
        return b.HeldOfKind(genre, detail);
    }
    // The slot holding a stone of the template (genre, detail, particular, level) in the last
    // inlay data (message 116) of an item received from message from on; -1 when none.
    static int StoneSlot(const bot::SBot& b, size_t from, uint32_t item, const int (&stone)[4]) {
        int slot = -1;
        for (size_t i = from; i < b.Received().size(); ++i) {
            const bot::Bytes& m = b.Received()[i].body;
            if (b.Received()[i].kind != bot::SMsgKind::kWorld || m.size() < 7 + 6 * 44 || m[0] != 116)
                continue;
            if ((uint32_t(m[1]) | uint32_t(m[2]) << 8 | uint32_t(m[3]) << 16 | uint32_t(m[4]) << 24) != item)
                continue;
            slot = -1;
            for (int s = 0; s < m[5] && s < 6 && slot < 0; ++s) {
                const uint8_t* e = m.data() + 7 + 44 * s;
                if (e[0] == stone[0] && (e[1] | e[2] << 8) == stone[1] && (e[3] | e[4] << 8) == stone[2] &&
                    (e[5] | e[6] << 8) == stone[3])
                    slot = s;
            }
        }
        return slot;
    }
};

TEST_F(CompoundE2E, TwoMaterialsBecomeTheRulesResult) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 4);
    bot::SBot& b = players.New(e2e::Unique("ca"));
    ASSERT_TRUE(players.Enter(b, e2e::Unique("cpa"))) << b.Error();
    ASSERT_TRUE(players.Run(b, "call E2EGiveMats")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Held(b, 1, 1) != 0 && Held(b, 1, 2) != 0; }));
    const uint32_t red = Held(b, 1, 1), blue = Held(b, 1, 2);
    const auto [money, fatigue] = Purse(players, b);
    ASSERT_GE(money, 1000);
    ASSERT_GE(fatigue, 5);

    ASSERT_TRUE(players.Run(
        b, "compound open 1;compound rule 0 0 " + std::to_string(red) + " " + std::to_string(blue)))
        << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "CompoundResult").empty(); }));
    const auto result = CallsOf(b, "CompoundResult");
    ASSERT_EQ(result.size(), 1u);
    ASSERT_FALSE(result[0].values.empty());
    EXPECT_EQ(result[0].values[0], 0);
    EXPECT_TRUE(players.Until([&] { return Held(b, 2, 1) != 0; }));
    EXPECT_EQ(Held(b, 1, 1), 0u);
    EXPECT_EQ(Held(b, 1, 2), 0u);
    EXPECT_EQ(Purse(players, b), std::make_pair(money - 100, fatigue - 5));
}

TEST_F(CompoundE2E, TheInlayRulesScriptInlaysTheStoneWhichStaysOverARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string account = e2e::Unique("ci"), role = e2e::Unique("cpi");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Enter(b, role)) << b.Error();
    ASSERT_TRUE(players.Run(b, "call E2EGiveInlay")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Held(b, 0, 16) != 0 && Held(b, 2, 1) != 0; }));
    const uint32_t charm = Held(b, 0, 16), ruby = Held(b, 2, 1);
    ASSERT_TRUE(players.Run(b, "call E2ESlot " + std::to_string(charm) + ";ping")) << b.Error();

    const size_t seen = b.Received().size();
    // Shop 1 row 2 is the inlay rule: the charm is its source, the ruby its material.
    ASSERT_TRUE(players.Run(
        b, "compound open 1;compound rule 2 " + std::to_string(charm) + " " + std::to_string(ruby)))
        << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "CompoundResult").empty(); }));
    const auto result = CallsOf(b, "CompoundResult");
    ASSERT_FALSE(result.empty());
    ASSERT_FALSE(result[0].values.empty());
    EXPECT_EQ(result[0].values[0], 0);
    constexpr int kRuby[4] = {2, 1, 1, 1};
    const int slot = StoneSlot(b, seen, charm, kRuby);
    ASSERT_GE(slot, 0) << "message 116 shows the ruby in a slot";
    EXPECT_TRUE(players.Until([&] { return Held(b, 2, 1) == 0; })) << "the one ruby left the bag";

    ASSERT_TRUE(players.Quit(b)) << b.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Until([&] { return Held(*again, 0, 16) != 0; }));
    const uint32_t loaded = Held(*again, 0, 16);
    EXPECT_TRUE(players.Until([&] { return StoneSlot(*again, 0, loaded, kRuby) == slot; }));
    EXPECT_EQ(Held(*again, 2, 1), 0u);
}

}  // namespace
