// Powers played by the test client on the sample: the bot offers at the first offering NPC
// (free, the extra store gains a template), takes the entry into the store (the entry leaves and
// a power is added), equips it (the move answered and the body's maximum life raised by the
// power's amount) and, with premium currency on the account, rouses the second NPC through the
// payment platform (the NPC message says awake and roused by payment, the balance is spent).
// After a relog and after the server was stopped and started again the full list (sub 6) shows
// the same record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pet/zor_powerproto.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::Query;

constexpr int32_t kEmberAmount = 4;  // level 1 x rate 100 x 4 / 100
constexpr int kRousePremium = 120;   // 12 units of price-fix row 6 at 10 each

// Test-only gate functions in the server's copy of the sample: the append of the body's
// maximum life, and the premium currency the world knows of the player.
constexpr const char* kTestGate = R"(
function C2SGate.E2ELife(player)
    SCallClient(player, "E2ELife", player:GetNpc():GetLifeUpLimit(1))
end

function C2SGate.E2EIB(player)
    SCallClient(player, "E2EIB", player:GetIB())
end
)";

class PowerE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate));
        // The first offer wakes NPC 1 for free on some draws of the world's seeded random
        // sequence, which every actor spawned at the start advances: the copy's map 1 keeps the
        // spawns whose draws leave NPC 1 asleep for the paid rouse, without the officiant, the
        // steward and the trainer.
        const std::string spawns = run.Path("settings/map/spawn/1.txt");
        std::string text = zortest::ReadFile(spawns);
        for (const char* name : {"\tofficiant\t", "\tsteward\t", "\ttrainer\t"}) {
            const size_t at = text.find(name);
            ASSERT_NE(at, std::string::npos) << name;
            const size_t begin = text.rfind('\n', at) + 1, end = text.find('\n', at);
            text.erase(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
        }
        ASSERT_TRUE(zortest::WriteFile(spawns, text));
    }
    // The type 142 messages of a sub.
    static std::vector<bot::Bytes> Sub(const bot::SBot& b, uint8_t sub) {
        std::vector<bot::Bytes> out;
        for (const bot::SServerMsg& m : b.Received()) {
            if (m.code == kPowerMsgType && m.body.size() >= 2 && m.body[1] == sub) out.push_back(m.body);
        }
        return out;
    }
    // The list message with its power ids blanked, which change with every load.
    static bot::Bytes WithoutIds(bot::Bytes list) {
        const size_t e = list[2 + power_rec_exstore_cnt], r = list[2 + power_rec_power_cnt];
        for (size_t k = 0; k < r; ++k) {
            const size_t at = 2 + power_rec_head + kPowerRecExEntry * e + kPowerRecEntry * k + 3;
            for (size_t i = 0; i < 4 && at + i < list.size(); ++i) list[at + i] = 0;
        }
        return list;
    }
};

TEST_F(PowerE2E, OfferTakeEquipAndAPaidRouseAreKeptOverARelogAndARestart) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = e2e::Unique("pa"), role = e2e::Unique("pr");
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();

    ASSERT_TRUE(players.Run(a, "power offer 0")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return !Sub(a, power_msg_exstore_add).empty(); }));
    const uint32_t drawn =
        SByteReader(Sub(a, power_msg_exstore_add)[0].data(), kPowerMsgExAddSize).At<uint32_t>(2);
    EXPECT_EQ(drawn, 1u) << "NPC 1's first offer draws from 0..10000 the first template";

    ASSERT_TRUE(players.Run(a, "power take 0")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return !Sub(a, power_msg_add).empty(); }));
    EXPECT_EQ(Sub(a, power_msg_exstore_rmv).size(), 1u);
    const bot::Bytes added = Sub(a, power_msg_add)[0];
    ASSERT_EQ(added.size(), kPowerMsgAddSize);
    EXPECT_EQ(added[3], 0) << "the store";

    const auto before = players.Ask(a, "E2ELife");
    ASSERT_TRUE(before.has_value() && before->size() == 1);
    ASSERT_TRUE(players.Run(a, "power move 0 0 1 0")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return !Sub(a, power_msg_move).empty(); }));
    EXPECT_EQ(Sub(a, power_msg_move)[0], (bot::Bytes{kPowerMsgType, power_msg_move, 0, 0, 1, 0}));
    const auto after = players.Ask(a, "E2ELife");
    ASSERT_TRUE(after.has_value() && after->size() == 1);
    EXPECT_EQ((*after)[0] - (*before)[0], kEmberAmount);

    // The balance the world reads when the role enters pays the rouse.
    ASSERT_TRUE(players.Quit(a)) << a.Error();
    Query("INSERT INTO account_cash (acc_id, game_id, balance) SELECT acc_id, game_id, " +
          std::to_string(kRousePremium) + " FROM account WHERE name = '" + account +
          "' ON DUPLICATE KEY UPDATE balance = " + std::to_string(kRousePremium));
    bot::SBot* b = players.Reenter(account, role);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(players.Until([&] { return !Sub(*b, power_msg_list).empty(); }));
    EXPECT_EQ(Sub(*b, power_msg_list)[0][2 + power_rec_power_cnt], 1) << "the equipped power";
    ASSERT_TRUE(players.Until([&] {
        const auto ib = players.Ask(*b, "E2EIB");
        return ib && ib->size() == 1 && (*ib)[0] == kRousePremium;
    })) << "the world has read the balance";
    ASSERT_TRUE(players.Run(*b, "power rouse 1")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !Sub(*b, power_msg_npc).empty(); }))
        << "paid through the platform";
    EXPECT_EQ(Sub(*b, power_msg_npc)[0], (bot::Bytes{kPowerMsgType, power_msg_npc, 1, 1, 1}));
    EXPECT_EQ(
        Query("SELECT balance FROM account_cash JOIN account USING (acc_id) WHERE name = '" + account + "'"),
        (std::vector<std::vector<std::string>>{{"0"}}));
    ASSERT_TRUE(players.Until([&] { return !Sub(*b, power_msg_exstore_add).empty(); })) << "the rouse gift";

    bot::Bytes shown;
    RelogAndRestart(players, *b, account, role, [&](e2e::SPlayers& back, bot::SBot& c) {
        ASSERT_TRUE(back.Until([&] { return !Sub(c, power_msg_list).empty(); }));
        const bot::Bytes list = WithoutIds(Sub(c, power_msg_list)[0]);
        EXPECT_EQ(list[2 + power_rec_exstore_cnt], 1) << "the gift";
        EXPECT_EQ(list[2 + power_rec_power_cnt], 1);
        EXPECT_EQ(list[2 + power_rec_npc + kPowerRecNpcFlags], 1) << "NPC 2 awake";
        EXPECT_EQ(list[2 + power_rec_npc + kPowerRecNpcFlags + 1], 1) << "roused by payment";
        if (shown.empty())
            shown = list;
        else
            EXPECT_EQ(list, shown) << "the same record after the restart";
    });
}

}  // namespace
