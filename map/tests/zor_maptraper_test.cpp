// The trap sweep of a map over the sample trap table of template 1 (a sphere "well" of
// radius 300 at (30000, 30000, 0)): long moves are sampled every 100 units from their start
// and do not test their end, short ones and unswept ones test only their end; a body that
// moves enters and leaves the trap, an ordinary monster never does.
#include "map/zor_maptraper.h"

#include <gtest/gtest.h>

#include "actor/tests/zor_actorworld.h"
#include "zor_navtestenv.h"

namespace {

constexpr uint32_t kWell = 1;

class MapTraperTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        SNavTestMath();
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Traper.Init(AddMap(1, 16, 16)->GetIndex());
    }
    SMapTraper m_Traper;
};

SLogicVectorBase AtX(int32_t x) {
    return {x, 30000, 0};
}

TEST_F(MapTraperTest, LongMovesSampleFromTheirStartAndShortOnesTestTheirEnd) {
    const struct {
        const char* what;
        SLogicVectorBase from, to;
        uint32_t sweep, trap;
    } cases[] = {
        {"250 units ending inside: samples at 0 and 100 stay outside", AtX(29500), AtX(29750), 1, 0},
        {"250 units: the sample 100 units on is inside", AtX(29650), AtX(29900), 1, kWell},
        {"250 units from inside: the start is the first sample", AtX(29800), AtX(30400), 1, kWell},
        {"the same move unswept tests only its end", AtX(29800), AtX(30400), 0, 0},
        {"exactly 100 units tests the end", AtX(29650), AtX(29750), 1, kWell},
        {"exactly 100 units out of the trap does not test the start", AtX(29750), AtX(29650), 1, 0},
        {"a start with a negative coordinate tests the end", {-1, 30000, 0}, AtX(30000), 1, kWell},
        {"a start with a negative coordinate and an end outside", {29800, -5, 0}, AtX(29000), 1, 0},
        {"a move across the whole trap skips nothing", AtX(29000), AtX(31000), 1, kWell},
    };
    for (const auto& c : cases) EXPECT_EQ(m_Traper.ChkTrap(c.from, c.to, c.sweep), c.trap) << c.what;
}

TEST_F(MapTraperTest, AMapWithoutTrapsOrAReleasedTraperFindsNone) {
    SMapTraper noTraps;
    noTraps.Init(AddMap(3, 16, 16)->GetIndex());  // template 3 has no trap table
    EXPECT_EQ(noTraps.ChkTrap(AtX(29650), AtX(29750), 1), 0u);
    m_Traper.Unit();
    EXPECT_EQ(m_Traper.ChkTrap(AtX(29650), AtX(29750), 1), 0u);
}

TEST_F(MapTraperTest, AMovingBodyEntersAndLeavesTheTrapAndAMonsterDoesNot) {
    SMap* map = AddMap(1, 16, 16);
    SNpc* body = AddPlayer(map, AtX(29000)).body;
    SNpc* monster = Make(11);
    ASSERT_NE(monster, nullptr);
    Place(monster, map, AtX(29000));
    const struct {
        const char* what;
        int32_t x;
        uint32_t trap;
    } steps[] = {
        {"a long run is sampled on its way in", 29900, kWell},
        {"a step inside stays in it", 30100, kWell},
        {"a long run out from inside starts in it", 31000, kWell},
        {"the next step finds no trap and leaves it", 31050, 0},
        {"a long run back stops short of it", 30350, 0},
        {"a short step ending inside enters", 30260, kWell},
    };
    for (const auto& s : steps) {
        body->MoveTo(AtX(s.x), 0, 1);
        monster->MoveTo(AtX(s.x), 0, 1);
        EXPECT_EQ(body->GetCurTrap(), s.trap) << s.what;
        EXPECT_EQ(monster->GetCurTrap(), 0u) << s.what;
    }
}

}  // namespace
