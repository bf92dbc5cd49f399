/*
 * Checks that BuildBrickFormBefore packs the cubes' brick flag bitmaps into a form that reads the
 * same. Cubes are filled either from flat quads through the cube passes or, in the fixture, brick
 * by brick from chosen patterns; the flags are read from the bitmaps, the pass runs, and the
 * packed form is read back. A layer holds the bricks of one flag as 64 blocks of 4 x 4 x 4, a
 * block being one 64-bit pattern, and the mesh keeps one dictionary of patterns. The fixture fixes
 * how often its patterns occur, because the dictionary order, and so the packed bytes, follow from
 * those counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "zor_navbuildcubes.h"

namespace {

using navbuildtest::AddFlat;
using navbuildtest::BuildCubes;
using navbuildtest::CubeMesh;
using navbuildtest::FlagWord;
using navbuildtest::OctantTris;

// Every brick's flags of every cube in use, read by f(cube, x, y, z).
template <class Read>
std::vector<uint32_t> AllBricks(const SDTNavMesh& mesh, Read&& f) {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < mesh.GetMaxCubes(); ++i) {
        const SDTNavMeshCube& c = *mesh.GetCube(uint32_t(i));
        // Skips pool records the grid does not lead to, so unused slots add nothing. The result is
        // in slot order, then x, y, z; two results compare by position only while the same cubes
        // stay in the same slots.
        if (mesh.GetCubeAt(c.x, c.y, c.z) != &c) continue;
        for (uint32_t x = 0; x < 16; ++x) {
            for (uint32_t y = 0; y < 16; ++y) {
                for (uint32_t z = 0; z < 16; ++z) out.push_back(f(c, x, y, z));
            }
        }
    }
    return out;
}

std::vector<uint32_t> BitmapFlags(const SDTNavMesh& mesh) {
    return AllBricks(mesh, [](const SDTNavMeshCube& c, uint32_t x, uint32_t y, uint32_t z) {
        return c.GetBrickFlagBefore(x, y, z);
    });
}

// The mesh is passed along because packed bricks are found through its pattern dictionary, which
// the bitmap form does not need.
std::vector<uint32_t> PackedFlags(const SDTNavMesh& mesh) {
    return AllBricks(mesh, [&](const SDTNavMeshCube& c, uint32_t x, uint32_t y, uint32_t z) {
        return c.GetBrickFlag(x, y, z, &mesh);
    });
}

TEST(BrickPack, CubesWithoutFlagLayersLeaveAnEmptyDictionaryAndStayAsTheyAre) {
    auto mesh = CubeMesh(512, 512, 512, 1);
    ASSERT_TRUE(mesh);
    AddFlat(*mesh, 10, 100, 10, 100, 40, 0);
    BuildCubes(*mesh);
    // A dictionary of two entries is set first, so that the count of 0 below shows the pass
    // dropping it and not a mesh that never had one.
    uint64_t* old = new uint64_t[2]{0, 5};
    mesh->SetPatterns(old, 2);
    const SDTNavMeshCube* cube = mesh->GetCubeAt(0, 0, 0);
    const uint8_t* list = cube->triList;
    mesh->BuildBrickFormBefore();
    EXPECT_EQ(mesh->GetPatternCount(), 0u);
    EXPECT_EQ(cube->brickData, nullptr);
    EXPECT_EQ(cube->triList, list);
    EXPECT_EQ(OctantTris(*cube, 0), (std::vector<uint32_t>{0, 1}));
}

TEST(BrickPack, APackedSceneReadsAsItsBitmapsThroughTheRuntime) {
    auto mesh = CubeMesh(1024, 1024, 512, 8);
    ASSERT_TRUE(mesh);
    AddFlat(*mesh, 0, 700, 0, 300, 40, FlagWord(1));
    AddFlat(*mesh, 200, 900, 100, 500, 530, FlagWord(4));
    // Height 45 falls in the same brick row (32 to 63) as the floor at 40, so flags 1 and 4 meet
    // in the same bricks and the cube needs two layers there.
    AddFlat(*mesh, 100, 300, 50, 80, 45, FlagWord(4));
    BuildCubes(*mesh);
    const std::vector<uint32_t> before = BitmapFlags(*mesh);
    std::vector<std::array<int32_t, 4>> points;  // x, y, z and the flags there
    for (int32_t x = 16; x < 1024; x += 96) {
        // The floors are flat in y, so y visits the centre of each brick (step 32) while x and z
        // skip some. The floor at 530 is met by y = 528: cube 528 / 512 = 1, brick 16 / 32 = 0. A
        // point without a cube must read 0.
        for (int32_t y = 16; y < 1024; y += 32) {
            for (int32_t z = 16; z < 512; z += 64) {
                const SDTNavMeshCube* c =
                    mesh->GetCubeAt(uint32_t(x / 512), uint32_t(y / 512), uint32_t(z / 512));
                points.push_back(
                    {x, y, z,
                     c ? int32_t(c->GetBrickFlagBefore(x % 512 / 32, y % 512 / 32, z % 512 / 32)) : 0});
            }
        }
    }
    mesh->BuildBrickFormBefore();
    EXPECT_EQ(PackedFlags(*mesh), before);
    for (const auto& [x, y, z, flags] : points)
        EXPECT_EQ(int32_t(mesh->GetCollionFlag(x, y, z)), flags) << x << " " << y << " " << z;
    EXPECT_EQ(mesh->GetPatterns()[0], 0u);
}

// A mesh of hand-made layers whose pattern counts fix every dictionary index:
//   high[k], k = 1..191: 400 - 2k blocks, except high[6] as often as high[5] (a tie that
//     the smaller pattern wins); high[1] is more frequent than the empty pattern;
//   once[0]: 2 blocks, the 193rd most used (index 192);
//   once[j], j >= 1: 1 block each, in rising pattern order from index 193, to past 70000;
//   the empty pattern: about 100 blocks.
class BrickPackDictionary : public ::testing::Test {
protected:
    static constexpr int kHigh = 191;
    static constexpr uint32_t kOnce = 69900;       // once[0] .. once[kOnce - 1]
    static constexpr uint32_t kFar = 70000 - 192;  // once[kFar] has index 70000

    // A larger k gives a smaller pattern: high[5] ends in 995 and high[6] in 994, so high[6] wins
    // their tie and takes index 5.
    static uint64_t High(int k) { return 0xF000000000000000ull | uint64_t(1000 - k); }
    // Bit 48 keeps these apart from the empty pattern and the high ones. They rise with j, so
    // among equal counts once[j] gets index 192 + j.
    static uint64_t Once(uint32_t j) { return 0x0001000000000000ull + j; }

    void SetUp() override {
        for (int k = 1; k <= kHigh; ++k) m_Left[High(k)] = 400 - 2 * (k == 6 ? 5 : k);
        m_Left[Once(0)] = 2;
        for (uint32_t j = 1; j < kOnce; ++j) m_Left[Once(j)] = 1;
        m_Mesh = CubeMesh(1 << 20, 1 << 20, 512, 512);
        ASSERT_TRUE(m_Mesh);
        // The layers the test reads byte by byte, one cube each.
        std::vector<uint64_t> direct;
        for (int k = 1; k <= 64; ++k) direct.push_back(High(k));
        m_Direct = Layer(direct);
        // These four layers draw on the same counts as the rest. Once(0) is used here and in the
        // next layer, which spends its 2 blocks; placing a pattern more often than its count would
        // make the size_t below wrap.
        m_FirstEscape = Layer(Patch(direct, {Once(0)}));
        m_SecondEscape = Layer(Patch(direct, {Once(1), Once(0)}));
        m_Long = Layer(Patch(direct, {Once(2), Once(kFar), Once(3)}));
        // The rest in cubes of up to eight layers, the empty pattern filling the last layer.
        std::vector<uint64_t> rest;
        for (auto& [pattern, left] : m_Left) rest.insert(rest.end(), size_t(left), pattern);
        // Cube reads whole layers of 64 blocks. Here 109375 blocks are left; with 100 empty ones
        // that is 109475, 35 over a multiple of 64, so 29 more are added. The outer remainder adds
        // none when the sum already fits.
        rest.insert(rest.end(), 100 + (64 - (rest.size() + 100) % 64) % 64, 0);
        for (size_t at = 0; at < rest.size(); at += 64 * 8)
            Cube(&rest[at], uint32_t(std::min<size_t>(8, (rest.size() - at) / 64)));
    }

    // The first blocks of blocks replaced by patches.
    static std::vector<uint64_t> Patch(std::vector<uint64_t> blocks, const std::vector<uint64_t>& patches) {
        std::copy(patches.begin(), patches.end(), blocks.begin());
        return blocks;
    }
    // A one-layer cube of flag 1 with these 64 blocks; its slot.
    int32_t Layer(const std::vector<uint64_t>& blocks) { return Cube(blocks.data(), 1); }
    // A cube of layers of flags 1, 2, 4 ...: block b of layer l is blocks[l * 64 + b].
    int32_t Cube(const uint64_t* blocks, uint32_t layers) {
        SDTNavMeshCube fresh;
        fresh.x = uint16_t(m_Cubes % 1024);
        fresh.y = uint16_t(m_Cubes / 1024);
        ++m_Cubes;
        EXPECT_TRUE(m_Mesh->AddCube(fresh));
        SDTNavMeshCube* cube = m_Mesh->GetCubeAt(fresh.x, fresh.y, 0);
        for (uint32_t l = 0; l < layers; ++l) {
            for (uint32_t b = 0; b < 64; ++b) {
                const uint64_t p = blocks[l * 64 + b];
                // The empty pattern has no entry in m_Left, and the lookup by count keeps the
                // subscript from creating one.
                if (p != 0 && m_Left.count(p)) --m_Left[p];
                for (uint32_t bit = 0; bit < 64; ++bit) {
                    if (!((p >> bit) & 1)) continue;
                    // Block and bit numbers both run x first, then y, then z, in base 4. Block 27
                    // is (1, 2, 3) and bit 54 is (3, 1, 2), so the brick is (7, 9, 14).
                    cube->SetBrickFlagBefore(4 * (b / 16) + bit / 16, 4 * (b / 4 % 4) + bit / 4 % 4,
                                             4 * (b % 4) + bit % 4, 1u << l);
                }
            }
        }
        return m_Mesh->GetCubeIndex(cube);
    }
    const SDTNavMeshCube& At(int32_t slot) const { return *m_Mesh->GetCube(uint32_t(slot)); }

    std::map<uint64_t, int> m_Left;  // blocks still to place per pattern
    std::unique_ptr<SDTNavMesh> m_Mesh;
    uint32_t m_Cubes = 0;
    // Slots of the hand-made layers, valid once SetUp has placed them; a fatal failure there keeps
    // the test body from running with -1.
    int32_t m_Direct = -1, m_FirstEscape = -1, m_SecondEscape = -1, m_Long = -1;
};

TEST_F(BrickPackDictionary, IndicesFollowTheCountsWithTheEmptyPatternFirst) {
    m_Mesh->BuildBrickFormBefore();
    const uint64_t* dict = m_Mesh->GetPatterns();
    // The empty pattern, 191 high ones and 69900 once ones make 70092. The check is fatal because
    // index 70000 is read below.
    ASSERT_EQ(m_Mesh->GetPatternCount(), 193u + kOnce - 1);
    ASSERT_GT(m_Mesh->GetPatternCount(), 65152u);
    EXPECT_EQ(dict[0], 0u) << "the empty pattern, though high[1] is more frequent";
    EXPECT_EQ(dict[1], High(1));
    EXPECT_EQ(dict[5], High(6)) << "a tie: the smaller pattern first";
    EXPECT_EQ(dict[6], High(5));
    EXPECT_EQ(dict[191], High(191));
    EXPECT_EQ(dict[192], Once(0));
    EXPECT_EQ(dict[193], Once(1));
    EXPECT_EQ(dict[70000], Once(kFar));
}

TEST_F(BrickPackDictionary, EveryBrickReadsThroughTheRuntimeAsInItsBitmap) {
    const std::vector<uint32_t> before = BitmapFlags(*m_Mesh);
    m_Mesh->BuildBrickFormBefore();
    const std::vector<uint32_t> after = PackedFlags(*m_Mesh);
    ASSERT_EQ(after.size(), before.size());
    // Differences are counted so that a failure prints one number and not the flags of 218 cubes
    // of 4096 bricks.
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += after[i] != before[i];
    EXPECT_EQ(differing, 0u) << "of " << before.size() << " bricks";
}

TEST_F(BrickPackDictionary, LayersEscapeToShortAndLongTables) {
    m_Mesh->BuildBrickFormBefore();
    struct Case {
        const char* name;
        int32_t slot;
        uint16_t size;               // packed brick data
        std::vector<uint8_t> codes;  // of the first blocks
        std::vector<uint16_t> shorts;
        // Packed size is 3 header bytes, 64 code bytes, 2 per short and 4 per long entry. A code
        // from 192 up is 192 plus a position in the short table, filled in order of first use: in
        // the second-escape layer index 193 comes first and gets code 192, and index 192 gets code
        // 193. In the last case the long entry starts 6 bytes after the short table does, and its
        // short entry is 65152 + 6 = 65158.
        std::vector<uint32_t> longs;
    } cases[] = {
        {"indices below 192 only: 3 + 64 bytes", m_Direct, 67, {1, 2, 3}, {}, {}},
        {"index 192 escaped first: code 192", m_FirstEscape, 69, {192, 2, 3}, {192}, {}},
        {"index 192 escaped second: code 193", m_SecondEscape, 71, {192, 193, 3}, {193, 192}, {}},
        {"index 70000: a short entry 65152 + 2m leading to the long one",
         m_Long,
         3 + 64 + 6 + 4,
         {192, 193, 194, 4},
         {194, 65152 + 2 * 3, 195},
         {70000}},
    };
    for (const Case& c : cases) {
        const SDTNavMeshCube& cube = At(c.slot);
        ASSERT_EQ(cube.layerCount, 1) << c.name;
        EXPECT_EQ(cube.brickDataSize, c.size) << c.name;
        SByteReader in(cube.brickData, cube.brickDataSize);
        // The flag is stored as its bit number, so flag 1 reads as 0. The offset 3 is the size of
        // this header, one byte and one 16-bit value.
        EXPECT_EQ(in.U8(), 0) << c.name << ": the flag number";
        EXPECT_EQ(in.U16(), 3) << c.name << ": the layer's offset";
        for (size_t k = 0; k < c.codes.size(); ++k)
            EXPECT_EQ(in.At<uint8_t>(3 + k), c.codes[k]) << c.name << " code " << k;
        for (size_t k = 0; k < c.shorts.size(); ++k)
            EXPECT_EQ(in.At<uint16_t>(3 + 64 + 2 * k), c.shorts[k]) << c.name << " short " << k;
        for (size_t k = 0; k < c.longs.size(); ++k)
            EXPECT_EQ(in.At<uint32_t>(3 + 64 + 2 * c.shorts.size() + 4 * k), c.longs[k])
                << c.name << " long " << k;
        EXPECT_TRUE(in.Ok()) << c.name;
        // The triangle list must start directly behind the packed bytes, so a wrong brickDataSize
        // would also misplace it.
        EXPECT_EQ(cube.triList, cube.brickData + cube.brickDataSize) << c.name;
    }
}

}  // namespace
