// The follow-attack action on the sample map: what starts it, the attack interval, casting
// within the skill's range, closing in beyond it, immediate attacks, and giving up a target
// that is gone or too far.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "npc/tests/zor_npcaiworld.h"
#include "npc/zor_npcaiground.h"
#include "skill/zor_skill.h"

namespace {

using npctest::NpcAIWorld;
using skilltest::kMend;
using skilltest::kSlash;
using skilltest::kVolley;

constexpr uint32_t kFollowAtk = SNpcAI::npc_ai_act_followatk;
constexpr int kCycle = 1;

class NpcAIFollowAtkTest : public NpcAIWorld {
protected:
    void SetUp() override {
        NpcAIWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(m_Wolf->GetSkillList().AddSkill(kSlash, skill_status_usable), 1);
        m_Wolf->SetCompoundAttr(1, compound_base_idx, 5000);
        m_Wolf->SetMana(5000);
    }
    // A fight with Slash only, in cycle mode, with the given interval and grace.
    void Fight(SNpc* target, unsigned intervalMs, int graceMs = 0) {
        AI().ActionFollowAtk(target, 100, kCycle, intervalMs, kSlash, 100, 0, 100, 0, 100, 0, 100, 0, 100,
                             graceMs, 0);
    }
    static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Nothing starts without a target, without a skill id in 1..4000 or with skills the actor does
// not have; the records hold only the skills it has.
TEST_F(NpcAIFollowAtkTest, ItStartsOnlyWithATargetAndASkillOfItsOwn) {
    struct Case {
        const char* what;
        SNpc* target;
        unsigned skill1, skill2;
        uint32_t action;
    } cases[] = {{"no target", nullptr, kSlash, 0, 0},
                 {"no skill id", &Body(), 0, 4001, 0},
                 {"skills it lacks", &Body(), kVolley, kMend, 0},
                 {"one of its own", &Body(), kMend, kSlash, kFollowAtk}};
    for (const Case& c : cases) {
        AI().StopCurAction();
        AI().ActionFollowAtk(c.target, 100, kCycle, 3000, c.skill1, 100, c.skill2, 100, 0, 100, 0, 100, 0,
                             100, 0, 0);
        EXPECT_EQ(AI().GetCurAction(), c.action) << c.what;
    }
    EXPECT_EQ(AI().GetAtkSkillIdxByID(kSlash), 0);
    EXPECT_EQ(AI().GetAtkSkillIdxByID(kMend), -1);
    EXPECT_EQ(m_Wolf->GetTargetNpc(), &Body());
}

// Until the interval has passed since the start the monster only manoeuvres; the first think
// step after it enters the attack state and casts at a target within the skill's range, after
// which it is back in the normal state.
TEST_F(NpcAIFollowAtkTest, TheAttackIntervalGatesTheCast) {
    m_Wolf->TransTo({6200, 6400, 0}, 0, 1);
    Fight(&Body(), 300);
    ASSERT_EQ(AI().GetCurAction(), kFollowAtk);
    EXPECT_EQ(AI().GetAtkState(), 0u);
    EXPECT_FALSE(m_Wolf->IsCasting()) << "the interval runs from the start";
    Wait(350);
    AI().ProcessActionFollowAtk();
    EXPECT_TRUE(m_Wolf->IsCasting());
    EXPECT_EQ(m_Wolf->GetAction().GetCurCastingSkill(), kSlash);
    EXPECT_EQ(AI().GetAtkState(), 0u) << "a cast ends the attack state";
    EXPECT_EQ(AI().GetAtkChosenSkill(), kSlash);
}

// Beyond the skill's range the attack state closes in with the chosen skill kept instead of
// casting.
TEST_F(NpcAIFollowAtkTest, BeyondTheRangeItClosesInWithTheSkillKept) {
    m_Wolf->TransTo({8000, 6400, 0}, 0, 1);
    Fight(&Body(), 0);
    EXPECT_FALSE(m_Wolf->IsCasting());
    EXPECT_EQ(AI().GetAtkState(), 1u);
    EXPECT_EQ(AI().GetAtkChosenSkill(), kSlash);
    EXPECT_TRUE(m_Wolf->GetAction().IsRunning()) << "running toward the target";
}

// An immediate attack casts the skill at once, without the range checks.
TEST_F(NpcAIFollowAtkTest, AnImmediateAttackCastsWithoutTheRangeCheck) {
    m_Wolf->TransTo({8000, 6400, 0}, 0, 1);
    Fight(&Body(), 60000);
    AI().AtkImmCastSkill(kVolley, 1);
    EXPECT_FALSE(m_Wolf->IsCasting()) << "not among the attack skills";
    AI().AtkImmCastSkill(kSlash, 1);
    EXPECT_TRUE(m_Wolf->IsCasting());
}

// A target beyond 20000 makes the monster stop running and give the target up once its grace
// steps are used up; the processing at the start is the first of them.
TEST_F(NpcAIFollowAtkTest, AFarTargetIsGivenUpAfterTheGrace) {
    SNpc* far = AddFloorPlayer({31000, 6000, 0});
    ASSERT_NE(far, nullptr);
    struct Case {
        int graceMs;
        int steps;  // think steps of grace at one think a second
    } cases[] = {{0, 0}, {500, 1}, {2000, 2}};
    for (const Case& c : cases) {
        Fight(far, 60000, c.graceMs);
        for (int i = 1; i < c.steps; ++i) {
            EXPECT_EQ(AI().GetCurAction(), kFollowAtk) << c.graceMs << " step " << i;
            AI().ProcessActionFollowAtk();
        }
        if (c.steps > 0) {
            EXPECT_EQ(AI().GetCurAction(), kFollowAtk) << c.graceMs;
            AI().ProcessActionFollowAtk();
        }
        EXPECT_EQ(AI().GetCurAction(), 0u) << c.graceMs;
    }
}

// With chasing on, a monster sets off after a target that a knock-away keeps in the air, and
// leaves a target on its feet to the attack interval.
TEST_F(NpcAIFollowAtkTest, AChaserRunsAfterATargetKnockedIntoTheAir) {
    m_Wolf->TransTo({8000, 6400, 0}, 0, 1);
    Fight(&Body(), 60000);
    AI().SetFollowAtkAttr(0, 0, 0, 1);
    m_Wolf->StopRun(1);
    AI().StopCurMove();
    AI().ActiveFollowAtkEvent();
    EXPECT_EQ(AI().GetMoveKind(), uint32_t(SNpcAI::npc_ai_move_none)) << "a target standing is not chased";
    ASSERT_EQ(Body().GetAction().ForceHurt(0, 2, 0, 0, 300, 20, 1, 255, 0, 0, -1, 0), 1);
    ASSERT_TRUE(Body().IsCmdHurtawaySkying());
    AI().ActiveFollowAtkEvent();
    EXPECT_EQ(AI().GetMoveKind(), uint32_t(SNpcAI::npc_ai_move_direct)) << "a target in the air is chased";
    EXPECT_LT(SNpcAIPlaneDist2(AI().GetMoveDest(), Body().GetPos()), int64_t(400) * 400);
}

}  // namespace
