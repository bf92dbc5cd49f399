// The body's roads to its player, played by the test client on the sample: a bot that the
// sample's stalker kills sees its death, revives in place and finds its saved status again after
// a relog; a run breaks off the bot's pending item use; a status the periodic save wrote is back
// after the server was killed with SIGKILL and started again.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botcast.h"
#include "zor_botplayers.h"

namespace {

// Test-only gate functions in the server's copy of the sample: the saved status "Endless"
// (template 7) on the caller's body, a body of 100 life left with 1 (the stalker's first strike
// kills it), and three Red Potions.
constexpr const char* kTestGate = R"(
function C2SGate.E2EEndless(player)
    player:AddStatus(7)
end

function C2SGate.E2EFrail(player)
    local body = player:GetNpc()
    body:SetLifeUpLimit(0, 100)
    body:SetLife(1)
end

function C2SGate.E2EPotions(player)
    player:TaskAddItemStr("1,1,1,1", 3, 0, 0, 0)
end
)";

constexpr uint32_t kEndless = 7;
constexpr uint8_t kMsgStatusOwn = 101;  // a status of the own body: status id, template, persist, pile
constexpr uint8_t kMsgRevive = 68;
constexpr uint8_t kMsgDelayed = 14;  // a delayed action: operation 0 start, 2 cancel
constexpr uint8_t kDelayedStart = 0, kDelayedCancel = 2;
// Where the bot waits for the stalker on Greenvale: west of its wall, within its notice range.
constexpr int32_t kLureX = 15600, kLureY = 6000;
constexpr int32_t kStartX = 6000;

bool HasOwnStatus(const bot::SBot& b, uint32_t templateId) {
    for (const bot::SServerMsg& m : b.Received())
        if (m.code == kMsgStatusOwn && m.body.size() >= 7 &&
            uint32_t(m.body[5] | m.body[6] << 8) == templateId)
            return true;
    return false;
}

bool Got(const bot::SBot& b, uint8_t code, uint8_t second) {
    for (const bot::SServerMsg& m : b.Received())
        if (m.code == code && m.body.size() >= 2 && m.body[1] == second) return true;
    return false;
}

bool Revived(const bot::SBot& b) {
    for (const bot::SServerMsg& m : b.Received()) {
        uint32_t id = 0;
        if (m.code == kMsgRevive && m.body.size() >= 5 &&
            (std::memcpy(&id, m.body.data() + 1, 4), id == b.SelfId()))
            return true;
    }
    return false;
}

class DeathE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    // Runs the bot along a line in client-sized steps.
    static bool Walk(e2e::SPlayers& players, bot::SBot& b, int32_t fromX, int32_t toX, int32_t y) {
        const int32_t step = toX > fromX ? 200 : -200;
        for (int32_t at = fromX + step; step > 0 ? at <= toX : at >= toX; at += step)
            if (!players.Run(b, "run " + std::to_string(at) + " " + std::to_string(y) + ";wait 20"))
                return false;
        return true;
    }
};

TEST_F(DeathE2E, ABotTheStalkerKillsSeesItsDeathRevivesAndKeepsItsStatusOverARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("da"), role = e2e::Unique("dr");
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();
    // The statuses go on once the world has set the body ready on its map.
    ASSERT_TRUE(players.Ready(a) && players.Run(a, "call E2EEndless;call E2EFrail")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return HasOwnStatus(a, kEndless); }));

    ASSERT_TRUE(Walk(players, a, kStartX, kLureX, kLureY)) << a.Error();
    const auto dead = [&] {
        bot::SDeathMsg d;
        for (const bot::SServerMsg& m : a.Received())
            if (bot::ReadDeath(m, d) && d.actorId == a.SelfId()) return true;
        return false;
    };
    ASSERT_TRUE(players.Until(dead)) << "the stalker comes round the wall and strikes";

    ASSERT_TRUE(players.Run(a, "call ReqRevive 0")) << a.Error();
    EXPECT_TRUE(players.Until([&] { return Revived(a); })) << "revived in place";
    ASSERT_TRUE(players.Quit(a)) << a.Error();

    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(players.Until([&] { return HasOwnStatus(*again, kEndless); }))
        << "the saved status is back on the body";
}

TEST_F(DeathE2E, ARunBreaksOffThePendingItemUse) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    // Red Potions take three seconds to drink in this copy of the sample.
    const std::string table = run.Path("settings/item/medicine.txt");
    zortest::STabRows rows = zortest::ReadTab(table);
    const size_t time = zortest::TabColumn(rows[0], "item_attr_actiontime");
    for (size_t r = 1; r < rows.size(); ++r) {
        ASSERT_LT(time, rows[r].size());
        rows[r][time] = r == 1 ? "1" : r == 2 ? "3000" : "0";
    }
    ASSERT_TRUE(zortest::WriteTab(table, rows));
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ra"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("rr"))) << a.Error();
    ASSERT_TRUE(players.Run(a, "call E2EPotions")) << a.Error();
    ASSERT_TRUE(players.UseHeld(a, [](const bot::SHeldItem& item) {
        return item.genre == 1 && item.detail == 1 && item.count == 3;
    })) << a.Error();
    ASSERT_TRUE(players.Until([&] { return Got(a, kMsgDelayed, kDelayedStart); })) << "the drink starts";
    // A body new on its map does not run until the world has set it ready.
    ASSERT_TRUE(players.SetOff(a, kStartX + 600, 6000)) << a.Error();
    EXPECT_TRUE(players.Until([&] { return Got(a, kMsgDelayed, kDelayedCancel); }))
        << "walking away breaks it off";
    ASSERT_TRUE(players.Run(a, "wait 3500")) << a.Error();
    int32_t potions = 0;
    for (const auto& [id, item] : a.Items())
        if (item.genre == 1 && item.detail == 1) potions += item.count;
    EXPECT_EQ(potions, 3) << "nothing was drunk";
}

TEST_F(DeathE2E, ASavedStatusThePeriodicSaveWroteSurvivesAKilledServer) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = e2e::Unique("ka"), role = e2e::Unique("kr");
    {
        e2e::SPlayers players(run);
        bot::SBot& a = players.New(account);
        ASSERT_TRUE(players.Enter(a, role)) << a.Error();
        ASSERT_TRUE(players.Ready(a) && players.Run(a, "call E2EEndless")) << a.Error();
        // The status part waits for the low-rate save, which writes it within seconds.
        const std::string saved = "SELECT HEX(SUBSTRING(data, 7, 4)) FROM role_data WHERE role_name = '" +
                                  role + "' AND data_name = 'StatusList' AND LENGTH(data) >= 50";
        ASSERT_TRUE(players.Until([&] {
            const auto found = e2e::Query(saved);
            return !found.empty() && found[0][0] == "07000000";
        })) << "the periodic save wrote the status";
        ASSERT_EQ(kill(run.Pid(), SIGKILL), 0);
        ASSERT_NE(run.WaitExit(10000), -1);
        run.CloseInput();
        std::remove(run.Path("stdout.txt").c_str());  // the next start's ready line is its own
    }
    ASSERT_TRUE(Start()) << "the server starts again after it was killed";
    e2e::SPlayers players(run);
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(players.Until([&] { return HasOwnStatus(*again, kEndless); }));
}

}  // namespace
