// The attack-skill rules of the wolf's FollowAtk action at the player body: the self-life rule,
// chained follow-up skills and the choice by cycle. The records are those ActionFollowAtk
// builds from the wolf's skill list.
#include <gtest/gtest.h>

#include "npc/tests/zor_npcaiopworld.h"

namespace {

using npcaitest::NpcAIOpWorld;
using skilltest::kGroupA;
using skilltest::kGroupB;
using skilltest::kSlash;

class NpcAIAtkSkillTest : public NpcAIOpWorld {
protected:
    void SetUp() override {
        NpcAIOpWorld::SetUp();
        if (HasFatalFailure()) return;
        for (unsigned id : {kSlash, kGroupA, kGroupB})
            ASSERT_EQ(m_Wolf->GetSkillList().AddSkill(id, 2), 1) << id;
    }
    // Starts the fight with the three skills chosen by mode; false when no action started.
    bool Fight(int mode) {
        AI().ActionFollowAtk(&Body(), 100, mode, 3000, kSlash, 100, kGroupA, 100, kGroupB, 100, 0, 100, 0,
                             100, 0, 0);
        return AI().GetCurAction() == SNpcAI::npc_ai_act_followatk;
    }
    void SetLifePercent(int p) {
        m_Wolf->SetLife((m_Wolf->GetLifeUpLimit(compound_current_idx) * p + 99) / 100);
        ASSERT_EQ(m_Wolf->GetLifePercent(), p);
    }
};

// Outside a FollowAtk action no record exists and every rule refuses.
TEST_F(NpcAIAtkSkillTest, RulesNeedAFollowAtkAction) {
    unsigned immediate = 1;
    EXPECT_EQ(AI().GetAtkSkillIdxByID(kSlash), -1);
    EXPECT_EQ(AI().GetAtkSkillByTime(), -1);
    EXPECT_EQ(AI().GetAtkSkillBySelfState(), -1);
    EXPECT_EQ(AI().CanUseSkillByIdx(0), 0);
    EXPECT_EQ(AI().TrigNextAtkSkill(0, immediate), -1);
    EXPECT_EQ(immediate, 0u);
    EXPECT_EQ(AI().GetFollowAtkParam(), nullptr);
}

// A self-life rule of threshold 80 and step 30 fires at 80% life, then at 50%, then at 20%,
// and not in between nor below once its threshold passed 0.
TEST_F(NpcAIAtkSkillTest, ASelfLifeRuleFiresAtEachStep) {
    ASSERT_TRUE(Fight(3)) << "ActionFollowAtk started no action";
    AI().SetSklSelSelfLifeP(kGroupA, 80, 30, 5);
    struct Case {
        int life;
        int fired;
    } cases[] = {{100, -1}, {80, 1}, {79, -1}, {60, -1}, {50, 1}, {30, -1}, {20, 1}, {10, -1}, {1, -1}};
    for (const Case& c : cases) {
        SetLifePercent(c.life);
        EXPECT_EQ(AI().GetAtkSkillBySelfState(), c.fired) << c.life;
    }
}

// SetAtkSkillTrigSet(a, b, c): each cast of a triggers b at once, each cast of b triggers c; c
// triggers nothing. A chain stops at the first id that is not among the records.
TEST_F(NpcAIAtkSkillTest, TrigSetChainsFollowUpSkills) {
    ASSERT_TRUE(Fight(3)) << "ActionFollowAtk started no action";
    AI().SetAtkSkillTrigSet(kSlash, kGroupA, kGroupB, 0, 0);
    auto* p = AI().GetFollowAtkParam();
    struct Case {
        int index;
        int follow;
        unsigned immediate;
    } cases[] = {{0, 1, 1}, {1, 2, 1}, {2, -1, 0}, {0, 1, 1}};
    for (const Case& c : cases) {
        ++p->skills[c.index].castCount;
        unsigned immediate = 7;
        EXPECT_EQ(AI().TrigNextAtkSkill(c.index, immediate), c.follow) << c.index;
        EXPECT_EQ(immediate, c.immediate) << c.index;
    }

    ASSERT_TRUE(Fight(3));
    AI().SetAtkSkillTrigSet(kGroupA, 999, kGroupB, 0, 0);
    unsigned immediate = 0;
    ++AI().GetFollowAtkParam()->skills[1].castCount;
    EXPECT_EQ(AI().TrigNextAtkSkill(1, immediate), -1) << "999 ends the combo before it starts";
}

// The cycle takes the next usable record after the last chosen one, wrapping to the first but
// never back to the chosen one itself; a used-up record is passed over.
TEST_F(NpcAIAtkSkillTest, TheCycleTakesTheNextUsableRecord) {
    ASSERT_TRUE(Fight(1)) << "ActionFollowAtk started no action";
    auto* p = AI().GetFollowAtkParam();
    p->skills[1].useLimit = 1;
    p->skills[1].castCount = 1;
    struct Case {
        int chosen;
        int next;
    } cases[] = {{-1, 0}, {0, 2}, {2, 0}, {7, 0}};
    for (const Case& c : cases) {
        p->chosen = c.chosen;
        EXPECT_EQ(AI().GetAtkSkillByTime(), c.next) << c.chosen;
    }
    p->skills[0].useLimit = 1;
    p->skills[0].castCount = 1;
    p->chosen = 2;
    EXPECT_EQ(AI().GetAtkSkillByTime(), -1) << "only the chosen one is left";
}

}  // namespace
