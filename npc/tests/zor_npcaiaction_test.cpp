// The AI's actions on the sample map: starting and stopping, patrols over the path table, the
// hand-over of a fight, the time limit, casting a sample skill, and the target searches.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "npc/tests/zor_npcaiworld.h"
#include "skill/zor_skill.h"

namespace {

using npctest::NpcAIWorld;

class NpcAIActionTest : public NpcAIWorld {};

// A patrol over a back-and-forth path of four points, started at the nearest point, heads for
// 1 2 3 2 1 0 1 as it reaches each point.
TEST_F(NpcAIActionTest, ABackAndForthPatrolVisitsThePointsInTurn) {
    SLogicVectorBase points[4];
    for (int k = 0; k < 4; ++k) points[k] = AI().GetLocalRevivePos(kPathRevive[k]);
    AI().ActionPatrol(kPathId, 1, 0, 1, 0);
    ASSERT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_patrol));
    std::vector<uint32_t> visited = {0};
    for (int i = 0; i < 7; ++i) {
        visited.push_back(AI().GetPatrolPointIdx());
        const SLogicVectorBase next = points[AI().GetPatrolPointIdx()];
        EXPECT_EQ(AI().GetMoveDest().x, next.x) << i;
        EXPECT_EQ(AI().GetMoveDest().y, next.y) << i;
        ASSERT_TRUE(m_Wolf->TransTo(next, 0, 1)) << i;
        AI().ProcessActionPatrol();
    }
    EXPECT_EQ(visited, (std::vector<uint32_t>{0, 1, 2, 3, 2, 1, 0, 1}));
    AI().PatrolStop();
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_none));
}

// A patrol refuses a path that does not exist; a resumed patrol goes on at its stored point.
TEST_F(NpcAIActionTest, APatrolNeedsItsPathAndResumesWhereItStopped) {
    AI().ActionPatrol(kPathId + 1, 1, 0, 1, 0);
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_none));
    AI().ActionPatrol(kPathId, 0, 2, 1, 0);
    ASSERT_EQ(AI().GetPatrolPointIdx(), 2u);
    AI().PatrolStop();
    AI().PatrolResume();
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_patrol));
    EXPECT_EQ(AI().GetMoveDest().x, AI().GetLocalRevivePos(kPathRevive[2]).x);
}

// RunForHelp needs a threat to hand over: -1 takes this AI's threat on the enemy, which must be
// at least 1; a refused start leaves the current action running.
TEST_F(NpcAIActionTest, RunForHelpNeedsAThreat) {
    SNpc* helper = AddWolf({7000, 6000, 0});
    ASSERT_NE(helper, nullptr);
    struct Case {
        int threat;
        int started;
        uint32_t action;
    } cases[] = {{-1, 0, SNpcAI::npc_ai_act_follow},
                 {-5, 0, SNpcAI::npc_ai_act_follow},
                 {10, 1, SNpcAI::npc_ai_act_runforhelp}};
    for (const Case& c : cases) {
        AI().ActionFollow(&Body());
        ASSERT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_follow));
        EXPECT_EQ(AI().ActionRunForHelp(&Body(), helper, c.threat), c.started) << c.threat;
        EXPECT_EQ(AI().GetCurAction(), c.action) << c.threat;
    }
    EXPECT_EQ(AI().GetCurActionTarget(), helper);
    EXPECT_EQ(AI().ActionRunForHelp(nullptr, helper, 10), 0);
}

// A run for help closes in on the helper and ends once it stands next to it.
TEST_F(NpcAIActionTest, ARunForHelpRunsToTheHelperAndEndsThere) {
    struct Case {
        SLogicVectorBase helperAt;
        bool running;
        uint32_t action;
    } cases[] = {{{9000, 6000, 0}, true, SNpcAI::npc_ai_act_runforhelp},
                 {{6100, 6000, 0}, false, SNpcAI::npc_ai_act_none}};
    for (const Case& c : cases) {
        SNpc* helper = AddWolf(c.helperAt);
        ASSERT_NE(helper, nullptr);
        m_Wolf->StopRun(1);
        ASSERT_EQ(AI().ActionRunForHelp(&Body(), helper, 10), 1);
        AI().ProcessActionRunForHelp();
        EXPECT_EQ(m_Wolf->GetAction().IsRunning(), c.running) << c.helperAt.x;
        EXPECT_EQ(AI().GetCurAction(), c.action) << c.helperAt.x;
    }
}

// A run to the spawn point runs there and ends on arrival.
TEST_F(NpcAIActionTest, ARunToTheSpawnPointEndsOnArrival) {
    ASSERT_TRUE(m_Wolf->TransTo({8000, 7000, 0}, 0, 1));
    ASSERT_EQ(AI().ActionRuntoSpawnPos(0), 1);
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_run));
    EXPECT_EQ(AI().GetMoveDest().x, kWolfPos.x);
    EXPECT_EQ(AI().GetMoveDest().y, kWolfPos.y);
    EXPECT_TRUE(m_Wolf->GetAction().IsRunning());
    ASSERT_TRUE(m_Wolf->TransTo(kWolfPos, 0, 1));
    AI().ProcessActionRun();
    EXPECT_EQ(AI().GetMoveKind(), SNpcAI::npc_ai_move_none) << "arrived";
    AI().ProcessActionRun();
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_none));
}

// Wandering around the spawn point runs to a walkable point within the range around it.
TEST_F(NpcAIActionTest, WanderingAroundTheSpawnStaysWithinTheRange) {
    ASSERT_TRUE(m_Wolf->TransTo({7000, 6000, 0}, 0, 1));
    AI().ActionRandRunAroundSpawn(1000, 1);
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_runaroundspawn));
    ASSERT_EQ(AI().GetMoveKind(), SNpcAI::npc_ai_move_direct);
    EXPECT_LE(std::abs(AI().GetMoveDest().x - kWolfPos.x), 500);
    EXPECT_LE(std::abs(AI().GetMoveDest().y - kWolfPos.y), 500);
    EXPECT_TRUE(m_Wolf->GetAction().IsRunning());
}

// The time limit stops only the actions that check it: FocusTarget stops at its next step once
// the limit passed, Follow goes on.
TEST_F(NpcAIActionTest, TheTimeLimitStopsAFocusButNotAFollow) {
    struct Case {
        const char* what;
        uint32_t kind;
        uint32_t after;
    } cases[] = {{"focus", SNpcAI::npc_ai_act_focustarget, SNpcAI::npc_ai_act_none},
                 {"follow", SNpcAI::npc_ai_act_follow, SNpcAI::npc_ai_act_follow}};
    for (const Case& c : cases) {
        if (c.kind == SNpcAI::npc_ai_act_focustarget)
            AI().ActionFocusTarget(&Body(), 5000, 1000, 50, 0, -1);
        else
            AI().ActionFollow(&Body());
        ASSERT_EQ(AI().GetCurAction(), c.kind) << c.what;
        AI().SetActionLmtTime(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(AI().IsCurActionTimeOut()) << c.what;
        if (c.kind == SNpcAI::npc_ai_act_focustarget)
            AI().ProcessActionFocusTarget();
        else
            AI().ProcessActionFollow();
        EXPECT_EQ(AI().GetCurAction(), c.after) << c.what;
    }
    AI().StopCurAction();
    EXPECT_EQ(AI().GetCurActionTarget(), nullptr);
    EXPECT_FALSE(AI().IsCurActionTimeOut()) << "stopping clears the limit";
}

// A follow ends the run once the bodies touch, closes in on a farther target, and stops for a
// target beyond 6144 or beyond the reach distance.
TEST_F(NpcAIActionTest, AFollowClosesInTouchesOrGivesUp) {
    struct Case {
        const char* what;
        SLogicVectorBase at;
        int reach;
        bool running;
        uint32_t action;
    } cases[] = {{"touching", {6050, 6000, 0}, -1, false, SNpcAI::npc_ai_act_follow},
                 {"1000 away", {7000, 6000, 0}, -1, true, SNpcAI::npc_ai_act_follow},
                 {"beyond 6144", {12500, 6000, 0}, -1, false, SNpcAI::npc_ai_act_none},
                 {"beyond the reach distance", {7000, 6000, 0}, 500, false, SNpcAI::npc_ai_act_none}};
    for (const Case& c : cases) {
        m_Wolf->StopRun(1);
        ASSERT_TRUE(Body().TransTo(c.at, 0, 1)) << c.what;
        AI().ActionFollow(&Body());
        AI().SetActionReachDistLmt(c.reach);
        AI().ProcessActionFollow();
        EXPECT_EQ(AI().GetCurAction(), c.action) << c.what;
        EXPECT_EQ(m_Wolf->GetAction().IsRunning(), c.running) << c.what;
        if (c.running) {
            EXPECT_GT(m_Wolf->GetAction().GetRunCmdDest().x, kWolfPos.x) << c.what;
        }
    }
}

// Keeping away runs off from a target within the distance, never toward it; a target beyond the
// distance is left alone.
TEST_F(NpcAIActionTest, KeepingAwayRunsOffFromANearTarget) {
    struct Case {
        int distance;
        bool runs;
    } cases[] = {{1000, true}, {300, false}};
    for (const Case& c : cases) {
        m_Wolf->StopRun(1);
        AI().ActionKeepawayFrom(&Body(), c.distance);
        AI().ProcessActionKeepAway();
        ASSERT_EQ(m_Wolf->GetAction().IsRunning(), c.runs) << c.distance;
        if (!c.runs) continue;
        const SLogicVectorBase dest = m_Wolf->GetAction().GetRunCmdDest();
        const auto away = [&](const SLogicVectorBase& p) {
            const int64_t dx = p.x - Body().GetPosX(), dy = p.y - Body().GetPosY();
            return dx * dx + dy * dy;
        };
        EXPECT_GT(away(dest), away(m_Wolf->GetPos())) << c.distance;
    }
    EXPECT_EQ(AI().RunAway(nullptr, 1000), 0);
}

// A focus with the default give-up distance 0 stops at its first processing.
TEST_F(NpcAIActionTest, AFocusWithoutGiveUpDistanceStopsAtOnce) {
    AI().ActionFocusTarget(&Body(), 0, 0, 50, 1, -1);
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_none));
    EXPECT_EQ(m_Wolf->GetTargetNpc(), nullptr);
}

// ActionCastSkill casts a sample skill of the own list at the player and ends with the cast;
// a skill the actor lacks starts nothing.
TEST_F(NpcAIActionTest, ActionCastSkillCastsAtASampleActor) {
    m_Wolf->TransTo({6300, 6300, 0}, 0, 1);
    ASSERT_EQ(m_Wolf->GetSkillList().AddSkill(skilltest::kSlash, skill_status_usable), 1);
    m_Wolf->SetCompoundAttr(1, compound_base_idx, 5000);
    m_Wolf->SetMana(5000);
    AI().ActionCastSkill(&Body(), skilltest::kVolley, 1, 100);
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_none)) << "not in the list";
    AI().ActionCastSkill(&Body(), skilltest::kSlash, 1, 100);
    ASSERT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_castskill));
    EXPECT_EQ(m_Wolf->GetAction().GetCurCastingSkill(), skilltest::kSlash);
    EXPECT_EQ(m_Wolf->GetSkillTarget().GetIndex(), Body().GetIndex());
    AI().ProcessActionCastSkill();
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_castskill)) << "waits for the cast";
    for (int i = 0; i < 100 && m_Wolf->IsCasting(); ++i) Steps(m_Wolf, 1);
    AI().ProcessActionCastSkill();
    EXPECT_EQ(AI().GetCurAction(), uint32_t(SNpcAI::npc_ai_act_none));
}

// FindAtkable returns the first accepted candidate in zone order, or with the nearest switch
// the nearest one; players beyond the range are not seen.
TEST_F(NpcAIActionTest, FindAtkableFirstAgainstNearest) {
    m_Wolf->TransTo({8000, 6000, 0}, 0, 1);
    Body().TransTo({6600, 6000, 0}, 0, 1);
    SNpc* near = AddFloorPlayer({8300, 6000, 0});
    ASSERT_NE(near, nullptr);
    struct Case {
        int range;
        unsigned nearest;
        SNpc* found;
    } cases[] = {{2000, 0, &Body()}, {2000, 1, near}, {200, 1, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(AI().FindAtkable(c.range, 0, c.nearest), c.found) << c.range << " " << c.nearest;
}

// FindHelper takes a friendly AI actor around that is out of a fight.
TEST_F(NpcAIActionTest, FindHelperTakesAFriendlyIdleAI) {
    SNpc* idle = AddWolf({6500, 6000, 0});
    SNpc* plain = AddWolf({6200, 6000, 0});
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(plain, nullptr);
    idle->GetAICtrl().SetAIType(1);
    plain->GetAICtrl().SetAIType(0);
    EXPECT_EQ(AI().FindHelper(1000, 5), idle);
    EXPECT_EQ(AI().FindHelper(300, 5), nullptr) << "only the actor without AI is that near";
    EXPECT_EQ(AI().FindHelper(0, 5), nullptr);
    idle->SetFightState(1, 1);
    EXPECT_EQ(AI().FindHelper(1000, 5), nullptr);
}

}  // namespace
