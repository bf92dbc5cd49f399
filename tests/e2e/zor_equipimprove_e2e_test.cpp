// Equipment improved from the bag, played by the test client over loopback: at the sample's
// item_upgrade_pro_cfg of 40 the bot upgrades a rune blade with three stones ("UpgResult" 1,
// the stones and 100 money gone, the blade bound and the upgrade status on the body), wears it,
// saves suit 0, takes it off and switches the suit back on; after a relog the level's
// percentage is there, the blade is worn, the suit list (message 0x77) of the three suits
// arrives and the database holds a 30-byte "Figure" ending with the worn blade's rolled active
// element. Treasure exploring, switched on in the server's copy of the sample, is paid with
// treasure maps and then, for the map missing, with premium currency from the account's
// balance; both draws fill the treasure bag, and that role's "Figure", with no weapon worn,
// ends 0xFF.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;
using e2e::Query;

constexpr uint8_t kSuitList = 0x77;
constexpr size_t kUpgradeAt = 32, kLevel1PercentAt = 81, kCellAt = 14;
constexpr int32_t kWeaponPart = 17;
constexpr uint8_t kTreasureBag = 13;  // the position type of room 12

// Test-only gate functions in the server's copy of the sample.
constexpr const char* kTestGate = R"(
function C2SGate.E2EGiveBlade(player)
    -- Past the open level limit, which the sample leaves unset: the blade asks level 10.
    player:LevelUpTo(10, 1, 1)
    player:GMEarn(1000)
    player:TaskAddItemStr("0,16,2,1", 1, 0, 0, 0)
    player:TaskAddItemStr("2,2,4,1", 3, 0, 0, 0)
end

function C2SGate.E2EGiveMaps(player, count)
    player:TaskAddItemStr("2,8,9,1", count, 0, 0, 0)
end

-- Treasure exploring (function switch 6, bit 5 of global task value 53, shared slot 63) on,
-- whatever global values the server loaded at its start.
function C2SGate.E2ETreasureOn(player)
    local value = SGetCenterComShrData(63) % 4294967296
    if math.floor(value / 32) % 2 == 0 then
        SChgCenterComShrData(63, value + 32)
    end
    SCallClient(player, "E2ETreasureOn", 1)
end

function C2SGate.E2EState(player, id)
    local list = player:GetItemList()
    local item = list:SearchID(id)
    local worn = list:GetEquipment(17)
    local status = player:GetNpc():GetStatusList():FindStatusByTpltID(17)
    SCallClient(player, "E2EState", list:GetItemboxMoney(), item ~= nil and item:GetUpgrade() or -1,
        worn ~= nil and worn:GetID() or 0, status ~= nil and 1 or 0, item ~= nil and item:IsBind() or 0,
        worn ~= nil and worn:GetActiveElem() or 255)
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
    // id, whether the upgrade status is on the body, whether the item is bound and the worn
    // weapon's active element (255 without one).
    static std::vector<double> State(e2e::SPlayers& players, bot::SBot& b, uint32_t id) {
        return players.Ask(b, "E2EState " + std::to_string(id)).value_or(std::vector<double>{});
    }
    // Whether the worn weapon becomes the one of that id (0: none) within a few seconds.
    static bool Worn(e2e::SPlayers& players, bot::SBot& b, uint32_t id, uint32_t worn) {
        for (int ask = 0; ask < 10; ++ask) {
            const std::vector<double> state = State(players, b, id);
            if (state.size() == 6 && state[2] == worn) return true;
            players.Until([] { return false; }, 300);
        }
        return false;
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
    e2e::SPlayers players(run, 16);
    const std::string account = e2e::Unique("eq"), role = e2e::Unique("eqi");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Enter(b, role)) << b.Error();
    ASSERT_TRUE(players.Run(b, "call E2EGiveBlade")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Held(b, 0, 16) != nullptr && Held(b, 2, 2) != nullptr; }));
    const uint32_t blade = Held(b, 0, 16)->id;
    const std::vector<double> before = State(players, b, blade);
    ASSERT_EQ(before.size(), 6u);

    ASSERT_TRUE(players.Run(b, "call ReqUpgradeExc " + std::to_string(blade) + " 2 2 4 1 3")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "UpgResult").empty(); }));
    const auto result = CallsOf(b, "UpgResult");
    ASSERT_EQ(result[0].values.size(), 5u);
    EXPECT_EQ(result[0].values[1], 1) << "40 x 3 stones always succeed";
    const double percent = result[0].values[2];
    EXPECT_GT(percent, 0);
    EXPECT_TRUE(players.Until([&] { return Held(b, 2, 2) == nullptr; })) << "the three stones are gone";
    const std::vector<double> upgraded = State(players, b, blade);
    ASSERT_EQ(upgraded.size(), 6u);
    EXPECT_EQ(upgraded[0], before[0] - 100);
    EXPECT_EQ(upgraded[1], 1);
    EXPECT_EQ(upgraded[3], 1) << "the upgrade status is on the body";
    EXPECT_EQ(upgraded[4], 1) << "bound";

    // Worn, saved as suit 0, taken off into its cell and put on again by the suit.
    const std::string cell = std::to_string(Held(b, 0, 16)->body[kCellAt]);
    ASSERT_TRUE(players.Run(b, "equip " + cell)) << b.Error();
    EXPECT_TRUE(Worn(players, b, blade, blade)) << "the blade is worn";
    ASSERT_TRUE(players.Run(b, "call ReqSaveSuit 0")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "SaveSuitSuc").empty(); }));
    ASSERT_TRUE(players.Run(b, "move 0 " + std::to_string(kWeaponPart) + " 0 1 " + cell + " 0")) << b.Error();
    EXPECT_TRUE(Worn(players, b, blade, 0)) << "taken off";
    ASSERT_TRUE(players.Run(b, "call ReqSwitchSuit 0")) << b.Error();
    EXPECT_TRUE(Worn(players, b, blade, blade)) << "suit 0 puts it on again";

    ASSERT_TRUE(players.Quit(b)) << b.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Until([&] { return Held(*again, 0, 16) != nullptr; }));
    const bot::SHeldItem& loaded = *Held(*again, 0, 16);
    EXPECT_EQ(loaded.body[kUpgradeAt], 1);
    EXPECT_EQ(loaded.body[kLevel1PercentAt], percent) << "the level's percentage";
    EXPECT_TRUE(Worn(players, *again, loaded.id, loaded.id)) << "still worn";
    const std::vector<double> worn = State(players, *again, loaded.id);
    ASSERT_EQ(worn.size(), 6u);
    ASSERT_TRUE(players.Until([&] { return !SuitList(*again).empty(); })) << "message 0x77";
    const bot::Bytes suits = SuitList(*again);
    ASSERT_EQ(suits.size(), 5u + 124u * 3u);
    const auto figure = Query("SELECT LENGTH(data), HEX(data) FROM role_data WHERE role_name = '" + role +
                              "' AND data_name = 'Figure'");
    ASSERT_EQ(figure.size(), 1u);
    EXPECT_EQ(figure[0][0], "30");
    EXPECT_EQ(std::stoi(figure[0][1].substr(figure[0][1].size() - 2), nullptr, 16), worn[5])
        << "the worn blade's active element";
}

// The center's copy of the sample switches treasure exploring (switch 6) on. Area 0 at level 0
// draws three times for three maps (price-fix row 4, 5 premium each): held maps pay the first
// draw, two maps and 5 premium the second.
TEST_F(EquipImproveE2E, TreasureIsPaidWithMapsThenPremiumAndFillsTheTreasureBag) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 16);
    const std::string account = e2e::Unique("tr"), role = e2e::Unique("tre");
    bot::SBot& b = players.New(account);
    ASSERT_TRUE(players.Run(b, "login;create " + role + " 0 1")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return b.SelfId() != 0; }));
    const auto inBag = [](const bot::SBot& who) {
        int n = 0;
        for (const auto& [id, item] : who.Items())
            if (item.room == kTreasureBag) n += std::max(item.count, 1);
        return n;
    };
    ASSERT_TRUE(players.Ask(b, "E2ETreasureOn").has_value());
    ASSERT_TRUE(players.Run(b, "call E2EGiveMaps 5")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return Held(b, 2, 8) != nullptr; }));
    // A draw waits out the 500 ms spacing of draws, counted from entering the world.
    const auto spacing = [&] { players.Until([] { return false; }, 600); };
    spacing();
    ASSERT_TRUE(players.Run(b, "call ReqExploreTreasure 0 0")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return CallsOf(b, "NtyTRwd").size() == 1; })) << "paid with maps";
    EXPECT_EQ(CallsOf(b, "NtyTRwd")[0].table.size(), 3u);
    ASSERT_TRUE(players.Until([&] { return inBag(b) >= 1; }));
    ASSERT_TRUE(players.Quit(b)) << b.Error();
    // The balance the world reads when the role enters.
    Query(
        "INSERT INTO account_cash (acc_id, game_id, balance) SELECT acc_id, game_id, 5 FROM account WHERE "
        "name = '" +
        account + "' ON DUPLICATE KEY UPDATE balance = 5");
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Until([&] { return Held(*again, 2, 8) != nullptr && inBag(*again) >= 1; }));
    const int first = inBag(*again);
    spacing();
    ASSERT_TRUE(players.Run(*again, "call ReqExploreTreasure 0 0")) << again->Error();
    ASSERT_TRUE(players.Until([&] { return CallsOf(*again, "NtyTRwd").size() == 1; }))
        << "paid with two maps and 5 premium";
    EXPECT_TRUE(players.Until([&] { return Held(*again, 2, 8) == nullptr && inBag(*again) > first; }));
    EXPECT_EQ(
        Query("SELECT balance FROM account_cash JOIN account USING (acc_id) WHERE name = '" + account + "'"),
        (std::vector<std::vector<std::string>>{{"0"}}));
    const auto figure = Query("SELECT LENGTH(data), HEX(data) FROM role_data WHERE role_name = '" + role +
                              "' AND data_name = 'Figure'");
    ASSERT_EQ(figure.size(), 1u) << "written by the save of the first session";
    EXPECT_EQ(figure[0][0], "30");
    EXPECT_EQ(figure[0][1].substr(figure[0][1].size() - 2), "FF") << "no weapon worn";
}

}  // namespace
