// Learned skills and talents over a relog, played by the test client on the sample: the bot
// levels a skill at the trainer (paid once, "SkillLvUp") and leaves it cooling, takes two
// talent styles with points and switches back to the first ("SwitchTalent"); after logout
// and login 'V' shows the same skill, level and points with the cooldown less the time away,
// and 'a' the same styles and talents.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botskillsave.h"
#include "zor_botplayers.h"

namespace {

constexpr int kSlash = 1;
constexpr uint32_t kCooldownMs = 61000;   // the sample's 1000 ms and the script's 60000
constexpr int64_t kOfflineStepMs = 1000;  // the record counts the time offline in whole seconds

// Test-only gate functions in the server's copy of the sample. E2ELevel puts the body at
// level 20 with money and experience at the trainer, learns the skill when needed, levels it
// once, records the money that level took as the list's skill points (which the record keeps)
// and starts a long cooldown. E2ETalent takes both styles, spends 2 points of talent 1 in the
// first and switches back to it.
constexpr const char* kTestGate = R"(
function C2SGate.E2ELevel(player, id)
    local body = player:GetNpc()
    local list = body:GetSkillList()
    body:SetLevel(20)
    player:GMEarn(1000)
    player:TaskAddExp(100000, 0)
    player:GetSvrUIState():OpenSkillLearn(0, 0)
    if list:FindSkill(id) == nil then
        list:LevelUpSkill(id, 0, 1)
    end
    local before = player:GetMoneyInBox()
    if list:LevelUpSkill(id, 0, 1) == 1 then
        list:ModSkillPoint(before - player:GetMoneyInBox())
        list:ChgCDByID(id, 60000)
        list:CoolDown(id)
    end
end

function C2SGate.E2ETalent(player)
    local talents = player:GetTalent()
    talents:AddTalentStyle(1)
    talents:AddTalentStyle(1)
    talents:AddTalentRes(5)
    talents:AddPoint(0, 1, 2)
    talents:SwitchStyle(0, 1)
end
)";
// The talent rules the sample leaves out: styles from level 1, the second for 100 money.
constexpr const char* kTalentRules =
    "player_talent_gainfirtgroup_lv=1\r\nplayer_talent_maintalent_p=0\r\n"
    "player_talent_gainscdgroup_lv=1\r\nplayer_talent_gainextratalent_money=100\r\n";

class SkillSaveE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate));
        const std::string cfg = run.Path("settings/player/playercfg.ini");
        std::string ini = zortest::ReadFile(cfg);
        ini.insert(ini.find("\r\n") + 2, kTalentRules);
        zortest::WriteFile(cfg, ini);
    }
    static int Calls(const bot::SBot& b, const std::string& name, double first) {
        int n = 0;
        for (const bot::SServerMsg& m : b.Received()) {
            bot::SClientCall c;
            n += bot::ReadClientCall(m, c) && c.name == name && !c.values.empty() && c.values[0] == first;
        }
        return n;
    }
    template <class T, class Read>
    static bool Last(const bot::SBot& b, Read read, T& out) {
        bool found = false;
        for (const bot::SServerMsg& m : b.Received()) found = read(m, out) || found;
        return found;
    }
};

TEST_F(SkillSaveE2E, ALevelledSkillAndSwitchedTalentsComeBackAfterARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("ka"), role = e2e::Unique("kr");
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();

    ASSERT_TRUE(players.Run(a, "call E2ELevel " + std::to_string(kSlash) + ";call E2ETalent")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return Calls(a, "SwitchTalent", 0) == 1; }));
    const uint64_t cooling = bot::NowUs();  // the cooldown started before this answer
    EXPECT_EQ(Calls(a, "SkillLvUp", kSlash), 1);
    ASSERT_TRUE(players.Quit(a)) << a.Error();

    // The role's record is read after this: the cooldown has run at least this long by then.
    const int64_t cooledMs = int64_t(bot::NowUs() - cooling) / 1000;
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    bot::SAllSkills skills;
    bot::SAllTalents talents;
    ASSERT_TRUE(players.Until([&] {
        return Last(*again, bot::ReadAllSkills, skills) && Last(*again, bot::ReadAllTalents, talents);
    }));
    // The money of one level-up (level 2's 200) became the list's points.
    EXPECT_EQ(skills.points, 200u);
    const bot::SSkillEntry* slash = nullptr;
    for (const bot::SSkillEntry& s : skills.skills)
        if (s.skill == kSlash) slash = &s;
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->level, 2);
    EXPECT_GT(slash->cdLeft, 0u);
    EXPECT_LE(int64_t(slash->cdLeft), int64_t(kCooldownMs) - cooledMs + kOfflineStepMs)
        << "less the time online and away since it started";
    ASSERT_EQ(talents.styles.size(), 2u);
    EXPECT_EQ(talents.current, 0);
    EXPECT_EQ(talents.styles[0].mainTalent, 1);
    EXPECT_EQ(talents.styles[0].groups[1][1], 2);
    EXPECT_EQ(talents.styles[1].groups[1].count(1), 0u);
}

}  // namespace
