// The client synchronisation messages of a player against golden bytes: base information
// (5) and current map (11), with the map announcement's hold on showing and moving.
#include <gtest/gtest.h>

#include <string>

#include "actor/tests/zor_actorworld.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "server/zor_servercore.h"

namespace {

using actortest::Bytes;

class PlayerSyncTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        m_SavedTime = g_SysTime.load();
        g_SysTime.store(100000);
    }
    void TearDown() override {
        g_SysTime.store(m_SavedTime);
        ActorWorld::TearDown();
    }
    uint32_t m_SavedTime = 0;
};

TEST_F(PlayerSyncTest, BaseInformationIsByteExact) {
    SMap* map = AddMap(3);
    TestPlayer& p = AddPlayer(map, {100, 200, 0});
    SPlayer& player = *p.player;
    player.Init(77, "uuid", nullptr);
    player.SetBaseRecord(0x11223344, 0x1ff, 0x0100007f, 0);
    player.GetExp().SetExp(0x0102030405060708);
    player.GetFatigue().SetTotal(500);
    player.SetSyncAttr(kSyncNewRoleFlags, 0x0a0b0c0d, 0);
    player.SetSyncAttr(kSyncIB, 1000, 0);
    player.SetSyncAttr(kSyncBindIB, 2000, 0);
    player.GetItemList().SetMoney(0, 10, 30);
    player.GetItemList().SetMoney(1, 20, 40);
    player.GetChater().SetChatBanEnd(0xFFFFFFFF);
    p.connection.sent.clear();
    ASSERT_TRUE(player.SyncBaseInfo());
    const std::string expected =
        Bytes({5,    0x44, 0x33, 0x22, 0x11, 8,    7,    6,    5, 4, 3, 2,    1,    0xf4, 1,   0,  0,
               0xff, 0,    32,   0,    0x0d, 0x0c, 0x0b, 0x0a, 0, 0, 0, 0,    0x7f, 0,    0,   1,  1,
               0,    0,    0,    10,   0,    0,    0,    20,   0, 0, 0, 30,   0,    0,    0,   40, 0,
               0,    0,    0xe8, 3,    0,    0,    0xd0, 7,    0, 0, 0, 0xff, 0xff, 0xff, 0xff});
    ASSERT_EQ(p.connection.sent.size(), 1u);
    EXPECT_EQ(p.connection.sent[0], expected);
}

TEST_F(PlayerSyncTest, CurrentMapIsByteExactAndHoldsTheBodyUntilConfirmed) {
    SMap* map = AddMap(0x1234);
    map->SetCreateVal(0, 0x150);
    map->SetCreateVal(1, 7);
    TestPlayer& p = AddPlayer(map, {1000, 5, 70000});
    SPlayer& player = *p.player;
    player.Init(78, "uuid", nullptr);
    player.SetBaseRecord(0, 0, 0, 0);  // the role's first login
    p.connection.sent.clear();
    g_SysTime.store(100000 + kNewRoleSeconds);
    ASSERT_TRUE(player.SyncCurMap());
    std::string expected =
        Bytes({11, 0x34, 0x12, 0, 0, 0, 0, 1, 0xe8, 3, 0, 0, 5, 0, 0, 0, 0x70, 0x11, 1, 0, 0x50, 7});
    expected.resize(kS2CCurMapLength, '\0');
    ASSERT_EQ(p.connection.sent.size(), 1u);
    EXPECT_EQ(p.connection.sent[0], expected);
    EXPECT_FALSE(player.IsActionEnabled(kActionShow));
    EXPECT_FALSE(player.IsActionEnabled(kActionMove));
    // A second announcement a second later: no new-role flag, one more confirmation needed.
    g_SysTime.store(100000 + kNewRoleSeconds + 1);
    ASSERT_TRUE(player.SyncCurMap());
    EXPECT_EQ(p.connection.sent[1][7], '\0');
    EXPECT_EQ(player.GetCounter(kCounterMapReady), 2u);
    player.CMapReady();
    EXPECT_FALSE(player.IsActionEnabled(kActionMove));
    player.CMapReady();
    EXPECT_TRUE(player.IsActionEnabled(kActionShow));
    EXPECT_TRUE(player.IsActionEnabled(kActionMove));
    player.CMapReady();
    EXPECT_EQ(player.GetCounter(kCounterMapReady), 0u);
}

TEST_F(PlayerSyncTest, ReadsThroughTheBodyGiveZeroWithoutOne) {
    SMap* map = AddMap(3);
    TestPlayer& p = AddPlayer(map, {100, 100, 0});
    p.body->SetLevel(120, 0);
    EXPECT_EQ(p.player->GetLevel(), 120);
    EXPECT_EQ(p.player->GetTransLevel(), 60);  // the sample's cycle is 60 levels
    EXPECT_EQ(p.player->GetMap(), map);
    // Common cooldowns by profession; the sample gives profession 0 1000 and leaves 1 out.
    EXPECT_EQ(SPlayerSet::GetCommonCDTime(0, 0), 1000);
    EXPECT_EQ(SPlayerSet::GetCommonCDTime(1, 0), -1);
    EXPECT_EQ(SPlayerSet::GetCommonCDTime(5, 0), 0);
    EXPECT_EQ(SPlayerSet::GetCommonCDTime(-1, 0), 0);

    coretest::SConnectionDouble link;
    SPlayer player(0, &link, "nobody");
    EXPECT_EQ(player.GetLevel(), 0);
    EXPECT_EQ(player.GetTransLevel(), 0);
    EXPECT_EQ(player.GetMap(), nullptr);
    EXPECT_FALSE(player.SyncCurMap());
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(player.GetCounter(kCounterMapReady), 0u);
}

}  // namespace
