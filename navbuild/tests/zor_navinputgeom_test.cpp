/*
 * Tests SInputGeom, the store for the scene mesh and the objects an editor places on it: volumes,
 * links, path points and extra triangles. Objects mostly go in as navigation floats and are kept
 * as real-world floats, a hundredth of the size, so 500 reads back as 5. The tests follow them
 * through building, ray and box tests, removal, transfer to an SDTNavMesh and debug drawing. A
 * build needs vertices and a box from SetBox first, and it changes the mesh by adding the link
 * triangles.
 */
#include "navbuild/zor_navinputgeom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/tests/zor_navtestenv.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navdebugdraw.h"
#include "navbuild/zor_navrclog.h"

namespace {

// Two floor triangles of navigation floats (world scale 100): x and z from 0 to 1000 at
// height 0, facing up.
void AddFloor(SInputGeom& g) {
    // The corner order gives both triangles an upward normal; the ray test depends on it, because
    // reversed triangles would not be hit from above.
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 1000}, c[3] = {1000, 0, 1000}, d[3] = {1000, 0, 0};
    g.AddTriangle(a, b, c);
    g.AddTriangle(a, c, d);
}

// A square outline on x/z of side s at (x, z), in navigation floats.
std::vector<float> Square(float x, float z, float s, float y = 0) {
    return {x, y, z, x + s, y, z, x + s, y, z + s, x, y, z + s};
}

bool Enabled(const SInputGeom& g, int tri) {
    const SRCMeshLoaderObj* m = g.GetMesh();
    // Flags are looked up through the triangle's first vertex: triangle 2 starts at vertex 6, and
    // 6 / 3 = 2. This works only while each triangle owns three consecutive vertices, as
    // AddTriangle leaves them.
    return m->getFlags()[m->getTris()[tri * 3] / 3] != 0;
}

TEST(InputGeom, ABuildNeedsTheBoxAndTakesTheLinkTrianglesEachTime) {
    SInputGeom g;
    AddFloor(g);
    const float a[3] = {0, 500, 0}, b[3] = {100, 500, 0}, c[3] = {0, 500, 100};
    g.AddLinkTriangle(a, b, c, 0);
    EXPECT_FALSE(g.BuildChunkyTriMesh()) << "no box yet";
    const float lo[3] = {0, -100, 0}, hi[3] = {1000, 1000, 1000};
    g.SetBox(lo, hi);
    EXPECT_FLOAT_EQ(g.GetMeshBoundsMax()[1], 10.0f) << "the box in real-world floats";
    ASSERT_TRUE(g.BuildChunkyTriMesh());
    EXPECT_EQ(g.GetMesh()->getTriCount(), 3);
    EXPECT_FALSE(Enabled(g, 2)) << "the link triangle's flag 0 is its enable flag";
    // Vertices 0 to 5 belong to the floor, so vertex 6 is the link triangle's first corner. Its
    // height of 500 was scaled once, to 5, when it was added.
    EXPECT_FLOAT_EQ(g.GetMesh()->getVerts()[6 * 3 + 1], 5.0f) << "added without another scaling";
    ASSERT_TRUE(g.BuildChunkyTriMesh());
    EXPECT_EQ(g.GetMesh()->getTriCount(), 4) << "a second build adds them again";
    ASSERT_NE(g.GetChunkyMesh(), nullptr);
    // Disabled triangles count here too, since both copies of the link triangle carry flag 0.
    EXPECT_EQ(g.GetChunkyMesh()->ntris, 4);

    SInputGeom empty;
    const float lo2[3] = {0, 0, 0};
    // With a box set, the missing vertices are the one reason left for the build to fail.
    empty.SetBox(lo2, lo2);
    EXPECT_FALSE(empty.BuildChunkyTriMesh()) << "no vertices";
}

TEST(InputGeom, CutOutVolumesDisableTheTrianglesWhollyInside) {
    SInputGeom g;
    AddFloor(g);
    // At height 100, or 1.0, this triangle is between the cut-out's limits of 0.5 and 1.5. The
    // next one differs in a single vertex at 50, exactly the lower limit, which is enough to keep
    // it.
    const float up[3][3] = {{200, 100, 200}, {200, 100, 300}, {300, 100, 300}};
    const float touching[3][3] = {{200, 50, 200}, {200, 100, 300}, {300, 100, 300}};
    g.AddTriangle(up[0], up[1], up[2]);
    g.AddTriangle(touching[0], touching[1], touching[2]);
    const std::vector<float> cut = Square(100, 100, 400);
    // Area 0 makes the volume a cut-out. The heights come bottom first here, whereas
    // AddConvexVerts takes the top first.
    g.AddConvexVolume(cut.data(), 4, 50, 150, 0);  // heights 0.5 .. 1.5
    const std::vector<float> mark = Square(0, 0, 1000);
    g.AddConvexVolume(mark.data(), 4, -100, 100, 4);  // a marking volume disables nothing
    const float lo[3] = {0, -100, 0}, hi[3] = {1000, 1000, 1000};
    g.SetBox(lo, hi);
    ASSERT_TRUE(g.BuildChunkyTriMesh());
    EXPECT_TRUE(Enabled(g, 0) && Enabled(g, 1)) << "the floor lies below the cut-out";
    EXPECT_FALSE(Enabled(g, 2)) << "wholly inside";
    EXPECT_TRUE(Enabled(g, 3)) << "a vertex exactly at hmin is not inside";

    const float kept[3][3] = {{20000, 10000, 20000}, {20000, 10000, 30000}, {30000, 10000, 30000}};
    EXPECT_FALSE(g.IsTriExsit(up[0], up[1], up[2])) << "integer units: 200 is 2.0, inside";
    // This triangle was never added to the mesh: the answer depends on whether a cut-out covers
    // it, not on finding it among the triangles.
    EXPECT_TRUE(g.IsTriExsit(kept[0], kept[1], kept[2])) << "200 real-world units away";
}

TEST(InputGeom, RaysHitFrontFacesOnly) {
    SInputGeom g;
    AddFloor(g);
    // The result t is the fraction of the segment travelled: from 100 down to -100 the floor at 0
    // is half way. No box is set and no build is run, so the ray works on the mesh as added.
    const float above[3] = {500, 100, 500}, on[3] = {500, 0, 500}, below[3] = {500, -100, 500};
    float t = 0;
    ASSERT_TRUE(g.RaycastMesh(above, on, t));
    EXPECT_FLOAT_EQ(t, 1.0f) << "a segment ending on the floor hits it at its end";
    ASSERT_TRUE(g.RaycastMesh(above, below, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(g.RaycastMesh(below, above, t)) << "the floor seen from below";
    const float beside[3] = {1500, 100, 500}, far[3] = {1500, -100, 500};
    EXPECT_FALSE(g.RaycastMesh(beside, far, t));
}

TEST(InputGeom, RemovalsTakeTheLaterOfOverlappingCandidates) {
    SInputGeom g;
    const std::vector<float> a = Square(0, 0, 400), b = Square(200, 200, 400), c = Square(800, 800, 100);
    g.AddConvexVolume(a.data(), 4, 0, 100, 1);
    g.AddConvexVolume(b.data(), 4, 0, 100, 2);
    g.AddConvexVolume(c.data(), 4, 0, 100, 3);
    // The point is in the first square, 0 to 400, and in the second, 200 to 600, so list order
    // decides and the second goes. Indices do not survive a removal, because the last volume fills
    // the gap.
    const float both[3] = {300, 50, 300};
    g.RemoveVolume(both);
    ASSERT_EQ(g.GetConvexVolumeCount(), 2);
    EXPECT_EQ(g.GetConvexVolumes()[0].area, 1);
    EXPECT_EQ(g.GetConvexVolumes()[1].area, 3) << "the last volume moved into the freed slot";
    // Still within the first square on x and z, so the height of 150 against a top of 100 is the
    // sole reason nothing is removed.
    const float high[3] = {100, 150, 100};
    g.RemoveVolume(high);
    EXPECT_EQ(g.GetConvexVolumeCount(), 2) << "above the volume's top";
    const float top[3] = {100, 100, 100};
    g.RemoveVolume(top);
    EXPECT_EQ(g.GetConvexVolumeCount(), 1) << "the top height itself counts";

    const float p1[3] = {0, 0, 0}, p2[3] = {50, 0, 0}, p3[3] = {500, 0, 0};
    g.AddFindPathPoint(p1, 1);
    g.AddFindPathPoint(p2, 2);
    g.AddFindPathPoint(p3, 3);
    // The first point is 20 away and the second 30, yet the second goes: within reach, the later
    // place in the list beats the smaller distance.
    const float near[3] = {20, 0, 0};
    g.RemoveFindPathPoint(near);
    ASSERT_EQ(g.GetFindPathPoints().size(), 2u);
    EXPECT_EQ(g.GetFindPathPoints()[0].value, 1u);
    EXPECT_EQ(g.GetFindPathPoints()[1].value, 3u) << "the later of the two near points went";
    EXPECT_FLOAT_EQ(g.GetFindPathPoints()[1].pos[0], 5.0f);
}

TEST(InputGeom, VolumesOfThreeToTwelvePoints) {
    SInputGeom g;
    std::vector<float> pts(8, 0.0f);
    g.AddConvexVerts(100, 0, 0x105, pts);
    EXPECT_EQ(g.GetConvexVolumeCount(), 0) << "8 floats are not 3 points";
    // Ten floats make three whole points; the odd 7 at the end is dropped, which the check on
    // verts[9] confirms.
    pts = {0, 0, 0, 100, 0, 0, 0, 0, 100, 7};
    g.AddConvexVerts(300, 100, 0x105, pts);
    ASSERT_EQ(g.GetConvexVolumeCount(), 1);
    const SConvexVolume& v = g.GetConvexVolumes()[0];
    EXPECT_EQ(v.nverts, 3);
    EXPECT_EQ(v.area, 5) << "area & 255";
    EXPECT_FLOAT_EQ(v.hmax, 3.0f) << "the first height is the top";
    EXPECT_FLOAT_EQ(v.hmin, 1.0f);
    EXPECT_FLOAT_EQ(v.verts[9], 0.0f) << "points beyond the count stay zero";
    std::vector<float> thirteen(39, 1.0f);
    g.AddConvexVerts(100, 0, 1, thirteen);
    EXPECT_EQ(g.GetConvexVolumeCount(), 1) << "13 points do not fit a volume";
    // Twelve points are the most a volume takes. The points may even coincide, as they do here,
    // since the shape is not examined.
    std::vector<float> twelve(36, 1.0f);
    g.AddConvexVerts(100, 0, 1, twelve);
    EXPECT_EQ(g.GetConvexVolumeCount(), 2);
}

TEST(InputGeom, VolumeBoxTests) {
    SInputGeom none;
    const float lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
    // While vertices or the box are missing the answer is true, so a caller treats the box as
    // occupied until the geometry is ready.
    EXPECT_TRUE(none.VolInsectBox(lo, hi)) << "no vertices";
    SInputGeom g;
    AddFloor(g);
    EXPECT_TRUE(g.VolInsectBox(lo, hi)) << "no box yet";
    EXPECT_TRUE(g.HaveTri(lo, hi));
    const float blo[3] = {0, -100, 0}, bhi[3] = {1000, 1000, 1000};
    g.SetBox(blo, bhi);
    EXPECT_FALSE(g.VolInsectBox(lo, hi)) << "no volume";
    const std::vector<float> mark = Square(0, 0, 500);
    g.AddConvexVolume(mark.data(), 4, 0, 200, 4);
    const std::vector<float> cut = Square(600, 600, 300);
    g.AddConvexVolume(cut.data(), 4, 0, 200, 0);
    // These boxes are already in real-world floats, so the marking volume spans 0 to 5 and the
    // cut-out 6 to 9, both up to height 2. VolInsectBox accepts a box that overlaps the marking
    // volume, while HaveTri refuses the one crossing its edge at 5.
    const struct {
        float lo[3], hi[3];
        bool volume, rectangle;
    } cases[] = {
        {{1, 0.5f, 1}, {2, 1.5f, 2}, true, true},    // inside the marking volume
        {{1, 3, 1}, {2, 4, 2}, false, false},        // above it
        {{7, 0.5f, 7}, {8, 1.5f, 8}, false, false},  // in the cut-out: not a marking volume
        {{4, 0.5f, 4}, {6, 1.5f, 6}, true, false},   // across the marking volume's edge
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.VolInsectBox(c.lo, c.hi), c.volume) << c.lo[0];
        EXPECT_EQ(g.HaveTri(c.lo, c.hi), c.rectangle) << c.lo[0];
    }
    // Takes a centre and half extents instead of two corners. The first box straddles the floor;
    // the second reaches down only to 4.5.
    const float centre[3] = {5, 0, 5}, half[3] = {0.5f, 0.5f, 0.5f}, away[3] = {5, 5, 5};
    EXPECT_TRUE(g.BoxInsectMesh(centre, half, 0));
    EXPECT_FALSE(g.BoxInsectMesh(away, half, 0));
}

TEST(InputGeom, LinkTrianglesArePickedBySegmentOrPoint) {
    SInputGeom g;
    const float a[3] = {0, 100, 0}, b[3] = {0, 100, 100}, c[3] = {100, 100, 0};
    const float d[3] = {0, 200, 0}, e[3] = {0, 200, 100}, f[3] = {100, 200, 0};
    g.AddLinkTriangle(a, b, c, 1);  // lower, facing up
    g.AddLinkTriangle(d, e, f, 2);  // upper
    g.AddLinkTriangle(a, c, b, 3);  // lower again, facing down
    // The segment rises through the lower triangles at 100 before the upper one at 200, so the hit
    // nearest its start is taken. The two lower ones tie, and list order settles it. Unlike
    // RaycastMesh, the pick ignores which way a triangle faces.
    const float from[3] = {20, 0, 20}, to[3] = {20, 300, 20};
    g.RemoveLinkTriangle(from, to);
    ASSERT_EQ(g.GetLinkTriangles().size(), 2u);
    EXPECT_EQ(g.GetLinkTriangles()[0].flag, 2u) << "the first of the two lower ones went, hit from behind";
    EXPECT_EQ(g.GetLinkTriangles()[1].flag, 3u);
    // The point is 10 above the upper triangle, 0.1 in real-world units, which is close enough to
    // pick it.
    const float at[3] = {10, 210, 10};
    g.RemoveLinkTriangle(at);
    ASSERT_EQ(g.GetLinkTriangles().size(), 1u);
    EXPECT_EQ(g.GetLinkTriangles()[0].flag, 3u);
    const float off[3] = {10, 150, 10};
    g.RemoveLinkTriangle(off);
    EXPECT_EQ(g.GetLinkTriangles().size(), 1u) << "0.5 away on the height";
}

TEST(InputGeom, AccurateAndLinkTrianglesGoToTheMeshSharingCorners) {
    SNavTestMath();
    SInputGeom g;
    const float a[3] = {0, 0, 0}, b[3] = {100, 0, 0}, c[3] = {0, 0, 100};
    // Corners are shared after rounding to integer units: 100.01 and 0.01 become 100 and 0, so b2
    // falls together with b.
    const float b2[3] = {100.01f, 0, 0.01f}, d[3] = {100, 0, 100};
    g.AddAccurateTri(a, b, c, 0x300000);
    g.AddAccurateTri(b2, d, c, 7);
    const float la[3] = {100, 0, 100}, lb[3] = {200, 0, 100}, lc[3] = {200, 0, 200};
    g.AddLinkTriangle(la, lb, lc, 5);
    // Wholly within the cut-out below, which covers 200 to 400 on x and z and heights 0 to 10000,
    // so this triangle must not reach the mesh.
    const float inside[3][3] = {{250, 50, 250}, {250, 50, 300}, {300, 50, 300}};
    g.AddAccurateTri(inside[0], inside[1], inside[2], 9);
    const std::vector<float> cut = Square(200, 200, 200);
    g.AddConvexVolume(cut.data(), 4, 0, 10000, 0);
    g.AddIdName(3, "gate");
    // A repeated id replaces the earlier name, so two names remain; that count shows up in the
    // link triangle's flags below.
    g.AddIdName(3, "door");
    g.AddIdName(9, "tree");

    SDTNavMesh mesh;
    // Accurate triangles are written first and link triangles after them, so indices 0 to 5 belong
    // to the former and 6 to 8 to the latter. The six vertices are a, b, c, d, lb and lc.
    g.TransAccTriToNav(&mesh);
    ASSERT_EQ(mesh.GetAccurateTriCount(), 3u) << "the triangle in the cut-out is left out";
    EXPECT_EQ(mesh.GetAccurateVertCount(), 6u) << "b and b2, c and c, d and la share";
    const uint32_t* tris = mesh.GetAccurateTris();
    EXPECT_EQ(tris[3], tris[1]);
    EXPECT_EQ(tris[5], tris[2]);
    EXPECT_EQ(tris[6], tris[4]);
    // Accurate triangles get the bit 0x100000 on top of their own flag. It is already part of
    // 0x300000, which stays as it is, while 7 becomes 0x100007.
    EXPECT_EQ(mesh.GetAccurateTriFlags()[0], 0x300000u | 0x100000u);
    EXPECT_EQ(mesh.GetAccurateTriFlags()[1], 7u | 0x100000u);
    // The link flag moves up 20 bits and the name count fills the low ones: 5 and 2 give 0x500002.
    EXPECT_EQ(mesh.GetAccurateTriFlags()[2], (5u << 20) | 2u) << "the link flag over the name count";
    EXPECT_FLOAT_EQ(mesh.GetAccurateVerts()[tris[7] * 3], 200.0f) << "link corners back in integer units";
    ASSERT_EQ(mesh.GetNodeNames().size(), 2u);
    EXPECT_EQ(mesh.GetNodeNames().at(3), "door");
}

TEST(InputGeom, MeshLoadsLogWhatFails) {
    SRCLog log;
    SRCSetLog(&log);
    SInputGeom g;
    const float link[3] = {0, 0, 0};
    g.AddOffMeshConnection(link, link, 1.0f, 1, 0, 0);
    // LoadMesh takes real-world floats and does not scale them, so the height 2 comes back as 2 in
    // the bounds.
    const float verts[] = {0, 0, 0, 1, 0, 0, 0, 2, 1};
    const unsigned int tris[] = {0, 1, 2};
    ASSERT_TRUE(g.LoadMesh(verts, 3, tris, 1));
    EXPECT_EQ(g.GetOffMeshConnectionCount(), 0) << "a mesh load drops the links";
    EXPECT_FLOAT_EQ(g.GetMeshBoundsMax()[1], 2.0f) << "the box is the mesh's bounds";
    // Bounds taken from the mesh do not count as a set box.
    EXPECT_FALSE(g.IsBoxSet());
    EXPECT_FALSE(g.LoadMesh("/nonexistent/scene.obj"));
    // The successful load before logged nothing, so the failed one is message 0.
    ASSERT_EQ(log.GetMessageCount(), 1);
    EXPECT_STREQ(log.GetMessageText(0), "buildTiledNavigation: Could not load '/nonexistent/scene.obj'");
    EXPECT_FALSE(g.LoadMesh(nullptr, 3, tris, 1));
    EXPECT_STREQ(log.GetMessageText(1), "buildTiledNavigation: Could not load from memory'");
    // The log is a local object, so it must be unregistered before it goes out of scope.
    SRCSetLog(nullptr);
}

TEST(InputGeom, DrawingTheEditorObjects) {
    SInputGeom g;
    const std::vector<float> square = Square(0, 0, 100, 50);
    g.AddConvexVolume(square.data(), 4, 0, 100, 2);
    const float s[3] = {0, 0, 0}, e[3] = {400, 0, 0};
    // The two links differ in direction alone, so any difference in what is drawn comes from that.
    g.AddOffMeshConnection(s, e, 0.5f, 1, 0, 0);
    g.AddOffMeshConnection(s, e, 0.5f, 0, 0, 0);
    const float p[3] = {100, 0, 100};
    g.AddFindPathPoint(p, 4);
    const float a[3] = {0, 0, 0}, b[3] = {0, 0, 100}, c[3] = {100, 0, 0};
    g.AddLinkTriangle(a, b, c, 2);

    SDUDebugDraw vol;
    g.DrawConvexVolumes(&vol, 0);
    ASSERT_EQ(vol.GetTriChunks().size(), 1u);
    EXPECT_EQ(vol.GetTriChunks()[0].size(), 4u * 9) << "a top and two side triangles per edge";
    EXPECT_EQ(vol.GetTriChunks()[0][0].colour, 0x80ffff00u) << "area 2 in the brick-flag colour";
    // Vertex 3 opens the second triangle. Darkening halves the colour channels, 0xff to 0x7f, and
    // leaves the alpha of 0x80 alone.
    EXPECT_EQ(vol.GetTriChunks()[0][3].colour, 0x807f7f00u) << "bottoms darkened";
    EXPECT_EQ(vol.GetLines().size(), 4u * 6);
    EXPECT_EQ(vol.GetPoints().size(), 4u * 3);
    // Drawn positions are back in navigation floats: a point height of 50 is 0.5, plus 0.1 is 0.6,
    // which is drawn as 60.
    EXPECT_FLOAT_EQ(vol.GetPoints()[0].y, 60.0f) << "0.1 above the point";

    SDUDebugDraw links;
    g.DrawOffMeshConnections(&links, 0);
    // The list holds two entries per line. A link takes 4 + 160 + 16 + 4 = 184 entries, and the
    // extra arrow adds 4, so two links give 372.
    EXPECT_EQ(links.GetLines().size(), 2u * (4 + 160 + 16 + 4) + 4) << "one arrow more for the two-way link";
    EXPECT_EQ(links.GetLines()[0].colour, 0x40000000u);
    // Entry 164 is the first after the groups of 4 and 160, so it changes whenever something is
    // drawn before the arc.
    EXPECT_EQ(links.GetLines()[164].colour, 0xC0C00080u) << "the arc";

    SDUDebugDraw ball;
    g.DrawFindPathPoint(&ball);
    EXPECT_EQ(ball.GetLines().size(), 1600u);
    EXPECT_EQ(ball.GetLines()[0].colour, 0x800000ffu);

    SDUDebugDraw tri;
    g.DrawLinkTriangle(&tri);
    ASSERT_EQ(tri.GetTriChunks().size(), 1u);
    EXPECT_EQ(tri.GetTriChunks()[0].size(), 3u);
    ASSERT_EQ(tri.GetLines().size(), 6u);
    EXPECT_EQ(tri.GetLines()[0].colour, 0xFFFFFFFFu);
    // Colour is stored per entry; the last of the six belongs to the third edge, the one not drawn
    // in white.
    EXPECT_EQ(tri.GetLines()[5].colour, 0x80ffff00u) << "a-c in the flag colour";
}

}  // namespace
