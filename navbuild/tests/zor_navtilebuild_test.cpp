// The tiled build, the file set and the find-path tables, driven through the editor
// interface and checked against the runtime's loaders and queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nav/tests/zor_navtestenv.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "navbuild/zor_naveditor.h"
#include "navbuild/zor_navinputgeom.h"
#include "navbuild/zor_navrclog.h"
#include "navbuild/zor_navwallvolume.h"
#include "tests/support/zor_testfile.h"

namespace {

// unique_ptr calls its deleter on a non-null pointer alone, so a failed creation never reaches
// Release here. The editor goes back through Release and not through delete.
struct SReleaser {
    void operator()(INavMeshEditor* e) const { e->Release(); }
};
using SEditor = std::unique_ptr<INavMeshEditor, SReleaser>;

constexpr float kScale = 100.0f;  // navigation floats per real-world unit

// Init runs behind the && and so is not called on a null editor. The debug draw is emptied before
// the editor is handed out, because TheDrawingPass counts lines from its first pass without
// calling BeginDraw.
SEditor MakeEditor() {
    SEditor e(SCreatNavMeshEditor());
    EXPECT_TRUE(e && e->Init());
    SGetNavEditorEngine(e.get())->GetDebugDraw().Clear();
    return e;
}

SNavEditorHelper& Engine(const SEditor& e) {
    return *SGetNavEditorEngine(e.get());
}

// A quad of real-world corners handed over as two scene triangles.
void AddQuad(INavMeshEditor* e, const float (&q)[4][3]) {
    // Scaled copy in navigation floats: a corner at 40 real-world units is handed over as 4000.
    float n[4][3];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) n[i][k] = q[i][k] * kScale;
    // Both triangles share the diagonal from corner 0 to corner 2 and keep the winding of the
    // quad, so the two halves face the same way.
    e->AddTriangle(n[0], n[1], n[2]);
    e->AddTriangle(n[0], n[2], n[3]);
}

// The corner order makes the floor face up. From corner 0 the edges to corners 1 and 2 are (0, 0,
// dz) and (dx, 0, dz), and their cross product is (0, dz * dx, 0), which points along +y.
// Reversing the order would turn the floor upside down.
void AddFloor(INavMeshEditor* e, float x0, float x1, float z0, float z1, float y) {
    const float q[4][3] = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    AddQuad(e, q);
}

// A flat floor of side real-world units and a 2-unit-square pillar of height 3 on it, whose
// sides give the box its height; a wall of accurate triangles (flag 1 in the top bits) runs
// along x = 20 from z 10 to 30, 2.5 high.
void FloorScene(INavMeshEditor* e, float side) {
    AddFloor(e, 0, side, 0, side, 0);
    // For a side of 40 the upright quad stands in the plane z = 34, from x 34 to 36 and from y 0
    // to 3.
    const float px = side - 6, pz = side - 6;
    const float wall[4][3] = {{px, 0, pz}, {px, 3, pz}, {px + 2, 3, pz}, {px + 2, 0, pz}};
    AddQuad(e, wall);
    // These corners go straight to AddAccurateTri and not through AddQuad, so they are already in
    // navigation floats: the height 250 is 2.5 real-world units.
    const float a[3] = {20 * kScale, 0, 10 * kScale}, b[3] = {20 * kScale, 250, 10 * kScale};
    const float c[3] = {20 * kScale, 250, 30 * kScale}, d[3] = {20 * kScale, 0, 30 * kScale};
    // 1u << 20 puts the value 1 above the low 20 bits. SingleAndSplitSavesLoadAndAnswerAlike later
    // looks for bricks whose flag reads back as 1.
    e->AddAccurateTri(a, b, c, 1u << 20);
    e->AddAccurateTri(a, c, d, 1u << 20);
}

// Owns one runtime mesh for the length of a scope. A copy would call Release a second time on the
// same mesh, so loops over several meshes take the raw pointer instead.
struct SRuntimeMesh {
    SDTNavMesh* mesh = new SDTNavMesh;
    ~SRuntimeMesh() { mesh->Release(); }
};

// The polygon corridor between two real-world points of the floor.
std::vector<uint32_t> Corridor(const SDTNavMesh& mesh, const float* from, const float* to) {
    int32_t a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        // The runtime works in integers, 100 to a real-world unit. The cast cuts towards zero,
        // which loses nothing for the whole-unit points used here: 38 becomes 3800.
        a[i] = static_cast<int32_t>(from[i] * 100);
        b[i] = static_cast<int32_t>(to[i] * 100);
    }
    // The search box is one real-world unit on each axis.
    const int32_t ext[3] = {100, 100, 100};
    int32_t pa[3], pb[3];
    const uint32_t sa = mesh.FindNearestPoly(a, ext, 0, pa), sb = mesh.FindNearestPoly(b, ext, 0, pb);
    // A zero reference means that no polygon was found near the point. The empty result would
    // compare equal to another empty one, so callers must check the length of one corridor before
    // comparing several.
    if (!sa || !sb) return {};
    SDTNodePool pool(4096, 1024);
    SDTNodeQueue queue(4096);
    std::vector<uint32_t> path(512);
    const int32_t n = mesh.FindPath(sa, sb, pa, pb, 0, path.data(), 512, &pool, &queue, 0, 0);
    // The buffer is cut down to the polygons the query returned. A negative return is raised to 0
    // first, since converting it to size_t would ask for a huge vector.
    path.resize(static_cast<size_t>(std::max(n, 0)));
    return path;
}

// Brick flags over the whole map box, one sample per brick centre.
std::vector<uint32_t> BrickFlags(const SDTNavMesh& mesh) {
    // The samples follow the mesh's own box and brick size, so two meshes give equal vectors only
    // when their sampling grids agree in count as well as in flags.
    int32_t lo[3], hi[3];
    mesh.GetMapBox(lo, hi);
    const int32_t s = mesh.GetParams()->brickSize;
    std::vector<uint32_t> out;
    // Starting half a brick in puts each sample at a centre, away from the faces where rounding
    // could pick the neighbour. With a brick of 50 units the samples sit at lo + 25, lo + 75 and
    // so on. The order is x outermost and z innermost.
    for (int32_t x = lo[0] + s / 2; x < hi[0]; x += s)
        for (int32_t y = lo[1] + s / 2; y < hi[1]; y += s)
            for (int32_t z = lo[2] + s / 2; z < hi[2]; z += s) out.push_back(mesh.GetCollionFlag(x, y, z));
    return out;
}

// A file that cannot be opened yields an empty vector, just like a file of no bytes. The tests
// rely on this to show that a refused save left nothing behind.
std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads in the machine's byte order. memcpy allows an offset that is not aligned for uint32_t, and
// an offset too near the end gives 0, so a check for 0 means something only once the file's size
// is known.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= b.size()) std::memcpy(&v, &b[at], 4);
    return v;
}

class NavTileBuild : public NavScratch {};

TEST_F(NavTileBuild, TheLimitsAndTheConfigurationFollowTheParameters) {
    SEditor e = MakeEditor();
    AddFloor(e.get(), 0, 100, 0, 100, 0);
    // The limits are worked out from the scene's box and the parameters, so this call has to come
    // after the floor is added.
    e->ReSetPar();
    SNavEditorHelper& h = Engine(e);
    int tw = 0, th = 0;
    ASSERT_TRUE(h.TileGrid(tw, th));
    EXPECT_EQ(tw, 5) << "625 cells of 0.16, 128 a tile";
    EXPECT_EQ(th, 5);
    // The tile count plus one, rounded up to a power of two, fits the figures in these tests: 26
    // gives 32 here, 101 gives 128 below, and the 2 x 2 grid of another test gives 8 from 5.
    EXPECT_EQ(h.GetMaxTiles(), 32u) << "25 tiles and the slot the references need";
    // 32 tiles take 5 bits, which together with these 17 make 22.
    EXPECT_EQ(h.GetMaxPolysPerTile(), 1u << 17);
    int size = 0;
    const float bmin[3] = {0, 0, 0}, bmax[3] = {20.48f, 0, 20.48f};
    // The caller owns the returned array. The tile itself is not wanted, only the configuration
    // that the call leaves in the engine, and delete[] accepts null if no tile came out.
    delete[] h.BuildTileMesh(0, 0, bmin, bmax, size);
    const SRCConfig& c = h.GetConfig();
    // 128 cells of the tile plus the border of 6 on both sides: 128 + 2 * 6 = 140.
    EXPECT_EQ(c.width, 140);
    // Three cells more than the walkable radius of 3.
    EXPECT_EQ(c.borderSize, 6);
    EXPECT_EQ(c.walkableHeight, 12);
    EXPECT_EQ(c.walkableClimb, 2);
    EXPECT_EQ(c.walkableRadius, 3);
    EXPECT_EQ(c.maxEdgeLen, 75);
    // Region sizes are areas in cells: 2500 is 50 squared, and the merge size of 400 is 20
    // squared.
    EXPECT_EQ(c.minRegionArea, 2500);
    EXPECT_EQ(c.mergeRegionArea, 400);
    // Six cells of 0.16.
    EXPECT_FLOAT_EQ(c.detailSampleDist, 0.96f);
    EXPECT_FLOAT_EQ(c.detailSampleMaxError, 0.16f);
    // The tile starts at 0 and the border is 6 cells of 0.16, so the minimum moves to -0.96.
    EXPECT_FLOAT_EQ(c.bmin[0], -0.96f) << "widened by the border";

    // A smaller tile side follows on ReSetPar; one cell a tile passes the runtime's pool.
    e->GetPar()->tileSize = 64;
    // 625 cells over 64 a tile is 9.77, rounded up to 10 tiles on each axis.
    e->ReSetPar();
    EXPECT_EQ(h.GetMaxTiles(), 128u) << "10 x 10 tiles";
    // A tile side of 1 lies inside the allowed range 1..1024, so the refusal has to come from the
    // tile count, 625 * 625, and not from the parameter check.
    e->GetPar()->tileSize = 1;
    EXPECT_FALSE(e->BuildNavmesh()) << "390625 tiles";
    EXPECT_NE(std::string(e->GetLogMessage(e->GetLogMessageCount() - 1)).find("pass the pools"),
              std::string::npos);
}

// Each parameter out of its range, and bounds that hold nothing, refuse the build, the
// limits and a tile build before any stage runs, naming the parameter, value and range.
TEST_F(NavTileBuild, ParametersOutOfRangeAreRefusedBeforeAnyStage) {
    // The lambdas capture nothing, which lets them convert to a plain function pointer. The
    // refusal holds just the part that differs between cases; the common prefix is added in the
    // loop.
    struct SCase {
        void (*set)(SNavMeshParameter&);
        const char* refusal;
    };
    // The NaN case matters for how the range check is written: a comparison with NaN is false, so
    // a test for "below the minimum or above the maximum" would let it through. The cases on equal
    // and swapped bounds show the default box, -10000 to 10000 on x and z.
    const SCase cases[] = {
        {[](SNavMeshParameter& p) { p.cubeSize = 32; }, "cubeSize 32 is outside 16..16"},
        {[](SNavMeshParameter& p) { p.cubeSize = 1e9f; }, "cubeSize 1e+09 is outside 16..16"},
        {[](SNavMeshParameter& p) { p.cellHeight = 0; }, "cellHeight 0 is outside 0.01..10.24"},
        {[](SNavMeshParameter& p) { p.cellSize = -0.16f; }, "cellSize -0.16 is outside 0.01..10.24"},
        {[](SNavMeshParameter& p) { p.brickSize = 1e-6f; }, "brickSize 1e-06 is outside 0.01..655.36"},
        {[](SNavMeshParameter& p) { p.tileSize = 1e9f; }, "tileSize 1e+09 is outside 1..1024"},
        {[](SNavMeshParameter& p) { p.tileSize = 0; }, "tileSize 0 is outside 1..1024"},
        {[](SNavMeshParameter& p) { p.agentRadius = -0.4f; }, "agentRadius -0.4 is outside 0..10"},
        {[](SNavMeshParameter& p) { p.agentMaxClimb = -1; }, "agentMaxClimb -1 is outside 0..100"},
        {[](SNavMeshParameter& p) { p.agentMaxSlope = NAN; }, "agentMaxSlope nan is outside 0..90"},
        {[](SNavMeshParameter& p) { p.vertsPerPoly = 0; }, "vertsPerPoly 0 is outside 3..6"},
        {[](SNavMeshParameter& p) { p.vertsPerPoly = 100; }, "vertsPerPoly 100 is outside 3..6"},
        {[](SNavMeshParameter& p) { p.buildAllTiles = 2; }, "buildAllTiles 2 is outside 0..1"},
        {[](SNavMeshParameter& p) { p.boundsMax[0] = p.boundsMin[0]; },
         "boundsMax x -10000 is not above boundsMin x -10000: the bounds hold nothing"},
        {[](SNavMeshParameter& p) { std::swap(p.boundsMin[2], p.boundsMax[2]); },
         "boundsMax z -10000 is not above boundsMin z 10000: the bounds hold nothing"},
        {[](SNavMeshParameter& p) { p.boundsMin[1] = -INFINITY; },
         "boundsMin y -inf is outside -1e+09..1e+09"},
    };
    for (const SCase& c : cases) {
        // A new editor for each case keeps one spoilt parameter from hiding the refusal of the
        // next.
        SEditor e = MakeEditor();
        FloorScene(e.get(), 40);
        c.set(*e->GetPar());
        const std::string refusal = std::string("buildTiledNavigation: Bad parameter: ") + c.refusal + ".";
        EXPECT_FALSE(e->BuildNavmesh()) << c.refusal;
        EXPECT_EQ(e->GetLogMessage(e->GetLogMessageCount() - 1), refusal);
        // ReSetPar reports no failure here, so its refusal shows in the limits, which must all
        // read 0.
        e->ReSetPar();
        SNavEditorHelper& h = Engine(e);
        EXPECT_EQ(h.GetMaxTiles() + h.GetMaxPolysPerTile() + h.GetMaxCubes(), 0u) << c.refusal;
        // Starting from -1 shows that TileGrid writes zeros to its outputs even when it returns
        // false.
        int tw = -1, th = -1;
        EXPECT_FALSE(h.TileGrid(tw, th));
        EXPECT_EQ(tw + th, 0);
        int size = 0;
        const float bmin[3] = {0, 0, 0}, bmax[3] = {20.48f, 3, 20.48f};
        // A tile build called directly has to check the parameters by itself, as it does not pass
        // through BuildNavmesh.
        EXPECT_EQ(h.BuildTileMesh(0, 0, bmin, bmax, size), nullptr) << c.refusal;
        EXPECT_EQ(e->GetLogMessage(e->GetLogMessageCount() - 1), refusal);
    }
    // Values at the ends of their ranges build (float parameters meet the bounds within
    // their rounding); bounds that clip the mesh away refuse the build.
    SEditor e = MakeEditor();
    FloorScene(e.get(), 40);
    SNavMeshParameter& p = *e->GetPar();
    // With cells of 10.24 and 1024 cells a tile, one tile side covers over 10000 units, so the
    // floor of 40 fits in a single tile.
    p.cellSize = 10.24f;
    p.cellHeight = 0.01f;
    p.agentRadius = p.agentMaxClimb = 0;
    p.agentMaxSlope = 90;
    p.vertsPerPoly = 3;
    p.tileSize = 1024;
    ASSERT_TRUE(e->BuildNavmesh()) << e->GetLogMessage(e->GetLogMessageCount() - 1);
    for (int i = 0; i < 3; ++i) {
        // These bounds are in range and in the right order, so they pass the parameter check. They
        // lie far from a floor that ends at 40, and it is the clipping that leaves nothing.
        p.boundsMin[i] = 5000;
        p.boundsMax[i] = 6000;
    }
    EXPECT_FALSE(e->BuildNavmesh());
    EXPECT_STREQ(e->GetLogMessage(e->GetLogMessageCount() - 1),
                 "buildTiledNavigation: The bounds leave nothing of the mesh's box.");
}

// A scene without triangles, or with a coordinate beyond the integer units, is no input to
// build.
TEST_F(NavTileBuild, AnEmptyOrFarSceneIsRefused) {
    SEditor e = MakeEditor();
    EXPECT_FALSE(e->BuildNavmesh());
    EXPECT_STREQ(e->GetLogMessage(e->GetLogMessageCount() - 1),
                 "buildTiledNavigation: No vertices and triangles.");
    ASSERT_TRUE(zortest::WriteFile(Path("empty.obj"), ""));
    SNavEditorHelper& h = Engine(e);
    ASSERT_TRUE(h.LoadMesh(Path("empty.obj").c_str())) << "an empty mesh loads";
    EXPECT_EQ(h.GetInputGeom()->GetMesh()->getVertCount(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.GetBoundsMin()[i] + h.GetBoundsMax()[i], 0.0f);
    // A mesh object exists now but holds no vertices, and it must be refused with the same message
    // as an editor that was given nothing.
    EXPECT_FALSE(e->BuildNavmesh());
    EXPECT_STREQ(e->GetLogMessage(e->GetLogMessageCount() - 1),
                 "buildTiledNavigation: No vertices and triangles.");

    // Each kind of input object with a coordinate beyond the integer units.
    struct SFar {
        void (*add)(INavMeshEditor*);
        const char* refusal;
    };
    // The messages name 2e+09, the value after the scale of 100 is divided out. At the limit of
    // 1e+07 the integer coordinate is 1e9, which fits 32 bits, while 2e+09 would need 2e11. Being
    // constexpr, the constant can be read in the lambdas without a capture.
    constexpr float kFar = 2e9f * kScale;
    const SFar cases[] = {
        {[](INavMeshEditor* f) {
             // The floor's two triangles bring vertices 0 to 5 without sharing corners, so a, b
             // and c become 6, 7 and 8, and the far one is vertex 8.
             const float a[3] = {0, 0, 0}, b[3] = {100, 0, 0}, c[3] = {0, kFar, 0};
             f->AddTriangle(a, b, c);
         },
         "Vertex 8 has the coordinate 2e+09 (max: 1e+07)."},
        {[](INavMeshEditor* f) {
             std::vector<float> outline = {0, 0, 0, 1000, 0, 0, 1000, 0, 1000};
             f->AddConvexVolumes(kFar, 0, 1, outline);
         },
         "Volume 0 has the coordinate 2e+09 (max: 1e+07)."},
        {[](INavMeshEditor* f) {
             const float a[3] = {100, 0, 100}, b[3] = {kFar, 0, 100};
             f->AddMeshLink(a, b, 1, 1, 0);
         },
         "Link 0 has the coordinate 2e+09 (max: 1e+07)."},
        {[](INavMeshEditor* f) {
             // A negative coordinate checks that the limit applies to the magnitude.
             const float a[3] = {0, 0, 0}, b[3] = {100, 0, 0}, c[3] = {0, 0, -kFar};
             f->AddLinkTriangels(a, b, c, 2);
         },
         "Link triangle 0 has the coordinate -2e+09 (max: 1e+07)."},
        {[](INavMeshEditor* f) {
             const float p[3] = {kFar, 0, 0};
             f->AddFindPathPoint(p, 4);
         },
         "Find-path point 0 has the coordinate 2e+09 (max: 1e+07)."},
    };
    for (const SFar& c : cases) {
        // Init empties the editor between cases. Without it the far object of an earlier case
        // would still be there and be reported first, and the indices in the messages would not
        // start again from 0.
        ASSERT_TRUE(e->Init());
        AddFloor(e.get(), 0, 40, 0, 40, 0);
        c.add(e.get());
        EXPECT_FALSE(e->BuildNavmesh()) << c.refusal;
        EXPECT_EQ(e->GetLogMessage(e->GetLogMessageCount() - 1),
                  std::string("buildTiledNavigation: ") + c.refusal);
    }
}

// The tile build installs its engine's build-times record; freeing the engine uninstalls it,
// so the stage timers of later builds write nowhere rather than into freed memory.
TEST_F(NavTileBuild, AFreedEngineLeavesNoBuildTimesInstalled) {
    {
        SEditor e = MakeEditor();
        FloorScene(e.get(), 40);
        ASSERT_TRUE(e->BuildNavmesh());
        // Without this check, finding null after the scope would also pass if the build had never
        // installed a record.
        EXPECT_NE(SRCGetBuildTimes(), nullptr);
    }
    // The timer that follows runs with no record installed, so it must cope with null both when it
    // starts and when it ends.
    EXPECT_EQ(SRCGetBuildTimes(), nullptr);
    { SRCStageTimer timer(SRC_TIME_RASTERIZE); }
}

TEST_F(NavTileBuild, WallVolumesOfVerticalTriangles) {
    struct SCase {
        float a[3], b[3], c[3];
        uint32_t flag;
        bool made;
    };
    // The first case is the accepted one: an upright triangle in the plane z = 0 whose edge from a
    // to b is vertical. Each of the others changes either the flag or the shape, so a refusal
    // points to one rule.
    const SCase cases[] = {
        {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, 4, true},
        {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, 1, false},        // bit 0: no wall
        {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, 0x10000, false},  // past 16 bits
        {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, 4, false},        // horizontal
        {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 4, false},        // vertical, no vertical edge
    };
    for (const SCase& k : cases) {
        SConvexVolume v;
        EXPECT_EQ(SRCWallVolume(k.a, k.b, k.c, k.flag, v), k.made) << k.flag;
    }
    SConvexVolume v;
    ASSERT_TRUE(SRCWallVolume(cases[0].a, cases[0].b, cases[0].c, 4, v));
    EXPECT_EQ(v.nverts, 4);
    EXPECT_EQ(v.area, 4);
    // The height range comes from the triangle's y values, 0 and 2, and is not widened as the
    // outline is.
    EXPECT_FLOAT_EQ(v.hmin, 0);
    EXPECT_FLOAT_EQ(v.hmax, 2);
    // The outline is the ground segment from (0, 0) to (2, 0) grown by 0.5 on all sides, past its
    // ends too: x runs from -0.5 to 2.5 and z from -0.5 to 0.5. The corners are compared in order,
    // so a different starting corner or winding fails.
    const float corners[4][2] = {{-0.5f, -0.5f}, {2.5f, -0.5f}, {2.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v.verts[i * 3], corners[i][0], 1e-5) << i;
        EXPECT_NEAR(v.verts[i * 3 + 2], corners[i][1], 1e-5) << i;
    }
}

TEST_F(NavTileBuild, SingleAndSplitSavesLoadAndAnswerAlike) {
    SEditor e = MakeEditor();
    FloorScene(e.get(), 40);
    // Link and point positions are navigation floats: from (5, 5) to (35, 35) on the floor.
    const float link[2][3] = {{500, 0, 500}, {3500, 0, 3500}};
    e->AddMeshLink(link[0], link[1], 0, 1, 0);
    const float point[3] = {500, 0, 3000};
    e->AddFindPathPoint(point, 4);
    ASSERT_TRUE(e->BuildNavmesh());
    SNavEditorHelper& h = Engine(e);
    // 40 units are 250 cells of 0.16, which need 2 tiles of 128 on each axis.
    EXPECT_EQ(h.GetMaxTiles(), 8u) << "2 x 2 tiles";
    ASSERT_GT(h.GetMaxCubes(), 0u);
    const SDTNavMesh& built = *h.GetNavMesh();
    int tiles = 0;
    // The mesh has more slots than tiles. A slot without a header is unused, so all 8 are visited
    // and 4 should count.
    for (int32_t i = 0; i < built.GetMaxTiles(); ++i) tiles += built.GetTile(i)->header ? 1 : 0;
    EXPECT_EQ(tiles, 4);
    int x = -1, y = -1;
    EXPECT_TRUE(e->CheckNavMeshDate(x, y));

    const std::string single = Path("s1.SNav");
    ASSERT_TRUE(e->SaveNavmesh(single.c_str()));
    // The block side is in integer units: 2048 is 20.48 real-world units, the side of a tile of
    // 128 cells of 0.16.
    e->SetTileFileSize(2048);
    const std::string split = Path("maps/m1.SNav");
    ASSERT_TRUE(e->SaveNavmeshToTileFile(split.c_str()));
    // The list is asked for with a copy, which leaves split untouched for the comparison below.
    std::string path = split;
    std::vector<std::string> files;
    e->GetTilePathes(path, files);
    ASSERT_GE(files.size(), 3u);
    EXPECT_EQ(files[0], split);
    EXPECT_EQ(files[1], Path("maps/m1/m1navmsh.SNav"));
    EXPECT_EQ(files[2], Path("maps/m1/m1000000.SNav")) << "the block holding the map's first cubes";

    SRuntimeMesh one, two;
    ASSERT_EQ(one.mesh->Load(single.c_str(), nullptr), 1);
    // The main file of a split save comes first; the tile file and the cube blocks are then loaded
    // into the mesh it sets up.
    ASSERT_EQ(two.mesh->Load(split.c_str(), nullptr), 1);
    // Index 0 is the main file, already loaded, so the loop ends at 1. Going backwards puts the
    // tile file last, after the blocks, to show that their order does not matter.
    for (size_t i = files.size() - 1; i >= 1; --i) {  // streamed in reverse
        const bool tileFile = files[i].find("navmsh") != std::string::npos;
        EXPECT_EQ(tileFile ? two.mesh->LoadNavMesh(files[i].c_str(), nullptr, 0)
                           : two.mesh->LoadCube(files[i].c_str(), nullptr, 0),
                  1)
            << files[i];
    }
    for (SDTNavMesh* m : {one.mesh, two.mesh}) {
        int32_t bx = -1, bz = -1;
        EXPECT_EQ(m->CheckNavMeshDate(bx, bz), 1);
    }
    // The straight line between these points crosses the wall at x = 20, and the two ends lie on
    // different sides of the tile border at 20.48, so the corridor must span more than one
    // polygon.
    const float from[3] = {2, 0, 20}, to[3] = {38, 0, 20};
    const std::vector<uint32_t> corridor = Corridor(*one.mesh, from, to);
    // Rules out the empty corridor, which would make the two comparisons that follow pass for
    // nothing.
    EXPECT_GE(corridor.size(), 2u);
    EXPECT_EQ(corridor, Corridor(*two.mesh, from, to));
    EXPECT_EQ(corridor, Corridor(built, from, to));
    const std::vector<uint32_t> bricks = BrickFlags(*one.mesh);
    EXPECT_EQ(bricks, BrickFlags(*two.mesh));
    EXPECT_EQ(bricks, BrickFlags(built));
    // Equal vectors of zeros would pass the comparisons above, so at least one brick has to carry
    // the wall's flag.
    EXPECT_NE(std::count(bricks.begin(), bricks.end(), 1u), 0) << "the wall's bricks";

    // The engine streams the same files in any order into its own mesh.
    SEditor streamed = MakeEditor();
    SNavEditorHelper& engine = Engine(streamed);
    ASSERT_TRUE(engine.LoadTileTileNav(split.c_str()));
    // Tile files and cube blocks go through the same call here, unlike the runtime mesh, which has
    // a loader for each.
    for (size_t i = files.size() - 1; i >= 1; --i)
        EXPECT_TRUE(engine.LoadTileTileNav(files[i].c_str())) << files[i];
    EXPECT_EQ(corridor, Corridor(*engine.GetNavMesh(), from, to));
    EXPECT_EQ(bricks, BrickFlags(*engine.GetNavMesh()));

    // The obstruction test of the editor reads those bricks: (20, 1, 20) in logic axes.
    int32_t lo[3], hi[3];
    built.GetMapBox(lo, hi);
    // Logic axes run from the map box: x is the world x less the box minimum, y counts back from
    // the box's maximum z, and the third value is the height. A height of 100 lies within the
    // wall's 250. The point below moves to x = 10, off the wall.
    EXPECT_TRUE(e->IsInObstruct(SLogicVectorBase{2000 - lo[0], hi[2] - 2000, 100}));
    EXPECT_FALSE(e->IsInObstruct(SLogicVectorBase{1000 - lo[0], hi[2] - 2000, 100}));

    // The editor reloads its own save with links and points.
    SEditor back = MakeEditor();
    ASSERT_TRUE(back->LoadNavMesh(single.c_str()));
    EXPECT_EQ(Engine(back).GetInputGeom()->GetOffMeshConnectionCount(), 1);
    EXPECT_EQ(Engine(back).GetInputGeom()->GetFindPathPoints().size(), 1u);
}

TEST_F(NavTileBuild, CleaningTheEditObjectsRebuildsTheSameTilesWithoutLinks) {
    SEditor e = MakeEditor();
    FloorScene(e.get(), 40);
    const float link[2][3] = {{500, 0, 500}, {3500, 0, 3500}};
    e->AddMeshLink(link[0], link[1], 0, 1, 0);
    ASSERT_TRUE(e->BuildNavmesh());
    // The mesh is fetched from the engine on each call, so the second summary reads the result of
    // the rebuild and does not hold on to a reference from before it.
    auto summary = [&]() {
        const SDTNavMesh& m = *Engine(e).GetNavMesh();
        int tiles = 0, links = 0;
        for (int32_t i = 0; i < m.GetMaxTiles(); ++i) {
            if (!m.GetTile(i)->header) continue;
            ++tiles;
            links += m.GetTile(i)->header->offMeshConCount;
        }
        return std::make_pair(tiles, links);
    };
    const auto before = summary();
    // Without a link in the first build, the 0 after cleaning would show nothing.
    EXPECT_GT(before.second, 0);
    e->CleanNavAndInput();
    // The floor is not added again, so this build succeeds only if the cleaning keeps the scene's
    // triangles and drops just the edit objects.
    ASSERT_TRUE(e->BuildNavmesh());
    const auto after = summary();
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.second, 0);
}

TEST_F(NavTileBuild, SavesThatCannotBeWholeFail) {
    SEditor e = MakeEditor();
    FloorScene(e.get(), 40);
    ASSERT_TRUE(e->BuildNavmesh());
    // The names of a split save are formed from the stem before the extension, so a name without
    // one is refused, and GetTilePathes lists nothing for it.
    EXPECT_FALSE(e->SaveNavmeshToTileFile(Path("noext").c_str()));
    std::string bare = Path("noext");
    std::vector<std::string> files;
    e->GetTilePathes(bare, files);
    EXPECT_TRUE(files.empty());
    // Blocks of 10 units: 400 along x, more than block names can number; nothing is written.
    e->SetTileFileSize(10);
    // The floor is 4000 integer units long, and 4000 / 10 gives the 400 blocks.
    const std::string many = Path("many.SNav");
    EXPECT_FALSE(e->SaveNavmeshToTileFile(many.c_str()));
    EXPECT_TRUE(Bytes(many).empty());
    // A file that cannot be made (its folder is a file).
    ASSERT_TRUE(SWriteBytes(Path("plain"), {1}));
    EXPECT_FALSE(e->SaveNavmesh(Path("plain/m.SNav").c_str()));
    EXPECT_FALSE(e->SaveNavPathTable(Path("plain/m.SPath").c_str()));
    // A split save of a mesh with tiles but no block size writes the tile file all the same.
    e->SetTileFileSize(0);
    // The test does not make the folder t or the folder m inside it, so the save has to create
    // both.
    ASSERT_TRUE(e->SaveNavmeshToTileFile(Path("t/m.SNav").c_str()));
    EXPECT_FALSE(Bytes(Path("t/m/mnavmsh.SNav")).empty());
}

TEST_F(NavTileBuild, StagesRefusingATileLeaveItOut) {
    SEditor e = MakeEditor();
    FloorScene(e.get(), 40);
    // A tile cannot hold polygons of 7 vertices: the build refuses them before any tile.
    e->GetPar()->vertsPerPoly = 7;
    EXPECT_FALSE(e->BuildNavmesh());
    EXPECT_STREQ(e->GetLogMessage(e->GetLogMessageCount() - 1),
                 "buildTiledNavigation: Bad parameter: vertsPerPoly 7 is outside 3..6.");

    e->GetPar()->vertsPerPoly = 6;
    ASSERT_TRUE(e->BuildNavmesh());
    // The point (20, 1, 20) in real-world units, on the wall, so that its cube has bricks to
    // build.
    const float centre[3] = {2000, 100, 2000};
    e->GetPar()->cubeSize = 10;
    // Brick bits are packed in 32-bit words: 10 cubed is 1000, or 31.25 words, while 16 cubed is
    // 4096, exactly 128 words.
    EXPECT_FALSE(Engine(e).BuildObstruct(centre)) << "1000 bricks are not whole words";
    e->GetPar()->cubeSize = 16;
    ASSERT_TRUE(e->BuildNavmesh());
    EXPECT_TRUE(Engine(e).BuildObstruct(centre));
    EXPECT_TRUE(e->RemoveCubeAt(centre));
    EXPECT_FALSE(e->RemoveCubeAt(centre)) << "already gone";
    // Taken after the last build in this test, since a build may replace the mesh that the engine
    // holds.
    const SDTNavMesh& rebuilt = *Engine(e).GetNavMesh();
    EXPECT_NE(rebuilt.GetTile(0)->header, nullptr);
    e->RemoveAllTile();
    // Removing the tiles clears their headers while the slots stay readable up to the same
    // maximum.
    for (int32_t i = 0; i < rebuilt.GetMaxTiles(); ++i) EXPECT_EQ(rebuilt.GetTile(i)->header, nullptr);
}

TEST_F(NavTileBuild, PathTablesByFlagSaveTheLeadingRun) {
    SEditor e = MakeEditor();
    FloorScene(e.get(), 40);
    // The flag 4 points are added before and after the flag 2 point, so grouping has to gather
    // points that are not neighbours in the list.
    const float p4a[3] = {500, 0, 500}, p2[3] = {1000, 0, 3000}, p4b[3] = {3500, 0, 3500};
    e->AddFindPathPoint(p4a, 4);
    e->AddFindPathPoint(p2, 2);
    e->AddFindPathPoint(p4b, 4);
    ASSERT_TRUE(e->BuildNavmesh());
    ASSERT_TRUE(e->BuildFindPathTable());
    const SDTNavMesh& mesh = *Engine(e).GetNavMesh();
    // The group of flag 2 comes first although a flag 4 point was added before it.
    EXPECT_EQ(mesh.GetPathTableMask(0), 2u) << "groups in ascending flag order";
    EXPECT_EQ(mesh.GetPathTableMask(1), 4u);
    const std::string main = Path("p.SNav"), table = Path("p.SPath");
    ASSERT_TRUE(e->SaveNavmesh(main.c_str()));
    ASSERT_TRUE(e->SaveNavPathTable(table.c_str()));
    const std::vector<uint8_t> bytes = Bytes(table);
    EXPECT_EQ(U32At(bytes, 8), 4u) << "four tiles";
    EXPECT_EQ(U32At(bytes, 84), 2u) << "two tables";

    SRuntimeMesh loaded;
    ASSERT_EQ(loaded.mesh->Load(main.c_str(), nullptr), 1);
    // The table is loaded after the mesh it refers to.
    ASSERT_EQ(loaded.mesh->LoadFindPath(table.c_str()), 1);
    const int32_t a[3] = {200, 0, 200}, b[3] = {3800, 0, 3800}, ext[3] = {100, 100, 100};
    int32_t na[3], nb[3];
    const uint32_t ra = loaded.mesh->FindNearestPoly(a, ext, 0, na),
                   rb = loaded.mesh->FindNearestPoly(b, ext, 0, nb);
    SLogicVectorBase points[64];
    // This form of FindPath takes the flag 4 and room for 64 points, and answers from the loaded
    // table of that flag.
    EXPECT_GT(loaded.mesh->FindPath(ra, rb, 4, 64, points), 0u) << "the table answers";

    // A table of flag 1 alone saves no table and lists no tile.
    SEditor one = MakeEditor();
    FloorScene(one.get(), 40);
    one->AddFindPathPoint(p4a, 1);
    ASSERT_TRUE(one->BuildNavmesh());
    ASSERT_TRUE(one->BuildFindPathTable());
    // Saved over the earlier table file. The exact size checked below also shows that none of the
    // longer content remains.
    ASSERT_TRUE(one->SaveNavPathTable(table.c_str()));
    const std::vector<uint8_t> empty = Bytes(table);
    // 84 bytes up to the table count, 4 for the count itself and 40 after it, which begin at
    // offset 88.
    EXPECT_EQ(empty.size(), 84u + 4 + 40);
    EXPECT_EQ(U32At(empty, 8), 0u);
    EXPECT_EQ(U32At(empty, 84), 0u);
    EXPECT_EQ(U32At(empty, 88), 1u) << "the slot flags list it";
}

TEST_F(NavTileBuild, TheDrawingPass) {
    SEditor e = MakeEditor();
    AddFloor(e.get(), 0, 10, 0, 10, 0);
    std::vector<SNavDBVertex> points, lines;
    std::vector<std::vector<SNavDBVertex>> chunks;
    e->GetDrawVertex(points, lines, chunks, 0, 0, nullptr, 0);
    // A box has 12 edges of two vertices each, so three boxes give 3 * 24 = 72.
    EXPECT_EQ(lines.size(), 72u) << "three wire boxes";
    EXPECT_TRUE(points.empty());
    e->GetDrawVertex(points, lines, chunks, 0, 0, nullptr, 0);
    EXPECT_EQ(lines.size(), 144u) << "no BeginDraw between the passes";
    e->BeginDraw();
    e->GetDrawVertex(points, lines, chunks, 1, 0, nullptr, 0);
    ASSERT_EQ(chunks.size(), 1u);
    // The floor's two triangles, three vertices each.
    ASSERT_EQ(chunks[0].size(), 6u);
    // 112 is 0x70, repeated in the three colour bytes under a full alpha.
    EXPECT_EQ(chunks[0][0].colour, 0xff707070u) << "shade 112 of an upward face";
    e->BeginDraw();
    e->ReSetPar();  // the box becomes the floor's
    e->GetDrawVertex(points, lines, chunks, 8, 0, nullptr, 0);
    // The floor of 10 units is 62.5 cells and fits one tile, so the grid is the four sides of a
    // square, 8 vertices. The test never clears the vector itself, so 80 also shows that a pass
    // replaces its content.
    EXPECT_EQ(lines.size(), 72u + 2 * (1 + 1 + 1 + 1)) << "the 1 x 1 tile grid's 4 lines";
}

}  // namespace
