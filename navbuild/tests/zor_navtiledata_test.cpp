/*
 * Packs a small hand-made mesh into a runtime tile block and checks the block section by section,
 * down to single bytes. STileInput owns the source arrays and lends them out as creation
 * parameters; SBlock runs the creation, takes over the block and finds the sections from the
 * counts in its header. The tests vary the tile size, the off-mesh connections or single
 * parameters, and compare the results with values worked out by hand. The last test swaps the byte
 * order of a block there and back, where the header has to be in native order whenever the
 * sections are swapped.
 */
#include "navbuild/zor_navtiledata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "nav/zor_navmeshtypes.h"

namespace {

// One tile of side 4 cells (cs 0.5, ch 0.25) at (10, 0, 20): a square polygon 0 over the
// whole tile split at x = 2 into two quads, with their detail meshes, and off-mesh
// connections added by the tests.
struct STileInput {
    // Six corners in cells from the tile's minimum: 0 to 3 go round the left half, while 4 and 5
    // add the right edge at x = 4. The two polygons share corners 2 and 3.
    std::vector<uint16_t> verts = {0, 0, 0, 0, 0, 4, 2, 0, 4, 2, 0, 0, 4, 0, 4, 4, 0, 0};
    // Twelve entries a polygon: six vertex indices, then six neighbours, with 0xFFFF for an unused
    // slot or no neighbour. Polygon 0 is 0, 1, 2, 3 and names polygon 1 across its third edge,
    // from 2 to 3. Polygon 1 is 3, 2, 4, 5 and names polygon 0 across its first.
    std::vector<uint16_t> polys = {0,      1,      2,      3,      0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                   1,      0xFFFF, 0xFFFF, 0xFFFF, 3,      2,      4,      5,
                                   0xFFFF, 0xFFFF, 0,      0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::vector<uint16_t> flags = {1, 2};
    // 70 does not fit in six bits, so it shows what the block keeps of an area that is too large.
    std::vector<uint8_t> areas = {3, 70};
    // Four numbers a polygon: first vertex, vertex count, first triangle, triangle count. The
    // second mesh has 5 vertices from 4 on and 3 triangles from 2 on.
    std::vector<uint16_t> detailMeshes = {0, 4, 0, 2, 4, 5, 2, 3};
    std::vector<float> detailVerts;
    // Four bytes a triangle: three vertex indices local to its detail mesh, then a byte that is 0
    // here. Index 4 in the last three is the raised vertex in the middle of polygon 1.
    std::vector<uint8_t> detailTris = {0, 1, 2, 0, 0, 2, 3, 0, 0, 1, 4, 0, 1, 2, 4, 0, 2, 3, 4, 0};
    std::vector<float> offVerts, offRad;
    std::vector<uint16_t> offFlags;
    std::vector<uint8_t> offAreas, offDir;
    SDTNavMeshCreateParams params;

    STileInput() {
        // Detail vertices are world positions, not cells: a corner at cell (2, 4) lies at x = 10 +
        // 2 * 0.5 = 11 and z = 20 + 4 * 0.5 = 22. Each mesh lists its polygon's four corners
        // before anything extra.
        const float corners[] = {10, 0, 20, 10, 0, 22, 11, 0, 22, 11, 0, 20,
                                 11, 0, 22, 12, 0, 22, 12, 0, 20, 11, 0, 20};
        detailVerts.assign(corners, corners + 24);
        detailVerts.insert(detailVerts.end(), {11.5f, 0.5f, 21});  // the second polygon's extra vertex
    }
    // Adds one entry to each of the parallel arrays: six floats for the two ends, and one radius,
    // flag, area and direction. The area 65 is again more than six bits hold.
    void AddOffMesh(std::vector<float> startEnd, bool bothWays) {
        offVerts.insert(offVerts.end(), startEnd.begin(), startEnd.end());
        offRad.push_back(0.25f);
        offFlags.push_back(8);
        offAreas.push_back(65);
        offDir.push_back(bothWays);
    }
    // The parameters point into the vectors of this object, so call it after the arrays are final:
    // a vector that grows later may move and leave a dangling pointer. The result is a member,
    // valid as long as the object, and a test may change it before use.
    SDTNavMeshCreateParams* Params(int tileSize) {
        // Starts from zeros, so nothing is left over from an earlier call.
        params = SDTNavMeshCreateParams{};
        params.verts = verts.data();
        params.vertCount = int(verts.size() / 3);
        params.polys = polys.data();
        params.polyFlags = flags.data();
        params.polyAreas = areas.data();
        params.polyCount = 2;
        params.nvp = 6;
        params.detailMeshes = detailMeshes.data();
        params.detailVerts = detailVerts.data();
        params.detailVertsCount = int(detailVerts.size() / 3);
        params.detailTris = detailTris.data();
        params.detailTriCount = int(detailTris.size() / 4);
        params.offMeshConVerts = offVerts.data();
        params.offMeshConRad = offRad.data();
        params.offMeshConFlags = offFlags.data();
        params.offMeshConAreas = offAreas.data();
        params.offMeshConDir = offDir.data();
        // Counted from the radii, one for each connection. With none added the count is 0 and the
        // array pointers do not matter.
        params.offMeshConCount = int(offRad.size());
        params.userId = 77;
        params.tileX = 3;
        params.tileY = -2;
        const float bmin[3] = {10, 0, 20}, bmax[3] = {12, 1, 22};
        std::memcpy(params.bmin, bmin, sizeof(bmin));
        std::memcpy(params.bmax, bmax, sizeof(bmax));
        params.walkableHeight = 1.8f;
        params.walkableRadius = 0.4f;
        params.walkableClimb = 0.32f;
        params.cs = 0.5f;
        params.ch = 0.25f;
        // 0 turns portal marking off; 4 is the tile's side in cells, which makes the outer edges
        // portals.
        params.tileSize = tileSize;
        return &params;
    }
};

// The block's sections, laid out as the runtime lays them out.
struct SBlock {
    // Owns the block. The section pointers below point into it and end with it.
    std::unique_ptr<unsigned char[]> data;
    int size = 0;
    SDTMeshHeader* h = nullptr;
    int32_t* verts = nullptr;
    SDTPoly* polys = nullptr;
    SDTPolyDetail* details = nullptr;
    int32_t* detailVerts = nullptr;
    uint8_t* detailTris = nullptr;
    SDTBVNode* tree = nullptr;
    SDTOffMeshConnection* offMesh = nullptr;

    // Returns false when the creation is refused and also when the sections do not add up to the
    // reported size, so a layout that differs from the one assumed here fails at once.
    bool Make(SDTNavMeshCreateParams* params) {
        unsigned char* out = nullptr;
        if (!SDTCreateNavMeshData(params, &out, &size)) return false;
        // Ownership is taken before anything is read, so the block is freed on all later paths.
        data.reset(out);
        unsigned char* at = out;
        h = reinterpret_cast<SDTMeshHeader*>(at);
        at += sizeof(SDTMeshHeader);
        verts = reinterpret_cast<int32_t*>(at);
        // Three 32-bit integers a vertex.
        at += 12 * h->vertCount;
        polys = reinterpret_cast<SDTPoly*>(at);
        // The link section lies between the polygons and their details. It is stepped over, since
        // no test reads it.
        at += sizeof(SDTPoly) * h->polyCount + sizeof(SDTLink) * h->maxLinkCount;
        details = reinterpret_cast<SDTPolyDetail*>(at);
        at += sizeof(SDTPolyDetail) * h->detailMeshCount;
        detailVerts = reinterpret_cast<int32_t*>(at);
        at += 12 * h->detailVertCount;
        detailTris = at;
        at += 4 * h->detailTriCount;
        tree = reinterpret_cast<SDTBVNode*>(at);
        at += sizeof(SDTBVNode) * h->bvNodeCount;
        offMesh = reinterpret_cast<SDTOffMeshConnection*>(at);
        at += sizeof(SDTOffMeshConnection) * h->offMeshConCount;
        return at == out + size;
    }
};

TEST(DTTileData, TheBlockHoldsTheMeshInIntegerUnits) {
    STileInput in;
    SBlock b;
    ASSERT_TRUE(b.Make(in.Params(0)));
    const SDTMeshHeader& h = *b.h;
    EXPECT_EQ(h.magic, kNavTileMagic);
    EXPECT_EQ(h.version, 4);
    EXPECT_EQ(h.x, 3);
    EXPECT_EQ(h.y, -2);
    EXPECT_EQ(h.userId, 77u);
    EXPECT_EQ(h.polyCount, 2);
    EXPECT_EQ(h.vertCount, 6);
    // Two polygons of four edges each.
    EXPECT_EQ(h.maxLinkCount, 8) << "tile size 0: the edges only";
    EXPECT_EQ(h.detailMeshCount, 2);
    // Of the nine detail vertices given, the four corners of each polygon are dropped because the
    // polygon already has them: 9 - 4 - 4 = 1.
    EXPECT_EQ(h.detailVertCount, 1);
    EXPECT_EQ(h.detailTriCount, 5);
    // Two nodes are set aside for each polygon.
    EXPECT_EQ(h.bvNodeCount, 4);
    // Off-mesh polygons are numbered after the ground polygons, so their base is the ground count.
    EXPECT_EQ(h.offMeshBase, 2);
    // Lengths are stored as integers, 100 to a unit: 1.8 becomes 180.
    EXPECT_EQ(std::vector<int>({h.walkableHeight, h.walkableRadius, h.walkableClimb}),
              (std::vector<int>{180, 40, 32}));
    EXPECT_EQ(std::vector<int>(h.bmin, h.bmin + 3), (std::vector<int>{1000, 0, 2000}));
    EXPECT_EQ(std::vector<int>(h.bmax, h.bmax + 3), (std::vector<int>{1200, 100, 2200}));
    EXPECT_EQ(h.cellSize, 50);
    // Vertex 2 at cell (2, 0, 4) becomes (10 + 2 * 0.5) * 100 = 1100 and (20 + 4 * 0.5) * 100 =
    // 2200.
    EXPECT_EQ(std::vector<int>(b.verts + 6, b.verts + 9), (std::vector<int>{1100, 0, 2200}));

    const SDTPoly& p0 = b.polys[0];
    EXPECT_EQ(p0.vertCount, 4);
    EXPECT_EQ(p0.flags, 1);
    EXPECT_EQ(p0.GetArea(), 3);
    EXPECT_EQ(p0.GetType(), DT_POLYTYPE_GROUND);
    // The shift by one frees 0 to mean that an edge has no neighbour, so polygon 1 is stored as 2.
    EXPECT_EQ(std::vector<int>(p0.neis, p0.neis + 4), (std::vector<int>{0, 0, 2, 0})) << "neighbour + 1";
    // Only the low six bits of the area remain, and 70 becomes 6.
    EXPECT_EQ(b.polys[1].GetArea(), 70 & 63);
    EXPECT_EQ(b.polys[1].neis[0], 1);

    EXPECT_EQ(b.details[0].vertBase, 0);
    EXPECT_EQ(b.details[0].vertCount, 0);
    // The first polygon adds no vertex of its own, so the base of the second is still 0. Triangles
    // are kept whole, which is why its triangle base moves to 2.
    EXPECT_EQ(b.details[1].vertBase, 0);
    EXPECT_EQ(b.details[1].vertCount, 1);
    EXPECT_EQ(b.details[1].triBase, 2);
    EXPECT_EQ(std::vector<int>(b.detailVerts, b.detailVerts + 3), (std::vector<int>{1150, 50, 2100}));
    // The indices are copied unchanged: in the second mesh 0 to 3 still mean the polygon's
    // corners, and 4 means the first extra vertex.
    EXPECT_EQ(std::memcmp(b.detailTris, in.detailTris.data(), in.detailTris.size()), 0);
}

TEST(DTTileData, TileBorderEdgesBecomePortals) {
    STileInput in;
    SBlock b;
    ASSERT_TRUE(b.Make(in.Params(4)));
    // Polygon 0's edges: x = 0 (named neighbour 1 in the mesh, still a portal), z = 4,
    // the inner edge to polygon 1, z = 0.
    EXPECT_EQ(std::vector<int>(b.polys[0].neis, b.polys[0].neis + 4),
              (std::vector<int>{0x8004, 0x8002, 2, 0x8006}));
    // The high bit marks a portal and the low bits give its side. From the edges of both polygons,
    // 0 is the maximum x, 2 the maximum z, 4 the minimum x and 6 the minimum z.
    EXPECT_EQ(std::vector<int>(b.polys[1].neis, b.polys[1].neis + 4),
              (std::vector<int>{1, 0x8002, 0x8000, 0x8006}));
    // Six of the eight edges lie on the border, and each portal reserves two more links: 8 + 12 =
    // 20.
    EXPECT_EQ(b.h->maxLinkCount, 8 + 2 * 6);
}

TEST(DTTileData, OffMeshConnectionsStartingInsideAreStored) {
    STileInput in;
    in.AddOffMesh({10.5f, 0, 20.5f, 11.5f, 0, 21.5f}, true);  // inside to inside
    in.AddOffMesh({9, 0, 21, 11, 0, 21}, true);               // starts outside: not stored
    in.AddOffMesh({10, 0, 21, 12, 0, 21}, false);             // from the minimum x to the maximum x
    SBlock b;
    ASSERT_TRUE(b.Make(in.Params(0)));
    // The start point decides whether a connection is stored, so the second is left out although
    // it ends inside.
    EXPECT_EQ(b.h->offMeshConCount, 2);
    EXPECT_EQ(b.h->polyCount, 4);
    EXPECT_EQ(b.h->vertCount, 6 + 4);
    // Inside end points: both of the first, the end of the second, the start of the third.
    EXPECT_EQ(b.h->maxLinkCount, 8 + 2 * 4);
    const SDTOffMeshConnection& c0 = b.offMesh[0];
    EXPECT_EQ(std::vector<int>(c0.pos, c0.pos + 6), (std::vector<int>{1050, 0, 2050, 1150, 0, 2150}));
    EXPECT_EQ(c0.rad, 25);
    EXPECT_EQ(c0.poly, 2u);
    EXPECT_EQ(c0.flags, 1);
    EXPECT_EQ(c0.side, kDTOffMeshInside);
    const SDTOffMeshConnection& c1 = b.offMesh[1];
    // The third input is the second one stored. Its polygon is the base 2 plus its stored position
    // 1, so skipped inputs leave no gap.
    EXPECT_EQ(c1.poly, 3u);
    EXPECT_EQ(c1.flags, 0);
    EXPECT_EQ(c1.side, 0) << "on the maximum x lies outside, beyond +x";
    const SDTPoly& op = b.polys[3];
    EXPECT_EQ(op.GetType(), DT_POLYTYPE_OFFMESH);
    EXPECT_EQ(op.GetArea(), 65 & 63);
    EXPECT_EQ(op.flags, 8);
    EXPECT_EQ(op.vertCount, 2);
    // Each stored connection adds two vertices after the six of the mesh, so the second one starts
    // at 6 + 2 = 8.
    EXPECT_EQ(op.verts[0], 8);
    EXPECT_EQ(std::vector<int>(b.verts + 8 * 3, b.verts + 10 * 3),
              (std::vector<int>{1000, 0, 2100, 1200, 0, 2100}));
}

TEST(DTTileData, TheTreeSplitsByTheLongestAxisAndLeavesItsLastNodeZero) {
    STileInput in;
    SBlock b;
    ASSERT_TRUE(b.Make(in.Params(0)));
    // Root over both polygons, then the leaves in x order; the fourth node of the section
    // stays zero. The second polygon's raised detail vertex lies below base + nvp, so the
    // boxes stay flat.
    EXPECT_EQ(b.tree[0].i, -3);
    EXPECT_EQ(std::vector<int>(b.tree[0].bmax, b.tree[0].bmax + 3), (std::vector<int>{4, 0, 4}));
    EXPECT_EQ(b.tree[1].i, 0);
    EXPECT_EQ(b.tree[2].i, 1);
    EXPECT_EQ(std::vector<int>(b.tree[2].bmin, b.tree[2].bmin + 3), (std::vector<int>{2, 0, 0}));
    const SDTBVNode zero{};
    EXPECT_EQ(std::memcmp(&b.tree[3], &zero, sizeof(zero)), 0);

    // One polygon: a leaf and a zero node; its box widens by the detail vertices from
    // base + nvp only.
    STileInput one;
    // Twelve entries keep polygon 0 alone.
    one.polys.resize(12);
    one.polys[6] = 0xFFFF;
    one.polys[3] = 0xFFFF;  // a triangle 0, 1, 2
    // Eight detail vertices from 0 on, and one triangle.
    one.detailMeshes = {0, 8, 0, 1};
    one.detailVerts = {10, 0, 20, 10, 0, 22, 11, 0, 22};
    one.detailVerts.insert(one.detailVerts.end(), {30, 0, 40, 30, 0, 40, 30, 0, 40});  // 3..5 not read
    one.detailVerts.insert(one.detailVerts.end(), {11.5f, 0, 21, 10.5f, 2, 20.5f});    // 6 and 7 widen
    // The parameters are taken after the arrays were replaced, and the two counts that still
    // describe the original pair of polygons are set by hand.
    SDTNavMeshCreateParams* p = one.Params(0);
    p->polyCount = 1;
    p->detailTriCount = 1;
    SBlock t;
    ASSERT_TRUE(t.Make(p));
    EXPECT_EQ(t.h->bvNodeCount, 2);
    EXPECT_EQ(t.tree[0].i, 0);
    EXPECT_EQ(std::vector<int>(t.tree[0].bmin, t.tree[0].bmin + 3), (std::vector<int>{0, 0, 0}));
    // The triangle alone reaches (2, 0, 4). Vertex 6 lies at x = (11.5 - 10) / 0.5 = 3, and vertex
    // 7 has the height 2 / 0.5 = 4, so heights in the tree use the cell size and not the cell
    // height. Had vertices 3 to 5 been read, x would reach (30 - 10) / 0.5 = 40.
    EXPECT_EQ(std::vector<int>(t.tree[0].bmax, t.tree[0].bmax + 3), (std::vector<int>{3, 4, 4}));
    EXPECT_EQ(std::memcmp(&t.tree[1], &zero, sizeof(zero)), 0);
}

TEST(DTTileData, BadParametersAreRefusedWithoutABlock) {
    // Each case spoils one parameter of an otherwise good set. Some raise a count without adding
    // data, such as 65535 vertices, so the refusal has to come before the arrays are read that
    // far.
    struct Case {
        const char* name;
        void (*spoil)(SDTNavMeshCreateParams&);
    } cases[] = {
        {"nvp 7", [](SDTNavMeshCreateParams& p) { p.nvp = 7; }},
        {"nvp 0", [](SDTNavMeshCreateParams& p) { p.nvp = 0; }},
        {"no vertices", [](SDTNavMeshCreateParams& p) { p.vertCount = 0; }},
        {"65535 vertices", [](SDTNavMeshCreateParams& p) { p.vertCount = 65535; }},
        {"vertices missing", [](SDTNavMeshCreateParams& p) { p.verts = nullptr; }},
        {"no polygons", [](SDTNavMeshCreateParams& p) { p.polyCount = 0; }},
        {"polygons missing", [](SDTNavMeshCreateParams& p) { p.polys = nullptr; }},
        {"flags missing", [](SDTNavMeshCreateParams& p) { p.polyFlags = nullptr; }},
        {"areas missing", [](SDTNavMeshCreateParams& p) { p.polyAreas = nullptr; }},
        {"a negative triangle count", [](SDTNavMeshCreateParams& p) { p.detailTriCount = -1; }},
        {"a negative off-mesh count", [](SDTNavMeshCreateParams& p) { p.offMeshConCount = -1; }},
        {"detail meshes missing", [](SDTNavMeshCreateParams& p) { p.detailMeshes = nullptr; }},
        {"detail vertices missing", [](SDTNavMeshCreateParams& p) { p.detailVerts = nullptr; }},
        {"detail triangles missing", [](SDTNavMeshCreateParams& p) { p.detailTris = nullptr; }},
        {"off-mesh arrays missing", [](SDTNavMeshCreateParams& p) { p.offMeshConCount = 1; }},
        {"a detail mesh without the polygon's corners",
         [](SDTNavMeshCreateParams& p) { const_cast<uint16_t*>(p.detailMeshes)[1] = 3; }},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because the last one writes through the parameters into the
        // detail array itself.
        STileInput in;
        SDTNavMeshCreateParams* p = in.Params(4);
        c.spoil(*p);
        // The outputs start at values that no creation would give, so a refusal that still wrote a
        // null pointer or a size of 0 would be noticed.
        unsigned char sentinel = 0;
        unsigned char* out = &sentinel;
        int size = -5;
        EXPECT_FALSE(SDTCreateNavMeshData(p, &out, &size)) << c.name;
        EXPECT_EQ(out, &sentinel) << c.name;
        EXPECT_EQ(size, -5) << c.name;
    }
    unsigned char* out = nullptr;
    int size = 0;
    EXPECT_FALSE(SDTCreateNavMeshData(nullptr, &out, &size));
}

TEST(DTTileData, TwoSwapsRestoreTheBytes) {
    STileInput in;
    // Gives the off-mesh section content, so that its swap is covered too.
    in.AddOffMesh({10.5f, 0, 20.5f, 11.5f, 0, 21.5f}, true);
    SBlock b;
    ASSERT_TRUE(b.Make(in.Params(4)));
    const std::vector<unsigned char> original(b.data.get(), b.data.get() + b.size);
    unsigned char* d = b.data.get();

    // To the other order: the sections while the header is still native, then the header.
    ASSERT_TRUE(SDTNavMeshDataSwapEndian(d, b.size));
    // The section swap reads the counts from the header, so the header is turned last on the way
    // out and first on the way back.
    ASSERT_TRUE(SDTNavMeshHeaderSwapEndian(d, b.size));
    EXPECT_NE(std::vector<unsigned char>(d, d + b.size), original);
    EXPECT_EQ(d[0], 0x44) << "'D' first in the other order";
    // With the header in the other order its magic does not match, and the sections are left
    // alone.
    EXPECT_FALSE(SDTNavMeshDataSwapEndian(d, b.size)) << "a foreign header";
    // And back: the header first.
    ASSERT_TRUE(SDTNavMeshHeaderSwapEndian(d, b.size));
    ASSERT_TRUE(SDTNavMeshDataSwapEndian(d, b.size));
    EXPECT_EQ(std::vector<unsigned char>(d, d + b.size), original);

    // Another magic, or a block shorter than its sections, changes nothing.
    std::vector<unsigned char> other = original;
    // One flipped bit is enough to make the magic wrong in both byte orders.
    other[0] ^= 1;
    EXPECT_FALSE(SDTNavMeshHeaderSwapEndian(other.data(), int(other.size())));
    EXPECT_FALSE(SDTNavMeshDataSwapEndian(other.data(), int(other.size())));
    // One byte short of what the header's counts add up to.
    EXPECT_FALSE(SDTNavMeshDataSwapEndian(d, b.size - 1));
    // 99 bytes are too few to hold a header.
    EXPECT_FALSE(SDTNavMeshHeaderSwapEndian(d, 99));
    // The two refusals on the real block must not have changed a byte, not even part of a section.
    EXPECT_EQ(std::vector<unsigned char>(d, d + b.size), original);
}

}  // namespace
