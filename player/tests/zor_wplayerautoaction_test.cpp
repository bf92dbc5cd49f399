// Automatic casting of a player whose body knows no skills, so every attempt is refused: the
// casts and the player's flag, the waits between attempts, a repeated cast tried only while the
// body stands, a forced cast dropped when refused, and the stops on death and on leaving the map.
#include "player/zor_wplayerautoaction.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/tests/zor_oneplayer.h"

namespace {

class AutoActionTest : public playertest::OnePlayer {
protected:
    SWPlayerAutoAction& Auto() { return Player().GetAutoAction(); }
    // Runs n ticks; the waits seen after each.
    std::vector<int32_t> Ticks(int n) {
        std::vector<int32_t> waits;
        for (int i = 0; i < n; ++i) {
            Auto().Active();
            waits.push_back(Auto().GetWait());
        }
        return waits;
    }
};

TEST_F(AutoActionTest, ARefusedRepeatedCastIsTriedAgainEveryThirdTick) {
    Auto().ContiAutoCast(10, 0, m_P->body->GetIndex(), 0);
    EXPECT_EQ(Auto().GetMode(), 1);
    EXPECT_EQ(Player().GetAutoActFlags(), SWPlayerAutoAction::kFlagCasting);
    EXPECT_EQ(Auto().GetContiCast().skill, 10u);
    EXPECT_EQ(Ticks(6), (std::vector<int32_t>{2, 1, 0, 2, 1, 0}));
    EXPECT_EQ(Auto().GetContiCast().skill, 10u) << "a refused repeated cast stays";
    // Not tried while the body runs; tried again once it stands.
    m_P->body->GetAction().ForceRun(0, 0, 0, 0);
    EXPECT_EQ(Ticks(2), (std::vector<int32_t>{0, 0}));
    m_P->body->GetAction().ForceStand();
    EXPECT_EQ(Ticks(1), (std::vector<int32_t>{2}));
}

TEST_F(AutoActionTest, ForcedCastsAndTargetsByActorId) {
    const struct {
        const char* why;
        int32_t skillArg, target;
        bool forcedKept;
        int32_t wait;
    } cases[] = {
        {"refused: the forced cast is dropped", 0, 3, false, 0},
        {"an actor id no actor has ends the attempt", -1, 999999, true, 0},
    };
    for (const auto& c : cases) {
        Auto().StopCurAction();
        Auto().ContiAutoCast(10, 0, 0, 0);
        Auto().ForceAutoCast(20, c.skillArg, c.target, 0);
        Auto().Active();
        EXPECT_EQ(Auto().GetForceCast().skill, c.forcedKept ? 20u : 0u) << c.why;
        EXPECT_EQ(Auto().GetWait(), c.wait) << c.why;
        EXPECT_EQ(Auto().GetMode(), 1) << c.why;
    }
    // The repeated cast comes next once no forced cast waits.
    Auto().StopCurAction();
    Auto().ContiAutoCast(10, 0, 0, 0);
    Auto().ForceAutoCast(20, 0, 0, 0);
    EXPECT_EQ(Ticks(2), (std::vector<int32_t>{0, 2}));
}

TEST_F(AutoActionTest, DeathAndLeavingTheMapStopIt) {
    for (int how = 0; how < 2; ++how) {
        Auto().ContiAutoCast(10, 0, 0, 0);
        Auto().Active();
        ASSERT_EQ(Auto().GetMode(), 1);
        if (how == 0)
            Player().OnLeaveMap(m_Map);
        else
            Player().OnDeath(-1);
        EXPECT_EQ(Auto().GetMode(), 0) << how;
        EXPECT_EQ(Auto().GetWait(), 0) << how;
        EXPECT_EQ(Auto().GetContiCast().skill, 0u) << how;
        EXPECT_EQ(Player().GetAutoActFlags(), 0u) << how;
    }
    // A dead body starts nothing.
    m_P->body->ForceDead(-1, 0, 0, 0, 0, 0);
    Auto().ContiAutoCast(10, 0, 0, 0);
    Auto().ForceAutoCast(20, 0, 0, 0);
    EXPECT_EQ(Auto().GetMode(), 0);
    EXPECT_EQ(Player().GetAutoActFlags(), 0u);
}

}  // namespace
