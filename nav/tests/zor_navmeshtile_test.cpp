/*
 * Exercises the navigation mesh's tile store: adding and removing tiles, linking them across
 * borders, refusing bad blocks and stale references, off-mesh connections, saved tile state and
 * cubes. The NavTiles fixture prepares a fresh mesh for each test; its Add helpers write a tile
 * description to a byte block, keep that block in the fixture and hand the mesh a pointer to it.
 * Tests then find tiles by reference or position and compare the link counts from LinksByTile.
 * Field, PutField and PutNode work on raw block bytes, so that a valid block can be spoiled in one
 * place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "nav/zor_navmesh.h"
#include "zor_navtestenv.h"

namespace {

// Links of a tile's polygons by the tile they reach.
std::map<int32_t, int> LinksByTile(const SDTNavMesh& mesh, const SDTMeshTile* tile) {
    // Keyed by the tile's x alone, so the tests that count links keep their tiles in the row y =
    // 0. Key -1 gathers links whose reference finds no tile.
    std::map<int32_t, int> n;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        for (uint32_t l = tile->polys[i].firstLink; l != kNavNullLink; l = tile->links[l].next) {
            const SDTMeshTile* to = mesh.GetTileByRef(tile->links[l].ref);
            ++n[to ? to->header->x : -1];
        }
    }
    return n;
}

// Copies the bytes out because the offset into the block need not be aligned for an int32_t. The
// caller must keep at + 4 within the block; nothing here checks it.
int32_t Field(const std::vector<uint8_t>& b, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, &b[at], 4);
    return v;
}

void PutField(std::vector<uint8_t>& b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// Writes the polygon or escape of bounding-volume node `node` of a tile block.
void PutNode(std::vector<uint8_t>& b, int32_t node, int32_t value) {
    // Counts come in the order the arrays lie in the block, which is not header order: the vertex
    // count at 24 precedes the polygon count at 20. A square with 4 vertices and 2 polygons has
    // its third array at 100 + 4 * 12 + 2 * 32 = 212.
    const int64_t counts[] = {Field(b, 24), Field(b, 20), Field(b, 28),
                              Field(b, 32), Field(b, 36), Field(b, 40)};
    const int64_t sizes[] = {12, 32, 12, 8, 12, 4};
    int64_t tree = 100;
    for (int i = 0; i < 6; ++i) tree += counts[i] * sizes[i];
    // A node takes 16 bytes with this value in its last four. Zero or more names a polygon; a
    // negative value is an escape, the number of nodes to skip.
    PutField(b, static_cast<size_t>(tree + 16 * node + 12), value);
}

class NavTiles : public ::testing::Test {
protected:
    void SetUp() override {
        SNavTestMath();
        m_Params = SNavSampleParams();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a mesh
        // that failed to start.
        ASSERT_TRUE(m_Mesh.Init(&m_Params));
    }
    // A ref of 0 leaves the slot to the mesh; another value asks for the slot and salt it encodes.
    // The block is stored even when the tile is refused, so indexes into m_Blocks count calls of
    // Add, not tiles in the mesh.
    uint32_t Add(const SNavTileDesc& t, uint32_t ref = 0) {
        m_Blocks.push_back(SWriteTileBlock(t, m_Params.cellShift));
        return m_Mesh.AddTile(m_Blocks.back().data(), int32_t(m_Blocks.back().size()), 0, ref);
    }
    uint32_t AddSquare(int32_t x, int32_t y, uint32_t ref = 0) {
        return Add(SNavSquareTile(m_Params, x, y, 0), ref);
    }

    SDTNavMeshParams m_Params;
    SDTNavMesh m_Mesh;
    std::deque<std::vector<uint8_t>> m_Blocks;  // blocks stay where the mesh uses them
};

TEST_F(NavTiles, AddingLinksBothWaysAndRemovingUnlinks) {
    // Grid columns 0 and 2 leave a gap, so neither tile has a neighbour until the middle one
    // arrives.
    const uint32_t left = AddSquare(0, 0), right = AddSquare(2, 0);
    ASSERT_NE(left, 0u);
    ASSERT_NE(right, 0u);
    const SDTMeshTile* l = m_Mesh.GetTileByRef(left);
    const SDTMeshTile* r = m_Mesh.GetTileByRef(right);
    EXPECT_EQ(LinksByTile(m_Mesh, l), (std::map<int32_t, int>{{0, 2}}));  // the two inner links only

    const uint32_t mid = AddSquare(1, 0);
    ASSERT_NE(mid, 0u);
    const SDTMeshTile* m = m_Mesh.GetTileByRef(mid);
    // One link to each neighbour plus its own two inner links. The neighbours must each gain one
    // link back, though they were added earlier.
    EXPECT_EQ(LinksByTile(m_Mesh, m), (std::map<int32_t, int>{{0, 1}, {1, 2}, {2, 1}}));
    EXPECT_EQ(LinksByTile(m_Mesh, l), (std::map<int32_t, int>{{0, 2}, {1, 1}}));
    EXPECT_EQ(LinksByTile(m_Mesh, r), (std::map<int32_t, int>{{1, 1}, {2, 2}}));
    // The border link covers the shared edge.
    const SDTPoly& b = l->polys[1];  // the polygon on the +x border
    // Inner links share the list with border links, so the walk goes on until it finds side 0, the
    // +x border.
    uint32_t k = b.firstLink;
    while (k != kNavNullLink && l->links[k].side != 0) k = l->links[k].next;
    ASSERT_NE(k, kNavNullLink);
    EXPECT_EQ(l->links[k].bmin, 0);
    EXPECT_EQ(l->links[k].bmax, 254);  // the edge rectangles are one unit short at each end
    EXPECT_EQ(m_Mesh.GetTileByPolyRef(l->links[k].ref, nullptr), m);

    uint8_t* data = nullptr;
    int32_t size = 0;
    ASSERT_EQ(m_Mesh.RemoveTile(mid, &data, &size, 1), 1);
    EXPECT_EQ(data, m_Blocks[2].data());  // not the mesh's: handed back
    EXPECT_EQ(LinksByTile(m_Mesh, l), (std::map<int32_t, int>{{0, 2}}));
    EXPECT_EQ(LinksByTile(m_Mesh, r), (std::map<int32_t, int>{{2, 2}}));
    // The reference carries the slot's salt. Removal changes the salt, so the old reference must
    // fail in lookups and in a second removal.
    EXPECT_EQ(m_Mesh.GetTileByRef(mid), nullptr) << "stale";
    EXPECT_EQ(m_Mesh.GetPolyByRef(mid), nullptr);
    EXPECT_EQ(m_Mesh.RemoveTile(mid, nullptr, nullptr, 1), 0);
    EXPECT_EQ(m_Mesh.GetTileAt(1, 0), nullptr);
    // Added again, the slot's new salt gives a new reference.
    const uint32_t again = AddSquare(1, 0);
    EXPECT_NE(again, mid);
    EXPECT_EQ(LinksByTile(m_Mesh, l), (std::map<int32_t, int>{{0, 2}, {1, 1}}));
}

TEST_F(NavTiles, RefusedTiles) {
    const uint32_t first = AddSquare(0, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(AddSquare(0, 0), 0u) << "position taken";
    // Position (3, 3) is free, so here and on the next line the reference alone causes the
    // refusal.
    EXPECT_EQ(AddSquare(3, 3, first), 0u) << "stored reference of a slot in use";
    EXPECT_EQ(AddSquare(3, 3, m_Mesh.EncodePolyId(0, 64, 0)), 0u) << "slot beyond the pool";

    // Corrupt blocks: every one is refused before anything is written.
    const std::vector<uint8_t> good = SWriteTileBlock(SNavSquareTile(m_Params, 4, 4, 0), m_Params.cellShift);
    // Offsets used by the cases: 0 magic, 4 version, 8 and 12 grid position, 20 polygon count, 44
    // tree node count. The first polygon starts at 100 + 4 * 12 = 148, past the header and four
    // vertices, so its first inner neighbour is at 168 and its vertex count at 178.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"magic", [](auto& b) { b[0] ^= 1; }},
        {"version 5", [](auto& b) { b[4] = 5; }},
        {"shorter than a header", [](auto& b) { b.resize(99); }},
        {"arrays overrun the block", [](auto& b) { b.resize(b.size() - 1); }},
        {"polygon count overruns", [](auto& b) { b[20] = 200; }},
        {"negative count", [](auto& b) { std::memset(&b[28], 0xFF, 4); }},
        {"vertex index", [](auto& b) { b[100 + 4 * 12 + 4] = 9; }},
        {"vertex count above six", [](auto& b) { b[100 + 4 * 12 + 30] = 7; }},
        {"inner neighbour", [](auto& b) { b[100 + 4 * 12 + 20] = 9; }},
        {"leaf polygon", [](auto& b) { PutNode(b, 1, 7); }},  // node 0 is the root, node 1 a leaf
        {"escape far below the tree", [](auto& b) { PutNode(b, 0, -0x7FFFFFFF); }},
        {"smallest escape", [](auto& b) { PutNode(b, 0, INT32_MIN); }},
        {"escape past the tree end", [](auto& b) { PutNode(b, 0, -(Field(b, 44) + 1)); }},
        {"grid x at the 32-bit end", [](auto& b) { PutField(b, 8, INT32_MAX); }},
        {"grid y at the 32-bit end", [](auto& b) { PutField(b, 12, INT32_MIN); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one fault from hiding another.
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        EXPECT_EQ(m_Mesh.AddTile(bad.data(), int32_t(bad.size()), 0, 0), 0u) << c.what;
        EXPECT_EQ(m_Mesh.GetTileAt(4, 4), nullptr) << c.what;
    }
    // The untouched block must still be accepted, which shows that the refusals came from the
    // spoiled bytes and that none of them took position (4, 4).
    std::vector<uint8_t> ok = good;
    EXPECT_NE(m_Mesh.AddTile(ok.data(), int32_t(ok.size()), 0, 0), 0u);
}

TEST_F(NavTiles, FullLinkAreaDropsLinks) {
    SNavTileDesc t = SNavSquareTile(m_Params, 0, 0, 0);
    // Room for one link: the first inner link takes it, then the second inner link and the border
    // link are dropped while the tile itself is accepted. The neighbour has its own link area and
    // still gets all three of its links.
    t.linkCapacity = 1;
    ASSERT_NE(Add(t), 0u);
    SNavTileDesc n = SNavSquareTile(m_Params, 1, 0, 0);
    ASSERT_NE(Add(n), 0u);
    const SDTMeshTile* first = m_Mesh.GetTileAt(0, 0);
    EXPECT_EQ(LinksByTile(m_Mesh, first), (std::map<int32_t, int>{{0, 1}}));
    EXPECT_EQ(LinksByTile(m_Mesh, m_Mesh.GetTileAt(1, 0)), (std::map<int32_t, int>{{0, 1}, {1, 2}}));
}

TEST_F(NavTiles, OffMeshConnections) {
    // One-way connection inside a tile: start and end both on the floor.
    SNavTileDesc t = SNavSquareTile(m_Params, 0, 0, 0);
    t.offMesh.push_back(SNavOffMeshDesc{{-900, 0, -900}, {-300, 0, -300}, 60, false});
    t.offMesh.push_back(SNavOffMeshDesc{{-800, 0, -800}, {-200, 400, -200}, 60, true});  // end in the air
    ASSERT_NE(Add(t), 0u);
    const SDTMeshTile* tile = m_Mesh.GetTileAt(0, 0);
    // Keeps list order, which the checks below rely on to tell the end link from the start link.
    auto linksOf = [&](uint32_t poly) {
        std::vector<std::pair<uint32_t, uint8_t>> out;  // target polygon, edge
        for (uint32_t l = tile->polys[poly].firstLink; l != kNavNullLink; l = tile->links[l].next) {
            out.emplace_back(m_Mesh.DecodePolyIdPoly(tile->links[l].ref), tile->links[l].edge);
        }
        return out;
    };
    // Polygons 0 and 1 are the floor, 2 and 3 the connections.
    const auto one = linksOf(2);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].second, 1);  // newest first: the end ...
    EXPECT_EQ(one[1].second, 0);  // ... then the start
    const auto air = linksOf(3);
    ASSERT_EQ(air.size(), 1u) << "no polygon near the raised end";
    EXPECT_EQ(air[0].second, 0);
    // Back links: from the start polygons only (the first is one-way, the second has no end).
    int back = 0;
    for (uint32_t p = 0; p < 2; ++p) {
        // Polygon numbers from 2 up are connections, so this counts floor links that lead into
        // one.
        for (const auto& [to, edge] : linksOf(p)) back += to >= 2 ? 1 : 0;
    }
    EXPECT_EQ(back, 2);
    // The end vertex moved onto the floor.
    const int32_t* v = &tile->verts[tile->polys[2].verts[1] * 3];
    EXPECT_EQ(v[1], 0);
}

TEST_F(NavTiles, TileStateRoundTrip) {
    const uint32_t ref = AddSquare(0, 0);
    SDTMeshTile* tile = m_Mesh.GetTile(0);
    ASSERT_EQ(m_Mesh.GetTileStateSize(tile), 12 + 4 * 2);
    // Flags change on polygon 0 and the area on polygon 1, so the round trip has to cover both
    // polygons and both fields. The tile reference has polygon index 0, hence ref | 1 for the
    // second.
    m_Mesh.SetPolyFlags(ref, 0x1234);
    m_Mesh.SetPolyArea(ref | 1, 17);
    std::vector<uint8_t> state(m_Mesh.GetTileStateSize(tile));
    // The state needs 12 + 4 * 2 = 20 bytes; a buffer of 19 is refused.
    EXPECT_EQ(m_Mesh.StoreTileState(tile, state.data(), int32_t(state.size()) - 1), 0);
    ASSERT_EQ(m_Mesh.StoreTileState(tile, state.data(), int32_t(state.size())), 1);
    m_Mesh.SetPolyFlags(ref, 1);
    m_Mesh.SetPolyArea(ref | 1, 2);
    ASSERT_EQ(m_Mesh.RestoreTileState(tile, state.data(), int32_t(state.size())), 1);
    EXPECT_EQ(m_Mesh.GetPolyFlags(ref), 0x1234);
    EXPECT_EQ(m_Mesh.GetPolyArea(ref | 1), 17);

    std::vector<uint8_t> bad = state;
    bad[4] = 2;
    EXPECT_EQ(m_Mesh.RestoreTileState(tile, bad.data(), int32_t(bad.size())), 0);
    ASSERT_EQ(m_Mesh.RemoveTile(ref, nullptr, nullptr, 0), 1);
    AddSquare(0, 0);
    // The new tile looks the same and sits at the same place, but the saved state belongs to the
    // old reference.
    EXPECT_EQ(m_Mesh.RestoreTileState(m_Mesh.GetTileAt(0, 0), state.data(), int32_t(state.size())), 0)
        << "stale";
    EXPECT_EQ(m_Mesh.GetTileStateSize(nullptr), 0);
}

TEST_F(NavTiles, CubesAtTakenPositionsAreRefused) {
    SDTNavMeshCube a;
    a.x = 3;
    ASSERT_EQ(m_Mesh.AddCube(a), 1);
    SDTNavMeshCube b;
    b.x = 3;
    uint8_t* data = new uint8_t[4];
    b.brickData = data;
    EXPECT_EQ(m_Mesh.AddCube(b), 0);
    // A refused cube leaves its brick data with the caller, which is why the test deletes the
    // array itself.
    EXPECT_EQ(b.brickData, data);
    delete[] data;
}

}  // namespace
