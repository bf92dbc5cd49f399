// A wolf knocked away by a player's Slash, played by the test client over loopback: the flight
// comes down on the floor of Greenvale (which lies at the bottom of the map box), so the wolf
// lies there for a while and then stands, instead of sliding on along the floor until the edge
// of the map; while it lies it does not move. A Slash at the lying wolf earns the land honor,
// which the caster's client reads in the hit summary ('H' 0). A new role's very first Slash
// knocks the wolf away from the caster on whichever side it stands (the hurt reaction 'H' 2).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "skill/zor_skill.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botskill.h"
#include "zor_botplayers.h"

namespace {

constexpr int kSlash = 1;
constexpr int32_t kWolfTemplate = 11;

// Test-only gate functions in the server's copy of the sample: a hardy wolf of a hostile camp
// at (dx, dy) from the caller (its id back to the client, "E2EHardyWolf"), with the caller's
// Slash cooled; whether an actor lies on the ground after a knock-away ("E2ELying": 1 or 0, -1
// when gone), which also cools the caller's Slash so that the next cast is not refused.
constexpr const char* kKnockGate = R"(
function C2SGate.E2EHardyWolf(player, dx, dy)
    local body = player:GetNpc()
    SkillEnv.Teach(body, 1)
    body:GetSkillList():ClearCoolDown(1)
    body:SetCamp(2)
    body:ModManaUpLimit(0, 5000)
    body:SetManaPercent(100)
    local wolf = NpcSet:CreateNpcAtPos(body, 11, 1, body:GetPosX() + dx, body:GetPosY() + dy, body:GetPosZ(), 0)
    wolf:SetCamp(1)
    wolf:SetMinistunLinePercent(0)
    wolf:ModLifeUpLimit(0, 100000)
    wolf:SetLifePercent(100)
    SCallClient(player, "E2EHardyWolf", wolf:GetID())
end
function C2SGate.E2ELying(player, id)
    player:GetNpc():GetSkillList():ClearCoolDown(1)
    local actor = NpcSet:FindNpcByID(id)
    if actor == nil then
        SCallClient(player, "E2ELying", -1)
        return
    end
    SCallClient(player, "E2ELying", actor:JudgeActionState(0))
end
)";

// The summary of a hit by the bot's body on the victim since message index from: its honor
// marks, or -1 when none came.
int SummaryHonor(const bot::SBot& b, size_t from, uint32_t victim) {
    const std::vector<bot::SServerMsg>& got = b.Received();
    for (size_t i = from; i < got.size(); ++i) {
        bot::SDamageMsg d;
        if (!bot::ReadDamage(got[i], d) || d.kind != 0 || d.attackerId != b.SelfId()) continue;
        for (const bot::SDamageEntry& e : d.entries)
            if (e.victimId == victim) return d.honor;
    }
    return -1;
}

// The flight direction of the first knock-away of the victim since message index from, -1
// when none came.
int32_t KnockDir(const bot::SBot& b, size_t from, uint32_t victim) {
    const std::vector<bot::SServerMsg>& got = b.Received();
    for (size_t i = from; i < got.size(); ++i) {
        bot::SDamageMsg d;
        if (bot::ReadDamage(got[i], d) && d.kind == 2 && d.victimId == victim && d.hurtType == 2)
            return d.hitDir;
    }
    return -1;
}

std::string SlashAt(uint32_t victim) {
    return "skill 1 " + std::to_string(kSlash) + " -1 " + std::to_string(victim);
}

class KnockdownE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kKnockGate)); }

    // A new role of its own on b's account, entered, with a hardy wolf at (dx, dy) from its
    // body; the wolf's id, 0 when either failed.
    uint32_t EnterBesideWolf(e2e::SPlayers& players, bot::SBot& b, const std::string& role, int32_t dx,
                             int32_t dy) {
        if (!players.Enter(b, e2e::Unique(role))) return 0;
        const auto made = players.Ask(b, "E2EHardyWolf " + std::to_string(dx) + " " + std::to_string(dy));
        return made && !made->empty() ? uint32_t((*made)[0]) : 0;
    }
    // Whether the wolf lies on the ground after a knock-away (b's Slash is cooled by asking).
    bool Lying(e2e::SPlayers& players, bot::SBot& b, uint32_t wolf) {
        const auto v = players.Ask(b, "E2ELying " + std::to_string(wolf));
        return v && !v->empty() && (*v)[0] == 1;
    }
    // Slashes at the wolf until it lies; false when ten slashes did not knock it down.
    bool KnockDown(e2e::SPlayers& players, bot::SBot& b, uint32_t wolf) {
        for (int cast = 0; cast < 10; ++cast) {
            if (!players.Run(b, SlashAt(wolf))) return false;
            for (int look = 0; look < 10; ++look)
                if (Lying(players, b, wolf)) return true;
        }
        return false;
    }
};

TEST_F(KnockdownE2E, ASlashAtAWolfLyingAfterAKnockAwayEarnsTheLandHonor) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("kna"));
    const uint32_t wolf = EnterBesideWolf(players, a, "knr", 0, 150);
    ASSERT_NE(wolf, 0u) << a.Error();
    // Knock it down, then slash it where it lies; the lying lasts a couple of seconds, so a
    // slash that comes too late (it stood up meanwhile) is followed by another knock-down.
    int honor = -1;
    for (int round = 0; round < 10 && (honor & kSkillHonorLand) == 0; ++round) {
        ASSERT_TRUE(KnockDown(players, a, wolf))
            << "a slash knocks the wolf down on the floor; " << a.Error();
        const size_t from = a.Received().size();
        ASSERT_TRUE(players.Run(a, SlashAt(wolf))) << a.Error();
        players.Until([&] { return SummaryHonor(a, from, wolf) >= 0; });
        honor = SummaryHonor(a, from, wolf);
    }
    EXPECT_NE(honor & kSkillHonorLand, 0) << "the hit summary marks the land honor; marks " << honor;
}

// A new role's first Slash, before anything else turned its body, at a wolf on each side of it:
// the wolf flies away from the caster, the way from the caster to the wolf.
TEST_F(KnockdownE2E, ANewRolesFirstSlashKnocksTheWolfAwayFromTheCaster) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const struct {
        const char* side;
        int32_t dx, dy;
    } sides[] = {{"west", -150, 0}, {"east", 150, 0}, {"south", 0, -150}, {"north", 0, 150}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.side);
        bot::SBot& a = players.New(e2e::Unique(std::string("kf") + side.side[0]));
        const uint32_t wolf =
            EnterBesideWolf(players, a, std::string("kfr") + side.side[0], side.dx, side.dy);
        ASSERT_NE(wolf, 0u) << a.Error();
        const size_t from = a.Received().size();
        // A cast the server refuses (the role's first seconds) turns nothing; it is sent again.
        ASSERT_TRUE(players.Retry(
            a, SlashAt(wolf), [&] { return KnockDir(a, from, wolf) >= 0; }, 1500))
            << "the slash knocks the wolf away";
        const int32_t away =
            int32_t(std::lround(std::atan2(side.dy, side.dx) / (2 * M_PI) * 65536 + 65536)) % 65536;
        int32_t off = std::abs(KnockDir(a, from, wolf) - away);
        if (off > 32768) off = 65536 - off;
        EXPECT_LT(off, 8192) << "the wolf flies toward " << away << ", away from the caster; it flew toward "
                             << KnockDir(a, from, wolf);
    }
}

// A wolf knocked down lies where it landed: every position the server answers while it lies is
// the same.
TEST_F(KnockdownE2E, AWolfLyingAfterAKnockAwayStaysWhereItLanded) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("kla"));
    const uint32_t wolf = EnterBesideWolf(players, a, "klr", 150, 0);
    ASSERT_NE(wolf, 0u) << a.Error();
    ASSERT_TRUE(KnockDown(players, a, wolf)) << "a slash knocks the wolf down on the floor; " << a.Error();
    // Positions answered while it still lies (asked before and after each answer).
    const std::string where = "where " + std::to_string(wolf);
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int ask = 0; ask < 20; ++ask) {
        ASSERT_TRUE(players.Run(a, where)) << a.Error();
        const bot::SBot::SActor& now = a.Actors().at(wolf);
        if (!Lying(players, a, wolf)) break;
        seen.emplace_back(now.x, now.y);
    }
    ASSERT_GE(seen.size(), 2u) << "the wolf lies for more than one position answer";
    for (const auto& at : seen)
        EXPECT_EQ(at, seen.front()) << "the lying wolf moved from " << seen.front().first << ", "
                                    << seen.front().second << " to " << at.first << ", " << at.second;
}

// One of the sample's wolves east of the gate, hit once as the README's walk does: it lands
// near where it was hit and comes to rest there, never at the map's edge.
TEST_F(KnockdownE2E, ASampleWolfHitOnceComesToRestNearWhereItWasHit) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("kwa"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("kwr"))) << a.Error();
    ASSERT_TRUE(players.GoTo(a, 9800, 6900)) << a.Error();
    uint32_t wolf = 0;
    ASSERT_TRUE(players.Until([&] { return (wolf = a.ActorOfTemplate(kWolfTemplate)) != 0; }))
        << "the sample's wolves stand near (10000, 7000)";
    const std::string where = "where " + std::to_string(wolf);
    ASSERT_TRUE(players.Run(a, where)) << a.Error();
    const bot::SBot::SActor spawned = a.Actors().at(wolf);
    ASSERT_TRUE(players.GoTo(a, spawned.x, spawned.y - 150)) << a.Error();
    const size_t from = a.Received().size();
    for (int cast = 0; cast < 10 && SummaryHonor(a, from, wolf) < 0; ++cast) {
        ASSERT_TRUE(players.Run(a, SlashAt(wolf))) << a.Error();
        players.Until([&] { return SummaryHonor(a, from, wolf) >= 0; }, 1500);
    }
    ASSERT_TRUE(players.Until([&] { return SummaryHonor(a, from, wolf) >= 0; })) << "the slash hits the wolf";

    // Where the wolf stands, asked until three answers in a row agree (it is at rest).
    int32_t x = 0, y = 0;
    int same = 0;
    bool onTheMap = true;
    for (int ask = 0; ask < 80 && same < 3; ++ask) {
        ASSERT_TRUE(players.Run(a, where)) << a.Error();
        const bot::SBot::SActor& now = a.Actors().at(wolf);
        same = now.x == x && now.y == y ? same + 1 : 1;
        x = now.x, y = now.y;
        onTheMap = onTheMap && x > 0 && y > 0;
    }
    EXPECT_TRUE(onTheMap) << "the wolf never reached the map's edge; last at " << x << ", " << y;
    EXPECT_EQ(same, 3) << "the wolf comes to rest; last at " << x << ", " << y;
    const int64_t dx = x - spawned.x, dy = y - spawned.y;
    EXPECT_LT(dx * dx + dy * dy, int64_t(1000) * 1000)
        << "it rests near where it was hit (" << spawned.x << ", " << spawned.y << "), at " << x << ", " << y;
}

}  // namespace
