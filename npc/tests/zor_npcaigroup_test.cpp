// An AI's work on a spawn group and on its map's players: the formation slots sent to the
// members, group events, killing and owning a group, and statuses on the players within a
// radius or of a camp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "npc/tests/zor_npcaicoreworld.h"
#include "runtime/zor_logicmath.h"

namespace {

using aitest::NpcAICoreWorld;

constexpr const char* kGuards = "guards";

class NpcAIGroupTest : public NpcAICoreWorld {
protected:
    void SetUp() override {
        NpcAICoreWorld::SetUp();
        if (HasFatalFailure()) return;
        for (int i = 0; i < 5; ++i) {
            m_Members.push_back(MakeWolf(m_Map, {2000 + 100 * i, 2000, 0}, kGuards));
            ASSERT_NE(m_Members.back(), nullptr);
        }
    }
    // The events each member got, delivered now.
    std::vector<std::vector<std::string>> Delivered() {
        std::vector<std::vector<std::string>> out;
        Calls();
        for (SNpc* m : m_Members) {
            AI(m).ProcessAIEvent();
            out.push_back(Calls());
        }
        return out;
    }
    static bool Has(SNpc* npc, unsigned status) {
        const std::vector<unsigned> live = Live(npc);
        return std::find(live.begin(), live.end(), status) != live.end();
    }

    std::vector<SNpc*> m_Members;
};

// Five members in three columns: two rows behind the leader, the middle column straight
// behind, the sides at the angle of their lateral offset over the depth.
TEST_F(NpcAIGroupTest, FormationSlots) {
    struct Slot {
        int depth, lateral, angle;
    };
    const std::vector<Slot> slots = {
        {200, 150, -144}, {200, 0, 180}, {200, 150, 144}, {350, 150, -157}, {350, 0, 180}};
    EXPECT_EQ(AI(m_Wolf).FormationGrp(kGuards, 7, 3, 200, 150, 150), 1);
    const std::vector<std::vector<std::string>> got = Delivered();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        const int distance = g_MathUtility.Sqrt(int64_t{s.lateral} * s.lateral + int64_t{s.depth} * s.depth);
        const std::string want = "OnRecvInterAct:" + Id(m_Wolf) + ",7,0," + std::to_string(s.angle) + "," +
                                 std::to_string(distance) + ",0";
        EXPECT_EQ(got[i], std::vector<std::string>{want}) << "member " << i;
    }
}

// No formation without a map or a column, or before the group has finished spawning; members
// without an AI get no slot and do not count.
TEST_F(NpcAIGroupTest, FormationRefusedOrSkipping) {
    EXPECT_EQ(AI(m_Wolf).FormationGrp(kGuards, 7, 0, 200, 150, 150), 0);
    // The sample's wolves of Greenvale have not spawned yet.
    ASSERT_FALSE(m_Map->GetSpawner().IsSpawnFinished("wolves"));
    m_Members[0]->SetSpawnGroup("wolves");
    EXPECT_EQ(AI(m_Wolf).FormationGrp("wolves", 7, 3, 200, 150, 150), 0);
    EXPECT_EQ(Delivered()[0], std::vector<std::string>{});
    m_Members[0]->SetSpawnGroup(kGuards);
    AI(m_Members[0]).SetAIType(0);
    EXPECT_EQ(AI(m_Wolf).FormationGrp(kGuards, 7, 3, 200, 150, 150), 1);
    const std::vector<std::vector<std::string>> got = Delivered();
    EXPECT_EQ(got[0], std::vector<std::string>{});
    EXPECT_EQ(got[1], std::vector<std::string>{"OnRecvInterAct:" + Id(m_Wolf) + ",7,0,-144,250,0"});
}

// Group events reach every member with an AI, the sender too when it belongs to the group.
TEST_F(NpcAIGroupTest, GroupEvents) {
    AI(m_Members[2]).SetAIType(0);
    AI(m_Members[0]).SendEventToSpawnGrp(kGuards, 1, 2, 3, 4, 5);
    const std::string got = "OnRecvInterAct:" + Id(m_Members[0]) + ",1,2,3,4,5";
    EXPECT_EQ(Delivered(), (std::vector<std::vector<std::string>>{{got}, {got}, {}, {got}, {got}}));
}

// A group gets an owner only once and dies with the caller as killer.
TEST_F(NpcAIGroupTest, OwnerAndKill) {
    AI(m_Wolf).SetGrpNpcOwner(kGuards, nullptr);
    EXPECT_EQ(m_Members[0]->GetOwner(), nullptr);
    AI(m_Wolf).SetGrpNpcOwner(kGuards, m_Wolf);
    AI(m_Wolf).SetGrpNpcOwner(kGuards, m_Me->body);
    for (SNpc* m : m_Members) EXPECT_EQ(m->GetOwner(), m_Wolf);
    Calls();
    AI(m_Wolf).KillGrpNpc(kGuards);
    for (SNpc* m : m_Members) EXPECT_TRUE(m->IsDead());
    EXPECT_FALSE(m_Wolf->IsDead());
    const std::vector<std::string> deaths = Calls();
    EXPECT_EQ(std::count(deaths.begin(), deaths.end(), "OnDeath:" + Id(m_Wolf)), 5);
}

// Statuses go to the players strictly within the radius in 3D, or to all of the map with -1;
// the camp variant only to the players of that camp.
TEST_F(NpcAIGroupTest, StatusOnMapPlayers) {
    struct Where {
        SLogicVectorBase offset;
        int32_t camp;
        bool inRadius;
    };
    const std::vector<Where> where = {
        {{300, 0, 0}, 1, true}, {{0, 0, 450}, 2, true}, {{400, 0, 400}, 1, false}, {{500, 0, 0}, 1, false}};
    const SLogicVectorBase at = m_Wolf->GetPos();
    std::vector<SNpc*> bodies;
    for (const Where& w : where) {
        bodies.push_back(AddPlayer(m_Map, {at.x + w.offset.x, at.y + w.offset.y, at.z + w.offset.z}).body);
        bodies.back()->SetCamp(w.camp);
    }
    AI(m_Wolf).AddStatusToMapPlayers(statustest::kHaste, 0, 0, 500, 0);
    for (size_t i = 0; i < where.size(); ++i)
        EXPECT_EQ(Has(bodies[i], statustest::kHaste), where[i].inRadius) << i;
    AI(m_Wolf).AddStatusToMapPlayersByCamp(1, statustest::kPoison, 0, 0, -1, 0);
    for (size_t i = 0; i < where.size(); ++i)
        EXPECT_EQ(Has(bodies[i], statustest::kPoison), where[i].camp == 1) << i;
    AI(m_Wolf).AddStatusToMapPlayers(statustest::kShield, 0, 0, -1, 0);
    for (SNpc* b : bodies) EXPECT_TRUE(Has(b, statustest::kShield));
    EXPECT_TRUE(Has(m_Me->body, statustest::kShield));
}

}  // namespace
