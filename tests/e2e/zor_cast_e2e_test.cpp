// A player's Slash at the sample's wolf, played by the test client over loopback: the bot
// casts at the wolf as a client does (family 17), and a second bot standing by sees the cast
// ('2'), the hit frame's knock-away ('H' 2 with hurt type 2) and the wolf's death ('(') with
// the caster's body as killer.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botcast.h"
#include "tools/bot/zor_botskill.h"
#include "zor_botplayers.h"

namespace {

constexpr int kSlash = 1;
constexpr uint8_t kDamageHurt = 2;
constexpr uint8_t kHurtAway = 2;

// A test-only gate function in the server's copy of the sample: the caller's body learns
// Slash (its cooldown cleared) with mana for many slashes, and a level-1 wolf of a hostile
// camp, which two slashes kill, appears the distance beside it.
constexpr const char* kTestGate = R"(
function C2SGate.E2EWolf(player, dist)
    local body = player:GetNpc()
    SkillEnv.Teach(body, 1)
    body:GetSkillList():ClearCoolDown(1)
    local wolf = NpcSet:CreateNpcAtPos(body, 11, 1, body:GetPosX(), body:GetPosY() + dist, body:GetPosZ(), 0)
    wolf:SetCamp(1)
    body:SetCamp(2)
    body:ModManaUpLimit(0, 1000)
    body:SetManaPercent(100)
end
)";

class CastE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        const std::string gate = run.Path("scripts/c2srpc.lua");
        zortest::WriteFile(gate, zortest::ReadFile(gate) + kTestGate);
    }
};

TEST_F(CastE2E, ASlashKnocksTheWolfAwayAndKillsIt) {
    if (!e2e::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port());
    bot::SBot& a = players.New(e2e::Unique("ca"));
    bot::SBot& b = players.New(e2e::Unique("cb"));
    ASSERT_TRUE(players.Run(a, "login;create " + e2e::Unique("cr") + " 0 1")) << a.Error();
    ASSERT_TRUE(players.Run(b, "login;create " + e2e::Unique("cs") + " 0 1")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return a.SelfId() != 0 && a.Sees(b.SelfId()); }, 10000));

    const std::set<uint32_t> before = a.Seen();
    ASSERT_TRUE(players.Run(a, "call E2EWolf 150")) << a.Error();
    uint32_t wolf = 0;
    const auto appeared = [&] {
        for (uint32_t id : a.Seen())
            if (before.count(id) == 0) wolf = id;
        return wolf != 0 && b.Sees(wolf);
    };
    ASSERT_TRUE(players.Until(appeared, 5000));

    // Slash again and again (refused while it cools down or while the wolf is in the air out of
    // reach), until the wolf is dead.
    const auto dead = [&] {
        return e2e::Got<bot::SDeathMsg>(b, bot::ReadDeath, [&](const bot::SDeathMsg& d) {
            return d.actorId == wolf && d.killerId == a.SelfId();
        });
    };
    for (int cast = 0; cast < 40 && !dead(); ++cast) {
        ASSERT_TRUE(players.Run(a, "skill 1 " + std::to_string(kSlash) + " -1 " + std::to_string(wolf)))
            << a.Error();
        players.Until(dead, 500);
    }
    EXPECT_TRUE(dead()) << "the wolf dies of the slashes, the caster's body its killer";
    EXPECT_TRUE(e2e::Got<bot::SCastAtMsg>(b, bot::ReadCastAt, [&](const bot::SCastAtMsg& c) {
        return c.actorId == a.SelfId() && c.skill == kSlash && c.p2 == -1 && c.target == int32_t(wolf);
    })) << "the cast at the wolf to the clients around";
    EXPECT_TRUE(e2e::Got<bot::SDamageMsg>(b, bot::ReadDamage, [&](const bot::SDamageMsg& d) {
        return d.kind == kDamageHurt && d.victimId == wolf && d.hurtType == kHurtAway;
    })) << "the hit frame knocks the wolf away";
}

}  // namespace
