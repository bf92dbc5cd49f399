/*
 * Checks the precomputed path tables: how a mesh loads them from a file, answers FindPath and
 * FindNearPathPoint from them, and drops them when a file is bad. The tables name tiles by
 * position and by slot, so the mesh needs its tiles before LoadFindPath. A query picks a table by
 * its mask and joins stored point runs, crossing between tiles through gates. The last test
 * reaches the same loader through SCreateNavigation, where a bad table makes the whole creation
 * fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "zor_navtestenv.h"

namespace {

using Points = std::vector<SNavPoint>;

// Tables for the sample floor (tile slots 0 (0, 0), 1 (1, 0), 2 (0, 1), 3 (1, 1)), two
// polygons a tile. Tile (0, 0): pair (0, 0) [P0], (1, 0) [P1, P2], (1, 1) [P3]; one gate
// towards tile (1, 0) from its polygon 1 into polygon 0 there, through two segments (tile
// (0, 0) 1 -> 1 then W, tile (1, 0) 0 -> 0 then Z, which a last segment never adds).
// Tile (1, 0): (0, 0) [Q0], (1, 0) [Q1, Q2], (1, 1) empty.
const SNavPoint P0{1, 1, 0}, P1{2, 2, 0}, P2{3, 3, 0}, P3{4, 4, 0}, W{50, 50, 0}, Z{99, 99, 0};
const SNavPoint Q0{10, 10, 0}, Q1{11, 11, 0}, Q2{12, 12, 0};
constexpr uint32_t kEastEntry = 3 * 5 + 2;

// Builds one group per tile, with one record per table in it. The tables are copies of each other,
// so a query gives the same points under mask 1 and mask 4.
SNavPathFileDesc SampleTables(uint32_t tables) {
    SNavPathRecordDesc home;
    // Each pair is a half-open range of points, in the order (0, 0), (1, 0), (1, 1): {1, 3} is P1
    // and P2. Only the way from the higher to the lower polygon is stored; the other way reads the
    // range backwards.
    home.pairs = {{0, 1}, {1, 3}, {3, 4}};
    home.points = {P0, P1, P2, P3};
    // Polygon 1 here, polygon 0 there, then the half-open range [0, 2) of steps. The range counts
    // within nearSteps of the same entry, so pair and steps have to share the key.
    home.nearPairs[kEastEntry] = {STToTPair{1, 0, 0, 2}};
    home.nearSteps[kEastEntry] = {STilePath{0, 1, 1, {W[0], W[1], W[2]}},
                                  STilePath{1, 0, 0, {Z[0], Z[1], Z[2]}}};
    SNavPathRecordDesc east;
    east.x = 1;
    east.pairs = {{0, 1}, {1, 3}, {3, 3}};
    east.points = {Q0, Q1, Q2};
    SNavPathFileDesc f;
    f.tableCount = tables;
    // All masks are written whatever the number of tables, so a file with two tables still carries
    // mask 8. The loader has to ignore those beyond the count.
    const uint32_t masks[kNavPathTables] = {1, 4, 8, 16};
    std::copy(masks, masks + kNavPathTables, f.masks);
    f.groups = {std::vector<SNavPathRecordDesc>(tables, home), std::vector<SNavPathRecordDesc>(tables, east)};
    return f;
}

class NavPathTable : public NavScratch {
protected:
    void SetUp() override {
        NavScratch::SetUp();
        ASSERT_TRUE(m_Nav.IsOk());
        for (const SNavTileDesc& t : SNavSampleScene().tiles) ASSERT_NE(m_Nav.Add(t), 0u);
    }
    // Keep max at 16 or less, the size of the buffer.
    Points Quick(uint32_t from, uint32_t to, uint32_t mask, uint32_t max = 16) {
        SLogicVectorBase out[16];
        const uint32_t n = Mesh().FindPath(from, to, mask, max, out);
        Points p;
        for (uint32_t i = 0; i < n; ++i) p.push_back({out[i].x, out[i].y, out[i].z});
        return p;
    }
    SDTNavMesh& Mesh() { return m_Nav.Mesh(); }

    NavTestMesh m_Nav{SNavSampleParams()};
};

TEST_F(NavPathTable, QuickPathsFromTheTables) {
    // Two tables are needed because the nearest-point queries below use mask 4; mask 1 would
    // exclude the polygons by their flags.
    ASSERT_EQ(Mesh().LoadFindPath(Put("map.SPath", SWritePathTableFile(SampleTables(2))).c_str()), 1);
    const uint32_t a0 = m_Nav.Poly(0, 0, 0), a1 = m_Nav.Poly(0, 0, 1);
    const uint32_t b0 = m_Nav.Poly(1, 0, 0), b1 = m_Nav.Poly(1, 0, 1);
    struct Case {
        const char* what;
        uint32_t from, to, mask, max;
        Points points;
    } cases[] = {
        {"same tile, higher to lower", a1, a0, 1, 16, {P1, P2}},
        {"same tile, reversed", a0, a1, 1, 16, {P2, P1}},
        {"the second table", a1, a0, 4, 16, {P1, P2}},
        {"cut at the capacity", a0, a1, 1, 1, {P2}},
        {"through the gate", a0, b1, 1, 16, {P2, P3, W, Q2, Q1}},
        {"gate polygon to gate polygon", a1, b0, 1, 16, {P3, W, Q0}},
        {"no gate that way", b0, a0, 1, 16, {}},
        {"diagonal tile without gates", a0, m_Nav.Poly(1, 1, 0), 1, 16, {}},
        {"a mask whose table is not in the file", a1, a0, 8, 16, {}},
        {"mask 0", a1, a0, 0, 16, {}},
    };
    // From a0 to b1 the lead-in to the gate polygon reads [P1, P2] backwards, the segments give
    // P3, W and Q0, and the tail reads [Q1, Q2] backwards. Where one run follows another in the
    // same tile, the earlier one loses its last point, so P1 and Q0 are missing from the result.
    // From a1 to b0 there is no lead-in or tail, and Q0 stays.
    for (const Case& c : cases) EXPECT_EQ(Quick(c.from, c.to, c.mask, c.max), c.points) << c.what;
    // A cleared slot holds mask 0, yet the query with mask 0 above has to find nothing.
    EXPECT_EQ(Mesh().GetPathTableMask(2), 0u) << "cleared: only two tables were loaded";
    EXPECT_TRUE(Mesh().GetPathTable(0, 0)->IsConnected(1, 0));
    EXPECT_FALSE(Mesh().GetPathTable(0, 1)->IsConnected(1, 1));
    // On top of a fixed 600 bytes come 3 pairs of 4, 4 points of 12, 1 gate pair of 12 and 2 steps
    // of 24, which makes 720.
    EXPECT_EQ(Mesh().GetPathTable(0, 0)->GetMemUsed(), 600u + 4 * 3 + 12 * 4 + 12 * 1 + 24 * 2);

    // The nearest polygon with a path of its own, and its representative point; the mask
    // (table 1's) also excludes polygons by their flags.
    SLogicVectorBase point;
    const int32_t center[3] = {-100, 0, -900}, extents[3] = {50, 50, 50};
    EXPECT_EQ(Mesh().FindNearPathPoint(center, extents, 4, &point), a1);
    EXPECT_EQ((SNavPoint{point.x, point.y, point.z}), P3);
    const int32_t east[3] = {900, 0, -100};
    EXPECT_EQ(Mesh().FindNearPathPoint(east, extents, 4, &point), b0);
    EXPECT_EQ((SNavPoint{point.x, point.y, point.z}), Q0);
    const int32_t north[3] = {-500, 0, 500};  // tile (0, 1) has no record
    EXPECT_EQ(Mesh().FindNearPathPoint(north, extents, 4, &point), 0u);
    EXPECT_EQ(Mesh().FindNearPathPoint(center, extents, 1, &point), 0u) << "flags 1 excluded by mask 1";

    // A reference of a tile that was removed and added again names nothing.
    ASSERT_EQ(Mesh().RemoveTile(Mesh().GetTileRefAt(1, 0), nullptr, nullptr, 0), 1);
    ASSERT_NE(m_Nav.Add(SNavSquareTile(SNavSampleParams(), 1, 0, 0)), 0u);
    // b1 was computed before the removal and has to stay the old value here; a newly fetched
    // reference would not test this.
    EXPECT_EQ(Quick(a0, b1, 1), Points{});
}

TEST_F(NavPathTable, CorruptFilesAreRefusedWhole) {
    struct Case {
        const char* what;
        // spoil alters the description before it is written, cut alters the finished bytes. A case
        // sets one of them and leaves the other empty.
        std::function<void(SNavPathFileDesc&)> spoil;
        std::function<void(std::vector<uint8_t>&)> cut;
    } cases[] = {
        {"magic", [](auto& f) { f.magic ^= 1; }, nullptr},
        {"version 12", [](auto& f) { f.version = 12; }, nullptr},
        {"eleven tables", [](auto& f) { f.tableCount = 11; }, nullptr},
        {"a record for a tile that is not loaded", [](auto& f) { f.groups[1][0].x = 5; }, nullptr},
        {"a pair past the points", [](auto& f) { f.groups[0][0].pairs[2].end = 5; }, nullptr},
        {"a pair running backwards",
         [](auto& f) {
             f.groups[0][0].pairs[1] = {3, 1};
         },
         nullptr},
        {"a pair past its steps", [](auto& f) { f.groups[0][0].nearPairs[kEastEntry][0].endStep = 3; },
         nullptr},
        {"a step in a tile slot beyond the pool",
         [](auto& f) { f.groups[0][0].nearSteps[kEastEntry][1].tile = 64; }, nullptr},
        {"a step in an empty tile slot", [](auto& f) { f.groups[0][0].nearSteps[kEastEntry][1].tile = 9; },
         nullptr},
        {"cut short", nullptr, [](auto& b) { b.resize(b.size() - 1); }},
        {"a point count beyond the file", nullptr, [](auto& b) { b[84 + 44 + 16] = 0xFF; }},
        {"no tables for 1.8e9 tiles", nullptr,
         [](auto& b) {
             // A group holds one record per table, so with 0 tables these groups contain no record
             // that could run past the end of the file. The count itself has to be refused.
             const uint32_t tiles = 1800000000, tables = 0;
             std::memcpy(&b[8], &tiles, 4);
             std::memcpy(&b[84], &tables, 4);
         }},
        {"more tile groups than tile slots", nullptr,
         [](auto& b) {
             const uint32_t tiles = 65;
             std::memcpy(&b[8], &tiles, 4);
         }},
    };
    const std::string good = Put("good.SPath", SWritePathTableFile(SampleTables(1)));
    for (const Case& c : cases) {
        // A good table is loaded before each bad one, so the checks below show that a refused file
        // also removes what was there, instead of leaving the old table in use.
        ASSERT_EQ(Mesh().LoadFindPath(good.c_str()), 1) << c.what;
        SNavPathFileDesc f = SampleTables(1);
        if (c.spoil) c.spoil(f);
        std::vector<uint8_t> bytes = SWritePathTableFile(f);
        if (c.cut) c.cut(bytes);
        EXPECT_EQ(Mesh().LoadFindPath(Put("bad.SPath", bytes).c_str()), 0) << c.what;
        EXPECT_EQ(Mesh().GetPathTable(0, 0), nullptr) << c.what;
        EXPECT_EQ(Mesh().GetPathTableMask(0), 0u) << c.what;
        EXPECT_EQ(Quick(m_Nav.Poly(0, 0, 1), m_Nav.Poly(0, 0, 0), 1), Points{}) << c.what;
    }
    EXPECT_EQ(Mesh().LoadFindPath(Path("missing.SPath").c_str()), 0);
    SDTNavMesh empty;
    EXPECT_EQ(empty.LoadFindPath(good.c_str()), 0) << "not initialised";
}

TEST_F(NavPathTable, NavigationObjectsLoadTheirTableAndValidate) {
    const std::string map = Put("map01.SNav", SWriteNavFile(SNavSampleScene()));
    const std::string table = Put("map01.SPath", SWritePathTableFile(SampleTables(1)));
    INavigation* nav = SCreateNavigation(map.c_str(), 1, table.c_str());
    ASSERT_NE(nav, nullptr);
    SDTNavMesh* mesh = static_cast<SNavigation*>(nav)->GetMesh();
    EXPECT_EQ(mesh->GetPathTableMask(0), 1u);
    SLogicVectorBase out[4];
    // A tile's reference is also that of its polygon 0, and | 1 makes it polygon 1. The two points
    // are P1 and P2.
    EXPECT_EQ(mesh->FindPath(mesh->GetTileRefAt(0, 0) | 1, mesh->GetTileRefAt(0, 0), 1, 4, out), 2u);
    nav->Release();
    EXPECT_TRUE(g_NavMap.empty());

    SNavPathFileDesc bad = SampleTables(1);
    // No tile is loaded at x = 7, so the table is refused. Creation then returns null and leaves
    // no entry in g_NavMap, although the map file itself is good.
    bad.groups[0][0].x = 7;
    EXPECT_EQ(SCreateNavigation(map.c_str(), 1, Put("bad.SPath", SWritePathTableFile(bad)).c_str()), nullptr);
    EXPECT_TRUE(g_NavMap.empty());
    nav = SCreateNavigation(map.c_str(), 1, nullptr);
    ASSERT_NE(nav, nullptr) << "no table named: none loaded";
    EXPECT_EQ(static_cast<SNavigation*>(nav)->GetMesh()->GetPathTableMask(0), 0u);
    nav->Release();
}

}  // namespace
