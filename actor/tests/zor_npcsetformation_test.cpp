// The actor set's placements at revive points, as the scripts call them, on a copy of the
// sample's Tower Hall (template 6: points "entry" 1, "trans" 2 at (2600, 2000), "SGD1" 3 at
// (9000, 3000) and "SGD2" 4 at (9000, 9000); spawn group "towerguard": the lord's row (NPC 11)
// at (1000, 1000) facing 0 and four members 300 from it, facing 0, 16384, 32768 and 49152).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_zone.h"
#include "runtime/zor_logicmath.h"
#include "script/zor_scriptbind.h"
#include "zor_npcsetworld.h"

namespace {

using namespace npcsettest;

class NpcSetFormationTest : public NpcSetWorld {
protected:
    void SetUp() override {
        NpcSetWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(6);
        m_Director = Spawn(kSmith, m_Map, {500, 500, 0});
        ASSERT_NE(m_Director, nullptr);
        SScriptSetGlobalObj(SGetScriptEnv()->GetState(), "Director", m_Director, "SNpc");
    }
    struct SPlaced {
        int32_t x, y;
        uint32_t dir;
        bool operator==(const SPlaced&) const = default;
    };
    // The actors of a spawn group on the map, in the order the set registered them.
    std::vector<SPlaced> Group(const std::string& group) const {
        std::vector<SPlaced> out;
        for (int32_t z = 0; z < m_Map->GetTotalZone(); ++z)
            for (int32_t index : m_Map->GetZone(z)->GetNpcs()) {
                const SNpc* npc = g_NpcStore.GetNpc(index);
                if (npc != nullptr && group == npc->GetSpawnGroupName())
                    out.push_back({npc->GetPosX(), npc->GetPosY(), npc->GetDir()});
            }
        std::sort(out.begin(), out.end(),
                  [](const SPlaced& a, const SPlaced& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return out;
    }

    SMap* m_Map = nullptr;
    SNpc* m_Director = nullptr;
};

// A formation at "SGD1" turned towards "SGD2" (a quarter turn): each member's offset from the
// lord row is turned with it, the members taken in turn; without spread the places are exact.
TEST_F(NpcSetFormationTest, AFormationTurnsItsRowsTowardsItsFocus) {
    ASSERT_TRUE(Run(R"(NpcSet:SchedulCreateNpcUseTemplate(Director, 11, 3, 3, nil, "f", nil, 4, 7, 6,
                                                          "towerguard", 11, 0, 0))"));
    const std::vector<SPlaced> placed = Group("f");
    ASSERT_EQ(placed.size(), 7u);
    // The direction from "SGD1" to "SGD2" in the game's angles (a quarter turn).
    const uint32_t f = uint32_t(g_MathUtility.RotByZAxis(0, 6000));
    const auto turn = [f](uint32_t by) { return (f + by) % 65536; };
    const std::vector<SPlaced> expected = {
        {9000, 3000, f},            // the lord, facing the focus
        {9000, 3300, f},            // row 2 (300, 0) turned to (0, 300)
        {8700, 3000, turn(16384)},  // row 3 (0, 300) turned to (-300, 0)
        {9000, 2700, turn(32768)},  // row 4 (-300, 0) turned to (0, -300)
        {9300, 3000, turn(49152)},  // row 5 (0, -300) turned to (300, 0)
        {9000, 3300, f},            // the members again from row 2
        {8700, 3000, turn(16384)},
    };
    std::vector<SPlaced> sorted = expected;
    std::sort(sorted.begin(), sorted.end(),
              [](const SPlaced& a, const SPlaced& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    EXPECT_EQ(placed, sorted);
}

// A missing point, lord, focus point, template map or group places nothing; a count of 0 or 1
// places the lord alone.
TEST_F(NpcSetFormationTest, WhatAFormationLacksPlacesNothing) {
    const struct {
        const char* args;
        const char* why;
    } cases[] = {
        {"11, 3, 9, nil, 'x', nil, 0, 5, 6, 'towerguard', 11, 0, 0", "no revive point 9"},
        {"11, 3, 3, nil, 'x', nil, 0, 5, 6, 'towerguard', 99, 0, 0", "no lord of NPC 99"},
        {"11, 3, 3, nil, 'x', nil, 9, 5, 6, 'towerguard', 11, 0, 0", "no focus point 9"},
        {"11, 3, 3, nil, 'x', nil, 0, 5, 0, 'towerguard', 11, 0, 0", "no template map"},
        {"11, 3, 3, nil, 'x', nil, 0, 5, 6, 'nobody', 11, 0, 0", "no such group"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(std::string("NpcSet:SchedulCreateNpcUseTemplate(Director, ") + c.args + ")"))
            << c.why;
        EXPECT_TRUE(Group("x").empty()) << c.why;
    }
    ASSERT_TRUE(Run(
        "NpcSet:SchedulCreateNpcUseTemplate(Director, 11, 3, 3, nil, 'y', nil, 0, 0, 6, 'towerguard', 11)"));
    EXPECT_EQ(Group("y"), (std::vector<SPlaced>{{9000, 3000, 0}}));
}

TEST_F(NpcSetFormationTest, AnActorStandsAtARevivePointOrWithinItsRadius) {
    ASSERT_TRUE(Run(R"(
        A = NpcSet:CreateNpcAtRevivePos(6, 12, 1, 2, 0, 0, nil, "a")
        B = NpcSet:CreateNpcAtRevivePos(6, 12, 1, 2, 0, 400, nil, "b")
        Missing = tostring(NpcSet:CreateNpcAtRevivePos(6, 12, 1, 9)) .. tostring(NpcSet:CreateNpcAtRevivePos(7, 12, 1, 1))
    )"));
    EXPECT_EQ(Group("a"), (std::vector<SPlaced>{{2600, 2000, 0}}));
    const std::vector<SPlaced> b = Group("b");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_LE((b[0].x - 2600) * (b[0].x - 2600) + (b[0].y - 2000) * (b[0].y - 2000), 400 * 400);
    EXPECT_EQ(Eval("Missing"), "nilnil") << "no point 9 on map 6, no map 7";
}

}  // namespace
