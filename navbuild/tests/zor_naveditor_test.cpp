/*
 * Drives the navmesh editor through its INavMeshEditor interface and checks the results on the
 * SInputGeom inside its engine, which Geom exposes. MakeEditor gives each test an initialised
 * editor, while the first test creates its own to see the answers before Init. The NavEditorLoad
 * tests write a navigation file to scratch storage, load it through the editor and then read the
 * parameters, edit objects or path queries back. Callers pass navigation floats, the geometry
 * keeps most positions at a hundredth of that, and the expected values follow from this factor.
 * Loading has to come before the queries, and the navigation box before the cube calls.
 */
#include "navbuild/zor_naveditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nav/tests/zor_navtestenv.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navinputgeom.h"
#include "tests/support/zor_testfile.h"
#include "zor_navfilewriter.h"

namespace {

// Ownership goes through the reference count: the pointer gives up its one reference with Release
// instead of delete, because the interface has no virtual destructor and deleting through it would
// be undefined.
struct SReleaser {
    void operator()(INavMeshEditor* e) const { e->Release(); }
};
using SEditor = std::unique_ptr<INavMeshEditor, SReleaser>;

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. The check
// on e keeps Init from being called on a null editor, but the failed editor is still returned to
// the test.
SEditor MakeEditor() {
    SEditor e(SCreatNavMeshEditor());
    EXPECT_TRUE(e && e->Init());
    return e;
}

// The reference points into the engine of the editor, so it is usable only as long as the SEditor
// it came from is alive.
SInputGeom& Geom(INavMeshEditor* e) {
    return *SGetNavEditorEngine(e)->GetInputGeom();
}

TEST(NavEditor, AFreshEditorAndItsFixedAnswers) {
    SEditor e(SCreatNavMeshEditor());
    ASSERT_TRUE(e);
    // Creation already counts as one reference. AddRef and Release both return the new count, and
    // the pair here must balance, or the Release made by SEditor would leave the count at 1 and
    // the editor alive.
    EXPECT_EQ(e->GetRef(), 1u);
    EXPECT_EQ(e->AddRef(), 2u);
    EXPECT_EQ(e->Release(), 1u);
    const SNavMeshParameter* p = e->GetPar();
    EXPECT_FLOAT_EQ(p->agentRadius, 0.4f) << "Reset overrides the common 0.3";
    EXPECT_FLOAT_EQ(p->cellSize, 0.16f);
    EXPECT_FLOAT_EQ(p->agentMaxSlope, 45.0f);
    EXPECT_EQ(p->buildAllTiles, 1);
    EXPECT_FLOAT_EQ(p->boundsMax[2], 10000.0f);
    EXPECT_FALSE(e->HaveMesh()) << "no mesh before Init";
    const float at[3] = {0, 0, 0};
    float t = 0;
    EXPECT_FALSE(e->RayCast(at, at, t)) << "no geometry before Init";
    EXPECT_EQ(e->GetTileFileSize(), 0u);
    EXPECT_FALSE(e->BuildTileAt(at));
    EXPECT_FALSE(e->RemoveTileAt(at));
    // The brick calls answer true even without Init, unlike the tile calls just above, so their
    // result says nothing about whether work was done.
    EXPECT_TRUE(e->BuildBrickAt(at));
    EXPECT_TRUE(e->RemoveBrickAt(at));
    ASSERT_TRUE(e->Init());
    EXPECT_FALSE(e->HaveMesh()) << "an empty mesh is not initialised";
    // Init alone does not make cubes buildable; QueriesInNavigationFloats gets true from the same
    // call after a load and SetNavBox.
    EXPECT_FALSE(e->BuildCubeAt(at));
    int x = 5, y = 6;
    EXPECT_FALSE(e->GetCubePos(at, x, x, x, y, y, y));
}

TEST(NavEditor, TheBuildLogKeepsTextVerbatim) {
    SEditor e = MakeEditor();
    // Emptied first so that the counts below hold whatever creation and Init may have logged.
    e->CleanLogMessage();
    e->LogMessage("100% done %s %n");
    e->LogMessage("second");
    ASSERT_EQ(e->GetLogMessageCount(), 2u);
    EXPECT_STREQ(e->GetLogMessage(0), "100% done %s %n") << "never read as a format";
    EXPECT_STREQ(e->GetLogMessage(1), "second") << "without its category byte";
    // An index equal to the count yields null, so a caller can walk the log until it meets null.
    EXPECT_EQ(e->GetLogMessage(2), nullptr);
    e->CleanLogMessage();
    EXPECT_EQ(e->GetLogMessageCount(), 0u);
}

TEST(NavEditor, EditsReachTheGeometryConverted) {
    SEditor e = MakeEditor();
    const float a[3] = {0, 0, 0}, b[3] = {600, 0, 0}, c[3] = {0, 0, 600};
    // The third argument is the area, which tells the two links apart after a removal. The last
    // one is inverted on the way in: a non-zero value is stored as direction 0, zero as direction
    // 1.
    e->AddMeshLink(a, b, 3, 9, 7);
    e->AddMeshLink(c, b, 4, 9, 0);
    SInputGeom& g = Geom(e.get());
    ASSERT_EQ(g.GetOffMeshConnectionCount(), 2);
    EXPECT_EQ(g.GetOffMeshConnectionDirs()[0], 0) << "oneWay 7: one way";
    EXPECT_EQ(g.GetOffMeshConnectionDirs()[1], 1);
    // AddMeshLink takes no radius, so this is the one the editor supplies itself.
    EXPECT_FLOAT_EQ(g.GetOffMeshConnectionRads()[0], 1.0f);
    // Each link holds six floats, start then end, so index 3 is the x of the first link's end: 600
    // / 100 = 6.
    EXPECT_FLOAT_EQ(g.GetOffMeshConnectionVerts()[3], 6.0f);
    // Both links end 300 from p: the first in list order is the candidate, and a radius
    // of 300 (the distance itself) removes nothing.
    const float p[3] = {300, 0, 0};
    e->RemoveMeshLink(p, 300);
    EXPECT_EQ(g.GetOffMeshConnectionCount(), 2);
    // Both links are now in reach, yet one call removes one link. The area 4 that remains shows
    // that it was the first.
    e->RemoveMeshLink(p, 301);
    ASSERT_EQ(g.GetOffMeshConnectionCount(), 1);
    EXPECT_EQ(g.GetOffMeshConnectionAreas()[0], 4);

    const float acc[3] = {1.234f, 0, -250}, acc2[3] = {100, 0, 0};
    // The conversion adds 0.5 and cuts toward zero: 1.234 becomes 1.734 and then 1, while -250
    // becomes -249.5 and then -249. Expected values for negative coordinates have to allow for
    // this.
    e->AddAccurateTri(acc, acc2, acc2, 0x300000);
    ASSERT_EQ(g.GetAccurateTris().size(), 1u);
    EXPECT_FLOAT_EQ(g.GetAccurateTris()[0].a[0], 1.0f) << "0.01234 real-world units are 1 unit";
    EXPECT_FLOAT_EQ(g.GetAccurateTris()[0].a[2], -249.0f) << "plus 0.5, truncated";
    EXPECT_EQ(g.GetAccurateFlags()[0], 0x300000u);

    std::vector<float> outline = {0, 0, 0, 500, 0, 0, 500, 0, 500, 0, 0, 500};
    // The top height comes before the bottom one, so 300 ends up as hmax 3.0.
    e->AddConvexVolumes(300, -100, 2, outline);
    ASSERT_EQ(g.GetConvexVolumeCount(), 1);
    EXPECT_FLOAT_EQ(g.GetConvexVolumes()[0].hmax, 3.0f);
    // This point is inside the 500 square and between the heights -100 and 300. It serves the
    // later removals too, so moving it affects the path point and link triangle checks.
    const float in[3] = {100, 0, 100};
    e->RemoveConvexVolumes(in);
    EXPECT_EQ(g.GetConvexVolumeCount(), 0);
    e->AddFindPathPoint(in, 2);
    // Both points share one position, so distance cannot decide between them; the later one goes
    // and value 2 stays.
    e->AddFindPathPoint(in, 3);
    e->RemoveFindPathPoint(in);
    ASSERT_EQ(g.GetFindPathPoints().size(), 1u);
    EXPECT_EQ(g.GetFindPathPoints()[0].value, 2u);
    // The point lies in this triangle's plane and within its slanted edge, since 100 + 100 is less
    // than 600.
    e->AddLinkTriangels(a, c, b, 1);
    e->RemoveLinkTriangels(in);
    EXPECT_TRUE(g.GetLinkTriangles().empty());
    e->AddIdName(7, "door");
    EXPECT_EQ(g.GetIdNames().at(7), "door");

    EXPECT_TRUE(e->AddTriangle(a, c, b));
    const unsigned short tris[] = {0, 1, 2};
    // The unsigned short indices select the 16-bit overload. The triangle, made of the first three
    // outline points, is appended to the one from AddTriangle, which gives two.
    EXPECT_TRUE(e->AddTriangels(tris, 1, &outline[0], 3));
    EXPECT_EQ(g.GetMesh()->getTriCount(), 2);
    // The two clean calls must run in this order to be told apart: the first drops links and path
    // points but keeps triangles and id names, the second drops those as well.
    e->CleanNavAndInput();
    EXPECT_EQ(g.GetOffMeshConnectionCount(), 0);
    EXPECT_TRUE(g.GetFindPathPoints().empty());
    EXPECT_EQ(g.GetMesh()->getTriCount(), 2) << "the scene stays";
    EXPECT_EQ(g.GetIdNames().size(), 1u);
    e->CleanInputSceneMesh();
    EXPECT_EQ(g.GetMesh()->getTriCount(), 0);
    EXPECT_TRUE(g.GetIdNames().empty());
}

// A main file of two floor tiles whose tail carries build parameters and a link and volume
// block, loaded through the editor.
class NavEditorLoad : public NavScratch {
protected:
    // Builds the file in memory, appends both tail blocks and returns the path of the written
    // scratch file. The objects passed in are only read, so a test can compare what it stored with
    // what the editor restores.
    std::string WriteMain(const SInputGeom& objects, const SNavMeshParameter& par) {
        SNavMeshDesc d;
        d.params = SNavSampleParams();
        d.tiles.push_back(SNavSquareTile(d.params, 1, 1, 0));
        d.tiles.push_back(SNavSquareTile(d.params, 2, 1, 0));
        // Flag 4 passes the filters of the queries (1 and 3 exclude what they meet).
        for (SNavTileDesc& t : d.tiles) {
            for (SNavPolyDesc& p : t.polys) p.flags = 4;
        }
        // The parameters are stored as the raw bytes of the struct, so its field layout is part of
        // what the test file carries.
        d.buildParams.resize(sizeof(par));
        std::memcpy(d.buildParams.data(), &par, sizeof(par));
        unsigned char* block = nullptr;
        unsigned int size = 0;
        // The call allocates the block with new[] and hands it to the caller, so it is copied into
        // the descriptor before the delete[] below.
        EXPECT_TRUE(objects.GetConAndMeshDate(block, size));
        d.editorBlock.assign(block, block + size);
        delete[] block;
        return Put("m.SNav", SWriteNavFile(d));
    }
};

TEST_F(NavEditorLoad, AMainFileRestoresTheParametersAndTheLinks) {
    SNavMeshParameter stored{};
    // Filling the struct as 25 consecutive floats gives each field a value that names its
    // position: 105 in agentMaxSlope is index 5, 113 in tileSize is index 13 and 124 in
    // boundsMax[2] is index 24. Inserting or moving a field changes these expectations.
    float* f = reinterpret_cast<float*>(&stored);
    for (int i = 0; i < 25; ++i) f[i] = 100.0f + i;
    // Set separately because it is an integer, and to 0 because the default is 1, so the later
    // check can only pass with the value from the file.
    stored.buildAllTiles = 0;
    SInputGeom objects;
    const float s[3] = {500, 0, 500}, t[3] = {1500, 0, 500};
    objects.AddOffMeshConnection(s, t, 0.7f, 1, 5, 3);
    objects.AddFindPathPoint(t, 9);
    const std::string path = WriteMain(objects, stored);

    SEditor e = MakeEditor();
    ASSERT_TRUE(e->LoadNavMesh(path.c_str()));
    EXPECT_TRUE(e->HaveMesh());
    const SNavMeshParameter* p = e->GetPar();
    // The seven fixed fields are back at their defaults; the other eighteen are the file's.
    EXPECT_FLOAT_EQ(p->cellSize, 0.16f);
    EXPECT_FLOAT_EQ(p->cellHeight, 0.16f);
    EXPECT_FLOAT_EQ(p->agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(p->agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(p->agentMaxClimb, 0.32f);
    EXPECT_FLOAT_EQ(p->brickSize, 0.32f);
    EXPECT_FLOAT_EQ(p->cubeSize, 16.0f);
    EXPECT_FLOAT_EQ(p->agentMaxSlope, 105.0f);
    EXPECT_FLOAT_EQ(p->tileSize, 113.0f);
    EXPECT_EQ(p->buildAllTiles, 0);
    EXPECT_FLOAT_EQ(p->boundsMax[2], 124.0f);
    const SInputGeom& g = Geom(e.get());
    ASSERT_EQ(g.GetOffMeshConnectionCount(), 1);
    EXPECT_FLOAT_EQ(g.GetOffMeshConnectionRads()[0], 0.7f);
    EXPECT_EQ(g.GetOffMeshConnectionAreas()[0], 5);
    ASSERT_EQ(g.GetFindPathPoints().size(), 1u);
    EXPECT_EQ(g.GetFindPathPoints()[0].value, 9u);

    // The runtime's own loads pass no editor and leave the parameters alone.
    SDTNavMesh plain;
    // The same file, with parameters and editor block in its tail, still loads when no editor is
    // given; Load reports success as 1.
    ASSERT_EQ(plain.Load(path.c_str(), nullptr), 1);
}

TEST_F(NavEditorLoad, ACutEditorBlockFailsTheLoadAndLeavesTheEngine) {
    SInputGeom objects;
    const float s[3] = {-500, 0, -500};
    objects.AddOffMeshConnection(s, s, 0.7f, 1, 5, 3);
    SNavMeshParameter stored{};
    const std::string path = WriteMain(objects, stored);
    const std::string text = zortest::ReadFile(path);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The editor block is at the tail of the file, so dropping one byte leaves the mesh data
    // before it whole and cuts only that block short.
    bytes.resize(bytes.size() - 1);
    const std::string cut = Put("cut.SNav", bytes);
    SEditor e = MakeEditor();
    EXPECT_FALSE(e->LoadNavMesh(cut.c_str()));
    // The stored parameters are all zero, so a load that had applied them before failing would
    // show 0 here instead of the default 45.
    EXPECT_FLOAT_EQ(e->GetPar()->agentMaxSlope, 45.0f) << "the parameters are untouched";
    EXPECT_EQ(Geom(e.get()).GetOffMeshConnectionCount(), 0);
}

TEST_F(NavEditorLoad, QueriesInNavigationFloats) {
    SInputGeom objects;
    SEditor e = MakeEditor();
    // Storing the editor's own defaults keeps the tile, cube and brick sizes known for the
    // position checks further down.
    const std::string path = WriteMain(objects, *e->GetPar());
    ASSERT_TRUE(e->LoadNavMesh(path.c_str()));
    int bx = -1, bz = -1;
    EXPECT_TRUE(e->CheckNavMeshDate(bx, bz));
    const float on[3] = {500, 20, 500}, far[3] = {1500, 20, 300};
    float nearest[3] = {0, 0, 0};
    const unsigned int start = e->FindPoly(on, nearest);
    ASSERT_NE(start, 0u);
    EXPECT_FLOAT_EQ(nearest[1], 0.0f) << "the floor under the point";
    const unsigned int end = e->FindPoly(far, nearest);
    ASSERT_NE(end, 0u);
    float closest[3];
    ASSERT_TRUE(e->ClosestPointOnPoly(start, on, closest));
    EXPECT_FLOAT_EQ(closest[0], 500.0f) << "the same numbers as the integer point";
    EXPECT_FLOAT_EQ(closest[1], 0.0f);
    unsigned int corridor[64];
    const int n = e->FindPath(start, end, on, far, 0, corridor, 64);
    // Start and end are different polygons, so a complete corridor holds at least these two.
    ASSERT_GE(n, 2);
    EXPECT_EQ(corridor[n - 1], end);
    float straight[3 * 1000];
    const int points = e->FindStraightPath(on, far, corridor, n, straight, nullptr, nullptr, 1000);
    ASSERT_GE(points, 2);
    // The last point's z is that of the target itself, so the path ends at far and not at a
    // polygon corner.
    EXPECT_FLOAT_EQ(straight[(points - 1) * 3 + 2], 300.0f);

    SLogicVectorBase size;
    ASSERT_TRUE(e->GetMapSize(size));
    EXPECT_EQ(size.x, 8192);
    EXPECT_EQ(size.z, 2048) << "the height comes third";
    SLogicVectorBase logic;
    // Logic coordinates start at the box corner, flip the horizontal z and put the height third.
    // After rounding to (-1024, 8, 7167) this gives x = -1024 + 1024 = 0, y = 7168 - 7167 = 1 and
    // z = 8 + 512 = 520. The way back returns the rounded numbers, not the original fractions.
    const float graphic[3] = {-1023.6f, 7.5f, 7167.4f};
    ASSERT_TRUE(e->TransGraphicToLogic(logic, graphic));
    EXPECT_EQ(logic.x, 0) << "-1024 after rounding half away from zero";
    EXPECT_EQ(logic.y, 1);
    EXPECT_EQ(logic.z, 520);
    float back[3];
    ASSERT_TRUE(e->TransLogicToGraphic(back, logic));
    EXPECT_FLOAT_EQ(back[0], -1024.0f);
    EXPECT_FLOAT_EQ(back[1], 8.0f);
    EXPECT_FLOAT_EQ(back[2], 7167.0f);
    // Translated back this is x = 1524 - 1024 = 500, z = 7168 - 6668 = 500 and height 512 - 512 =
    // 0, the floor point queried above.
    EXPECT_TRUE(e->TestOnNavmesh(SLogicVectorBase{1524, 7168 - 500, 512}));
    EXPECT_FALSE(e->TestOnNavmesh(SLogicVectorBase{5000, 5000, 512})) << "no tile there";

    const float box[3] = {-1024, -512, -1024}, boxMax[3] = {7168, 1536, 7168};
    e->SetNavBox(box, boxMax);
    // The offsets from the box corner matter here: 600 / 512 puts x in cube 1, and 600 / 32 gives
    // brick 18, which is 16 + 2. The z offset of 5 stays in the first cube and the first brick.
    const float cube[3] = {-1024 + 600, 10, -1024 + 5};
    ASSERT_TRUE(e->BuildCubeAt(cube));
    int cx, cy, cz, kx, ky, kz;
    ASSERT_TRUE(e->GetCubePos(cube, cx, cy, cz, kx, ky, kz));
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 1) << "0 lies one cube of 512 above -512";
    EXPECT_EQ(kx, 2) << "600 units are brick 18, the third of the second cube";
    EXPECT_EQ(kz, 0);
    int tx, ty;
    ASSERT_TRUE(e->GetTilePos(cube, tx, ty));
    EXPECT_EQ(tx, 0) << "tiles of 128 x 0.16 = 20.48 real-world units";
    const float* hl = SGetNavEditorEngine(e.get())->GetCurrentCubeBox();
    // The box is in real-world floats, minimum first. Cube 1 runs from 5.12 to 10.24 beyond the
    // corner at -10.24.
    EXPECT_FLOAT_EQ(hl[0], -10.24f + 5.12f);
    EXPECT_FLOAT_EQ(hl[3], -10.24f + 10.24f);
}

// A serpentine corridor of 257 rows joined at alternate ends in one tile: every turn is two
// corners of the straight path, 514 points in all.
SNavMeshDesc Serpentine() {
    // A pitch of 20 less a row depth of 10 leaves a gap of 10, which one connector fills. The last
    // row ends at 256 * 20 + 10 = 5130, so the whole shape fits the single tile of 8192.
    constexpr int kRows = 257, kWidth = 200, kPitch = 20, kRowDepth = 10, kGate = 10;
    SNavMeshDesc d;
    SDTNavMeshParams& p = d.params;
    p = SNavSampleParams();
    p.bmin[0] = p.bmin[2] = 0;
    p.bmax[0] = p.bmax[2] = 8192;
    p.tileWidth = p.tileHeight = 8192;
    p.tileShift = 8;
    p.maxTiles = 4;
    p.maxPolys = 1024;
    p.maxNodes = 4096;
    SNavTileDesc t;
    t.bmin = {0, -100, 0};
    t.bmax = {8192, 100, 8192};
    // Maps a corner to its vertex index, so that polygons meeting at an edge name the same
    // vertices instead of equal copies.
    std::map<std::pair<int, int>, uint16_t> index;
    auto v = [&](int x, int z) {
        // The size passed in is the index the new vertex will get. For a known corner emplace
        // keeps the stored index, and nothing is pushed.
        auto [it, added] = index.emplace(std::make_pair(x, z), static_cast<uint16_t>(t.verts.size()));
        if (added) t.verts.push_back({x, 0, z});
        return it->second;
    };
    // Connectors alternate sides: x 190 to 200 after even rows, 0 to 10 after odd ones.
    auto gateAt = [&](int r) { return r % 2 == 0 ? kWidth - kGate : 0; };  // x of connector r
    for (int r = 0; r < kRows; ++r) {
        const int z0 = r * kPitch, z1 = z0 + kRowDepth;
        SNavPolyDesc row;
        // The outline goes up the left side, along z1, down the right side and back along z0. One
        // corner of each connector is already a row corner, so only its other one, x 190 or x 10,
        // is inserted. Inner rows have six vertices, the first and last five.
        row.verts = {v(0, z0), v(0, z1)};
        if (r + 1 < kRows && gateAt(r) > 0) row.verts.push_back(v(gateAt(r), z1));
        if (r + 1 < kRows && gateAt(r) == 0) row.verts.push_back(v(kGate, z1));
        row.verts.push_back(v(kWidth, z1));
        row.verts.push_back(v(kWidth, z0));
        if (r > 0 && gateAt(r - 1) > 0) row.verts.push_back(v(gateAt(r - 1), z0));
        if (r > 0 && gateAt(r - 1) == 0) row.verts.push_back(v(kGate, z0));
        t.polys.push_back(row);
        // The last row has no connector, so 257 rows and 256 connectors make 513 polygons.
        if (r + 1 == kRows) break;
        const int x0 = gateAt(r), x1 = x0 + kGate;
        t.polys.push_back(
            SNavPolyDesc{{v(x0, z1), v(x0, z1 + kRowDepth), v(x1, z1 + kRowDepth), v(x1, z1)}, 4, 0});
    }
    for (SNavPolyDesc& poly : t.polys) poly.flags = 4;
    d.tiles.push_back(t);
    return d;
}

TEST_F(NavEditorLoad, AStraightPathStopsAt512Points) {
    SEditor e = MakeEditor();
    const std::string path = Put("serpent.SNav", SWriteNavFile(Serpentine()));
    ASSERT_TRUE(e->LoadNavMesh(path.c_str()));
    // The start is at the left of row 0, whose exit is on the right. The end is at the right of
    // row 256, which is entered from the left. The path therefore crosses each row in full.
    const float start[3] = {5, 0, 5}, end[3] = {195, 0, 256 * 20 + 5};
    float at[3];
    const unsigned int a = e->FindPoly(start, at), b = e->FindPoly(end, at);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    std::vector<unsigned int> corridor(1024);
    const int n = e->FindPath(a, b, start, end, 0, corridor.data(), 1024);
    ASSERT_EQ(n, 513) << "every row and connector";
    std::vector<float> straight(3 * 1000);
    // The buffer has room for 1000 points and the path has 514, two per connector plus both ends,
    // so the result shows a limit of the editor itself. The call below shows that a smaller limit
    // from the caller still holds.
    EXPECT_EQ(e->FindStraightPath(start, end, corridor.data(), n, straight.data(), nullptr, nullptr, 1000),
              512);
    EXPECT_EQ(e->FindStraightPath(start, end, corridor.data(), n, straight.data(), nullptr, nullptr, 100),
              100);
}

}  // namespace
