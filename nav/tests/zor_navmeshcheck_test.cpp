/*
 * Damages one field at a time in a loaded tile and expects CheckNavMeshDate to return 0, naming
 * that tile's coordinates. Each mesh must pass the check before it is damaged, which yields 1 and
 * the coordinates (-1, -1), so a later failure can only come from the damage.
 */
#include <gtest/gtest.h>

#include <functional>

#include "nav/zor_navmesh.h"
#include "zor_navtestenv.h"

namespace {

TEST(NavMeshCheck, NamesTheFirstBadTile) {
    SNavTestMath();
    struct Case {
        const char* what;
        std::function<void(SDTMeshTile&)> spoil;
    } cases[] = {
        {"a vertex far past the block", [](SDTMeshTile& t) { t.polys[0].verts[1] = 60000; }},
        {"an off-mesh record before the array",
         [](SDTMeshTile& t) {
             // The polygon type sits in the top two bits. Once polygon 1 counts as off-mesh, its
             // record number is 1 - 100000, far before the array.
             t.polys[1].areaAndType = uint8_t(DT_POLYTYPE_OFFMESH << 6);
             t.header->offMeshBase = 100000;
         }},
        {"a tree escape past the block", [](SDTMeshTile& t) { t.bvTree[0].i = -100000; }},
        {"a detail vertex past the block", [](SDTMeshTile& t) { t.detailTris[1] = 200; }},
        {"a link past the link area", [](SDTMeshTile& t) { t.polys[0].firstLink = 5000; }},
        {"a link list in a circle",
         [](SDTMeshTile& t) {
             const uint32_t l = t.polys[0].firstLink;
             t.links[l].next = l;
         }},
    };
    const SDTNavMeshParams params = SNavSampleParams();
    for (const Case& c : cases) {
        // Each case needs its own mesh, since the damage stays. The two sound tiles beside (3, 7)
        // show that the check names the bad tile and not just the first one.
        NavTestMesh nav(params);
        ASSERT_NE(nav.Add(SNavSquareTile(params, 0, 0, 0)), 0u);
        ASSERT_NE(nav.Add(SNavSquareTile(params, 3, 7, 0)), 0u);
        ASSERT_NE(nav.Add(SNavSquareTile(params, 1, 0, 0)), 0u);
        int32_t x = 9, z = 9;
        ASSERT_EQ(nav.Mesh().CheckNavMeshDate(x, z), 1) << c.what;
        EXPECT_EQ(x, -1);
        EXPECT_EQ(z, -1);
        c.spoil(*nav.Mesh().GetTileAt(3, 7));
        EXPECT_EQ(nav.Mesh().CheckNavMeshDate(x, z), 0) << c.what;
        EXPECT_EQ(x, 3) << c.what;
        EXPECT_EQ(z, 7) << c.what;
    }
    SDTNavMesh empty;
    int32_t x = 0, z = 0;
    EXPECT_EQ(empty.CheckNavMeshDate(x, z), 1) << "a mesh without tiles passes";
}

TEST(NavMeshCheck, RecordsMustEndWithinTheBlock) {
    // The off-mesh connection is the block's last record: it ends exactly at the end.
    NavTestMesh nav(SNavSampleParams());
    ASSERT_NE(nav.Add(SNavSampleScene().tiles[0]), 0u);
    int32_t x = 0, z = 0;
    EXPECT_EQ(nav.Mesh().CheckNavMeshDate(x, z), 1);
    SDTMeshTile& t = *nav.Mesh().GetTileAt(0, 0);
    t.header->offMeshBase += 1;  // the connection's record now lies one before
    EXPECT_EQ(nav.Mesh().CheckNavMeshDate(x, z), 1);
    t.header->offMeshBase -= 2;  // and now one past: beyond the block
    EXPECT_EQ(nav.Mesh().CheckNavMeshDate(x, z), 0);
    t.header->offMeshBase += 1;
    // offMeshBase is back at its first value here, so the shorter block alone makes the check
    // fail.
    t.dataSize -= 18;  // the record starts inside the block but ends outside it
    EXPECT_EQ(nav.Mesh().CheckNavMeshDate(x, z), 0);
}

}  // namespace
