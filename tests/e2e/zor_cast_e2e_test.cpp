// A player's Slash at the sample's wolf, played by the test client over loopback: the bot
// casts at the wolf as a client does (family 17), and a second bot standing by sees the cast
// ('2'), the hit frame's knock-away ('H' 2 with hurt type 2) and the wolf's death ('(') with
// the caster's body as killer. And every sample skill a bot casts takes effect through its act:
// Slash, Arrow Volley and Quake harm a wolf, Mend and Toughness put their statuses on the body.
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

// The caller's body knows the five sample skills, cooled, with life and mana for them; a wolf of a
// camp hostile to it, the distance beside it along +y, of life enough for every hit, and the
// client hears of the wolf ("E2EWolfAt": its id and position).
constexpr const char* kSkillsGate = R"(
function C2SGate.E2ESkills(player)
    local body = player:GetNpc()
    for id = 1, 5 do
        SkillEnv.Teach(body, id)
        body:GetSkillList():ClearCoolDown(id)
    end
    body:SetCamp(2)
    body:ModLifeUpLimit(0, 5000)
    body:SetLifePercent(100)
    body:ModManaUpLimit(0, 5000)
    body:SetManaPercent(100)
end
function C2SGate.E2EWolfAt(player, dist)
    local body = player:GetNpc()
    local wolf = NpcSet:CreateNpcAtPos(body, 11, 1, body:GetPosX(), body:GetPosY() + dist, body:GetPosZ(), 0)
    wolf:SetCamp(1)
    wolf:SetMinistunLinePercent(0)
    wolf:ModLifeUpLimit(0, 100000)
    wolf:SetLifePercent(100)
    SCallClient(player, "E2EWolfAt", wolf:GetID(), wolf:GetPosX(), wolf:GetPosY(), wolf:GetPosZ())
end
)";

// Whether the bot got a message since index from that the reader reads and cond accepts.
template <class T, class Read, class Cond>
bool GotSince(const bot::SBot& b, size_t from, Read read, Cond cond) {
    const std::vector<bot::SServerMsg>& got = b.Received();
    for (size_t i = from; i < got.size(); ++i) {
        T v;
        if (read(got[i], v) && cond(v)) return true;
    }
    return false;
}

class CastE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(std::string(e2e::kWolfGate) + kSkillsGate)); }
};

TEST_F(CastE2E, ASlashKnocksTheWolfAwayAndKillsIt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ca"));
    bot::SBot& b = players.New(e2e::Unique("cb"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("cr"))) << a.Error();
    ASSERT_TRUE(players.Enter(b, e2e::Unique("cs"))) << b.Error();
    ASSERT_TRUE(players.Until([&] { return a.SelfId() != 0 && a.Sees(b.SelfId()); }));

    const std::set<uint32_t> before = a.Seen();
    ASSERT_TRUE(players.Run(a, "call E2EWolf 150")) << a.Error();
    uint32_t wolf = 0;
    const auto appeared = [&] {
        for (uint32_t id : a.Seen())
            if (before.count(id) == 0) wolf = id;
        return wolf != 0 && b.Sees(wolf);
    };
    ASSERT_TRUE(players.Until(appeared));

    // Slash again and again (refused while it cools down or while the wolf is in the air out of
    // reach), until the wolf is dead.
    const auto dead = [&] {
        return e2e::Got<bot::SDeathMsg>(b, bot::ReadDeath, [&](const bot::SDeathMsg& d) {
            return d.actorId == wolf && d.killerId == a.SelfId();
        });
    };
    EXPECT_TRUE(players.Retry(a, "skill 1 " + std::to_string(kSlash) + " -1 " + std::to_string(wolf), dead, 500))
        << a.Error();
    EXPECT_TRUE(dead()) << "the wolf dies of the slashes, the caster's body its killer";
    EXPECT_TRUE(e2e::Got<bot::SCastAtMsg>(b, bot::ReadCastAt, [&](const bot::SCastAtMsg& c) {
        return c.actorId == a.SelfId() && c.skill == kSlash && c.p2 == -1 && c.target == int32_t(wolf);
    })) << "the cast at the wolf to the clients around";
    EXPECT_TRUE(e2e::Got<bot::SDamageMsg>(b, bot::ReadDamage, [&](const bot::SDamageMsg& d) {
        return d.kind == kDamageHurt && d.victimId == wolf && d.hurtType == kHurtAway;
    })) << "the hit frame knocks the wolf away";
}

TEST_F(CastE2E, EverySampleSkillABotCastsTakesEffect) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ka"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("kr"))) << a.Error();
    // The new role's body is on its map.
    ASSERT_TRUE(players.Until([&] { return a.SelfId() != 0 && a.MapsEntered() >= 1; }));
    ASSERT_TRUE(players.Run(a, "call E2ESkills")) << a.Error();
    const auto wolfAt = [&](int dist, bot::SClientCall& wolf) {
        const size_t from = a.Received().size();
        if (!players.Run(a, "call E2EWolfAt " + std::to_string(dist))) return false;
        return players.Until(
            [&] {
                return GotSince<bot::SClientCall>(a, from, bot::ReadClientCall,
                                                  [&](const bot::SClientCall& c) {
                                                      if (c.name != "E2EWolfAt" || c.values.size() != 4)
                                                          return false;
                                                      wolf = c;
                                                      return true;
                                                  });
            });
    };
    // The body's harm to an actor ('H' 0, the summary its player gets) and the status it took on
    // (101 with the template), since a message index.
    const auto harmed = [&](size_t from, uint32_t victim) {
        return GotSince<bot::SDamageMsg>(a, from, bot::ReadDamage, [&](const bot::SDamageMsg& d) {
            if (d.kind != 0 || d.attackerId != a.SelfId()) return false;
            for (const bot::SDamageEntry& e : d.entries)
                if (e.victimId == victim && e.life < 0) return true;
            return false;
        });
    };
    const auto took = [&](size_t from, uint16_t status) {
        const std::vector<bot::SServerMsg>& got = a.Received();
        for (size_t i = from; i < got.size(); ++i) {
            const bot::Bytes& b = got[i].body;
            if (got[i].code == 101 && b.size() >= 7 && uint16_t(b[5] | b[6] << 8) == status) return true;
        }
        return false;
    };
    const std::string self = std::to_string(a.SelfId());
    struct Case {
        const char* name;
        int skill;
        int wolfDist;  // 0: cast on the own body
        uint16_t status;
    } cases[] = {
        // The volley first: its arrows stop at the first wolf in their way.
        {"Arrow Volley toward the wolf", 2, 600, 0},
        {"Slash at the wolf", 1, 150, 0},
        {"Quake at the wolf", 3, 300, 0},
        {"Toughness", 4, 0, 4},
        {"Mend on the own body", 5, 0, 2},
    };
    for (const Case& c : cases) {
        bot::SClientCall wolf;
        if (c.wolfDist != 0) {
            ASSERT_TRUE(wolfAt(c.wolfDist, wolf)) << c.name << a.Error();
        }
        const uint32_t wolfId = c.wolfDist != 0 ? uint32_t(wolf.values[0]) : 0;
        std::string args;
        switch (c.skill) {
            case 1:
                args = "-1 " + std::to_string(wolfId);
                break;
            case 2:
                args = "-2 16384 0";  // toward +y, where the wolf stands
                break;
            case 3:
                args = std::to_string(int64_t(wolf.values[1])) + " " +
                       std::to_string(int64_t(wolf.values[2])) + " " +
                       std::to_string(int64_t(wolf.values[3]));
                break;
            default:
                args = "-1 " + self;
                break;
        }
        const size_t from = a.Received().size();
        const auto done = [&] { return c.status != 0 ? took(from, c.status) : harmed(from, wolfId); };
        // Cast again while an earlier act still plays (the cast is refused then).
        EXPECT_TRUE(players.Retry(a, "skill 1 " + std::to_string(c.skill) + " " + args, done, 1500))
            << c.name << ": " << a.Error();
    }
}

}  // namespace
