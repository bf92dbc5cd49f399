// Learning and levelling skills at the trainer: the window and the cast that stop it, the
// checks that run before any cost (the add included), the costs taken once, "SkillLvUp", the
// level 100 and league refusals, the one-of-a-kind life skills and proficiency, and pray skills
// that wait for the pray settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "actor/zor_npc.h"
#include "player/zor_prayer.h"
#include "player/zor_wplayersvruistate.h"
#include "script/zor_scriptconsts.h"
#include "skill/zor_npcskilllist.h"
#include "zor_skilllistworld.h"

using Skilldef::skill_lvup_exp;
using Skilldef::skill_lvup_profacient;

namespace {

// Skills of the sample's main series 1 (Slash, Toughness), which profession 0 learns; a copy
// of Slash in that series of action style 3 (a life skill) and a second one; a pray skill
// (action style 5, learned through the pray settings) in that series.
constexpr unsigned kLearnable = skilltest::kToughness;
constexpr unsigned kMake = 40, kMakeTwo = 41, kPray = 42;
// The price of making a skill prayable in the pray settings.
constexpr int32_t kPraySettingCost = 50;

class SkillLearnTest : public skilltest::SkillListWorld {
protected:
    SkillLearnTest() {
        const std::string tpl = "settings/skill/skilltemplate.txt";
        for (unsigned id : {kMake, kMakeTwo}) SetCell(tpl, int(id), "skill_attr_act_style", "3");
        SetCell(tpl, int(skilltest::kMend), "skill_attr_max_lv", "200");
        SetCell(tpl, int(kPray), "skill_attr_act_style", "5");
        SetCell(tpl, int(kPray), "skill_attr_learntype", "3");
        // Slash cast in a direction, so that a cast needs no target.
        SetCell(tpl, int(skilltest::kSlash), "skill_attr_style", "2");
        std::string series = zortest::ReadFile("settings/skill/mainskill.txt");
        // Series 1 lists Slash and Toughness: the two copies and the pray skill join it.
        const size_t at = series.find("\t1\t4\t0\t0\t0");
        series.replace(at, 10, "\t1\t4\t40\t41\t42");
        zortest::WriteFile("settings/skill/mainskill.txt", series);
        const std::string cfg = "settings/player/playercfg.ini";
        std::string ini = zortest::ReadFile(cfg);
        ini.insert(ini.find("\r\n") + 2,
                   "player_pray_setting_chg_cost=" + std::to_string(kPraySettingCost) + "\r\n");
        zortest::WriteFile(cfg, ini);
    }
    void SetUp() override {
        SkillListWorld::SetUp();
        if (HasFatalFailure()) return;
        Player().GetItemList().SetRoomMoney(0, 1000);
        Player().GetItemList().SetRoomBindMoney(0, 0);
        Player().GetExp().SetExp(5000);
        Player().GetSvrUIState().OpenSkillLearn(0, 0, 0, 0);
        Sent().clear();
    }
    int32_t Money() { return Player().GetItemList().GetItemboxMoney(); }
    // The skill system messages 1 (skill_string_commonfailed) the player got: message 126 of a
    // string id, its type 6 and code 1.
    int FailedMsgs() {
        return int(std::count_if(Sent().begin(), Sent().end(), [](const std::string& m) {
            return m.size() > 3 && uint8_t(m[0]) == 126 && m[1] == 0 && m[2] == 6 && m[3] == 1;
        }));
    }
    std::vector<std::string> LvUpCalls(unsigned id) {
        std::vector<std::string> out;
        const std::string want = playertest::ClientCall("SkillLvUp", uint32_t(id));
        for (const std::string& m : Sent())
            if (m == want) out.push_back(m);
        return out;
    }
};

TEST_F(SkillLearnTest, LearningAndLevellingTakeTheCostsOnceAndSayLvUp) {
    // Learning: level 1's 100 money and 200 experience, the skill announced.
    ASSERT_EQ(List().LevelUpSkill(kLearnable, skill_lvup_exp, 1), 1);
    ASSERT_NE(List().FindSkill(kLearnable), nullptr);
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(Player().GetExp().GetExp(), 4800);
    const std::string added = playertest::ClientCall("AddSkill", uint32_t(kLearnable), uint32_t(2));
    EXPECT_EQ(std::count(Sent().begin(), Sent().end(), added), 1);
    EXPECT_TRUE(LvUpCalls(kLearnable).empty()) << "learning is announced by AddSkill";

    // Levelling to 2: level 2's 200 money and 400 experience, then "SkillLvUp".
    Sent().clear();
    ASSERT_EQ(List().LevelUpSkill(kLearnable, skill_lvup_exp, 1), 1);
    EXPECT_EQ(List().FindSkill(kLearnable)->GetBaseLevel(), 2);
    EXPECT_EQ(Money(), 700);
    EXPECT_EQ(Player().GetExp().GetExp(), 4400);
    EXPECT_EQ(LvUpCalls(kLearnable).size(), 1u);
    EXPECT_TRUE(Player().GetDBMgr().IsDirty(kDBSkill));
}

TEST_F(SkillLearnTest, RefusalsTakeNothing) {
    ASSERT_EQ(List().AddSkill(skilltest::kSlash, 2), 1);
    ASSERT_EQ(List().AddSkill(skilltest::kMend, 2), 1);
    List().ChgSkillLv(List().FindSkill(skilltest::kMend), 100);
    const struct {
        const char* what;
        std::function<void()> setup;
        unsigned id;
        int kind;
        int failedMsgs;  // skill messages 1: a refused levelling says so, a refused learning not
    } cases[] = {
        {"outside the trainer", [this] { Player().GetSvrUIState().Close(); }, kLearnable, skill_lvup_exp, 0},
        {"learning with proficiency", nullptr, kLearnable, skill_lvup_profacient, 0},
        {"too little experience for the learning", [this] { Player().GetExp().SetExp(199); }, kLearnable,
         skill_lvup_exp, 0},
        {"too little money", [this] { Player().GetItemList().SetRoomMoney(0, 99); }, kLearnable,
         skill_lvup_exp, 0},
        {"for a league without one", [this] { Player().GetSvrUIState().OpenSkillLearn(0, 0, 1, 0); },
         kLearnable, skill_lvup_exp, 0},
        {"levelling for a league without one",
         [this] { Player().GetSvrUIState().OpenSkillLearn(0, 0, 1, 0); }, skilltest::kSlash, skill_lvup_exp,
         1},
        {"a skill at base level 100", nullptr, skilltest::kMend, skill_lvup_exp, 1},
        {"levelling with too little experience", [this] { Player().GetExp().SetExp(399); }, skilltest::kSlash,
         skill_lvup_exp, 1},
        {"a skill of no main series", nullptr, skilltest::kGroupA, skill_lvup_exp, 0},
    };
    for (const auto& c : cases) {
        Player().GetItemList().SetRoomMoney(0, 1000);
        Player().GetExp().SetExp(5000);
        Player().GetSvrUIState().OpenSkillLearn(0, 0, 0, 0);
        if (c.setup) c.setup();
        const int32_t money = Money();
        const int64_t exp = Player().GetExp().GetExp();
        const int level = List().FindSkill(skilltest::kSlash)->GetBaseLevel();
        Sent().clear();
        EXPECT_EQ(List().LevelUpSkill(c.id, c.kind, 1), 0) << c.what;
        EXPECT_EQ(Money(), money) << c.what;
        EXPECT_EQ(Player().GetExp().GetExp(), exp) << c.what;
        EXPECT_EQ(List().FindSkill(kLearnable), nullptr) << c.what;
        EXPECT_EQ(List().FindSkill(skilltest::kSlash)->GetBaseLevel(), level) << c.what;
        EXPECT_TRUE(LvUpCalls(c.id).empty()) << c.what;
        EXPECT_EQ(FailedMsgs(), c.failedMsgs) << c.what;
    }
}

TEST_F(SkillLearnTest, TheAddIsCheckedBeforeTheCosts) {
    // A full list: the learning is refused and nothing is paid.
    for (unsigned id = 42; List().GetSkillCount() < kNpcSkillMax; ++id) ASSERT_EQ(List().AddSkill(id, 2), 1);
    EXPECT_EQ(List().LevelUpSkill(kLearnable, skill_lvup_exp, 1), 0);
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Player().GetExp().GetExp(), 5000);
}

TEST_F(SkillLearnTest, AnEmptyPoolRefusesTheLearningBeforeTheCosts) {
    g_SkillStore.Unit();
    ASSERT_TRUE(g_SkillStore.InitCapacity(1));
    for (int32_t i = 0; i < g_SkillStore.GetCapacity(); ++i)
        ASSERT_EQ(List().AddSkill(unsigned(50 + i), 2), 1);
    EXPECT_EQ(List().LevelUpSkill(kLearnable, skill_lvup_exp, 1), 0);
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Player().GetExp().GetExp(), 5000);
}

TEST_F(SkillLearnTest, NothingIsLearnedOrLevelledWhileCasting) {
    ASSERT_EQ(List().AddSkill(skilltest::kSlash, 2), 1);
    ASSERT_EQ(Body().GetAction().ForceCastSkill(skilltest::kSlash, -2, 0, 0, 0), 0);
    ASSERT_TRUE(Body().IsCasting());
    Sent().clear();
    EXPECT_EQ(List().LevelUpSkill(kLearnable, skill_lvup_exp, 1), 0);
    EXPECT_EQ(List().LevelUpSkill(skilltest::kSlash, skill_lvup_exp, 1), 0);
    EXPECT_EQ(FailedMsgs(), 2) << "each refusal while casting says so";
    EXPECT_EQ(List().FindSkill(kLearnable), nullptr);
    EXPECT_EQ(List().FindSkill(skilltest::kSlash)->GetBaseLevel(), 1);
    EXPECT_EQ(Money(), 1000);
}

TEST_F(SkillLearnTest, OneLifeSkillOfAKindAndProficiencyLevelling) {
    ASSERT_EQ(List().LevelUpSkill(kMake, skill_lvup_exp, 1), 1);
    EXPECT_EQ(List().CanLevelUpSkill(kMakeTwo, skill_lvup_exp), 0) << "a second skill of style 3";
    EXPECT_EQ(List().LevelUpSkill(kMakeTwo, skill_lvup_exp, 1), 0);
    // Levelling a life skill with proficiency: level 2 needs 20 and the proficiency goes to 0.
    SSkill* make = List().FindSkill(kMake);
    make->ModProfecency(25);
    ASSERT_EQ(List().LevelUpSkill(kMake, skill_lvup_profacient, 1), 1);
    EXPECT_EQ(make->GetBaseLevel(), 2);
    EXPECT_EQ(make->GetPrficiency(), 0);
    // Too little proficiency for level 3 (30).
    make->ModProfecency(29);
    EXPECT_EQ(List().LevelUpSkill(kMake, skill_lvup_profacient, 1), 0);
    EXPECT_EQ(make->GetPrficiency(), 29);
}

TEST_F(SkillLearnTest, APraySkillWaitsForThePraySettings) {
    EXPECT_EQ(List().CanLevelUpSkill(kPray, skill_lvup_exp), 0) << "not prayable";
    EXPECT_EQ(List().LevelUpSkill(kPray, skill_lvup_exp, 1), 0);
    EXPECT_EQ(List().FindSkill(kPray), nullptr);
    EXPECT_EQ(Money(), 1000);
    // Outside the pray-setting window, and for a league without one (so without its power),
    // the request changes nothing.
    List().ReqChgPray(kPray, 1);
    EXPECT_FALSE(Player().GetPrayer().IsSkillCanPray(kPray));
    Player().GetSvrUIState().OpenPraySetting(1);
    List().ReqChgPray(kPray, 1);
    EXPECT_FALSE(Player().GetPrayer().IsSkillCanPray(kPray));

    // From the player's own pray-setting window the skill becomes prayable for the setting's
    // price, the client hears it, and the skill can then be learned.
    Player().GetSvrUIState().OpenPraySetting(0);
    Sent().clear();
    List().ReqChgPray(kPray, 1);
    EXPECT_TRUE(Player().GetPrayer().IsSkillCanPray(kPray));
    EXPECT_EQ(Money(), 1000 - kPraySettingCost);
    EXPECT_EQ(std::count(Sent().begin(), Sent().end(),
                         playertest::ClientCall("OnPrayChg", uint32_t(kPray), uint32_t(1))),
              1);
    Player().GetSvrUIState().OpenSkillLearn(0, 0, 0, 0);
    EXPECT_EQ(List().CanLevelUpSkill(kPray, skill_lvup_exp), 1);
}

}  // namespace
