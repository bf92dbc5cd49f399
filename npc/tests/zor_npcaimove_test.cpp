// The AI's movement on the sample map: planning and keeping a move, strict runs blocked by the
// sample wall, sidesteps of a blocked path run, jumps held back, the tactical run toward a near
// point, and the geometric queries of scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "npc/tests/zor_npcaiworld.h"
#include "runtime/zor_logicmath.h"

namespace {

using npctest::NpcAIWorld;

class NpcAIMoveTest : public NpcAIWorld {};

// A goal that moved by 100 keeps the current run while the actor runs (within 160), but is
// planned again while it stands (beyond 32).
TEST_F(NpcAIMoveTest, AGoalMovedBy100IsKeptWhileRunningAndReplannedStanding) {
    struct Case {
        const char* what;
        bool running;
        int32_t destY;
    } cases[] = {{"running", true, 6000}, {"standing", false, 6100}};
    for (const Case& c : cases) {
        AI().StopCurMove();
        AI().MoveTo(SLogicVector(9000, 6000, 0), 0, SNpcAI::npc_ai_move_direct, npc_run_run, 0, 0);
        ASSERT_EQ(AI().GetMoveKind(), SNpcAI::npc_ai_move_direct) << c.what;
        ASSERT_TRUE(m_Wolf->GetAction().IsRunning()) << c.what;
        if (!c.running) m_Wolf->StopRun(1);
        AI().MoveTo(SLogicVector(9000, 6100, 0), 0, SNpcAI::npc_ai_move_direct, npc_run_run, 0, 0);
        EXPECT_EQ(AI().GetMoveDest().y, c.destY) << c.what;
        EXPECT_EQ(AI().GetMoveDest().x, 9000) << c.what;
    }
}

// A strict path run is executed as a direct run; the sample wall blocks it, and the block plans
// it again as a path run (round the wall's near end).
TEST_F(NpcAIMoveTest, AStrictPathRunRunsDirectAndIsReplannedWhenBlocked) {
    m_Wolf->TransTo({15800, 5000, 0}, 0, 1);
    const SLogicVector across(17000, 5000, 0);
    AI().MoveTo(across, 0, SNpcAI::npc_ai_move_path, npc_run_run, 0, 1);
    EXPECT_EQ(AI().GetMoveKind(), SNpcAI::npc_ai_move_direct);
    ASSERT_TRUE(m_Wolf->GetAction().IsRunning());
    bool replanned = false;
    for (int i = 0; i < 200 && !replanned; ++i) {
        Steps(m_Wolf, 1);
        replanned = AI().GetMoveKind() == SNpcAI::npc_ai_move_path;
    }
    ASSERT_TRUE(replanned) << "the wall stops the run and the block plans it again as a path run";
    EXPECT_LT(m_Wolf->GetPosX(), 16384);
    EXPECT_EQ(AI().GetActDelay(), 2);
}

// Each block of a path run sidesteps 30 degrees further from the facing; the angle starts from 0
// again once the run heads for its path point again.
TEST_F(NpcAIMoveTest, ABlockedPathRunTurnsFurtherEachTimeAndResetsAtAPathPoint) {
    AI().MoveTo(SLogicVector(9000, 6000, 0), 0, SNpcAI::npc_ai_move_path, npc_run_run, 0, 0);
    ASSERT_EQ(AI().GetMoveKind(), SNpcAI::npc_ai_move_path);
    for (const int32_t angle : {5461, 10922, 16383}) {
        const int32_t facing = int32_t(m_Wolf->GetDir());
        AI().OnRunBarried();
        EXPECT_EQ(AI().GetMoveCircleAngle(), angle);
        ASSERT_TRUE(m_Wolf->GetAction().IsRunning());
        SLogicVector side(kWolfPos);
        side.ExtendByAngle(angle + facing, 200);
        const SLogicVectorBase dest = m_Wolf->GetAction().GetRunCmdDest();
        EXPECT_NEAR(dest.x, side.x, 1) << angle;
        EXPECT_NEAR(dest.y, side.y, 1) << angle;
    }
    AI().ProcessAutoPath();
    EXPECT_EQ(AI().GetMoveCircleAngle(), 0);
}

// A jump move within 2 s of the last AI jump (or of the AI's start) is stored without jumping
// (and ends at its first step, as every jump move does).
TEST_F(NpcAIMoveTest, AJumpWithinTwoSecondsIsStoredWithoutJumping) {
    SNpcAI& ai = Body().GetAICtrl();
    struct Case {
        const char* what;
        int32_t x;
        int waitMs;
        bool jumps;
    } cases[] = {{"a jump right after the start", 6800, 0, false},
                 {"the first jump 2 s later", 6800, 2100, true},
                 {"a jump right after it", 5000, 0, false}};
    for (const Case& c : cases) {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.waitMs));
        for (int i = 0; i < 200 && Body().GetAction().IsActJumping(); ++i) Steps(&Body(), 1);
        ASSERT_FALSE(Body().GetAction().IsActJumping()) << c.what;
        ai.MoveTo(SLogicVector(c.x, 6400, 0), 0, SNpcAI::npc_ai_move_jump, npc_run_run, 0, 0);
        EXPECT_EQ(Body().GetAction().IsActJumping(), c.jumps) << c.what;
        EXPECT_TRUE(ai.IsJumpTimeLmt()) << c.what;
        EXPECT_EQ(ai.GetMoveKind(), SNpcAI::npc_ai_move_none) << c.what;
    }
}

// RunToDest never runs less than two run steps: a point 10 away is pushed out to two steps.
TEST_F(NpcAIMoveTest, RunToDestRunsAtLeastTwoRunSteps) {
    const int32_t step = m_Wolf->GetRunDist(1, 0);
    ASSERT_GT(step, 0);
    struct Case {
        int32_t dx;
        int32_t ran;
    } cases[] = {{10, 2 * step}, {5 * step, 5 * step}};
    for (const Case& c : cases) {
        m_Wolf->StopRun(1);
        AI().RunToDest(SLogicVector(kWolfPos.x + c.dx, kWolfPos.y, 0), 0, 0, 0, 0, 0);
        ASSERT_TRUE(m_Wolf->GetAction().IsRunning()) << c.dx;
        EXPECT_EQ(m_Wolf->GetAction().GetRunCmdDest().x - kWolfPos.x, c.ran) << c.dx;
        EXPECT_EQ(m_Wolf->GetAction().GetRunCmdDest().y, kWolfPos.y) << c.dx;
    }
}

// The script's geometric queries: relative offsets, angles and distances to an actor (nil too)
// and to revive points (outside the table too).
TEST_F(NpcAIMoveTest, GeometricQueriesOfScripts) {
    m_Wolf->Turn(0, 1, 1, 1);
    ASSERT_EQ(m_Wolf->GetDir(), 0u);
    struct Case {
        const char* what;
        SNpc* npc;
        int dx, dy, angle, dist;
    } cases[] = {{"nil", nullptr, 2147483647, 2147483647, 0, 0},
                 {"the player 300 ahead, 400 aside", &Body(), 300, 400, 53, 500},
                 {"itself", m_Wolf, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AI().GetRelDxToNpc(c.npc), c.dx, 1) << c.what;
        EXPECT_NEAR(AI().GetRelDyToNpc(c.npc), c.dy, 1) << c.what;
        EXPECT_NEAR(AI().GetAngleToNpc(c.npc), c.angle, 1) << c.what;
        EXPECT_EQ(AI().GetDistToNpc(c.npc), c.dist) << c.what;
    }
    struct Revive {
        int index;
        int x, dist, angle;
    } revives[] = {{0, -1, 0, 0}, {1, 6000, 0, 0}, {2, 12000, 6000, 0}, {6, 9000, 4242, 45}, {7, -1, 0, 0}};
    for (const Revive& r : revives) {
        EXPECT_EQ(AI().GetLocalRevivePos(r.index).x, r.x) << r.index;
        if (r.x < 0) continue;
        EXPECT_NEAR(AI().GetDistToRevPos(r.index), r.dist, 1) << r.index;
        EXPECT_NEAR(AI().GetAngleToRevPos(r.index), r.angle, 1) << r.index;
    }
}

// A script turn by degrees turns the wanted facing, wrapped with 65535.
TEST_F(NpcAIMoveTest, AScriptTurnByDegreesWraps) {
    struct Case {
        int degrees;
        uint32_t wanted;
    } cases[] = {{90, 16384}, {-90, 49151}, {360, 1}};
    for (const Case& c : cases) {
        m_Wolf->Turn(0, 1, 1, 1);
        AI().NpcTurnAngle(c.degrees);
        EXPECT_EQ(m_Wolf->GetWantedDir(), c.wanted) << c.degrees;
    }
}

}  // namespace
