/*
 * Builds small scenes of floors, ramps, walls and boxes into a runtime navigation mesh and checks
 * what its searches answer. The SBuiltScene constructor builds the mesh and runs ExpectSoundTiles
 * on it before a test asks anything. PolyAt then finds a polygon near a point, and Walk chains two
 * such lookups with the corridor and straight-path searches. Scenes are written in world floats,
 * while mesh vertices, search points and tolerances are integers at 100 to the world unit, so 50
 * means half a unit.
 */
#include "zor_navbuildpipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "nav/zor_navnodepool.h"
#include "navbuild/zor_navrclog.h"
#include "runtime/zor_logicmath.h"

namespace {

using namespace navbuildtest;

using Point = std::vector<int32_t>;

// A real-world point in integer navigation units.
Point At(float x, float y, float z) {
    return {FtoI(x), FtoI(y), FtoI(z)};
}

bool Near(int32_t a, int32_t b) {
    return std::abs(a - b) <= 1;
}

// The checks every built mesh passes: its blocks are sound, its polygons convex with at
// most 6 vertices, its neighbours and links symmetric, border codes only on the tile's
// border, and each tree of 2n - 1 nodes over n polygons with its last slot zero.
void ExpectSoundTiles(const SDTNavMesh& mesh) {
    // A failed ASSERT returns from this function alone: the SBuiltScene constructor that called it
    // carries on, and so does the test, with the failure recorded.
    int32_t bx = 0, bz = 0;
    EXPECT_EQ(mesh.CheckNavMeshDate(bx, bz), 1) << bx << " " << bz;
    for (int32_t ti = 0; ti < mesh.GetMaxTiles(); ++ti) {
        const SDTMeshTile* t = mesh.GetTile(ti);
        if (!t->header) continue;
        const SDTMeshHeader& h = *t->header;
        // Polygons from offMeshBase on are off-mesh connections, so the shape, neighbour and tree
        // checks stop below it.
        const int n = h.offMeshBase;
        for (int i = 0; i < n; ++i) {
            const SDTPoly& p = t->polys[i];
            ASSERT_GE(p.vertCount, 3);
            ASSERT_LE(p.vertCount, kDTMaxVertsPerPoly);
            for (int j = 0; j < p.vertCount; ++j) {
                const int32_t* a = &t->verts[p.verts[j] * 3];
                const int32_t* b = &t->verts[p.verts[(j + 1) % p.vertCount] * 3];
                const int32_t* c = &t->verts[p.verts[(j + 2) % p.vertCount] * 3];
                // The sign is negative for a proper corner: (0,0), (0,100), (100,100) in x,z gives
                // 0 * 100 - 100 * 100 = -10000. The products are taken in 64 bits because two
                // coordinate differences can overflow 32.
                const int64_t cross =
                    int64_t{b[0] - a[0]} * (c[2] - a[2]) - int64_t{c[0] - a[0]} * (b[2] - a[2]);
                // Corners are whole cells rounded to units, so a straight corner may lean by a unit.
                const int64_t slack = 2 * (std::abs(b[0] - a[0]) + std::abs(b[2] - a[2]) +
                                           std::abs(c[0] - b[0]) + std::abs(c[2] - b[2]));
                EXPECT_LE(cross, slack)
                    << "tile " << h.x << "," << h.y << " polygon " << i << " corner " << j;
                const uint16_t code = p.neis[j];
                // For a border edge, bit 2 picks the axis and bit 4 the side: 0 is the +x border,
                // 2 is +z, 4 is -x and 6 is -z. Both ends of the edge must lie on that border,
                // give or take a unit.
                if (code & kNavExtLink) {
                    const int axis = (code & 2) ? 2 : 0;
                    const int32_t edge = (code & 4) ? h.bmin[axis] : h.bmax[axis];
                    EXPECT_TRUE(Near(a[axis], edge) && Near(b[axis], edge)) << "border code " << code;
                } else if (code) {
                    // A code inside the tile is the neighbour's index plus one, which leaves 0 for
                    // an edge with no neighbour. The bound must hold before polys[code - 1] is
                    // read.
                    ASSERT_LE(code, n);
                    const SDTPoly& q = t->polys[code - 1];
                    bool back = false;
                    for (int k = 0; k < q.vertCount; ++k) back = back || q.neis[k] == i + 1;
                    EXPECT_TRUE(back) << i << " names " << code - 1;
                }
            }
            // Every link has one coming back.
            const uint32_t self = mesh.GetTilePolyRefBase(t) | static_cast<uint32_t>(i);
            // Links form a list through the tile's own array, ended by kNavNullLink. The linked
            // polygon may be in another tile, so its tile and index are looked up from the
            // reference before its list is searched for self.
            for (uint32_t l = p.firstLink; l != kNavNullLink; l = t->links[l].next) {
                uint32_t other = 0;
                const SDTMeshTile* ot = mesh.GetTileByPolyRef(t->links[l].ref, &other);
                ASSERT_NE(ot, nullptr);
                bool back = false;
                for (uint32_t k = ot->polys[other].firstLink; k != kNavNullLink; k = ot->links[k].next)
                    back = back || ot->links[k].ref == self;
                EXPECT_TRUE(back);
            }
        }
        ASSERT_EQ(h.bvNodeCount, 2 * n);
        if (n > 1) {
            // A negative index marks an inner node and gives the number of nodes to skip when its
            // box is missed; at the root that is the whole tree. With one polygon the root is
            // itself a leaf, hence the n > 1.
            EXPECT_EQ(t->bvTree[0].i, -(2 * n - 1));
        }
        std::set<int> leaves;
        for (int k = 0; k < 2 * n - 1; ++k) {
            if (t->bvTree[k].i >= 0) {
                // insert reports false for a polygon that already has a leaf. Together with the
                // size check below, n leaves must name n different polygons.
                EXPECT_TRUE(leaves.insert(t->bvTree[k].i).second);
            }
        }
        EXPECT_EQ(static_cast<int>(leaves.size()), n);
        const SDTBVNode zero{};
        EXPECT_EQ(std::memcmp(&t->bvTree[2 * n - 1], &zero, sizeof(zero)), 0);
    }
}

// A scene built into a runtime mesh, with the searches the tests ask it.
class SBuiltScene {
public:
    SBuiltScene(const SScene& scene, const SBuildSettings& settings = SBuildSettings())
        : m_Tiles(BuildMesh(scene, settings, m_Mesh)) {
        ExpectSoundTiles(m_Mesh);
    }
    int Tiles() const { return m_Tiles; }
    const SDTNavMesh& Mesh() const { return m_Mesh; }

    // The polygon nearest p within half a unit across and reach above and below; nearest
    // (may be null) receives the point.
    uint32_t PolyAt(const Point& p, int32_t reach, Point* nearest = nullptr) const {
        const int32_t extents[3] = {50, reach, 50};
        int32_t out[3] = {0, 0, 0};
        // A reference of 0 means that no polygon was found.
        const uint32_t ref = m_Mesh.FindNearestPoly(p.data(), extents, 0, out);
        if (nearest) *nearest = Point(out, out + 3);
        return ref;
    }
    struct SWalk {
        bool reached = false;        // the corridor ends in the end point's polygon
        std::vector<Point> corners;  // of the straight path
    };
    // Not const, because the searches write to the node pool and queue kept in the scene.
    SWalk Walk(const Point& from, const Point& to) {
        SWalk w;
        const uint32_t start = PolyAt(from, 200), end = PolyAt(to, 200);
        // Walk returns a value, and ASSERT macros work only in functions returning void, so a
        // missing end polygon is recorded and the search still runs.
        EXPECT_NE(start, 0u);
        EXPECT_NE(end, 0u);
        uint32_t path[256];
        const int32_t n =
            m_Mesh.FindPath(start, end, from.data(), to.data(), 0, path, 256, &m_Pool, &m_Queue, 0, 0);
        if (n <= 0) return w;
        // A corridor can also end short of the goal, in another polygon. The corners are still
        // computed then, so a test can see where the walk stops.
        w.reached = path[n - 1] == end;
        int32_t points[256 * 3];
        const int32_t m =
            m_Mesh.FindStraightPath(from.data(), to.data(), path, n, points, nullptr, nullptr, 256);
        for (int32_t i = 0; i < m; ++i) w.corners.push_back(Point(points + i * 3, points + i * 3 + 3));
        return w;
    }

private:
    // Must stay declared before m_Tiles: members are initialised in this order, and the
    // initialiser of m_Tiles builds into m_Mesh.
    SDTNavMesh m_Mesh;
    int m_Tiles;
    SDTNodePool m_Pool{2048, 512};
    SDTNodeQueue m_Queue{2048};
};

class NavBuildScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The static runs Init once per process, while its result is asserted before each test.
        static const bool math = g_MathUtility.Init(65535, 65536, 65536) != 0;
        ASSERT_TRUE(math);
        SRCSetLog(&m_Log);
    }
    // The log is a member of the fixture, so the global pointer must be cleared before the fixture
    // is destroyed.
    void TearDown() override { SRCSetLog(nullptr); }
    SRCLog m_Log;
};

TEST_F(NavBuildScene, AFlatSquareOverFourTilesIsOneWalkableFloor) {
    SScene scene;
    // A 30 x 30 floor makes four tiles where the 20 x 20 scenes below make one, so walks from 2 to
    // 28 must cross links between tiles.
    scene.AddFloor(0, 30, 0, 30, 0);
    for (bool monotone : {false, true}) {
        SCOPED_TRACE(monotone ? "monotone regions" : "watershed regions");
        SBuildSettings settings;
        settings.monotone = monotone;
        SBuiltScene built(scene, settings);
        ASSERT_EQ(built.Tiles(), 4);
        // Across the tiles to the far corner, and straight along a row of tiles.
        EXPECT_TRUE(built.Walk(At(2, 0, 2), At(28, 0, 27)).reached);
        const SBuiltScene::SWalk w = built.Walk(At(2, 0, 10), At(28, 0, 12));
        EXPECT_TRUE(w.reached);
        // The two corners are the start and the goal; a third would be a needless bend at a
        // polygon or tile border.
        ASSERT_EQ(w.corners.size(), 2u) << "a straight line over open floor";
        EXPECT_EQ(w.corners.back(), At(28, 0, 12));
    }
}

TEST_F(NavBuildScene, RampsAndStepsWithinTheSlopeAndClimbAreWalked) {
    // The ramps rise 4 * tan(30°) = 2.31 and 4 * tan(50°) = 4.77. Each pair of cases brackets a
    // limit of the default settings: the slope between 30 and 50 degrees, the climb between 0.2
    // and 0.5.
    struct Case {
        const char* name;
        float rise;  // height of the far floor
        float run;   // length of the ramp between the floors (0: a step)
        bool walked;
    } cases[] = {
        {"a 30-degree ramp", 4 * std::tan(30 * 3.1415927f / 180), 4, true},
        {"a 50-degree ramp", 4 * std::tan(50 * 3.1415927f / 180), 4, false},
        {"a step within the climb", 0.2f, 0, true},
        {"a step beyond the climb", 0.5f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The near floor x 0..7 at height 0, the ramp or step, the far floor up to x 20.
        SScene scene;
        scene.AddFloor(0, 7, 0, 20, 0);
        const float x1 = 7 + c.run;
        if (c.run > 0) {
            scene.AddSlope(7, x1, 0, 20, 0, c.rise);
        } else {
            scene.AddWallX(7, 0, 20, 0, c.rise);
        }
        scene.AddFloor(x1, 20, 0, 20, c.rise);
        SBuiltScene built(scene);
        ASSERT_EQ(built.Tiles(), 1);
        const Point to = At(16, c.rise, 10);
        Point onFar;
        // Without this check, a far floor lost in the build would look the same as one that cannot
        // be reached.
        ASSERT_NE(built.PolyAt(to, 50, &onFar), 0u) << "the far floor is there";
        EXPECT_NEAR(onFar[1], to[1], 32);
        const SBuiltScene::SWalk w = built.Walk(At(3, 0, 10), to);
        EXPECT_EQ(w.reached, c.walked);
        ASSERT_FALSE(w.corners.empty());
        const Point& last = w.corners.back();
        const double gap = std::hypot(last[0] - to[0], last[2] - to[2]);
        if (c.walked) {
            EXPECT_LT(gap, 20) << "the straight path ends at the goal";
        } else {
            // A walk held on the near floor ends at x 700 or less, at least 900 units from the
            // goal at x 1600.
            EXPECT_GT(gap, 300) << "it stops on the near side";
        }
    }
}

TEST_F(NavBuildScene, NoPolygonComesWithinTheAgentRadiusOfABox) {
    SScene scene;
    scene.AddFloor(0, 20, 0, 20, 0);
    scene.AddBox(8, 12, 8, 12, 0, 1);
    SBuiltScene built(scene);
    ASSERT_EQ(built.Tiles(), 1);
    const SDTMeshTile* t = built.Mesh().GetTileAt(0, 0);
    ASSERT_NE(t, nullptr);
    double closest = 1e9;
    for (int i = 0; i < t->header->offMeshBase; ++i) {
        const SDTPoly& p = t->polys[i];
        for (int j = 0; j < p.vertCount; ++j) {
            const int32_t* v = &t->verts[p.verts[j] * 3];
            // The box's top is at height 100 and the floor at 0, so 50 separates the two.
            EXPECT_LT(v[1], 50) << "nothing on the box's top";
            // Distance to the box's footprint on each axis, 0 inside its range. A vertex at x 760,
            // z 1000 gives dx 40 and dz 0, so 40, which just passes.
            const double dx = std::max({800.0 - v[0], 0.0, v[0] - 1200.0});
            const double dz = std::max({800.0 - v[2], 0.0, v[2] - 1200.0});
            closest = std::min(closest, std::hypot(dx, dz));
        }
    }
    EXPECT_GE(closest, 40) << "agent radius 0.4";
    // A way past the box bends around it.
    SBuiltScene::SWalk w = built.Walk(At(2, 0, 10), At(18, 0, 10));
    EXPECT_TRUE(w.reached);
    // The direct line at z 10 runs through the middle of the box, so a path of only start and goal
    // would cut through it.
    EXPECT_GT(w.corners.size(), 2u);
}

TEST_F(NavBuildScene, EachOfTwoFloorsIsFoundFromAboveIt) {
    SScene scene;
    scene.AddFloor(0, 20, 0, 20, 0);
    scene.AddFloor(5, 15, 5, 15, 3);
    SBuiltScene built(scene);
    ASSERT_EQ(built.Tiles(), 1);
    struct Case {
        float x, y, z;  // half a unit above a floor
        float floor;
    } cases[] = {{10, 3.5f, 10, 3}, {10, 0.5f, 10, 0}, {2, 0.5f, 2, 0}};
    for (const Case& c : cases) {
        Point nearest;
        // The reach of 100 lets in one floor at a time: from height 350 it spans 250..450 and
        // holds only the floor at 300, from 50 it spans -50..150 and holds only the ground.
        const uint32_t ref = built.PolyAt(At(c.x, c.y, c.z), 100, &nearest);
        ASSERT_NE(ref, 0u) << c.x << " " << c.y;
        EXPECT_NEAR(nearest[1], FtoI(c.floor), 32) << c.x << " " << c.y;
    }
    EXPECT_NE(built.PolyAt(At(10, 3.5f, 10), 100), built.PolyAt(At(10, 0.5f, 10), 100));
}

}  // namespace
