// Position, facing, teleports and the searches around an actor.
#include <gtest/gtest.h>

#include "zor_npcsetworld.h"

namespace {

using namespace npcsettest;

class NpcMoveTest : public WolfWorld {};

TEST_F(NpcMoveTest, TurnsWrapModuloAWholeTurn) {
    struct Case {
        int32_t dir;
        uint32_t want;
    } cases[] = {{-1, 65535}, {70000, 4464}, {140000, 8928}, {-65537, 65535}, {65536, 0}, {12345, 12345}};
    for (const Case& c : cases) {
        m_Wolf->Turn(c.dir, 0, 1, 1, 0);
        EXPECT_EQ(m_Wolf->GetDir(), c.want) << c.dir;
        EXPECT_EQ(m_Wolf->GetWantedDir(), c.want) << c.dir;
    }
    // Setting only the wanted direction: the next step turns to it.
    m_Wolf->Turn(20000, 0, 0, 1, 0);
    EXPECT_EQ(m_Wolf->GetDir(), 20000u);
}

TEST_F(NpcMoveTest, TurnToIgnoresPointsWithinEightUnits) {
    m_Wolf->Turn(0, 0, 1, 1, 0);
    m_Wolf->TurnTo({1008, 1008, 0}, 0, 1);
    EXPECT_EQ(m_Wolf->GetDir(), 0u);
    m_Wolf->TurnTo({1000, 1009, 0}, 0, 1);
    EXPECT_NEAR(double(m_Wolf->GetDir()), 16384, 2);  // +y is a quarter turn
}

TEST_F(NpcMoveTest, MovesChangeZonesAndFlagsOnlyWhenThePositionChanges) {
    EXPECT_TRUE(m_Wolf->IsMoved()) << "placed: its position hook ran";
    m_Wolf->TimeTrigger3FPS();  // the delayed events take the moved flag
    m_Wolf->ClearPosChanged();
    const uint32_t moved = m_Wolf->GetNoneMoveTime();
    m_Wolf->SetPos({1000, 1000, 0}, 1, 0, 1);
    EXPECT_FALSE(m_Wolf->IsPosChanged());
    EXPECT_FALSE(m_Wolf->IsMoved());
    m_Wolf->MoveTo({5000, 1000, 0}, 1, 1);  // into the next zone
    EXPECT_TRUE(m_Wolf->IsPosChanged());
    EXPECT_TRUE(m_Wolf->IsMoved());
    EXPECT_EQ(m_Wolf->GetZoneIdx(), 1);
    EXPECT_EQ(m_Map->GetZone(0)->GetNpcs().size(), 0u);
    EXPECT_EQ(m_Map->GetZone(1)->GetNpcs().size(), 1u);
    m_Wolf->MoveTo({50000, 1000, 0}, 1, 1);  // outside every zone: stays
    EXPECT_EQ(m_Wolf->GetPosX(), 5000);
    EXPECT_EQ(moved, 0u);

    // A body moves with its player.
    TestPlayer& p = AddPlayer(m_Map, {1000, 1000, 0});
    p.body->MoveTo({1000, 5000, 0}, 1, 1);
    EXPECT_EQ(m_Map->GetZone(3)->GetPlayerCount(), 1);
    EXPECT_EQ(m_Map->GetZone(0)->GetPlayerCount(), 0);

    EXPECT_FALSE(m_Wolf->TransTo({-1, 10, 0}, 0, 0));
    EXPECT_TRUE(m_Wolf->TransTo({2000, 2000, 5}, 0, 0));
    EXPECT_EQ(m_Wolf->GetZoneIdx(), 0);
    EXPECT_EQ(p.connection.sent.back()[0], 'A');  // the forced position reached the player
}

// A run aimed from the old place ends when a body is moved away or taken off its map, and
// running stays locked for 20 action steps of 50 ms after that, 10 after coming onto a map.
TEST_F(NpcMoveTest, AMovedBodyStopsItsRunAndWaitsBeforeRunningAgain) {
    TestPlayer& p = AddPlayer(m_Map, {1000, 1000, 0});
    SNpcAction& action = p.body->GetAction();
    action.Active(500);
    ASSERT_EQ(action.ForceRun(3000, 1000, 0, 0), 1);
    ASSERT_EQ(action.GetDoing(), npc_doing_run);
    ASSERT_TRUE(p.body->TransTo({2000, 2000, 0}, 0, 0));
    EXPECT_EQ(action.GetDoing(), npc_doing_stand);
    action.Active(950);
    EXPECT_EQ(action.ForceRun(3000, 2000, 0, 0), 0) << "locked for 20 steps";
    action.Active(50);
    ASSERT_EQ(action.ForceRun(3000, 2000, 0, 0), 1);
    m_Set->Remove(p.body->GetIndex());
    EXPECT_EQ(action.GetDoing(), npc_doing_stand);
    ASSERT_TRUE(m_Set->Add(p.body->GetIndex(), m_Map->GetIndex(), {2000, 2000, 0}));
    p.player->CMapReady();  // the client confirms the map
    action.Active(450);
    EXPECT_EQ(action.ForceRun(3000, 2000, 0, 0), 0) << "locked for 10 steps";
    action.Active(50);
    EXPECT_EQ(action.ForceRun(3000, 2000, 0, 0), 1);
}

// An actor taken off its map leaves what it held there: its map flag, its followers (killed) and
// its binder; its statuses hear of it (event "OnChgMap"). A body's player leaves the map too.
TEST_F(NpcMoveTest, ATakenOffActorLeavesItsFlagFollowersAndBinderAndTellsItsStatuses) {
    ASSERT_TRUE(
        Run("ChgMaps = 0\nStatusEnv.PreCond = function() return 1 end\n"
            "StatusEnv.OnChgMap = function() ChgMaps = ChgMaps + 1 end"));
    TestPlayer& p = AddPlayer(m_Map, {1200, 1000, 0});
    SNpc* carrier = Spawn(kWolf, m_Map, {1300, 1000, 0});
    ASSERT_NE(carrier, nullptr);
    for (SNpc* npc : {m_Wolf, p.body}) {
        ASSERT_NE(npc->GetStatusList().AddStatus(npc->GetIndex(), statustest::kScripted, 1, 0, 0, 0, nullptr,
                                                 0, 0, -2),
                  0u);
        npc->BindMapFlag(3);
        ASSERT_NE(npc->GetMapFlagId(), 0u);
        npc->RefreshBinder(carrier->GetIndex());
        ASSERT_EQ(npc->GetBinder(), carrier->GetIndex());
    }
    const int32_t follower = m_Wolf->SummonFollower(kWolf, 5, {1100, 1000, 0}, 1, ~0u, 0, 0, 0, 0);
    ASSERT_GE(follower, 0);
    const size_t flags = m_Map->GetFlagCount();
    m_Set->Remove(m_Wolf->GetIndex());
    m_Set->Remove(p.body->GetIndex());
    EXPECT_EQ(Eval("ChgMaps"), "2");
    for (SNpc* npc : {m_Wolf, p.body}) {
        EXPECT_EQ(npc->GetMap(), nullptr);
        EXPECT_EQ(npc->GetMapFlagId(), 0u);
        EXPECT_EQ(npc->GetBinder(), -1);
    }
    EXPECT_EQ(m_Map->GetFlagCount(), flags - 2);
    EXPECT_TRUE(g_NpcStore.GetNpc(follower)->IsDead()) << "the follower dies";
    EXPECT_EQ(p.player->GetMap(), nullptr);
    EXPECT_EQ(p.connection.sent.back(), std::string(1, char(kS2CLeaveMap))) << "the client forgets the map";
    // Back on the map, the wolf is the set's again and is destroyed with it.
    EXPECT_TRUE(m_Set->Add(m_Wolf->GetIndex(), m_Map->GetIndex(), {1000, 1000, 0}));
}

TEST_F(NpcMoveTest, TheFourthFailedRunInARowResetsTheClient) {
    TestPlayer& p = AddPlayer(m_Map, {1000, 1000, 0});
    auto resets = [&] {
        int n = 0;
        for (const std::string& m : p.connection.sent) n += m[0] == 'M';
        return n;
    };
    for (int i = 0; i < 3; ++i) p.body->OnRunFailed();
    EXPECT_EQ(resets(), 0);
    p.body->OnRunFailed();
    EXPECT_EQ(resets(), 1);
    p.body->OnRunFailed();
    EXPECT_EQ(resets(), 1);
    p.body->OnRunSuc();
    for (int i = 0; i < 3; ++i) p.body->OnRunFailed();
    EXPECT_EQ(resets(), 1);
}

TEST_F(NpcMoveTest, RunDistancesFollowSpeedAndDirection) {
    SNpc* fast = Spawn(kWolf, m_Map, {1100, 1000, 0});
    fast->SetCompoundAttr(2, compound_base_idx, 300);
    ASSERT_GT(m_Wolf->GetRunDist(1, 1), 0);
    m_Wolf->EqualRunSpeed(fast);
    EXPECT_NEAR(double(m_Wolf->GetRunDist(1, 1)), double(fast->GetRunDist(1, 1)), 1);
    m_Wolf->Turn(0, 0, 1, 1, 0);
    struct Case {
        int32_t dir;
        int kind;
        int32_t want;
    } cases[] = {
        {32768, 2, m_Wolf->GetRunDist(0, 0)},  // behind: backward
        {20480, 2, m_Wolf->GetRunDist(1, 0)},  // not over 20480 off: forward
        {32768, 0, m_Wolf->GetRunDist(1, 0)},  // kind 0 runs forward without a backward motion
        {32768, 1, m_Wolf->GetWalkDist(1, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Wolf->GetRunDistDir(c.dir, c.kind, 0), c.want) << c.dir << " " << c.kind;
    EXPECT_EQ(m_Wolf->GetRunDistType(1), m_Wolf->GetWalkDist(1, 0));
}

TEST_F(NpcMoveTest, SearchesAroundFindTheNearestThatQualifies) {
    SNpc* near = Spawn(kWolf, m_Map, {1100, 1000, 0});
    SNpc* far = Spawn(kWolf, m_Map, {4500, 1000, 0});  // next zone
    SNpc* smith = Spawn(kSmith, m_Map, {1050, 1000, 0});
    far->SetSpawnGroup("pack");
    ASSERT_TRUE(near && far && smith);
    EXPECT_EQ(m_Wolf->SearchNearestNpc(0xFF, 5000, 0xFFFFFFFFu, 0), smith);
    EXPECT_EQ(m_Wolf->SearchNearestNpc(0xFF, 5000, 0xFFFFFFFFu, kWolf), near);
    EXPECT_EQ(m_Wolf->SearchNearestNpc(npc_relation_dialog, 40, 0xFFFFFFFFu, 0), nullptr);  // out of range
    EXPECT_EQ(m_Wolf->FindAroundNpcGroup("pack", 5000), far);
    EXPECT_EQ(m_Wolf->FindAroundNpcGroup("pack", 1000), nullptr);
    EXPECT_EQ(m_Wolf->SearchNearestFuncNpc(66, 0), smith);
    EXPECT_EQ(m_Wolf->FindAroundNpc(far->GetId()), far);
    EXPECT_EQ(m_Wolf->DistanceSquareTo(near), 10000);
    EXPECT_EQ(m_Wolf->DistanceSquareTo(nullptr), INT64_MAX);
    EXPECT_TRUE(m_Wolf->ChkPos(1, {1000, 1003, 4}, 5));
    EXPECT_FALSE(m_Wolf->ChkPos(2, {1000, 1000, 0}, 5));

    TestPlayer& p = AddPlayer(m_Map, {1200, 1000, 0});
    EXPECT_EQ(m_Wolf->SearchNearestPlayer(0xFF, 5000), p.body);
    m_Wolf->AddExpAround(500, 40, 0);
    m_Wolf->AddExpAround(100, 40, 0);  // the body is 200 away
    EXPECT_EQ(p.player->GetExp().GetExp(), 40);
}

}  // namespace
