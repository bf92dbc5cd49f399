#include "nav/zor_navmesh.h"

#include <gtest/gtest.h>

#include <cstring>

#include "zor_navtestenv.h"

namespace {

SDTNavMeshParams Params(int32_t maxTiles, int32_t maxPolys, int32_t maxNodes = 256, int32_t maxCubes = 16) {
    SDTNavMeshParams p = SNavSampleParams();
    p.maxTiles = maxTiles;
    p.maxPolys = maxPolys;
    p.maxNodes = maxNodes;
    p.maxCubes = maxCubes;
    return p;
}

// Pools beyond any map and shifts that overflow are refused before the pools are made
// (an 88-byte main file used to reserve gigabytes).
TEST(NavMesh, ImplausibleParamsAreRefused) {
    struct Case {
        const char* what;
        int32_t SDTNavMeshParams::*field;
        int32_t value;
    } cases[] = {
        {"tile pool", &SDTNavMeshParams::maxTiles, kNavMaxTilePool + 1},
        {"cube pool", &SDTNavMeshParams::maxCubes, 0x7FFFFFFF},
        {"tile and cell shifts overflow", &SDTNavMeshParams::tileShift, 0x7FFFFFF0},
        {"negative cell shift", &SDTNavMeshParams::cellShift, -1},
        {"cube and brick shifts above 31", &SDTNavMeshParams::cubeBrickShift, 28},
    };
    for (const Case& c : cases) {
        SDTNavMeshParams p = Params(4, 4);
        p.*c.field = c.value;
        SDTNavMesh mesh;
        EXPECT_FALSE(mesh.Init(&p)) << c.what;
        EXPECT_EQ(mesh.GetMaxTiles(), 0) << c.what;
    }
}

TEST(NavMesh, ReferenceLayout) {
    struct Case {
        int32_t maxTiles, maxPolys, maxNodes;
        bool ok;
        int32_t tileBits, polyBits;
    } cases[] = {
        {1, 1, 256, true, 1, 1},
        {4, 64, 256, true, 2, 6},
        {5, 6, 65535, true, 3, 3},
        {1 << 14, 1 << 12, 256, true, 14, 12},
        {1 << 14, 1 << 13, 256, false, 0, 0},
        {4, 64, 65536, false, 0, 0},
    };
    for (const Case& c : cases) {
        SDTNavMesh* mesh = new SDTNavMesh;
        const SDTNavMeshParams p = Params(c.maxTiles, c.maxPolys, c.maxNodes);
        EXPECT_EQ(mesh->Init(&p), c.ok) << c.maxTiles << " " << c.maxPolys;
        EXPECT_EQ(mesh->IsInitialized(), c.ok);
        if (c.ok) {
            EXPECT_EQ(mesh->GetTileBits(), c.tileBits);
            EXPECT_EQ(mesh->GetPolyBits(), c.polyBits);
            EXPECT_EQ(mesh->GetSaltBits(), 32 - c.tileBits - c.polyBits);
            EXPECT_EQ(mesh->GetCubeCount(), 16);  // the pool size, not the cubes in use
        }
        EXPECT_EQ(mesh->Release(), 0u);
    }
}

TEST(NavMesh, SingleTileMesh) {
    const SDTNavMeshParams p = Params(4, 64);
    std::vector<uint8_t> block = SWriteTileBlock(SNavSquareTile(p, 2, 3, 50), p.cellShift);
    SDTNavMesh mesh;
    ASSERT_TRUE(mesh.Init(block.data(), int32_t(block.size()), 0, 512));
    EXPECT_EQ(mesh.GetMaxTiles(), 1);
    EXPECT_EQ(mesh.GetParams()->maxPolys, 2);
    EXPECT_EQ(mesh.GetParams()->tileWidth, 1024);
    EXPECT_NE(mesh.GetTileAt(2, 3), nullptr);
    std::vector<uint8_t> bad = block;
    bad[4] = 5;
    SDTNavMesh refused;
    EXPECT_FALSE(refused.Init(bad.data(), int32_t(bad.size()), 0, 512));
}

TEST(NavMesh, ReferencesCarryIntoTheSalt) {
    // Four slots: tile index + 1 of slot 3 is 4, which lands in the lowest salt bit.
    SDTNavMesh mesh;
    const SDTNavMeshParams p = Params(4, 64);
    ASSERT_TRUE(mesh.Init(&p));
    const uint32_t stored = SNavTileRefFor(p, 3);
    EXPECT_EQ(mesh.DecodePolyIdTile(stored), 3u);
    EXPECT_EQ(mesh.DecodePolyIdSalt(stored), 1u);
    std::vector<uint8_t> block = SWriteTileBlock(SNavSquareTile(p, 0, 0, 0), p.cellShift);
    const uint32_t ref = mesh.AddTile(block.data(), int32_t(block.size()), 0, stored);
    ASSERT_EQ(ref, stored);
    const SDTMeshTile* tile = mesh.GetTileByRef(ref);
    ASSERT_EQ(tile, mesh.GetTile(3));
    EXPECT_EQ(tile->salt, 1u);
    EXPECT_EQ(mesh.GetTileRef(tile), stored);
    EXPECT_NE(mesh.GetPolyByRef(ref | 1), nullptr);
    EXPECT_EQ(mesh.GetPolyByRef(ref | 2), nullptr);  // two polygons only
    EXPECT_EQ(mesh.GetTileRefAt(0, 0), stored);
}

TEST(NavMesh, InvalidReferencesNameNothing) {
    SDTNavMesh mesh;
    const SDTNavMeshParams p = Params(3, 64);  // two tile bits, slot index 3 does not exist
    ASSERT_TRUE(mesh.Init(&p));
    std::vector<uint8_t> block = SWriteTileBlock(SNavSquareTile(p, 0, 0, 0), p.cellShift);
    const uint32_t ref = mesh.AddTile(block.data(), int32_t(block.size()), 0, 0);
    ASSERT_NE(ref, 0u);
    const uint32_t beyond = mesh.EncodePolyId(0, 3, 0);
    const uint32_t stale = mesh.EncodePolyId(5, 0, 0);
    for (uint32_t bad : {0u, beyond, stale}) {
        EXPECT_EQ(mesh.GetTileByRef(bad), nullptr) << bad;
        EXPECT_EQ(mesh.GetTileByPolyRef(bad, nullptr), nullptr);
        EXPECT_EQ(mesh.GetPolyByRef(bad), nullptr);
        EXPECT_EQ(mesh.GetPolyVertsByRef(bad), nullptr);
        EXPECT_EQ(mesh.GetPolyLinksByRef(bad), nullptr);
        EXPECT_EQ(mesh.GetPolyFlags(bad), 0);
        mesh.SetPolyFlags(bad, 7);
        mesh.SetPolyArea(bad, 7);
    }
}

TEST(NavMesh, PolygonFlagsAreasAndCosts) {
    SDTNavMesh mesh;
    const SDTNavMeshParams p = Params(4, 64);
    ASSERT_TRUE(mesh.Init(&p));
    std::vector<uint8_t> block = SWriteTileBlock(SNavSquareTile(p, 0, 0, 0), p.cellShift);
    const uint32_t ref = mesh.AddTile(block.data(), int32_t(block.size()), 0, 0);
    mesh.SetPolyFlags(ref, 0x55);
    mesh.SetPolyArea(ref, 0x7F);  // six bits kept, type bits untouched
    EXPECT_EQ(mesh.GetPolyFlags(ref), 0x55);
    EXPECT_EQ(mesh.GetPolyArea(ref), 0x3F);
    EXPECT_EQ(mesh.GetPolyByRef(ref)->GetType(), DT_POLYTYPE_GROUND);
    EXPECT_EQ(mesh.GetpolysCount(), 2);
    EXPECT_EQ(mesh.GetAreaCost(63), 1);
    mesh.SetAreaCost(63, 9);
    mesh.SetAreaCost(64, 9);
    EXPECT_EQ(mesh.GetAreaCost(63), 9);
    EXPECT_EQ(mesh.GetAreaCost(64), -1);
    const SDTMeshTile* tile = mesh.GetTileByRef(ref);
    EXPECT_TRUE(SDTNavMesh::IsPointerLicit(tile, tile->data + tile->dataSize));
    EXPECT_FALSE(SDTNavMesh::IsPointerLicit(tile, tile->data + tile->dataSize + 1));
}

// A cube whose one layer (flag bit 3) marks its groups through the codes set with Code, with
// the escape values and wide indices written by U16 and U32 at their table offsets.
struct SHandCube {
    std::vector<uint8_t> data;
    SDTNavMeshCube cube;

    SHandCube() {
        data.assign(3 + 64 + 2 * 64 + 16, 0);
        data[0] = 3;
        const uint16_t offset = 3;
        std::memcpy(&data[1], &offset, 2);
        cube.layerCount = 1;
        cube.layerMask = 8;
        cube.brickDataSize = uint16_t(data.size());
    }
    void Code(int group, uint8_t code) { data[3 + group] = code; }
    void U16(int at, uint16_t v) { std::memcpy(&data[3 + at], &v, 2); }
    void U32(int at, uint32_t v) { std::memcpy(&data[3 + at], &v, 4); }
    SDTNavMeshCube& Cube() {
        cube.brickData = data.data();
        return cube;
    }
};

TEST(NavMesh, BrickCodes) {
    SDTNavMesh mesh;
    const SDTNavMeshParams p = Params(4, 64);
    ASSERT_TRUE(mesh.Init(&p));
    uint64_t* dict = new uint64_t[70000]();
    for (uint32_t i = 0; i < 70000; ++i) dict[i] = uint64_t{1} << (i % 64);
    mesh.SetPatterns(dict, 70000);
    SHandCube hand;
    hand.Code(0, 200);          // escape slot 8 ...
    hand.U16(64 + 16, 0xFE80);  // ... an offset: the u32 at table offset 64
    hand.U32(64, 5);            // pattern 5: bit 5 = brick (0, 1, 1)
    hand.Code(1, 191);          // direct pattern 191: bit 63 = brick (3, 3, 3) of group 1
    hand.Code(2, 192);          // escape slot 0: overwritten by the u32 above, so the low half 5
    hand.Code(3, 193);          // escape slot 1: the high half 0, the empty... pattern 0: bit 0
    hand.Code(4, 201);          // escape slot 9: the largest direct value
    hand.U16(64 + 18, 65151);   // pattern 65151: bit 65151 % 64 = 63
    hand.Code(5, 202);          // escape slot 10: an offset beyond the data reads as empty
    hand.U16(64 + 20, 0xFFFF);
    const SDTNavMeshCube& c = hand.Cube();
    struct Case {
        uint32_t x, y, z, want;
    } cases[] = {
        {0, 1, 1, 8},  {0, 0, 0, 0},  // group 0
        {3, 3, 7, 8},  {0, 0, 4, 0},  // group 1 (z 4..7)
        {0, 1, 9, 8},                 // group 2
        {0, 0, 12, 8},                // group 3
        {3, 3, 19, 0},                // z 19 is beyond the cube
        {3, 3, 15, 0},                // group 3 bit 63: not bit 0
        {0, 4, 3, 0},                 // group 4 is (0, 1, 0): y 4..7, z 0..3
        {3, 7, 3, 8},                 // its bit 63
        {3, 11, 3, 0},                // group 8: code 0
        {0, 4, 4, 0},                 // group 5: its wide offset leaves the data
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.GetBrickFlag(k.x, k.y, k.z, &mesh), k.want) << k.x << "," << k.y << "," << k.z;
    }
    SDTNavMeshCube empty;
    EXPECT_EQ(empty.GetBrickFlag(0, 0, 0, &mesh), 0u);
}

TEST(NavMesh, CubeHashAndBrickLookup) {
    SDTNavMesh mesh;
    const SDTNavMeshParams p = Params(4, 64);
    ASSERT_TRUE(mesh.Init(&p));
    EXPECT_EQ(mesh.GetCubeAt(0, 1, 2), nullptr);
    uint64_t* dict = new uint64_t[2]{0, ~uint64_t{0}};
    mesh.SetPatterns(dict, 2);
    SHandCube hand;
    for (int g = 0; g < 64; ++g) hand.Code(g, 1);  // every brick flagged
    SDTNavMeshCube& c = hand.Cube();
    c.brickData = new uint8_t[hand.data.size()];  // the mesh owns what it is given
    std::memcpy(c.brickData, hand.data.data(), hand.data.size());
    c.x = 0;
    c.y = 1;
    c.z = 2;
    ASSERT_EQ(mesh.AddCube(c), 1);
    EXPECT_EQ(c.brickData, nullptr);  // taken over
    EXPECT_EQ(mesh.GetCubeIndexAt(0, 1, 2), int32_t(c.index));
    EXPECT_EQ(mesh.GetCubeAt(65536, 1, 2), nullptr);
    EXPECT_EQ(mesh.GetCube(16), nullptr);
    // Mesh points: origin (-1024, -512, -1024), cubes of 512.
    EXPECT_EQ(mesh.GetCollionFlag(-1024, 0, 0), 8u);
    EXPECT_EQ(mesh.GetCollionFlag(-1024 + 511, 511, 511), 8u);
    EXPECT_EQ(mesh.GetCollionFlag(-1025, 0, 0), 0u);  // below the origin: no cube
    EXPECT_EQ(mesh.GetCollionFlag(-1024, 512, 0), 0u);
    const int32_t lo[3] = {-1100, 0, 0}, hi[3] = {-1000, 0, 0};
    EXPECT_EQ(mesh.IsObstruct(lo, hi), 1);
    const int32_t back[3] = {-1000, 0, 0}, front[3] = {-1100, 0, 0};
    EXPECT_EQ(mesh.IsObstruct(back, front), 0);  // min.x > max.x samples nothing
    int32_t mn[3], mx[3];
    mesh.GetCube(c.index)->GetBox(mn, mx, &mesh);
    EXPECT_EQ(mn[1], 0);
    EXPECT_EQ(mx[2], 511);
    int32_t bricks = 0, size = 0;
    mesh.GetCubeAndBrickSize(bricks, size);
    EXPECT_EQ(bricks, 16);
    EXPECT_EQ(size, 32);

    EXPECT_EQ(mesh.RemoveCube(0, 1, 3), 0);
    EXPECT_EQ(mesh.RemoveCube(0, 1, 2), 1);
    EXPECT_EQ(mesh.GetCubeAt(0, 1, 2), nullptr);
    EXPECT_EQ(mesh.GetCollionFlag(-1024, 0, 0), 0u);
}

}  // namespace
