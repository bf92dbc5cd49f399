// The actors known to a player's client: appearances spread over the 10 Hz ticks, removals
// that wait when they cannot be queued, and the position requests' rate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actor/tests/zor_actorworld.h"
#include "actor/zor_npcset.h"
#include "player/zor_player.h"

namespace {

constexpr uint8_t kPosMsg = 26;
constexpr uint8_t kRemoveMsg = 31;

// A connection that can refuse what it is given.
class RefusingConnection : public coretest::SConnectionDouble {
public:
    bool refuse = false;
    bool SendPak(const void* data, uint32_t n) override {
        return !refuse && coretest::SConnectionDouble::SendPak(data, n);
    }
};

class PlayerSyncMgrTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(3);
        m_Player = std::make_unique<SPlayer>(0, &m_Link, "p");
        m_Player->Init(1, "uuid", nullptr);
        g_Players.slots[0] = m_Player.get();
        SNpc* body = Make(1);
        ASSERT_NE(body, nullptr);
        body->SetOwnPlayerIdx(0);
        m_Player->SetNpcIndex(body->GetIndex());
        Place(body, m_Map, {100, 100, 0});
    }
    void TearDown() override {
        g_Players.slots[0] = nullptr;
        m_Player.reset();
        ActorWorld::TearDown();
    }
    SWPlayerSyncMgr& Sync() { return m_Player->GetSyncMgr(); }
    SNpc* Monster() {
        SNpc* npc = Make(11, 10);
        if (npc != nullptr) Place(npc, m_Map, {200, 200, 0});
        return npc;
    }
    // Messages of an id sent since the last call, and the actor ids they name.
    std::vector<uint32_t> Taken(uint8_t id) {
        std::vector<uint32_t> ids;
        for (const std::string& m : m_Link.sent) {
            if (m.size() < 5 || uint8_t(m[0]) != id) continue;
            ids.push_back(uint32_t(uint8_t(m[1])) | uint32_t(uint8_t(m[2])) << 8 |
                          uint32_t(uint8_t(m[3])) << 16 | uint32_t(uint8_t(m[4])) << 24);
        }
        return ids;
    }

    RefusingConnection m_Link;
    std::unique_ptr<SPlayer> m_Player;
    SMap* m_Map = nullptr;
};

TEST_F(PlayerSyncMgrTest, ACrowdAppearsOverTicksWithinTheBudget) {
    std::vector<SNpc*> crowd;
    for (int i = 0; i < 20; ++i) {
        crowd.push_back(Monster());
        ASSERT_NE(crowd.back(), nullptr) << i;
        Sync().AddNpcInClient(crowd.back()->GetIndex(), 0);
    }
    Sync().AddNpcInClient(m_Player->GetNpc()->GetIndex(), 0);  // the own body is never queued
    EXPECT_EQ(Sync().GetDlySyncCount(), 20u);
    EXPECT_TRUE(Taken(kPosMsg).empty());
    for (size_t expected : {9u, 9u, 2u, 0u}) {
        m_Link.sent.clear();
        Sync().Active();
        EXPECT_EQ(Taken(kPosMsg).size(), expected);
    }
    EXPECT_EQ(Sync().GetDlySyncCount(), 0u);
}

TEST_F(PlayerSyncMgrTest, RemovalsWaitWhenRefusedAndComeFirstOnReturn) {
    SNpc* quick = Monster();
    SNpc* wolf = Monster();
    ASSERT_NE(wolf, nullptr);
    // In and out within a tick: the client hears nothing.
    Sync().AddNpcInClient(quick->GetIndex(), 0);
    Sync().RmvNpcInClient(quick->GetIndex(), 0);
    Sync().Active();
    EXPECT_TRUE(m_Link.sent.empty());

    Sync().AddNpcInClient(wolf->GetIndex(), 1);
    EXPECT_EQ(Taken(kPosMsg), std::vector<uint32_t>{wolf->GetId()});
    m_Link.sent.clear();
    m_Link.refuse = true;
    Sync().RmvNpcInClient(wolf->GetIndex(), 0);
    const SNpcSyncRegistry* entry = Sync().FindNpcInDlySyncSet(wolf->GetId());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, SWPlayerSyncMgr::kPendingRemove);
    EXPECT_EQ(entry->countdown, 10);
    m_Link.refuse = false;
    // Back in sight: the waiting removal goes out first, then the appearance waits again.
    Sync().AddNpcInClient(wolf->GetIndex(), 0);
    EXPECT_EQ(Taken(kRemoveMsg), std::vector<uint32_t>{wolf->GetId()});
    entry = Sync().FindNpcInDlySyncSet(wolf->GetId());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, SWPlayerSyncMgr::kPendingAppear);

    // A refused removal is retried by the pass after its countdown of 10 ticks.
    Sync().Active();
    m_Link.sent.clear();
    m_Link.refuse = true;
    Sync().RmvNpcInClient(wolf->GetIndex(), 1);
    m_Link.refuse = false;
    for (int tick = 1; tick < 10; ++tick) Sync().Active();
    EXPECT_TRUE(Taken(kRemoveMsg).empty());
    Sync().Active();
    EXPECT_EQ(Taken(kRemoveMsg), std::vector<uint32_t>{wolf->GetId()});
    EXPECT_EQ(Sync().FindNpcInDlySyncSet(wolf->GetId()), nullptr);

    // Leaving the map forgets everything without a message.
    Sync().AddNpcInClient(wolf->GetIndex(), 0);
    m_Link.sent.clear();
    Sync().OnLeaveMap();
    Sync().Active();
    EXPECT_TRUE(m_Link.sent.empty());
}

TEST_F(PlayerSyncMgrTest, AFailedFullStateStopsThePassAndIsRetried) {
    SNpc* a = Monster();
    SNpc* b = Monster();
    Sync().AddNpcInClient(a->GetIndex(), 0);
    Sync().AddNpcInClient(b->GetIndex(), 0);
    m_Link.refuse = true;
    Sync().Active();
    EXPECT_EQ(Sync().GetDlySyncCount(), 2u);
    m_Link.refuse = false;
    Sync().Active();  // goes on after the entry passed over
    Sync().Active();
    EXPECT_EQ(Taken(kPosMsg).size(), 2u);
    EXPECT_EQ(Sync().GetDlySyncCount(), 0u);
}

TEST_F(PlayerSyncMgrTest, PositionRequestsAreAnsweredAtMostEvery300Ms) {
    const int32_t index = SGetNpcSet()->Create(11, 10, -1, 0, 0, 1);  // registered by its id
    ASSERT_GE(index, 0);
    m_Npcs.push_back(index);
    SNpc* wolf = g_NpcStore.GetNpc(index);
    ASSERT_TRUE(SGetNpcSet()->Add(index, m_Map->GetIndex(), {300, 300, 0}));
    struct Case {
        uint32_t at;
        bool answered;
    };
    for (const Case& c : {Case{1000, true}, Case{1200, false}, Case{1299, false}, Case{1300, true}}) {
        EXPECT_EQ(Sync().ReqSyncNpcPos(wolf->GetId(), c.at), c.answered) << c.at;
    }
    EXPECT_FALSE(Sync().ReqSyncNpcPos(0xFFFFFF, 5000)) << "no such actor";
    EXPECT_FALSE(Sync().HideNpcInClient(""));
    EXPECT_TRUE(Sync().HideNpcInClient("1,2"));
}

}  // namespace
