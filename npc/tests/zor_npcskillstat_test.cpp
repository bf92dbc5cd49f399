// The kinds that a player's skill use and a cast's first attack count as, by map.
#include "npc/zor_npcskillstat.h"

#include <gtest/gtest.h>

namespace {

TEST(NpcSkillStatTest, UsesCountByTheMapTheyAreMadeOn) {
    struct Case {
        int32_t pvp, mapType;
        int32_t use, atk;
    } cases[] = {
        {0, 0, 1, 1},
        {0, 2, 1, 1},
        {1, 2, 0, 0},
        {1, 3, 0, 0},
        {1, 6, 0, 0},
        {1, 0, kSkillStatNone, 0},
        {1, 4, kSkillStatNone, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SSkillUseStatKind(c.pvp, c.mapType), c.use) << c.pvp << " " << c.mapType;
        EXPECT_EQ(SSkillAtkStatKind(c.pvp), c.atk) << c.pvp;
    }
}

}  // namespace
