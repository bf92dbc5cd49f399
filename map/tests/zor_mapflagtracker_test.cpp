// Flag trackers of a map: the show (18 bytes) and remove (6 bytes) messages of 139 against
// golden bytes, publication once per pass of the last state only, ids handed out by the map,
// the remove on release and on reuse, and the flag an actor carries.
#include "map/zor_mapflagtracker.h"

#include <gtest/gtest.h>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_map.h"

namespace {

using actortest::ActorWorld;
using actortest::Bytes;

class MapFlagTrackerTest : public ActorWorld {
protected:
    // The players stand far apart on purpose: flag messages must reach both alike, whatever the
    // distance to the flag.
    void SetUp() override {
        ActorWorld::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // before the world is used.
        if (HasFatalFailure()) return;
        m_Map = AddMap(1);
        m_A = &AddPlayer(m_Map, {100, 100, 0});
        m_B = &AddPlayer(m_Map, {5000, 5000, 0});
    }
    void TearDown() override {
        // Flags go while the map and its players still exist. The map is null if SetUp stopped
        // early.
        if (m_Map != nullptr) m_Map->DestroyAllFlags();
        ActorWorld::TearDown();
    }
    void Clear() {
        m_A->connection.sent.clear();
        m_B->connection.sent.clear();
    }
    // What both players received, which must be the same.
    std::vector<std::string> Sent() {
        // Taking the messages also clears them, so each call returns only what arrived since the
        // last one.
        EXPECT_EQ(m_A->connection.sent, m_B->connection.sent);
        std::vector<std::string> sent = m_A->connection.sent;
        Clear();
        return sent;
    }

    SMap* m_Map = nullptr;
    TestPlayer* m_A = nullptr;
    TestPlayer* m_B = nullptr;
};

// Numbers are low byte first: 139, 1 for show, id 1, image 0x01020304, then x 5000 (0x1388) and y
// 6000 (0x1770).
const std::string kShow = Bytes({139, 1, 1, 0, 0, 0, 4, 3, 2, 1, 0x88, 0x13, 0, 0, 0x70, 0x17, 0, 0});
// The same head with 0 in place of 1, then the id alone.
const std::string kRemove = Bytes({139, 0, 1, 0, 0, 0});

TEST_F(MapFlagTrackerTest, AChangePublishesItsLastStateOncePerPass) {
    SMapFlagTracker* flag = m_Map->CreateFlag();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetFlagId(), 1u);
    EXPECT_EQ(flag->GetMapIndex(), m_Map->GetIndex());
    m_Map->ActiveFlags();
    EXPECT_TRUE(Sent().empty()) << "nothing changed yet";
    // This position is overwritten before the pass, so no client ever sees it.
    flag->UpdatePos({1, 2, 3});
    flag->UpdatePos({5000, 6000, 70});
    flag->UpdateImage(0x01020304);
    m_Map->ActiveFlags();
    EXPECT_EQ(Sent(), std::vector<std::string>{kShow});
    flag->UpdatePos({5000, 6000, 70});
    flag->UpdateImage(0x01020304);
    m_Map->ActiveFlags();
    EXPECT_TRUE(Sent().empty()) << "the stored state again is no change";
    flag->UpdatePos({5000, 6000, 71});
    EXPECT_TRUE(flag->IsChanged()) << "the height alone changes the flag";
    m_Map->ActiveFlags();
    EXPECT_EQ(Sent(), std::vector<std::string>{kShow}) << "x and y unchanged, no height";
}

TEST_F(MapFlagTrackerTest, AnEnteringPlayerGetsEveryFlagAndADestroyedOneIsRemoved) {
    SMapFlagTracker* flag = m_Map->CreateFlag();
    SMapFlagTracker* second = m_Map->CreateFlag();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetFlagId(), 2u);
    flag->UpdatePos({5000, 6000, 70});
    flag->UpdateImage(0x01020304);
    Clear();
    // The sync sends the stored state without waiting for a pass, and includes the second flag,
    // which was never changed.
    m_Map->SyncFlagsTo(m_A->player->GetIndex());
    ASSERT_EQ(m_A->connection.sent.size(), 2u);
    EXPECT_EQ(m_A->connection.sent[0], kShow);
    EXPECT_TRUE(m_B->connection.sent.empty());
    Clear();
    // Indexes below and beyond the players must be ignored; a message from them would show up in
    // the Sent check below.
    m_Map->SyncFlagsTo(-1);
    m_Map->SyncFlagsTo(kPlayers + 3);
    // The remove goes out although no pass has published this flag to both players.
    m_Map->DestroyFlag(flag);
    EXPECT_EQ(Sent(), std::vector<std::string>{kRemove});
    EXPECT_EQ(m_Map->GetFlagCount(), 1u);
    m_Map->DestroyFlag(nullptr);
    EXPECT_EQ(m_Map->GetFlagCount(), 1u);
}

TEST_F(MapFlagTrackerTest, AnActorsFlagFollowsItUntilItIsUnbound) {
    SNpc* bearer = Make(11);
    ASSERT_NE(bearer, nullptr);
    Place(bearer, m_Map, {5000, 6000, 70});
    bearer->BindMapFlag(7);
    bearer->BindMapFlag(0x01020304);  // a second bind changes the image of the same flag
    EXPECT_EQ(m_Map->GetFlagCount(), 1u);
    ASSERT_EQ(bearer->GetMapFlagId(), 1u);
    m_Map->ActiveFlags();
    EXPECT_EQ(Sent(), std::vector<std::string>{kShow});
    // The move marks the flag as changed, but no pass follows, so the unbind below yields a remove
    // and no second show.
    bearer->MoveTo({5100, 6000, 70}, 1, 0);
    EXPECT_EQ(m_Map->FindFlag(1)->GetPos().x, 5100) << "the flag follows its actor";
    bearer->UnbindMapFlag();
    EXPECT_EQ(m_Map->GetFlagCount(), 0u);
    EXPECT_EQ(Sent(), std::vector<std::string>{kRemove});
    // Unbinding twice is harmless; id 0 stands for no flag, since the map's ids start at 1.
    bearer->UnbindMapFlag();
    EXPECT_EQ(bearer->GetMapFlagId(), 0u);
}

TEST_F(MapFlagTrackerTest, ReuseRemovesTheOldFlagAndACleanTrackerSendsNothing) {
    // This tracker is driven directly and is not in the map's list, so the test chooses the ids
    // itself.
    SMapFlagTracker tracker;
    tracker.Unit();
    EXPECT_TRUE(Sent().empty()) << "a cleared tracker";
    tracker.Reinit(m_Map->GetIndex(), 1);
    tracker.UpdatePos({5000, 6000, 70});
    tracker.UpdateImage(0x01020304);
    // Reinit drops the unsent position and image along with the old id.
    tracker.Reinit(m_Map->GetIndex(), 9);
    EXPECT_EQ(Sent(), std::vector<std::string>{kRemove}) << "the old id leaves the clients first";
    EXPECT_EQ(tracker.GetFlagId(), 9u);
    EXPECT_EQ(tracker.GetImage(), 0u);
    EXPECT_FALSE(tracker.IsChanged());
    // Map index -1 detaches the tracker, but the remove for id 9 still goes to the old map's
    // players.
    tracker.Reinit(-1, 3);
    EXPECT_EQ(Sent(), std::vector<std::string>{Bytes({139, 0, 9, 0, 0, 0})});
    tracker.UpdateImage(6);
    tracker.Active();
    EXPECT_TRUE(Sent().empty()) << "a tracker of no map";
    EXPECT_TRUE(tracker.IsChanged()) << "the change waits for a map";
    tracker.Unit();
    EXPECT_EQ(tracker.GetFlagId(), 0u);
}

}  // namespace
