// The map's zone grid, coordinate helpers, zone search, packed coordinates and script data,
// and how zone changes keep the clients' views of the zones around them.
#include "map/zor_map.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_zone.h"

namespace {

using actortest::ActorWorld;

class MapTest : public ActorWorld {
protected:
    // The sample's channel map: a template with a row, which players enter freely.
    static constexpr uint32_t kOpenTemplate = 1;
    // A map of the extent in logic units in a fresh slot; the fixture's, so it outlives the
    // actors standing on it.
    SMap* Open(int32_t width, int32_t height) {
        m_Maps.push_back(std::make_unique<SMap>());
        SMap* map = m_Maps.back().get();
        // The index is taken before the push, so it is the slot the map lands in and InitArea is
        // told the same number.
        const int32_t index = int32_t(g_Maps.slots.size());
        g_Maps.slots.push_back(map);
        // The result is kept beside the returned map because a refused extent also returns a map,
        // and the tests have to tell the two apart.
        m_Opened = map->InitArea(index, kOpenTemplate, width, height, -1, 0);
        return map;
    }
    // The default offset of 100 puts the point near the low x and y borders of its zone. With an
    // edge of 4096, InZone(2, 2) is (8292, 8292, 0).
    static SLogicVectorBase InZone(int32_t zx, int32_t zy, int32_t dx = 100, int32_t dy = 100) {
        return {zx * kZoneEdge + dx, zy * kZoneEdge + dy, 0};
    }

    int m_Opened = 0;
};

TEST_F(MapTest, ZoneGridFollowsTheExtentUpToTheLimit) {
    struct Case {
        int32_t width, height;
        int opens;
        int32_t cols, total;
    };
    // A started zone counts as a whole one: 4097 units need a second column. 147456 is 36 x 4096,
    // which gives the largest grid tried here, 36 x 36 = 1296 zones.
    const Case cases[] = {
        {4096, 4096, 1, 1, 1},
        {4097, 4096, 1, 2, 2},
        {147456, 147456, 1, 36, 1296},
        {147457, 147456, 0, 0, 0},  // 37 columns: too many zones
    };
    for (const Case& c : cases) {
        SMap* map = Open(c.width, c.height);
        EXPECT_EQ(m_Opened, c.opens) << c.width;
        EXPECT_EQ(map->GetTotalZone(), c.total) << c.width;
        if (c.opens == 0) {
            // A refused map holds no zones, so the case ends here without the Unit that an opened
            // map gets.
            EXPECT_FALSE(map->IsValid());
            continue;
        }
        EXPECT_EQ(map->GetZoneCols(), c.cols);
        map->Unit();
    }
}

TEST_F(MapTest, PositionsMapToZonesRowMajor) {
    // Three columns and two rows, so a zone's index is 3 x its row + its column: (100, 4096) lies
    // in row 1, column 0 and gives 3.
    SMap* map = Open(3 * kZoneEdge, 2 * kZoneEdge);
    struct Case {
        SLogicVectorBase pos;
        int32_t zone;
        bool valid;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, true},
        {{4095, 0, 0}, 0, true},
        {{4096, 0, 0}, 1, true},
        {{100, 4096, 0}, 3, true},
        {{3 * kZoneEdge - 1, 2 * kZoneEdge - 1, 7}, 5, true},
        {{3 * kZoneEdge, 0, 0}, -1, false},  // x = width
        {{-1, 0, 0}, -1, false},
        {{0, 0, -1}, -1, false},
    };
    for (const Case& c : cases) {
        // The start value 99 is neither a zone of this map nor -1, so a failed lookup must itself
        // write the -1 that is expected.
        int32_t zone = 99;
        EXPECT_EQ(map->MapCoordToZoneIdx(c.pos, zone), c.zone >= 0) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(zone, c.zone) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(map->IsValidPos(c.pos), c.valid) << c.pos.x << "," << c.pos.y;
    }
    // The six zones are 0 to 5; an index on either side gives null and not a neighbouring entry.
    EXPECT_EQ(map->GetZone(6), nullptr);
    EXPECT_EQ(map->GetZone(-1), nullptr);
    // Zone (0, 0) has three neighbours: +y, +x and the corner between them.
    int neighbours = 0;
    // Directions that lead off the map give null, so counting the others counts the real
    // neighbours.
    for (SZoneDir dir = 0; dir < kZoneDirNum; ++dir) neighbours += map->GetConnectedZone(0, dir) != nullptr;
    EXPECT_EQ(neighbours, 3);
    // Direction 0 is one row up in y: from zone 0 to zone 3 on this map of three columns.
    EXPECT_EQ(map->GetConnectedZone(0, 0), map->GetZone(3));
    EXPECT_EQ(map->GetConnectedZone(0, 9), nullptr);
}

TEST_F(MapTest, SearchAroundZoneTakesTheNearBordersInOrder) {
    SMap* map = Open(5 * kZoneEdge, 5 * kZoneEdge);
    auto zone = [&](int32_t zx, int32_t zy) { return map->GetZone(zy * 5 + zx); };
    struct Case {
        SLogicVectorBase pos;
        int distance, maxCount;
        std::vector<SZone*> expect;
    };
    // The list starts with the point's own zone, then the neighbour in y, the one in x and the
    // corner between them. At offset 100 a distance of 200 reaches the low borders; at offset 4000
    // it reaches the high ones, 96 away. A full output cuts the list at its end.
    const Case cases[] = {
        {InZone(2, 2), 0, 9, {zone(2, 2)}},
        {InZone(2, 2), 200, 9, {zone(2, 2), zone(2, 1), zone(1, 2), zone(1, 1)}},
        {InZone(2, 2), 200, 2, {zone(2, 2), zone(2, 1)}},
        {InZone(2, 2, 4000, 4000), 200, 9, {zone(2, 2), zone(2, 3), zone(3, 2), zone(3, 3)}},
        {InZone(0, 0), 200, 9, {zone(0, 0)}},  // the map edge leaves no neighbour
        {InZone(0, 0), 5000, 9, {zone(0, 0), zone(0, 1), zone(1, 0), zone(1, 1)}},
        {{-5, 10, 0}, 5000, 9, {}},
    };
    for (const Case& c : cases) {
        SZone* out[9] = {};
        const int n = map->SearchAroundZone(c.pos, out, c.maxCount, c.distance);
        // Comparing vectors checks the order as well as the members, which matters because a small
        // maxCount keeps the first ones.
        EXPECT_EQ(std::vector<SZone*>(out, out + n), c.expect) << c.pos.x << " d " << c.distance;
    }
    SZone* all[9] = {};
    EXPECT_EQ(map->SearchAroundZone(InZone(2, 2), all, 9, 5000), 9);
    // Nine results could hide a repeated zone; the set shows that they are nine different ones.
    EXPECT_EQ(std::set<SZone*>(all, all + 9).size(), 9u);
    EXPECT_EQ(map->SearchAroundZone(InZone(2, 2), nullptr, 9, 5000), 0);
}

TEST_F(MapTest, PackedCoordinatesMatchTheirBytes) {
    struct Case {
        int32_t x, y, z;
        std::array<uint8_t, 6> bytes;
    };
    // The six bytes hold x in bits 0 to 16, y in bits 17 to 33 and z in bits 34 to 47, low byte
    // first. For (1, 1, 1), y's bit 17 is the 0x02 of byte 2 and z's bit 34 is the 0x04 of byte 4.
    const Case cases[] = {
        {131071, 131071, 16383, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0, 0, 16384, {0, 0, 0, 0, 0, 0}},  // z wraps into its 14 bits
        {1, 1, 1, {0x01, 0x00, 0x02, 0x00, 0x04, 0x00}},
        {0x1ABCD, 0x12345, 0x2A5F, {0xCD, 0xAB, 0x8B, 0x46, 0x7E, 0xA9}},
    };
    for (const Case& c : cases) {
        uint8_t out[6] = {};
        SMap::PakCoordEx(c.x, c.y, c.z, out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()))
            << c.x << "," << c.y << "," << c.z;
        // The start values of -1 are no possible result, since the unpacked fields are unsigned
        // bits; each one must be written.
        int32_t x = -1, y = -1, z = -1;
        SMap::UnPackCoordEx(out, x, y, z);
        // A round trip gives back the low bits alone: 17 of x and y, 14 of z, so 16384 comes back
        // as 0.
        EXPECT_EQ(x, c.x & 0x1FFFF);
        EXPECT_EQ(y, c.y & 0x1FFFF);
        EXPECT_EQ(z, c.z & 0x3FFF);
    }
    uint8_t five[5] = {};
    // The short form has 17 + 17 + 6 = 40 bits. Here each field is at its largest, so all five
    // bytes must be full.
    SMap::PakCoord(131071, 131071, 63, five);
    EXPECT_EQ(std::vector<uint8_t>(five, five + 5), std::vector<uint8_t>(5, 0xFF));
    int32_t x = 0, y = 0, v = 0;
    // 70000 is above 65535 and so needs the seventeenth bit of x.
    SMap::PakCoord(70000, 5, 3, five);
    SMap::UnPackCoord(five, x, y, v);
    EXPECT_EQ(std::vector<int32_t>({x, y, v}), std::vector<int32_t>({70000, 5, 3}));
}

TEST_F(MapTest, DataSlotsIgnoreOtherIndexes) {
    SMap* map = Open(kZoneEdge, kZoneEdge);
    map->SetData(3, 7);
    map->ModData(3, -2);
    // Indexes -1 and 4 lie just outside the slots. Writes there are dropped and reads give 0,
    // while slot 0 stays untouched and slot 3 keeps 7 - 2 = 5.
    map->SetData(-1, 5);
    map->SetData(4, 5);
    map->ModData(4, 1);
    EXPECT_EQ(map->GetData(3), 5);
    EXPECT_EQ(map->GetData(4), 0);
    EXPECT_EQ(map->GetData(-1), 0);
    EXPECT_EQ(map->GetData(0), 0);
}

TEST_F(MapTest, UnitReturnsTheZonesAndInitOpensAFreshMap) {
    SMap* map = Open(2 * kZoneEdge, 2 * kZoneEdge);
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    Place(wolf, map, InZone(1, 1));
    map->SetData(0, 9);
    const std::string first = map->GetUUID();
    // Measured while the map still holds its four zones, as the mark for the reuse check at the
    // end of the test.
    const uint64_t used = g_ZoneStore.GetUsedMem();
    map->Unit();
    EXPECT_FALSE(map->IsValid());
    EXPECT_EQ(map->GetIndex(), -1);
    EXPECT_FALSE(wolf->IsValid()) << "the actors of the map go with it";
    // The same object is opened again with another template and three zones, fewer than it gave
    // back. Nothing of its first life may show: not the data value 9, the UUID or the wolf in a
    // zone's list.
    ASSERT_EQ(map->InitArea(0, 10, 3 * kZoneEdge, kZoneEdge, -1, 0), 1);
    EXPECT_EQ(map->GetTemplateId(), 10u);
    EXPECT_EQ(map->GetTotalZone(), 3);
    EXPECT_EQ(map->GetData(0), 0);
    EXPECT_NE(map->GetUUID(), first);
    for (int32_t z = 0; z < 3; ++z) EXPECT_TRUE(map->GetZone(z)->GetNpcs().empty());
    EXPECT_LE(g_ZoneStore.GetUsedMem(), used + 4096) << "zones are reused from the store";
}

// Viewers stand in the zones of a 9 x 9 map; an actor moves, and each viewer's client holds
// the actor exactly when the actor's zone is near the viewer's.
class MapViewTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        if (HasFatalFailure()) return;
        m_Map = Open(kEdge * kZoneEdge, kEdge * kZoneEdge);
    }
    // One viewer in each zone of the block (the fixture holds 16 players).
    void PlaceViewers(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        // One viewer to a zone lets Seeing name a viewer by its zone; two in the same zone would
        // merge into one entry of its set.
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) m_Viewers.push_back(&AddPlayer(m_Map, InZone(x, y, 7, 7)));
    }
    // Whether the viewer's client is to show the actor: no sync pass runs here, so an actor in
    // sight waits in the viewer's pending set.
    static bool InView(const SWPlayerSyncMgr& view, const SNpc* npc) {
        return view.FindNpcInDlySyncSet(npc->GetId()) != nullptr;
    }
    // The zones of the viewers whose client is to show the actor.
    std::set<int32_t> Seeing(const SNpc* npc) const {
        std::set<int32_t> zones;
        for (const TestPlayer* v : m_Viewers)
            if (InView(v->player->GetSyncMgr(), npc)) zones.insert(v->body->GetZoneIdx());
        return zones;
    }
    // The 3 x 3 block of zone indexes around a centre, for example 30 to 32, 39 to 41 and 48 to 50
    // around (4, 4). The block is not cut at the map's edge, so the centre has to lie at least one
    // zone inside.
    static std::set<int32_t> Around(int32_t cx, int32_t cy) {
        std::set<int32_t> zones;
        for (int32_t y = cy - 1; y <= cy + 1; ++y)
            for (int32_t x = cx - 1; x <= cx + 1; ++x) zones.insert(y * kEdge + x);
        return zones;
    }

    static constexpr int32_t kEdge = 9;
    SMap* m_Map = nullptr;
    std::vector<TestPlayer*> m_Viewers;
};

TEST_F(MapViewTest, ZoneChangesShowAndHideTheActorOnTheBorders) {
    PlaceViewers(3, 2, 6, 5);  // every zone that sees one of the actor's stops
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    Place(wolf, m_Map, InZone(4, 4));
    // The starting views are filled by hand for the nine zones around the wolf, so that the first
    // step has viewers to lose as well as to gain.
    for (TestPlayer* v : m_Viewers)
        if (Around(4, 4).count(v->body->GetZoneIdx()) != 0)
            v->player->GetSyncMgr().AddNpcInClient(wolf->GetIndex(), 0);
    struct Step {
        int32_t x, y;
        size_t gained, lost;
    };
    // Straight, diagonal, and back: 3 and 3, 5 and 5 zones change hands.
    const Step steps[] = {{5, 4, 3, 3}, {4, 3, 5, 5}, {4, 4, 3, 3}};
    int32_t cx = 4, cy = 4;
    for (const Step& s : steps) {
        // Taken before the move, because the counts below are the differences of the two sets in
        // both directions.
        const std::set<int32_t> before = Seeing(wolf);
        wolf->MoveTo(InZone(s.x, s.y), 0, 0);
        const std::set<int32_t> after = Seeing(wolf);
        EXPECT_EQ(after, Around(s.x, s.y)) << s.x << "," << s.y;
        size_t gained = 0, lost = 0;
        for (int32_t z : after) gained += before.count(z) == 0;
        for (int32_t z : before) lost += after.count(z) == 0;
        EXPECT_EQ(gained, s.gained);
        EXPECT_EQ(lost, s.lost);
        cx = s.x;
        cy = s.y;
    }
    EXPECT_EQ(wolf->GetZoneIdx(), cy * kEdge + cx);
}

TEST_F(MapViewTest, AMovingPlayerDropsAndRegainsWhatLeavesItsView) {
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    Place(wolf, m_Map, InZone(2, 4));
    TestPlayer& walker = AddPlayer(m_Map, InZone(2, 4, 9, 9));
    // This gives the walker what already stands around it. The moves after it then have to keep
    // that view right by the zone borders alone.
    m_Map->PlayerEnterSync(walker.player->GetIndex());
    SWPlayerSyncMgr& view = walker.player->GetSyncMgr();
    EXPECT_TRUE(InView(view, wolf));
    // The wolf stays in column 2, so the walker sees it from columns 1 to 3. Column 4 is two zones
    // away and drops it, and coming back to 3 must give it again.
    const struct {
        int32_t zx;
        bool sees;
    } path[] = {{3, true}, {4, false}, {3, true}, {2, true}};
    for (const auto& step : path) {
        walker.body->MoveTo(InZone(step.zx, 4, 9, 9), 0, 0);
        EXPECT_EQ(InView(view, wolf), step.sees) << step.zx;
        // The count shows that a move takes the player out of its old zone: a leftover entry would
        // make it 2 when the walker comes back to column 3.
        EXPECT_EQ(m_Map->GetZone(4 * kEdge + step.zx)->GetPlayerCount(), 1);
    }
}

TEST_F(MapViewTest, TwoPlayersEnteringSeeEachOtherAcrossTheirZones) {
    TestPlayer& still = NewPlayer();
    TestPlayer& walker = NewPlayer();
    // The players enter one after the other through the player's own attach call, which has to
    // serve both sides: the one already there and the one arriving.
    ASSERT_TRUE(still.player->AttachNpcToMap(m_Map->GetIndex(), InZone(4, 4)));
    ASSERT_TRUE(walker.player->AttachNpcToMap(m_Map->GetIndex(), InZone(5, 4)));
    SWPlayerSyncMgr& stillView = still.player->GetSyncMgr();
    SWPlayerSyncMgr& walkerView = walker.player->GetSyncMgr();
    EXPECT_TRUE(InView(stillView, walker.body)) << "shown to those already there";
    EXPECT_TRUE(InView(walkerView, still.body)) << "given what is there on entry";
    EXPECT_EQ(m_Map->GetZone(4 * kEdge + 5)->GetPlayerCount(), 1);
    // Column 6 is two zones from the standing player. It is passed once going away and once coming
    // back, and in both cases neither may see the other.
    const struct {
        int32_t zx;
        bool sees;
    } path[] = {{6, false}, {7, false}, {6, false}, {5, true}};
    for (const auto& step : path) {
        walker.body->MoveTo(InZone(step.zx, 4), 0, 0);
        EXPECT_EQ(InView(stillView, walker.body), step.sees) << step.zx;
        EXPECT_EQ(InView(walkerView, still.body), step.sees) << step.zx;
    }
    walker.player->DettachMap();
    EXPECT_FALSE(InView(stillView, walker.body)) << "hidden when it leaves the map";
    EXPECT_EQ(walkerView.GetDlySyncCount(), 0u) << "a client leaving the map forgets it";
    EXPECT_EQ(walker.body->GetMapIdx(), -1);
}

TEST_F(MapViewTest, WalksSurviveRemovingTheirMember) {
    SNpc* a = Make(11);
    SNpc* b = Make(11);
    SNpc* c = Make(11);
    ASSERT_TRUE(a && b && c);
    for (SNpc* npc : {a, b, c}) Place(npc, m_Map, InZone(1, 1));
    SZone* zone = m_Map->GetZone(1 * kEdge + 1);
    // The zone keeps two cursors, and each needs its own restart. They are then moved by different
    // amounts, so the removals below hit them in different places.
    zone->RestartIterNpc();
    zone->SkillRestartIterNpc();
    // Giving out a moves this cursor on to b. Removing a and c therefore leaves b to be given
    // next, and the end after it.
    EXPECT_EQ(zone->IterNpc(""), a);
    EXPECT_EQ(zone->SkillIterNpc(), a);
    EXPECT_EQ(zone->SkillIterNpc(), b);  // the skill walk stands on c
    m_Map->RemoveNpc(a->GetIndex(), zone->GetIndex());
    m_Map->RemoveNpc(c->GetIndex(), zone->GetIndex());
    EXPECT_EQ(zone->IterNpc(""), b) << "the walk goes on after its member left";
    EXPECT_EQ(zone->IterNpc(""), nullptr);
    EXPECT_EQ(zone->SkillIterNpc(), nullptr) << "the member under the cursor left: the walk is at the end";
    EXPECT_EQ(a->GetZoneIdx(), -1);

    // The map's walk goes zone by zone; a walk not restarted gives nothing.
    SMap* other = Open(kZoneEdge, kZoneEdge);
    EXPECT_EQ(other->IterNpc(""), nullptr);
    // a was taken off the map above and goes into zone 7 x 9 + 7 = 70, behind b's zone 10, so the
    // map's walk must give b first.
    Place(a, m_Map, InZone(7, 7));
    m_Map->RestartIterNpc();
    EXPECT_EQ(m_Map->IterNpc(""), b);
    EXPECT_EQ(m_Map->IterNpc(""), a);
    EXPECT_EQ(m_Map->IterNpc(""), nullptr);
}

TEST(ZoneStore, HoldsTheZonesOfEveryMapWithoutCommittingThem) {
    SZoneStore store;
    ASSERT_TRUE(store.Init(1000));
    // Init(1000) has to give room for at least 2592 zones per unit asked for.
    EXPECT_GE(store.GetCapacity(), 2592000);
    // The capacity may pass the request by no more than the rounding to whole pages, about one
    // page of zones.
    EXPECT_LT(store.GetCapacity(), 2592000 + 4096 / SZoneStore::kElementSize + 1);
    // Only the pool's bookkeeping counts before a map takes a zone; one zone carves one page.
    const uint64_t idle = store.GetUsedMem();
    // Less than a quarter of the full size in use shows that the zones' memory is not taken up
    // front.
    EXPECT_LT(idle, uint64_t(store.GetCapacity()) * SZoneStore::kElementSize / 4);
    SZone* zone = store.Require();
    ASSERT_NE(zone, nullptr);
    // Taking one zone may add a page of 4096 bytes and four bytes of bookkeeping for each zone
    // that fits on it.
    EXPECT_LE(store.GetUsedMem() - idle, 4096u + 4096u / SZoneStore::kElementSize * 4);
    // A zone fresh from the store has no place in a grid yet; its position is -1 until Init.
    EXPECT_EQ(zone->GetZonePos().x, -1);
    zone->Init(0, SZonePos{5, 7}, 12);
    // Direction 0 adds one to y, so (5, 7) leads to (5, 8).
    EXPECT_EQ(zone->GetConenctZonePos(0).x, 5);
    EXPECT_EQ(zone->GetConenctZonePos(0).y, 8);
    zone->Init(0, SZonePos{0, 0}, 0);
    // From the corner (0, 0) direction 3 leads below zero. Both coordinates then become -1, not
    // just the one that left the grid.
    EXPECT_EQ(zone->GetConenctZonePos(3).x, -1);
    EXPECT_EQ(zone->GetConenctZonePos(3).y, -1);
    EXPECT_EQ(zone->GetConnectZone(8), -1);
    // The zone goes back before the store is closed, since its memory belongs to the store.
    store.Abandon(zone);
    store.Unit();
    EXPECT_FALSE(SZoneStore().Init(0));
}

}  // namespace
