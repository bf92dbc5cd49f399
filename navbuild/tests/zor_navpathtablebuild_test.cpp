/*
 * Builds path tables on small hand-made navigation meshes and checks what is stored, what is left
 * out and how FindPath answers from the result. Each test describes tiles, has Load write them to
 * a file and read them back, runs BuildPathTable with seed points and a filter flag, then inspects
 * the records of single tiles. A record holds paths between polygons of its own tile and chains of
 * steps towards nearby tiles; FindPath joins the two. Some tests push a tile over a limit, and a
 * fixture with a log captures the messages for the limits on points and steps.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "nav/tests/zor_navtestenv.h"
#include "nav/zor_navmesh.h"
#include "zor_navbuildtestlog.h"
#include "zor_navfilewriter.h"

namespace {

constexpr uint32_t kFlag = 2;  // the sample polygons carry flag 1, which this filter lets pass
using Logic = std::array<int32_t, 3>;

// std::array gives gtest an equality and a printable form for whole points.
Logic L(const SLogicVectorBase& v) {
    return {v.x, v.y, v.z};
}

// Solid bricks under a floor at height 0 over the tiles: brick level 16 of cube level 1.
void AddGround(SNavMeshDesc& d, int32_t tx, int32_t ty) {
    // A tile spans 2 x 2 cubes of 16 x 16 bricks each, so tile (2, 0) gets cubes x 4..5 and z 0..1
    // with 1024 bricks in all.
    for (int32_t cx = 2 * tx; cx < 2 * tx + 2; ++cx) {
        for (int32_t cz = 2 * ty; cz < 2 * ty + 2; ++cz) {
            SNavCubeDesc cube;
            cube.x = uint16_t(cx);
            cube.y = 1;
            cube.z = uint16_t(cz);
            for (uint8_t bx = 0; bx < 16; ++bx) {
                for (uint8_t bz = 0; bz < 16; ++bz) cube.bricks[{bx, 0, bz}] = 1;
            }
            d.cubes.push_back(cube);
        }
    }
}

// A sample mesh written with the navigation writer and loaded as the runtime loads it.
class PathTableBuild : public NavScratch {
protected:
    std::unique_ptr<SDTNavMesh> Load(const SNavMeshDesc& d) {
        // The counter gives each mesh of a test a file of its own.
        const std::string path = Put("m" + std::to_string(m_Files++) + ".SNav", SWriteNavFile(d));
        auto mesh = std::make_unique<SDTNavMesh>();
        // Null means that loading failed; the tests assert on it before they use the mesh.
        if (mesh->Load(path.c_str(), nullptr) != 1) return nullptr;
        return mesh;
    }
    // Three floor tiles in a row with solid ground, and an island tile (0, 2).
    static SNavMeshDesc Row() {
        SNavMeshDesc d;
        d.params = SNavSampleParams();
        for (int32_t x = 0; x < 3; ++x) {
            d.tiles.push_back(SNavSquareTile(d.params, x, 0, 0));
            AddGround(d, x, 0);
        }
        // Tile (0, 1) is left out, so nothing joins the island to the row.
        d.tiles.push_back(SNavSquareTile(d.params, 0, 2, 0));
        AddGround(d, 0, 2);
        return d;
    }
    static uint32_t Poly(const SDTNavMesh& m, int32_t x, int32_t y, uint32_t i) {
        // The low bits of a tile reference are free for the polygon index, so OR is enough to form
        // the polygon's id.
        return m.GetTileRefAt(x, y) | i;
    }
    static const STilePathTable& Record(const SDTNavMesh& m, uint32_t table, int32_t x, int32_t y) {
        // Needs a slot that has been built and a tile that exists, since the pointer is
        // dereferenced straight away.
        return *m.GetPathTable(table, m.DecodePolyIdTile(m.GetTileRefAt(x, y)));
    }
    static std::vector<Logic> Stored(const STilePathTable& rec, uint32_t a, uint32_t b) {
        std::vector<SLogicVectorBase> out(64);
        SLogicVectorBase* at = out.data();
        uint32_t count = 0;
        // 64 is both the room in the buffer and the limit passed along; only the first count
        // entries are read afterwards.
        rec.GetTilePolyPath(a, b, 64, count, at);
        std::vector<Logic> points;
        for (uint32_t i = 0; i < count; ++i) points.push_back(L(out[i]));
        return points;
    }
    static std::vector<Logic> Quick(const SDTNavMesh& m, uint32_t from, uint32_t to) {
        std::vector<SLogicVectorBase> out(64);
        // An empty result means that the tables hold no path. This call does not search instead,
        // as the test with the overfull tile shows.
        const uint32_t n = m.FindPath(from, to, kFlag, 64, out.data());
        std::vector<Logic> points;
        for (uint32_t i = 0; i < n; ++i) points.push_back(L(out[i]));
        return points;
    }
    int m_Files = 0;
};

TEST_F(PathTableBuild, TablesHoldTheTilesPathsAndTheRuntimeAnswersFromThem) {
    auto mesh = Load(Row());
    ASSERT_TRUE(mesh);
    // Each seed is x, height, z. One seed on the floor is enough to cover the whole row; the one
    // 1000 above it does no harm.
    const int32_t seeds[] = {-900, 0, -900, -900, 1000, -900};  // on tile (0, 0), and far above it
    EXPECT_EQ(mesh->BuildPathTable(seeds, 2, kFlag), 0);
    ASSERT_EQ(mesh->GetPathTableMask(0), kFlag);

    // Tile (0, 0): polygon 1 (corners (-1024, -1024), (0, 0), (0, -1024)) has its centre
    // (-341, 0, -682), logic (683, 7850, 512), on solid ground.
    const STilePathTable& home = Record(*mesh, 0, 0, 0);
    // Two polygons make three pairs, (0, 0), (1, 0) and (1, 1). A pair is kept once and serves
    // both directions, which is why the queries below can ask for 1 to 0 and 0 to 1.
    ASSERT_EQ(home.pairs.size(), 3u);
    // In logic coordinates x is shifted, -341 + 1024 = 683, z is mirrored into the second place,
    // 7168 + 682 = 7850, and height 0 becomes 512 in the third.
    EXPECT_EQ(Stored(home, 1, 1), (std::vector<Logic>{{683, 7850, 512}}));
    EXPECT_EQ(Stored(home, 1, 0).size(), 2u) << "a straight path: its two ends";
    EXPECT_EQ(Quick(*mesh, Poly(*mesh, 0, 0, 1), Poly(*mesh, 0, 0, 0)), Stored(home, 1, 0));
    EXPECT_EQ(Quick(*mesh, Poly(*mesh, 0, 0, 0), Poly(*mesh, 0, 0, 1)), Stored(home, 0, 1));

    // Towards (1, 0): only polygon 1 steps straight into polygon 0 there, in two steps
    // crossing at the portal's midpoint.
    const STilePathNeighbour& east = home.neighbours[(1 + 2) * 5 + 2];
    ASSERT_EQ(east.pairs.size(), 1u);
    EXPECT_EQ(east.pairs[0].startPoly, Poly(*mesh, 0, 0, 1));
    EXPECT_EQ(east.pairs[0].endPoly, Poly(*mesh, 1, 0, 0));
    ASSERT_EQ(east.steps.size(), 2u);
    EXPECT_EQ(east.steps[0].entryPoly, Poly(*mesh, 0, 0, 1));
    EXPECT_EQ(east.steps[1].tile, mesh->DecodePolyIdTile(Poly(*mesh, 1, 0, 0)));
    // The exact midpoint, z = -512, would be 7168 + 512 = 7680; quantising moves it by 2.
    EXPECT_EQ(L(east.steps[0].point), (Logic{1024, 7682, 512})) << "the portal as the link quantises it";
    EXPECT_EQ(L(east.steps[1].point), L(east.steps[0].point)) << "the closing step repeats the crossing";

    // Towards (2, 0), through (1, 0): one step per tile left and the closing step.
    const STilePathNeighbour& far = home.neighbours[(2 + 2) * 5 + 2];
    ASSERT_EQ(far.pairs.size(), 1u);
    ASSERT_EQ(far.steps.size(), 3u);
    // The middle step names where the path enters and leaves (1, 0), and so selects that tile's
    // stored path from 0 to 1.
    EXPECT_EQ(far.steps[1].entryPoly, Poly(*mesh, 1, 0, 0));
    EXPECT_EQ(far.steps[1].exitPoly, Poly(*mesh, 1, 0, 1));
    // Joins the expected answer by hand: one point in the first tile, a crossing, two points
    // through (1, 0), a crossing and one point in the last tile, 6 in all. The closing step adds
    // no point of its own.
    std::vector<Logic> want = Stored(home, 1, 1);
    want.push_back(L(far.steps[0].point));
    for (const Logic& p : Stored(Record(*mesh, 0, 1, 0), 0, 1)) want.push_back(p);
    want.push_back(L(far.steps[1].point));
    for (const Logic& p : Stored(Record(*mesh, 0, 2, 0), 0, 0)) want.push_back(p);
    EXPECT_EQ(Quick(*mesh, Poly(*mesh, 0, 0, 1), Poly(*mesh, 2, 0, 0)), want);
    EXPECT_EQ(want.size(), 6u);

    // The island is not reached: no table of its own, and no paths lead into it.
    const STilePathTable& island = Record(*mesh, 0, 0, 2);
    EXPECT_TRUE(island.pairs.empty());
    EXPECT_TRUE(island.points.empty());
    EXPECT_TRUE(home.neighbours[(0 + 2) * 5 + (2 + 2)].pairs.empty());
    EXPECT_TRUE(Quick(*mesh, Poly(*mesh, 0, 0, 1), Poly(*mesh, 0, 2, 0)).empty());
}

TEST_F(PathTableBuild, ASeedOffTheMeshCoversNothing) {
    auto mesh = Load(Row());
    ASSERT_TRUE(mesh);
    // One seed hangs 200 above tile (0, 0) and the other lies far beside the tiles. The flag still
    // takes its slot; only the records stay empty.
    const int32_t seeds[] = {-900, 200, -900, 20000, 0, 20000};
    mesh->BuildPathTable(seeds, 2, kFlag);
    EXPECT_EQ(mesh->GetPathTableMask(0), kFlag);
    for (int32_t x = 0; x < 3; ++x) {
        const STilePathTable& rec = Record(*mesh, 0, x, 0);
        EXPECT_TRUE(rec.pairs.empty()) << x;
        for (const STilePathNeighbour& n : rec.neighbours) EXPECT_TRUE(n.pairs.empty()) << x;
    }
}

TEST_F(PathTableBuild, APathLongerThanTheSearchBufferIsNotStored) {
    // One tile of 70 strips along z, 14 units deep, each linked to the next.
    SNavMeshDesc d;
    d.params = SNavSampleParams();
    d.params.maxPolys = 128;
    SNavTileDesc t = SNavSquareTile(d.params, 0, 0, 0);
    t.verts.clear();
    t.polys.clear();
    // Line k has the vertices 2k and 2k + 1, and strip k lies between lines k and k + 1. Adjoining
    // strips therefore share two vertex indices. The strips take 70 * 14 = 980 of the tile's 1024
    // units.
    for (int32_t k = 0; k <= 70; ++k) {
        t.verts.push_back({-1024, 0, -1024 + 14 * k});
        t.verts.push_back({0, 0, -1024 + 14 * k});
    }
    for (uint16_t k = 0; k < 70; ++k)
        t.polys.push_back(SNavPolyDesc{
            {uint16_t(2 * k), uint16_t(2 * k + 2), uint16_t(2 * k + 3), uint16_t(2 * k + 1)}, 1, 0});
    d.tiles.push_back(t);
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    const int32_t seed[] = {-500, 0, -1020};
    mesh->BuildPathTable(seed, 1, kFlag);
    const STilePathTable& rec = Record(*mesh, 0, 0, 0);
    // A path from strip a down to strip b runs through a - b + 1 polygons: 64 for 63 to 0, 65 for
    // 64 to 0, 69 for 69 to 1 and 64 for 69 to 6. The last pair also shows that the cover from the
    // seed in strip 0 reaches beyond 64 strips.
    EXPECT_TRUE(rec.IsConnected(63, 0)) << "64 polygons fill the buffer";
    EXPECT_FALSE(rec.IsConnected(64, 0)) << "65 are cut";
    EXPECT_FALSE(rec.IsConnected(69, 1));
    EXPECT_TRUE(rec.IsConnected(69, 6));
    // Here only the path of a polygon to itself depends on the ground; the longer pairs above are
    // stored without any.
    EXPECT_FALSE(rec.IsConnected(5, 5)) << "no solid ground under the strips";
}

TEST_F(PathTableBuild, EachFlagTakesASlotOfItsOwn) {
    auto mesh = Load(Row());
    ASSERT_TRUE(mesh);
    const int32_t seed[] = {-900, 0, -900};
    // The steps run on one mesh and build on each other, so their order matters. Flag 0 takes no
    // slot, a new flag takes the next free one, and kFlag finds its old slot again the second
    // time.
    struct Step {
        uint32_t flag;
        std::array<uint32_t, 3> masks;  // of slots 0..2 afterwards
    } steps[] = {
        {0, {0, 0, 0}},         {kFlag, {kFlag, 0, 0}}, {4, {kFlag, 4, 0}},
        {kFlag, {kFlag, 4, 0}}, {8, {kFlag, 4, 8}},
    };
    for (const Step& s : steps) {
        mesh->BuildPathTable(seed, 1, s.flag);
        for (uint32_t t = 0; t < 3; ++t)
            EXPECT_EQ(mesh->GetPathTableMask(t), s.masks[t]) << s.flag << " slot " << t;
    }
    EXPECT_TRUE(Record(*mesh, 1, 0, 0).IsConnected(1, 0)) << "flag 4 filters nothing out of the sample";
    // Seven flags join the three already stored, so ten slots are taken and the flag 1 << 30 below
    // finds none.
    for (uint32_t f = 16; f <= 1024; f *= 2) mesh->BuildPathTable(seed, 1, f);  // slots 3..9
    EXPECT_EQ(mesh->GetPathTableMask(9), 1024u);
    const STilePathTable* before = mesh->GetPathTable(0, 0);
    mesh->BuildPathTable(seed, 1, 1u << 30);
    EXPECT_EQ(mesh->GetPathTable(0, 0), before) << "no free slot: every table stays";
    for (uint32_t t = 0; t < kNavPathTables; ++t) EXPECT_NE(mesh->GetPathTableMask(t), 1u << 30);
}

// Captures what BuildPathTable reports. The log is a member registered by address, so TearDown
// must unregister it before the fixture is destroyed, or later messages would go to a dead object.
class PathTableBuildLog : public PathTableBuild {
protected:
    void SetUp() override {
        PathTableBuild::SetUp();
        SRCSetLog(&m_Log);
    }
    void TearDown() override {
        SRCSetLog(nullptr);
        PathTableBuild::TearDown();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (int i = 0; i < m_Log.GetMessageCount(); ++i) out.push_back(m_Log.GetMessageText(i));
        return out;
    }
    SRCLog m_Log;
};

TEST_F(PathTableBuildLog, InTilePointsPast65535AreLeftToTheSearch) {
    // One tile of 18 x 18 square polygons: 52,650 pairs of two points each.
    SNavMeshDesc d;
    d.params = SNavSampleParams();
    d.params.maxPolys = 512;
    d.params.maxNodes = 4096;
    SNavTileDesc t = SNavSquareTile(d.params, 0, 0, 0);
    t.verts.clear();
    t.polys.clear();
    // The cells cover 18 * 56 = 1008 of the tile's 1024 units. 324 polygons give 324 * 325 / 2 =
    // 52650 pairs, and two points each would make 105300, well past 65535.
    constexpr int kCells = 18, kSide = 56;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) t.verts.push_back({-1024 + kSide * x, 0, -1024 + kSide * z});
    }
    // Corners are numbered row by row, 19 to a row, and neighbouring cells name the same ones,
    // which links them.
    auto v = [](int x, int z) { return uint16_t(x + z * (kCells + 1)); };
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x)
            t.polys.push_back(SNavPolyDesc{{v(x, z), v(x, z + 1), v(x + 1, z + 1), v(x + 1, z)}, 1, 0});
    }
    d.tiles.push_back(t);
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    const int32_t seed[] = {-1000, 0, -1000};
    mesh->BuildPathTable(seed, 1, kFlag);
    const STilePathTable& rec = Record(*mesh, 0, 0, 0);
    EXPECT_LE(rec.points.size(), 65535u);
    // A pair is stored whole or not at all, so with two points each the table may end one short of
    // the limit.
    EXPECT_GE(rec.points.size(), 65534u);
    EXPECT_TRUE(rec.IsConnected(1, 0));
    // The low pair (1, 0) is kept and this high one, though its cells adjoin, comes after the
    // table is full.
    EXPECT_FALSE(rec.IsConnected(kCells * kCells - 1, kCells * kCells - 2))
        << "the last pairs are not stored";
    // The way between these opposite corners needs only 17 + 17 + 1 = 35 cells, below the limit of
    // 64, so it is the full table alone that leaves the answer empty.
    EXPECT_TRUE(Quick(*mesh, Poly(*mesh, 0, 0, kCells * kCells - 1), Poly(*mesh, 0, 0, 0)).empty());
    // One message covers the tile, however many pairs are dropped. rfind from position 0 tests for
    // a prefix.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("BuildPathTable: Tile (0, 0) needs more than 65535 path points; ", 0), 0u)
        << Messages()[0];
}

TEST_F(PathTableBuildLog, StepsPast65535TowardsOneTileAreLeftToTheSearch) {
    // Tiles (0, 0) and (2, 0) of 152 strips along z, 4 units deep, each on both x borders of
    // its tile and linked only to the middle tile (1, 0), a chain of 76 cells 8 units deep.
    // A path from a strip of (0, 0) to one of (2, 0) runs through middle cells only: three
    // steps, and with at most 64 polygons more than 21,845 pairs are kept.
    SNavMeshDesc d;
    d.params = SNavSampleParams();
    d.params.maxPolys = 256;
    d.params.maxNodes = 4096;
    constexpr int kStrips = 152, kDepth = 4;
    for (int32_t x : {0, 1, 2}) {
        SNavTileDesc t = SNavSquareTile(d.params, x, 0, 0);
        const int32_t x0 = -1024 + 1024 * x;
        const bool chain = x == 1;
        // Both layouts cover 608 units, 152 * 4 and 76 * 8, so each middle cell borders two strips
        // on either side.
        const int32_t depth = chain ? 2 * kDepth : kDepth, count = chain ? kStrips / 2 : kStrips;
        t.verts.clear();
        t.polys.clear();
        for (int k = 0; k < count; ++k) {
            const uint16_t at = uint16_t(t.verts.size());
            // The vertices at - 2 and at - 1 are the far edge of the cell before; naming them
            // again links the chain. Cell 1 starts at 4 and becomes {2, 4, 5, 3}.
            if (chain && k > 0) {  // shares its first edge with the cell before
                t.verts.push_back({x0, 0, -1024 + depth * (k + 1)});
                t.verts.push_back({x0 + 1024, 0, -1024 + depth * (k + 1)});
                t.polys.push_back(
                    SNavPolyDesc{{uint16_t(at - 2), at, uint16_t(at + 1), uint16_t(at - 1)}, 1, 0});
                continue;
            }
            // Each strip, like the first middle cell, gets four vertices of its own. Adjoining
            // strips touch in position but share no index, which keeps them unlinked.
            for (int e : {0, 1}) {
                t.verts.push_back({x0, 0, -1024 + depth * (k + e)});
                t.verts.push_back({x0 + 1024, 0, -1024 + depth * (k + e)});
            }
            t.polys.push_back(SNavPolyDesc{{at, uint16_t(at + 2), uint16_t(at + 3), uint16_t(at + 1)}, 1, 0});
        }
        d.tiles.push_back(t);
    }
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    // The seed lies in the middle tile, from where the cover spreads to both sides.
    const int32_t seed[] = {500, 0, -1000};
    mesh->BuildPathTable(seed, 1, kFlag);
    for (int32_t x : {0, 2}) {
        // The offset is 2 from tile 0, index 22, and -2 from tile 2, index 2.
        const STilePathNeighbour& across = Record(*mesh, 0, x, 0).neighbours[(2 - 2 * x + 2) * 5 + 2];
        // Strips whose middle cells lie at most 61 apart stay within 64 polygons. That makes 4 *
        // 5566 = 22264 pairs or 66792 steps, of which 65535 / 3 = 21845 pairs fit with no step
        // left over.
        EXPECT_EQ(across.pairs.size(), 65535u / 3) << x;
        EXPECT_EQ(across.steps.size(), 65535u) << x;
        // endStep is one past the pair's last step, so here it reaches the largest 16-bit value.
        EXPECT_EQ(across.pairs.back().endStep, 65535) << x;
    }
    std::vector<std::string> steps;
    for (const std::string& m : Messages()) {
        // Messages on other matters are passed over, and the text from the semicolon on is cut, so
        // only the tiles and the limit are compared.
        if (m.find("steps") != std::string::npos) steps.push_back(m.substr(0, m.find(';')));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "BuildPathTable: Tile (0, 0) needs more than 65535 steps towards (2, 0)",
                         "BuildPathTable: Tile (2, 0) needs more than 65535 steps towards (0, 0)"}));
}

}  // namespace
