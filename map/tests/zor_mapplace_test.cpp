// Maps over the sample's navigation files (written by the build): maps open over their
// template rows only with the template's navigation; bodies stand on the floor and are refused in the wall
// and off the map, at the check and at the placement; a run into the wall stops at it, one past its end goes
// on. The entry roads of players: the client is told its map first and to forget it last, and a full, a
// script-refused or a closing map refuses the entry; a body that arrives in the air falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "actor/zor_npcset.h"
#include "map/zor_map.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navinit.h"
#include "player/tests/zor_playerworld.h"
#include "server/zor_scriptapi.h"
#include "tests/support/zor_samplenav.h"
#include "tests/support/zor_testfile.h"
#include "zor_navtestenv.h"

namespace {

constexpr uint32_t kGreenvale = 1;
constexpr uint32_t kHollowKeep = 2;  // an instance of at most 5 players
constexpr int32_t kEdge = 65536;
constexpr int32_t kSlot = 7;
// A body that comes onto a map may not run for its first 10 action steps of 50 ms.
constexpr int32_t kArrivalLockMs = 500;

class MapPlaceTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        SNavTestMath();
        ASSERT_EQ(SNavInit(64), 1);
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy(ZOR_SAMPLE_NAV_DIR "/map", "./map", std::filesystem::copy_options::recursive);
        m_Core.SetWorldId(1);
        ASSERT_TRUE(InitGeometrySet(1));
    }
    void TearDown() override {
        if (m_Map.IsValid()) m_Map.Unit();
        g_Maps.slots[kSlot] = nullptr;
        UnitGeometrySet();
        PlayerWorld::TearDown();
        SNavUnInit();
    }
    void Open(uint32_t templateId = kGreenvale) {
        // Level 0: an instance admits its levels 0..2 only.
        ASSERT_EQ(m_Map.Init(kSlot, templateId, 0, 0), 1);
        g_Maps.slots[kSlot] = &m_Map;
    }

    // A script state with the world's bindings, for the maps' entry checks.
    void UseScripts() {
        ASSERT_TRUE(m_Core.UseCompressorAndScript("maptest"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    }
    // The maps' script entry check answers verdict (a Lua expression) for every player.
    static bool Admit(const char* verdict) {
        const std::string lua =
            std::string("MapEnv = {ChkEnterCond = function(id, map, player) return ") + verdict + " end}";
        return SGetScriptEnv()->DoString(lua.c_str());
    }

    const SNavSampleWall m_Wall = SNavSampleWallOf(kEdge, kEdge);
    SMap m_Map;
};

TEST_F(MapPlaceTest, MapsOpenOverTheirTemplatesRowsWithTheirNavigation) {
    const struct {
        uint32_t id;
        const char* name;
        int32_t type, zones;
    } cases[] = {
        {1, "Greenvale", 0, 256},
        {2, "Hollow Keep", 1, 16},
        {3, "Red Field", 3, 64},
        {4, "Trial Hall", 1, 16},
        {5, "Ember Ring", 3, 16},
        {6, "Tower Hall", 1, 16},
        {7, "Qualify Ring", 3, 16},
        {8, "Finals Ring", 3, 16},
        {0, "", 0, 0},
        {9, "", 0, 0},
    };
    for (const auto& c : cases) {
        SMap map;
        EXPECT_EQ(map.Init(0, c.id, 1, 2), c.zones != 0 ? 1 : 0) << c.id;
        EXPECT_EQ(map.GetTotalZone(), c.zones);
        if (c.zones == 0) continue;
        EXPECT_TRUE(map.GetGeometry().HasNavigation());
        EXPECT_EQ(map.GetInstanceLv(), 1);
        EXPECT_EQ(map.GetInstanceMode(), 2);
        EXPECT_EQ(map.GetRuntimeId(), 1);
        // The template's rules as scripts read them.
        EXPECT_STREQ(map.GetName(), c.name);
        EXPECT_EQ(map.GetType(), c.type);
        EXPECT_EQ(map.GetMapType(), c.type) << "the map plays by its template's type";
        EXPECT_EQ(map.IsSameDescent(c.id), 1);
        EXPECT_EQ(map.IsSameDescent(c.id + 1), 0);
        EXPECT_EQ(map.IsCate(int32_t(c.id)), 1);  // the sample's categories follow the ids
        EXPECT_EQ(map.IsCate(0), 0);
        map.Unit();
        EXPECT_FALSE(map.GetGeometry().HasNavigation());
    }
}

TEST_F(MapPlaceTest, WithoutItsNavigationAMapStaysShut) {
    // Without the world's geometry set the template has no navigation.
    UnitGeometrySet();
    EXPECT_EQ(m_Map.Init(kSlot, kGreenvale, -1, 0), 0);
    EXPECT_FALSE(m_Map.IsValid());
    EXPECT_EQ(m_Map.GetTotalZone(), 0);
}

TEST_F(MapPlaceTest, BodiesStandOnTheFloorAndAreRefusedInTheWallAndOffTheMap) {
    Open();
    SPlayer* player = NewPlayer().player.get();
    const struct {
        SLogicVectorBase pos;
        bool free;
    } cases[] = {
        {{6000, 6000, 0}, true},
        {{6000, 6000, 700}, true},  // above the floor: put on it
        {{m_Wall.x - 300, 10000, 0}, true},
        {{m_Wall.x + kNavSampleBrick / 2, 10000, 0}, false},
        {{m_Wall.x + kNavSampleBrick / 2, (m_Wall.y0 + m_Wall.y1) / 2, 0}, false},
        {{m_Wall.x + kNavSampleBrick / 2, m_Wall.y1 + 500, 0}, true},  // past the wall's end
        {{-1, 6000, 0}, false},
        {{6000, kEdge, 0}, false},
    };
    for (const auto& c : cases) {
        SLogicVectorBase at{-1, -1, -1};
        EXPECT_EQ(m_Map.CanAddPlayer(player->GetIndex(), c.pos, at), c.free) << c.pos.x << "," << c.pos.y;
        if (!c.free) continue;
        EXPECT_EQ(at.x * 100000 + at.y, c.pos.x * 100000 + c.pos.y);
        EXPECT_GE(at.z, 0);
        EXPECT_LT(at.z, kNavSampleBrick / 4);
    }
    // The placement checks the place again: refused in the wall, on the ground elsewhere.
    const int32_t body = player->GetNpc()->GetIndex();
    EXPECT_FALSE(SGetNpcSet()->Add(body, kSlot, {m_Wall.x + kNavSampleBrick / 2, 10000, 0}));
    EXPECT_EQ(player->GetNpc()->GetMap(), nullptr);
    ASSERT_TRUE(SGetNpcSet()->Add(body, kSlot, {6000, 6000, 700}));
    EXPECT_LT(player->GetNpc()->GetPos().z, kNavSampleBrick / 4);
    SGetNpcSet()->Remove(body);
}

TEST_F(MapPlaceTest, ARunIntoTheWallStopsAtItAndOnePastItsEndGoesOn) {
    Open();
    SPlayer* player = NewPlayer().player.get();
    SNpc* body = player->GetNpc();
    ASSERT_GE(body->GetRunDist(1, 0) * 3, 1200);  // the run is not cut short
    const int32_t start = m_Wall.x - 900, through = m_Wall.x + 300;
    ASSERT_TRUE(SGetNpcSet()->Add(body->GetIndex(), kSlot, {start, 10000, 0}));
    player->CMapReady();  // the client confirms the map
    body->GetAction().Active(kArrivalLockMs);
    ASSERT_EQ(body->GetAction().ForceRun(through, 10000, 0, 0), 1);  // only a running body is pulled
    body->ChkAgreeClientPos({through, 10000, 0});
    EXPECT_GT(body->GetPos().x, start);
    EXPECT_LT(body->GetPos().x, m_Wall.x);
    EXPECT_NEAR(body->GetPos().y, 10000, kNavSampleBrick / 2);  // at the centre of the last free brick
    SGetNpcSet()->Remove(body->GetIndex());

    const int32_t past = m_Wall.y1 + 500;
    ASSERT_TRUE(SGetNpcSet()->Add(body->GetIndex(), kSlot, {start, past, 0}));
    player->CMapReady();
    body->GetAction().Active(kArrivalLockMs);
    ASSERT_EQ(body->GetAction().ForceRun(through, past, 0, 0), 1);
    body->ChkAgreeClientPos({through, past, 0});
    EXPECT_EQ(body->GetPos().x, through);
    SGetNpcSet()->Remove(body->GetIndex());
}

TEST_F(MapPlaceTest, InstancesCheckTheirLimitTheirOwnerAndTheirScript) {
    UseScripts();
    if (HasFatalFailure()) return;
    SPlayer* player = NewPlayer().player.get();
    const uint32_t all = 0x3FF;
    // A channel map admits everyone, whatever its script says.
    Open();
    ASSERT_TRUE(Admit("0"));
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 0);
    m_Map.Unit();

    Open(kHollowKeep);
    const SLogicVectorBase at{6000, 6000, 0};
    SLogicVectorBase out;
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 512);  // the script refuses
    EXPECT_FALSE(m_Map.CanAddPlayer(player->GetIndex(), at, out));
    ASSERT_TRUE(SGetScriptEnv()->DoString("MapEnv = nil"));
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 512);  // no script: refused as well
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all & ~SMap::kEnterChkScript), 0);
    ASSERT_TRUE(Admit("1"));
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 0);
    EXPECT_TRUE(m_Map.CanAddPlayer(player->GetIndex(), at, out));

    // Another player's instance refuses him only when the owner is asked for, which a
    // placement does not do.
    m_Map.SetOwnerType(1);
    m_Map.SetOwner("someone-else");
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 256);
    EXPECT_TRUE(m_Map.CanAddPlayer(player->GetIndex(), at, out));
    m_Map.SetOwner(player->GetUUIDStr());
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 0);

    // Five players fill it: the sixth is refused.
    for (int i = 0; i < 4; ++i) m_Map.OnPlayerPlaced();
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 0);
    m_Map.OnPlayerPlaced();
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 128);
    EXPECT_FALSE(m_Map.CanAddPlayer(player->GetIndex(), at, out));
    m_Map.OnPlayerRemoved();
    EXPECT_EQ(m_Map.ChkEnterCondition(player, all), 0);
}

TEST_F(MapPlaceTest, PlacedPlayersAreCounted) {
    Open();
    SPlayer* a = NewPlayer().player.get();
    SPlayer* b = NewPlayer().player.get();
    ASSERT_TRUE(SGetNpcSet()->Add(a->GetNpc()->GetIndex(), kSlot, {6000, 6000, 0}));
    ASSERT_TRUE(SGetNpcSet()->Add(b->GetNpc()->GetIndex(), kSlot, {9000, 6000, 0}));
    EXPECT_EQ(m_Map.GetPlayerCount(), 2u);
    // A zone change moves a player without counting him again.
    a->GetNpc()->MoveTo({13000, 6000, 0}, 1, 1);
    EXPECT_EQ(m_Map.GetPlayerCount(), 2u);
    SGetNpcSet()->Remove(a->GetNpc()->GetIndex());
    EXPECT_EQ(m_Map.GetPlayerCount(), 1u);
    SGetNpcSet()->Remove(b->GetNpc()->GetIndex());
    EXPECT_EQ(m_Map.GetPlayerCount(), 0u);
}

// The messages a player's client got since the last call, by their first byte.
std::vector<uint8_t> Kinds(coretest::SConnectionDouble& connection) {
    std::vector<uint8_t> kinds;
    for (const std::string& m : connection.sent) kinds.push_back(uint8_t(m[0]));
    connection.sent.clear();
    return kinds;
}

TEST_F(MapPlaceTest, TheClientLearnsItsMapFirstAndForgetsItLast) {
    Open();
    SMap other;
    ASSERT_EQ(other.Init(kSlot + 1, kGreenvale, 0, 0), 1);
    other.SetInstanceId(2);
    g_Maps.slots[kSlot + 1] = &other;
    TestPlayer& p = NewPlayer();
    p.connection.sent.clear();

    ASSERT_TRUE(p.player->AttachNpcToMap(kSlot, {6000, 6000, 0}));
    ASSERT_FALSE(p.connection.sent.empty());
    const std::string map = p.connection.sent.front();
    ASSERT_EQ(map.size(), kS2CCurMapLength);
    EXPECT_EQ(uint8_t(map[0]), kS2CCurMap) << "the map before anything on it";
    EXPECT_EQ(uint8_t(map[1]) | uint8_t(map[2]) << 8, int(kGreenvale));
    EXPECT_FALSE(p.player->IsActionEnabled(kActionMove)) << "held until the client confirms";
    p.player->CMapReady();
    EXPECT_TRUE(p.player->IsActionEnabled(kActionMove));
    Kinds(p.connection);

    // A change of map within the world: the old map is forgotten before the new one is told.
    ASSERT_TRUE(p.player->LocalChangeMap(kSlot + 1, {9000, 9000, 0}));
    std::vector<uint8_t> kinds = Kinds(p.connection);
    const auto leave = std::find(kinds.begin(), kinds.end(), kS2CLeaveMap);
    ASSERT_NE(leave, kinds.end());
    ASSERT_NE(std::find(leave, kinds.end(), kS2CCurMap), kinds.end());
    EXPECT_EQ(std::find(kinds.begin(), leave, kS2CCurMap), leave) << "no map told before the leave";
    EXPECT_EQ(p.player->GetMap(), &other);

    p.player->DettachMap();
    kinds = Kinds(p.connection);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), kS2CLeaveMap);
    EXPECT_EQ(p.body->GetMap(), nullptr);
    EXPECT_EQ(p.body->GetPos().x, -1) << "off the map the body has no place";
    other.Unit();
    g_Maps.slots[kSlot + 1] = nullptr;
}

// The removal messages (31: u32 actor id, u8 reason) a client got since the last call.
std::vector<std::pair<uint32_t, uint8_t>> Removals(coretest::SConnectionDouble& connection) {
    constexpr uint8_t kRemoveMsg = 31;
    std::vector<std::pair<uint32_t, uint8_t>> removals;
    for (const std::string& m : connection.sent) {
        if (m.size() != 6 || uint8_t(m[0]) != kRemoveMsg) continue;
        uint32_t id = 0;
        std::memcpy(&id, m.data() + 1, 4);
        removals.emplace_back(id, uint8_t(m[5]));
    }
    connection.sent.clear();
    return removals;
}

TEST_F(MapPlaceTest, AnActorTakenOffTheMapIsRemovedFromItsViewersAsGone) {
    Open();
    TestPlayer& p = NewPlayer();
    ASSERT_TRUE(p.player->AttachNpcToMap(kSlot, {6000, 6000, 0}));
    p.player->CMapReady();
    SNpc* wolf = Make(11, 10);
    ASSERT_NE(wolf, nullptr);
    ASSERT_TRUE(SGetNpcSet()->Add(wolf->GetIndex(), kSlot, {6300, 6000, 0}));
    ASSERT_NE(p.player->GetSyncMgr().FindNpcInDlySyncSet(wolf->GetId()), nullptr) << "queued in sight";
    p.player->GetSyncMgr().Active();  // the wolf's appearance reaches the client
    ASSERT_EQ(p.player->GetSyncMgr().FindNpcInDlySyncSet(wolf->GetId()), nullptr);
    p.connection.sent.clear();

    SGetNpcSet()->Remove(wolf->GetIndex());
    const std::vector<std::pair<uint32_t, uint8_t>> gone{{wolf->GetId(), 1}};
    EXPECT_EQ(Removals(p.connection), gone) << "reason 1: off the map, not out of sight";
    EXPECT_EQ(p.player->GetSyncMgr().FindNpcInDlySyncSet(wolf->GetId()), nullptr)
        << "no removal left waiting";
    p.player->DettachMap();
}

TEST_F(MapPlaceTest, EntryRoadsRefuseAFullAScriptRefusedAndAClosingMap) {
    UseScripts();
    if (HasFatalFailure()) return;
    // Arriving in the world (AttachNpcToMap) and changing map in it (LocalChangeMap).
    const std::function<bool(SPlayer*)> roads[] = {
        [](SPlayer* player) {
            return player->AttachNpcToMap(kSlot, {6000, 6000, 0});
        },
        [](SPlayer* player) {
            return player->LocalChangeMap(kSlot, {6000, 6000, 0});
        },
    };
    for (const auto& enter : roads) {
        Open(kHollowKeep);
        ASSERT_TRUE(Admit("0"));
        SPlayer* refused = NewPlayer().player.get();
        EXPECT_FALSE(enter(refused)) << "the map's script refuses";
        EXPECT_EQ(m_Map.GetPlayerCount(), 0u);
        ASSERT_TRUE(Admit("1"));
        // The keep holds at most five players: the sixth is refused.
        std::vector<SPlayer*> in;
        for (int i = 0; i < 6; ++i) {
            SPlayer* player = NewPlayer().player.get();
            EXPECT_EQ(enter(player), i < 5) << i;
            if (player->GetMap() == &m_Map) in.push_back(player);
        }
        EXPECT_EQ(m_Map.GetPlayerCount(), 5u);
        // A closing map takes nobody.
        for (SPlayer* player : in) player->DettachMap();
        m_Map.ToClose();
        EXPECT_FALSE(enter(NewPlayer().player.get())) << "closing";
        EXPECT_EQ(m_Map.GetPlayerCount(), 0u);
        m_Map.Unit();
    }
}

// Template 1 (the bodies') stands anywhere here, so that its body arrives where it is put.
class MapPlaceAirTest : public MapPlaceTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            zortest::SetTabCells("./settings/npc/npctemplate.txt", "1", {{"npcta_special_flag", "2"}}));
        MapPlaceTest::SetUp();
    }
};

TEST_F(MapPlaceAirTest, ABodyThatArrivesInTheAirFallsToTheFloor) {
    Open();
    TestPlayer& p = NewPlayer();
    ASSERT_TRUE(p.player->AttachNpcToMap(kSlot, {6000, 6000, 1500}));
    SNpcAction& action = p.body->GetAction();
    EXPECT_EQ(p.body->GetPosZ(), 1500);
    EXPECT_EQ(action.GetDoing(), npc_doing_jump) << "high above the floor it falls";
    for (int i = 0; i < 200 && action.GetDoing() != npc_doing_stand; ++i) action.Active(50);
    EXPECT_EQ(action.GetDoing(), npc_doing_stand);
    EXPECT_LT(p.body->GetPosZ(), kNavSampleBrick) << "down on the floor";
    p.player->DettachMap();
}

}  // namespace
