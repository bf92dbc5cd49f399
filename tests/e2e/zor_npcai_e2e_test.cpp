// End to end: the sample's stalker (template 13, AI type 1) behind the wall of Greenvale notices
// a bot's player, chases it round the wall on the navigation mesh, strikes it with its Slash
// and, once the player has drawn it beyond its leash, gives up and walks back to its spawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/zor_samplenav.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botcast.h"
#include "tools/bot/zor_botskill.h"
#include "zor_botplayers.h"

namespace {

// Test-only gate functions in the server's copy of the sample: a body that outlives the
// stalker's strikes, and what the caller's map holds of the stalker (found 1 or 0, its id,
// position, its threat on the caller's body, its action).
constexpr const char* kTestGate = R"(
function C2SGate.E2EHardy(player)
    local body = player:GetNpc()
    body:SetLifeUpLimit(0, 100000)
    body:SetLife(100000)
end

function C2SGate.E2EStalker(player)
    local body = player:GetNpc()
    local stalker = player:GetMap():FindNpcByTemplateId(13)
    if stalker == nil then
        SCallClient(player, "E2EStalker", 0, 0, 0, 0, -1, 0)
        return
    end
    local ai = stalker:GetAICtrl()
    SCallClient(player, "E2EStalker", 1, stalker:GetID(), stalker:GetPosX(), stalker:GetPosY(),
                ai:GetNpcThreat(body), ai:GetCurAction())
end
)";

// The start of new roles, the stalker's spawn point and the sample's wall on Greenvale
// (x 16384, one floor brick thick, from y 4096 up).
constexpr int32_t kStartX = 6000, kStartY = 6000;
constexpr int32_t kSpawnX = 17400, kSpawnY = 5200;
constexpr int32_t kWallX0 = 16384, kWallX1 = kWallX0 + kNavSampleBrick, kWallY0 = 4096;
// Where the bot waits for the stalker: west of the wall, within its notice range.
constexpr int32_t kLureX = 15600, kLureY = 6000;
constexpr int kFollowAtk = 3;

struct SStalker {
    bool found = false;
    uint32_t id = 0;
    int32_t x = 0, y = 0, threat = -1, action = 0;
};

class NpcAiE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    // Asks the gate and waits for its answer.
    static bool Look(e2e::SPlayers& players, bot::SBot& b, SStalker& out) {
        const auto answer = players.Ask(b, "E2EStalker");
        if (!answer || answer->size() < 6) return false;
        const std::vector<double>& v = *answer;
        out = SStalker{v[0] != 0, uint32_t(v[1]), int32_t(v[2]), int32_t(v[3]), int32_t(v[4]), int32_t(v[5])};
        return true;
    }
    // Runs the bot along a straight line in client-sized steps.
    static bool Walk(e2e::SPlayers& players, bot::SBot& b, int32_t fromX, int32_t toX, int32_t y) {
        const int32_t step = toX > fromX ? 200 : -200;
        for (int32_t at = fromX + step; step > 0 ? at <= toX : at >= toX; at += step)
            if (!players.Run(b, "run " + std::to_string(at) + " " + std::to_string(y) + ";wait 20"))
                return false;
        return true;
    }
    static bool InWall(const SStalker& s) { return s.x > kWallX0 && s.x < kWallX1 && s.y > kWallY0; }
};

TEST_F(NpcAiE2E, TheStalkerChasesRoundTheWallCastsAndGoesHomeBeyondItsLeash) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("sa"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("sr"))) << a.Error();
    ASSERT_TRUE(players.Run(a, "call E2EHardy")) << a.Error();

    SStalker s;
    ASSERT_TRUE(Look(players, a, s)) << a.Error();
    ASSERT_TRUE(s.found) << "the sample spawns its stalker on Greenvale";
    EXPECT_EQ(s.threat, -1) << "a player far away is not on its threat list";
    const uint32_t stalker = s.id;

    ASSERT_TRUE(Walk(players, a, kStartX, kLureX, kLureY)) << a.Error();
    bool noticed = false, roundTheWall = false, onTheMesh = true;
    for (int i = 0; i < 80 && !roundTheWall; ++i) {
        ASSERT_TRUE(Look(players, a, s)) << a.Error();
        noticed = noticed || s.threat >= 1;
        onTheMesh = onTheMesh && !InWall(s);
        roundTheWall = s.x < kWallX0;
        ASSERT_TRUE(players.Run(a, "wait 250")) << a.Error();
    }
    EXPECT_TRUE(noticed) << "its look-around timer found the player and holds it on its threat list";
    EXPECT_TRUE(roundTheWall) << "the chase came round the wall";
    EXPECT_TRUE(onTheMesh) << "every run kept to the mesh";

    const uint32_t self = a.SelfId();
    const auto cast = [&] {
        bot::SCastAtMsg c;
        for (const bot::SServerMsg& m : a.Received())
            if (bot::ReadCastAt(m, c) && c.actorId == stalker) return true;
        return false;
    };
    EXPECT_TRUE(players.Until(cast)) << "the clients around see its cast ('2')";
    const auto hurt = [&] {
        for (const bot::SServerMsg& m : a.Received()) {
            bot::SDamageMsg d;
            if (!bot::ReadDamage(m, d)) continue;
            for (const bot::SDamageEntry& e : d.entries)
                if (e.victimId == self && e.life < 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(players.Until(hurt)) << "its hits take the player's life ('H')";

    // Drawn west beyond its leash of 2500 from its spawn, it gives up after its grace and
    // goes home round the wall.
    ASSERT_TRUE(Walk(players, a, kLureX, kStartX, kLureY)) << a.Error();
    bool home = false;
    for (int i = 0; i < 120 && !home; ++i) {
        ASSERT_TRUE(players.Run(a, "wait 250")) << a.Error();
        ASSERT_TRUE(Look(players, a, s)) << a.Error();
        const int64_t dx = s.x - kSpawnX, dy = s.y - kSpawnY;
        home = s.action != kFollowAtk && s.threat == -1 && dx * dx + dy * dy < 900 * 900;
    }
    EXPECT_TRUE(home) << "it stopped, forgot the player and returned to its spawn; last at " << s.x << ", "
                      << s.y;
}

}  // namespace
