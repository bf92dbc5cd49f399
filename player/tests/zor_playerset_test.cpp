// The player set over the pool: records created, found and destroyed, id order, the 1 Hz
// work spread by id, the automatic-save quotas and walk, center messages checked against
// their length; and the record's counters, action switches and message 19.
#include "player/zor_playerset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "player/zor_player.h"
#include "script/zor_scriptenv.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_scriptapi.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "zor_playerworld.h"

namespace {

using namespace std::string_literals;

class PlayerSetTest : public playertest::PlayerWorld {
protected:
    PlayerSetTest() { m_PoolSize = 4; }
    // Creates and attaches a player; its slot.
    int32_t Enter(uint32_t id, const char* name, SCWPlayerShrData* shr = nullptr) {
        SPlayer* player = PlayerWorld::Enter(m_Set, id, name, &m_Links[id % 8], shr);
        EXPECT_NE(player, nullptr) << id;
        if (player == nullptr) return -1;
        player->GetMessager().FlushNagleBuff();
        m_Links[id % 8].sent.clear();
        return player->GetIndex();
    }

    coretest::SConnectionDouble m_Links[8];
    SPlayerSet m_Set;
};

TEST_F(PlayerSetTest, PlayersAreCreatedFoundAndDestroyedOverThePool) {
    const int32_t a = Enter(30, "thirty"), b = Enter(10, "ten"), c = Enter(20, "twenty");
    EXPECT_EQ(m_Set.GetCount(), 3);
    EXPECT_EQ(g_Players.Get(a)->GetID(), 30u);
    EXPECT_EQ(m_Set.FindPlayer(10), g_Players.Get(b));
    EXPECT_EQ(m_Set.FindPlayerByName("twenty"), g_Players.Get(c));
    EXPECT_EQ(m_Set.FindPlayerByName("twent"), nullptr);
    EXPECT_EQ(m_Set.FindPlayerByName(""), nullptr);
    EXPECT_EQ(m_Set.FindPlayerIdx(99), -1);
    // Iteration runs in ascending id order.
    std::vector<int32_t> order;
    for (int32_t i = m_Set.BeginInterator(); i >= 0; i = m_Set.NextIterator()) order.push_back(i);
    EXPECT_EQ(order, (std::vector<int32_t>{b, c, a}));
    // Refusals: id 0, no name, no connection, an id already here, then a full pool.
    EXPECT_EQ(m_Set.Create(0, "zero", &m_Links[0], "u", nullptr), 0);
    EXPECT_EQ(m_Set.Create(40, "", &m_Links[0], "u", nullptr), 0);
    EXPECT_EQ(m_Set.Create(40, "forty", nullptr, "u", nullptr), 0);
    EXPECT_EQ(m_Set.Create(30, "again", &m_Links[0], "u", nullptr), 0);
    Enter(40, "forty");
    EXPECT_EQ(m_Set.Create(50, "fifty", &m_Links[1], "u", nullptr), 0);
    // A destroyed player frees its slot for the next one.
    m_Set.Destroy(b);
    EXPECT_EQ(g_Players.Get(b), nullptr);
    EXPECT_EQ(m_Set.FindPlayer(10), nullptr);
    EXPECT_EQ(m_Set.Create(50, "fifty", &m_Links[1], "u", nullptr), 1);
    EXPECT_EQ(m_Set.FindPlayerIdx(50), b);
    EXPECT_EQ(m_Set.GetCount(), 4);
}

TEST_F(PlayerSetTest, OncePerSecondWorkIsSpreadOverTicksById) {
    SCWPlayerShrData blocks[3];
    const uint32_t ids[3] = {10, 20, 11};
    for (int i = 0; i < 3; ++i) {
        blocks[i].Init();
        Enter(ids[i], ("p" + std::to_string(i)).c_str(), &blocks[i]);
    }
    for (int tick = 1; tick <= 20; ++tick) {
        for (SCWPlayerShrData& block : blocks)
            block.ChgCenterShrIDataNotify(player_shrc_friend_cnt, tick, kShrcNotifyFriendCnt);
        m_Set.TimeTrigger10FPS();
        // The mask is taken on the tick whose count matches the id modulo 10.
        for (int i = 0; i < 3; ++i) {
            const bool taken = blocks[i].GetCenterShrIData(player_shrc_notify) == 0;
            EXPECT_EQ(taken, uint32_t(tick) % 10 == ids[i] % 10) << "tick " << tick << " id " << ids[i];
            if (taken) {
                EXPECT_EQ(m_Set.FindPlayer(ids[i])->GetFriendAgent().GetFriendCnt(), tick);
            }
        }
    }
}

TEST(PlayerSetQuotaTest, AutoSaveQuotasFollowTheCycle) {
    const struct {
        int32_t players, key, maxPlayers, quota;
    } cases[] = {
        {592, 300, 2000, 3},     // I = 300: 592 / 296 + 1
        {3596, 300, 50000, 2},   // 7500 is capped at 3600
        {4996, 5000, 50000, 2},  // the key beats the cap
        {7, 4, 2000, 8},         // I - 4 below 1 divides by 1: everybody
        {0, 300, 2000, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SPlayerSet::AutoSaveQuota(c.players, c.key, c.maxPlayers), c.quota)
            << c.players << " " << c.key;
}

TEST_F(PlayerSetTest, AutoSaveSkipsPlayersOutsideTheWorld) {
    // The sample's key gives a quota of one player a pass: the detached one is passed over
    // without counting.
    const int32_t a = Enter(1, "a"), b = Enter(2, "b"), c = Enter(3, "c");
    g_Players.Get(b)->DettachWorld();
    m_Set.ScheduleAutoSaveHighrate();
    m_Set.ScheduleAutoSaveHighrate();
    EXPECT_EQ(g_Players.Get(a)->GetDBMgr().GetSaveCount(kSaveHighRate), 1u);
    EXPECT_EQ(g_Players.Get(b)->GetDBMgr().GetSaveCount(kSaveHighRate), 0u);
    EXPECT_EQ(g_Players.Get(c)->GetDBMgr().GetSaveCount(kSaveHighRate), 1u);
    EXPECT_EQ(g_Players.Get(c)->GetDBMgr().GetSaveCount(kSaveLowRate), 0u);
}

TEST_F(PlayerSetTest, CenterMessagesAreCheckedAgainstTheirLength) {
    const int32_t slot = Enter(0x01020304, "p");
    coretest::SConnectionDouble& link = m_Links[0x01020304 % 8];
    const std::string id = "\x04\x03\x02\x01"s;
    const struct {
        std::string msg;
        std::vector<std::string> sent;
    } cases[] = {
        {"\x03\x00"s + id + "\x07\x08"s, {"\x07\x08"s}},
        {"\x03\x00\x04\x03\x02"s, {}},  // no room for the id
        {"\x03\x02"s + id + "\x02\x00\x00\x00\x05\x06"s, {"\x05\x06"s}},
        {"\x03\x02"s + id + "\x03\x00\x00\x00\x05\x06"s, {}},  // payload longer than what came
        {"\x03\x02"s + id + "\x01\x00"s, {}},                  // no room for the payload length
        {"\x03\x00\x09\x09\x09\x09\x07"s, {}},                 // a player not here
    };
    ASSERT_NE(g_Players.Get(slot), nullptr);
    for (const auto& c : cases) {
        link.sent.clear();
        m_Set.ProcessCenterMsg(reinterpret_cast<const uint8_t*>(c.msg.data()), int32_t(c.msg.size()));
        g_Players.Get(slot)->GetMessager().FlushNagleBuff();
        std::vector<std::string> records;
        for (const std::string& packet : link.sent) records.push_back(packet.substr(4));
        EXPECT_EQ(records, c.sent) << c.msg.size();
    }
}

class PlayerRecordTest : public ::testing::Test {
protected:
    coretest::SConnectionDouble m_Link;
    SPlayer m_Player{0, &m_Link, "r"};
};

TEST_F(PlayerRecordTest, SyncAttributeMessageIsByteExact) {
    m_Player.ChgSyncAttr(kSyncHitCnt, 0x01020304, 1);
    m_Player.ChgSyncAttr(kSyncHitCnt, 0x01020304, 1);  // unchanged: nothing
    m_Player.SetSyncAttr(kSyncVoucher, 9, 1);          // never sends
    m_Player.ChgSyncAttr(kSyncPrayRank, -2, 0);
    EXPECT_EQ(m_Link.sent,
              (std::vector<std::string>{"\x13\x83\x04\x03\x02\x01"s, "\x13\x12\xfe\xff\xff\xff"s}));
    EXPECT_EQ(m_Player.GetSyncAttr(kSyncVoucher), 9);
}

TEST_F(PlayerRecordTest, ALostConnectionIsKickedOnceOnTheNextPass) {
    m_Player.GetMessager().AttachWorld();
    m_Link.shut = true;
    m_Link.incoming = {"\x01\x00\x00\x00\x01"s};
    m_Player.MsgRoutine(SWPlayerMessager::ReadReceivePass(SGetMilliSecondes()));
    EXPECT_EQ(m_Player.GetState(), kPlayerStateLogout);
    m_Player.MsgRoutine(SWPlayerMessager::ReadReceivePass(SGetMilliSecondes()));  // logging out: nothing read
    EXPECT_EQ(m_Link.sent, std::vector<std::string>{"\x09\x03"s});
    EXPECT_EQ(m_Link.incoming.size(), 1u);
}

TEST_F(PlayerRecordTest, CountersSaturateAndActionsNest) {
    m_Player.IncCounter(kCounterMail, 0xFFFFFFFE);
    EXPECT_EQ(m_Player.IncCounter(kCounterMail, 5), 0xFFFFFFFFu);
    EXPECT_EQ(m_Player.DecCounter(kCounterLoading, 3), 0u);
    EXPECT_EQ(m_Player.IncCounter(3, 1), 0u);
    for (int i = 0; i < 300; ++i) m_Player.EnableAction(kActionTrade, 0);
    for (int i = 0; i < 254; ++i) m_Player.EnableAction(kActionTrade, 1);
    EXPECT_FALSE(m_Player.IsActionEnabled(kActionTrade));
    m_Player.EnableAction(kActionTrade, 1);
    EXPECT_TRUE(m_Player.IsActionEnabled(kActionTrade));
    EXPECT_FALSE(m_Player.IsActionEnabled(9));
}

}  // namespace

namespace {

// A world preparing to shut down kicks at most five attached players per tick, never one
// already logging out, and stops ticking the kicked ones.
class PlayerSetShutdownTest : public playertest::PlayerWorld {};

TEST_F(PlayerSetShutdownTest, KicksFivePlayersATick) {
    {
        zortest::STestWorldCore& core = m_Core;
        coretest::SConnectionDouble links[13];
        SPlayerSet set;
        for (uint32_t id = 1; id <= 13; ++id) {
            ASSERT_NE(Enter(set, id, ("p" + std::to_string(id)).c_str(), &links[id - 1]), nullptr);
            set.FindPlayer(id)->GetMessager().FlushNagleBuff();
            links[id - 1].sent.clear();
        }
        set.FindPlayer(4)->Kick(kKickLogout);  // already on its way out
        core.SetShutdownPreparing();
        std::vector<int> kicked;
        for (int tick = 0; tick < 4; ++tick) {
            set.TimeTrigger10FPS();
            int n = 0;
            for (const coretest::SConnectionDouble& link : links)
                n += int(std::count(link.sent.begin(), link.sent.end(), "\x09\x02"s));
            kicked.push_back(n);
        }
        EXPECT_EQ(kicked, (std::vector<int>{5, 10, 12, 12}));
        EXPECT_EQ(links[3].sent, std::vector<std::string>{"\x09\x09"s});
    }
}

}  // namespace

namespace {

TEST(PlayerSetScriptTest, PlayerExcRunsTheTextWithMeSetToThePlayer) {
    zortest::STempDir dir{zortest::STempDir::kEnter, {"scripts"}};
    zortest::STestWorldCore core;
    ASSERT_TRUE(core.UseCompressorAndScript("World1"));
    IScriptEnv* env = core.GetScriptEnv();
    ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
    zortest::SOnCore on(&core);
    std::vector<SPlayer*> saved;
    saved.swap(g_Players.slots);
    ASSERT_TRUE(g_Players.Create(2));
    {
        coretest::SConnectionDouble link;
        SPlayerSet set;
        ASSERT_EQ(set.Create(5, "me", &link, "u", nullptr), 1);
        set.PlayerExc(6, "Elsewhere = 1");  // not on this world
        set.PlayerExc(5, "Seen = Me ~= nil");
        lua_State* L = env->GetState();
        lua_getglobal(L, "Seen");
        EXPECT_TRUE(lua_toboolean(L, -1));
        lua_getglobal(L, "Me");
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_getglobal(L, "Elsewhere");
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_pop(L, 3);
        // New globals are forbidden again once the text has run.
        EXPECT_FALSE(env->DoString("Later = 1"));
    }
    g_Players.Clear();
    g_Players.slots.swap(saved);
}

}  // namespace
