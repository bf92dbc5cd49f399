// Duel invitations, played by the test client over loopback on the sample's channel map (the duel
// level lowered to 1 in the server's copy): A invites B by id, B is asked with A's role name and
// refuses, and A is told so with fight message 10; both are free to invite again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint8_t kFightMsgType = 15;
constexpr int kRefused = 10;

constexpr const char* kTestGate = R"(
function C2SGate.E2EDuelWho(player)
    SCallClient(player, "E2EDuelWho", player:GetID(), SGetCurWorldId())
end
)";

class DuelE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate));
        const std::string path = run.Path("settings/player/playercfg.ini");
        std::string cfg = zortest::ReadFile(path);
        const std::string level = "player_battle_lv=10";
        const size_t at = cfg.find(level);
        ASSERT_NE(at, std::string::npos);
        cfg.replace(at, level.size(), "player_battle_lv=1");
        ASSERT_TRUE(zortest::WriteFile(path, cfg));
    }
    struct SWho {
        uint32_t id = 0, world = 0;
    };
    static SWho Who(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EDuelWho");
        return v && v->size() == 2 ? SWho{uint32_t((*v)[0]), uint32_t((*v)[1])} : SWho{};
    }
};

TEST_F(DuelE2E, AnInvitationIsAskedAndRefused) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 8);
    const std::string roleA = e2e::Unique("dua"), roleB = e2e::Unique("dub");
    bot::SBot* a = players.Enter(e2e::Unique("da"), roleA);
    bot::SBot* b = players.Enter(e2e::Unique("db"), roleB);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    const SWho wa = Who(players, *a), wb = Who(players, *b);
    ASSERT_EQ(wa.world, wb.world) << "A and B play the same channel";

    ASSERT_TRUE(players.Run(*a, "duel invite " + std::to_string(wb.id))) << a->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*b, "OnReqFight").empty(); }));
    EXPECT_EQ(CallsOf(*b, "OnReqFight")[0].texts, std::vector<std::string>{roleA});
    ASSERT_TRUE(players.Run(*b, "duel refuse " + roleA)) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !e2e::SysMsgCodes(*a, kFightMsgType).empty(); }));
    EXPECT_EQ(e2e::SysMsgCodes(*a, kFightMsgType), std::vector<int>{kRefused});
    EXPECT_TRUE(e2e::SysMsgCodes(*b, kFightMsgType).empty());

    // Both are free again: B's invitation of A is asked at once.
    ASSERT_TRUE(players.Run(*b, "duel name " + roleA)) << b->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*a, "OnReqFight").empty(); }));
    EXPECT_EQ(CallsOf(*a, "OnReqFight")[0].texts, std::vector<std::string>{roleB});
    for (bot::SBot* bot : {a, b}) ASSERT_TRUE(players.Quit(*bot)) << bot->Error();
}

}  // namespace
