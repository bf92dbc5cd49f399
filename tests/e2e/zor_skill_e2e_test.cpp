// Skills on the sample's channel map, played by the test client over loopback: a script gives
// the bot's body a skill and cools it ("AddSkill", 'Y', then the changed attribute 'X' of the
// once-a-second step), and a skill request of an unknown operation changes nothing. A new role
// learns Arrow Volley at the sample's trainer by the gate (dialogue 4) as a player does.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botskill.h"
#include "zor_botplayers.h"

namespace {

// The sample's Arrow Volley: its cooldown is 3000 ms, 500 more with the script's change.
constexpr int kVolley = 2;
constexpr uint8_t kAttrExtraCooldown = 1;
constexpr int32_t kTrainerTemplate = 22;

// A test-only gate function in the server's copy of the sample: the skill scripts teach the
// caller's body a skill, which is then given a longer cooldown.
constexpr const char* kTestGate = R"(
function C2SGate.E2ETeach(player, id)
    local body = player:GetNpc()
    if SkillEnv.Teach(body, id) == 1 then
        body:GetSkillList():ChgCDByID(id, 500)
    end
end
)";

class SkillE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
};

TEST_F(SkillE2E, AScriptGivesASkillAndCoolsIt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("sa"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("sr"))) << a.Error();

    ASSERT_TRUE(players.Run(a, "call E2ETeach " + std::to_string(kVolley))) << a.Error();
    const auto added = [&] {
        return e2e::Got<bot::SClientCall>(a, bot::ReadClientCall, [](const bot::SClientCall& c) {
            return c.name == "AddSkill" && c.values.size() == 2 && c.values[0] == kVolley;
        });
    };
    const auto cooled = [&] {
        return e2e::Got<bot::SSkillCd>(a, bot::ReadSkillCd, [](const bot::SSkillCd& c) {
            return c.skill == kVolley && c.op == 0 && c.ms > 0;
        });
    };
    const auto changed = [&] {
        return e2e::Got<bot::SSkillAttrs>(a, bot::ReadSkillAttrs, [](const bot::SSkillAttrs& x) {
            for (const auto& [attr, value] : x.attrs)
                if (attr == kAttrExtraCooldown && value == 500) return x.skill == kVolley;
            return false;
        });
    };
    EXPECT_TRUE(players.Until(added));
    EXPECT_TRUE(players.Until(cooled));
    EXPECT_TRUE(players.Until(changed)) << "the once-a-second step sends the changed cooldown";

    // An operation above 5 is dropped; the player stays and answers a ping.
    EXPECT_TRUE(players.Run(a, "skill 6 " + std::to_string(kVolley) + ";ping 2")) << a.Error();
    EXPECT_TRUE(a.Connected());
}

TEST_F(SkillE2E, ANewRoleLearnsArrowVolleyAtTheTrainer) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port());
    bot::SBot& a = players.New(e2e::Unique("st"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("str"))) << a.Error();
    uint32_t trainer = 0;
    ASSERT_TRUE(players.Until(
        [&] {
            for (const auto& [id, actor] : a.Actors())
                if (actor.templateId == kTrainerTemplate) trainer = id;
            return trainer != 0;
        },
        10000))
        << "the trainer in view of the gate";
    ASSERT_TRUE(players.Run(a, "talk " + std::to_string(trainer))) << a.Error();
    ASSERT_TRUE(players.Until([&] { return e2e::TaskMsgs(a, 3).size() > 0; })) << "the trainer's dialogue";
    ASSERT_TRUE(players.Run(a, "answer 1")) << a.Error();
    EXPECT_TRUE(players.Until(
        [&] {
            return e2e::Got<bot::SClientCall>(a, bot::ReadClientCall, [](const bot::SClientCall& c) {
                return c.name == "AddSkill" && c.values.size() == 2 && c.values[0] == kVolley;
            });
        },
        5000))
        << "Arrow Volley learnt";
}

}  // namespace
