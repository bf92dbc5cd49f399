// Equipment improved from the bag, played by the test client over loopback: at the sample's
// item_upgrade_pro_cfg of 40 the bot upgrades a rune blade with three stones ("UpgResult" 1,
// the stones and 100 money gone, the blade bound and the upgrade status on the body) and saves
// suit 0; after a relog the level's percentage is there, the suit list (message 0x77) of the
// three suits arrives and the database holds a 30-byte "Figure" ending 0xFF (no weapon worn).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint8_t kSuitList = 0x77;
constexpr size_t kUpgradeAt = 32, kLevel1PercentAt = 81;

// Test-only gate functions in the server's copy of the sample.
constexpr const char* kTestGate = R"(
function C2SGate.E2EGiveBlade(player)
    player:LevelUpTo(10, 0, 1)
    player:GMEarn(1000)
    player:TaskAddItemStr("0,16,2,1", 1, 0, 0, 0)
    player:TaskAddItemStr("2,2,4,1", 3, 0, 0, 0)
end

function C2SGate.E2EState(player, id)
    local list = player:GetItemList()
    local item = list:SearchID(id)
    local worn = list:GetEquipment(17)
    local status = player:GetNpc():GetStatusList():FindStatusByTpltID(17)
    SCallClient(player, "E2EState", list:GetItemboxMoney(), item ~= nil and item:GetUpgrade() or -1,
        worn ~= nil and worn:GetID() or 0, status ~= nil and 1 or 0, item ~= nil and item:IsBind() or 0)
end
)";

class EquipImproveE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    static const bot::SHeldItem* Held(const bot::SBot& b, int32_t genre, int32_t detail) {
        for (const auto& [id, item] : b.Items())
            if (item.genre == genre && item.detail == detail) return &item;
        return nullptr;
    }
    // The bot's state as the E2EState gate reports it: money, the item's level, the worn weapon's
    // id, whether the upgrade status is on the body and whether the item is bound.
    static std::vector<double> State(e2e::SPlayers& players, bot::SBot& b, uint32_t id) {
        return players.Ask(b, "E2EState " + std::to_string(id)).value_or(std::vector<double>{});
    }
    // The last suit list the bot received, empty when none.
    static bot::Bytes SuitList(const bot::SBot& b) {
        bot::Bytes last;
        for (const auto& m : b.Received())
            if (m.kind == bot::SMsgKind::kWorld && !m.body.empty() && m.body[0] == kSuitList) last = m.body;
        return last;
    }
};

TEST_F(EquipImproveE2E, AnUpgradedBladeAndTheSuitsStayOverARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port(), 16);
    const std::string account = e2e::Unique("eq"), role = e2e::Unique("eqi");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Enter(b, role)) << b.Error();
    ASSERT_TRUE(players.Run(b, "call E2EGiveBlade")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Held(b, 0, 16) != nullptr && Held(b, 2, 2) != nullptr; }, 5000));
    const uint32_t blade = Held(b, 0, 16)->id;
    const std::vector<double> before = State(players, b, blade);
    ASSERT_EQ(before.size(), 5u);

    ASSERT_TRUE(players.Run(b, "call ReqUpgradeExc " + std::to_string(blade) + " 2 2 4 1 3")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "UpgResult").empty(); }, 5000));
    const auto result = CallsOf(b, "UpgResult");
    ASSERT_EQ(result[0].values.size(), 5u);
    EXPECT_EQ(result[0].values[1], 1) << "40 x 3 stones always succeed";
    const double percent = result[0].values[2];
    EXPECT_GT(percent, 0);
    EXPECT_TRUE(players.Until([&] { return Held(b, 2, 2) == nullptr; }, 5000)) << "the three stones are gone";
    const std::vector<double> upgraded = State(players, b, blade);
    ASSERT_EQ(upgraded.size(), 5u);
    EXPECT_EQ(upgraded[0], before[0] - 100);
    EXPECT_EQ(upgraded[1], 1);
    EXPECT_EQ(upgraded[3], 1) << "the upgrade status is on the body";
    EXPECT_EQ(upgraded[4], 1) << "bound";

    ASSERT_TRUE(players.Run(b, "call ReqSaveSuit 0")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "SaveSuitSuc").empty(); }, 5000));

    ASSERT_TRUE(players.Run(b, "quit;wait 3000")) << b.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Until([&] { return Held(*again, 0, 16) != nullptr; }, 10000));
    const bot::SHeldItem& loaded = *Held(*again, 0, 16);
    EXPECT_EQ(loaded.body[kUpgradeAt], 1);
    EXPECT_EQ(loaded.body[kLevel1PercentAt], percent) << "the level's percentage";
    ASSERT_TRUE(players.Until([&] { return !SuitList(*again).empty(); }, 10000)) << "message 0x77";
    const bot::Bytes suits = SuitList(*again);
    ASSERT_EQ(suits.size(), 5u + 124u * 3u);
    const auto figure = e2e::Query("SELECT LENGTH(data), HEX(data) FROM role_data WHERE role_name = '" +
                                   role + "' AND data_name = 'Figure'");
    ASSERT_EQ(figure.size(), 1u);
    EXPECT_EQ(figure[0][0], "30");
    EXPECT_EQ(figure[0][1].substr(figure[0][1].size() - 2), "FF");
}

}  // namespace
