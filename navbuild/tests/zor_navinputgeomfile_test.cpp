/*
 * Checks that the links, convex volumes, link triangles and path points of an SInputGeom survive a
 * trip through the binary block, and that links, volumes and the mesh path survive the text side
 * file. Stock fills a geometry with known objects, Block serialises it, and ExpectSameObjects
 * compares links and volumes byte for byte. The refusal tests load bad input into a stocked
 * geometry, because a failed load must leave the old contents in place. The side file tests write
 * their input below the scratch fixture's path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "nav/tests/zor_navtestenv.h"
#include "navbuild/zor_navinputgeom.h"
#include "runtime/zor_bytecodec.h"

namespace {

// A geometry with every kind of object the block holds, in navigation floats.
void Stock(SInputGeom& g, int links) {
    // The fields follow different patterns so that a swapped or narrowed one shows: link 5 gets
    // direction 1, area 5 and flags 0x8005. The high bit is set in the flags of each link, so a
    // copy cut to 8 bits would differ.
    for (int i = 0; i < links; ++i) {
        const float s[3] = {float(i), 100, 200}, e[3] = {300, 400, float(i)};
        g.AddOffMeshConnection(s, e, 0.5f, uint8_t(i & 1), uint8_t(i % 7), uint16_t(0x8000 | i));
    }
    const float pts[] = {0, 0, 0, 100, 0, 0, 100, 0, 100, 0, 0, 100};
    g.AddConvexVolume(pts, 4, -50, 250, 3);
    // The same array serves again; its first three points make a triangle.
    g.AddConvexVolume(pts, 3, 0, 100, 0);
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9};
    g.AddLinkTriangle(a, b, c, 0x11);
    g.AddFindPathPoint(a, 42);
    g.AddFindPathPoint(c, 43);
}

std::vector<uint8_t> Block(const SInputGeom& g) {
    unsigned char* data = nullptr;
    unsigned int size = 0;
    // The call hands over an array that the caller must release, hence the unique_ptr with
    // delete[]. EXPECT does not stop here on a failure; with data still null and size 0 the result
    // is an empty vector.
    EXPECT_TRUE(g.GetConAndMeshDate(data, size));
    std::unique_ptr<unsigned char[]> owned(data);
    return std::vector<uint8_t>(data, data + size);
}

void ExpectSameObjects(const SInputGeom& a, const SInputGeom& b) {
    // The counts are checked first and fatally, because they size the comparisons below. ASSERT
    // leaves only this function, so the calling test goes on.
    ASSERT_EQ(a.GetOffMeshConnectionCount(), b.GetOffMeshConnectionCount());
    const int n = a.GetOffMeshConnectionCount();
    EXPECT_EQ(
        0, std::memcmp(a.GetOffMeshConnectionVerts(), b.GetOffMeshConnectionVerts(), sizeof(float) * 6 * n));
    EXPECT_EQ(0, std::memcmp(a.GetOffMeshConnectionRads(), b.GetOffMeshConnectionRads(), sizeof(float) * n));
    EXPECT_EQ(0, std::memcmp(a.GetOffMeshConnectionDirs(), b.GetOffMeshConnectionDirs(), n));
    EXPECT_EQ(0, std::memcmp(a.GetOffMeshConnectionAreas(), b.GetOffMeshConnectionAreas(), n));
    EXPECT_EQ(0, std::memcmp(a.GetOffMeshConnectionFlags(), b.GetOffMeshConnectionFlags(), 2 * n));
    ASSERT_EQ(a.GetConvexVolumeCount(), b.GetConvexVolumeCount());
    // Whole structures are compared, so the point slots past nverts have to match as well.
    EXPECT_EQ(0, std::memcmp(a.GetConvexVolumes(), b.GetConvexVolumes(),
                             sizeof(SConvexVolume) * a.GetConvexVolumeCount()));
}

TEST(LinkVolumeBlock, RoundTripAndItsSize) {
    SInputGeom g;
    Stock(g, 1023);
    const std::vector<uint8_t> block = Block(g);
    // Four 32-bit counts, then 40 bytes a link, 160 a volume, 40 a link triangle and 16 a path
    // point: 16 + 40920 + 320 + 40 + 32 = 41328.
    EXPECT_EQ(block.size(), 16u + 40 * 1023 + 160 * 2 + 40 * 1 + 16 * 2);
    SInputGeom back;
    ASSERT_TRUE(back.LoadConAndMeshDate(block.data(), unsigned(block.size()), 11));
    ExpectSameObjects(g, back);
    ASSERT_EQ(back.GetLinkTriangles().size(), 1u);
    EXPECT_EQ(back.GetLinkTriangles()[0].flag, 0x11u);
    // The corner was passed in as 9 and is a hundredth of that after the round trip.
    EXPECT_FLOAT_EQ(back.GetLinkTriangles()[0].c[2], 0.09f);
    ASSERT_EQ(back.GetFindPathPoints().size(), 2u);
    EXPECT_EQ(back.GetFindPathPoints()[1].value, 43u);
    EXPECT_EQ(back.GetOffMeshConnectionFlags()[5], 0x8005u) << "the flags' 16 bits";

    SInputGeom full;
    Stock(full, 1024);
    unsigned char* data = nullptr;
    unsigned int size = 0;
    EXPECT_FALSE(full.GetConAndMeshDate(data, size)) << "1024 links cannot be written";
    EXPECT_EQ(data, nullptr);
}

TEST(LinkVolumeBlock, EmptyAndOldBlocks) {
    SInputGeom g;
    Stock(g, 3);
    const uint8_t empty[16] = {};
    // Four zero counts are a complete block. Loading replaces, so the objects from Stock must go.
    ASSERT_TRUE(g.LoadConAndMeshDate(empty, 16, 11));
    EXPECT_EQ(g.GetOffMeshConnectionCount(), 0);
    EXPECT_EQ(g.GetConvexVolumeCount(), 0);
    EXPECT_TRUE(g.GetLinkTriangles().empty());
    EXPECT_TRUE(g.GetFindPathPoints().empty());

    // A version-10 block: three counts, then the records; the points stay as they were.
    SInputGeom old;
    Stock(old, 2);
    // Three counts take 12 bytes and one link triangle 40: nine floats and a 32-bit flag. The
    // floats are taken as they stand, so the ninth, 8, is c[2].
    std::vector<uint8_t> v10(12 + 40);
    SByteWriter w(v10.data(), v10.size());
    w.Put<uint32_t>(0).Put<uint32_t>(0).Put<uint32_t>(1);
    for (int i = 0; i < 9; ++i) w.Put<float>(float(i));
    w.Put<uint32_t>(7);
    ASSERT_TRUE(w.Ok());
    ASSERT_TRUE(old.LoadConAndMeshDate(v10.data(), unsigned(v10.size()), 10));
    EXPECT_EQ(old.GetOffMeshConnectionCount(), 0);
    ASSERT_EQ(old.GetLinkTriangles().size(), 1u);
    EXPECT_FLOAT_EQ(old.GetLinkTriangles()[0].c[2], 8.0f);
    EXPECT_EQ(old.GetLinkTriangles()[0].flag, 7u);
    EXPECT_EQ(old.GetFindPathPoints().size(), 2u);
}

TEST(LinkVolumeBlock, BadBlocksChangeNothing) {
    SInputGeom source;
    Stock(source, 5);
    const std::vector<uint8_t> good = Block(source);
    // Copies the good block and overwrites the 32-bit value at a byte offset. The header holds the
    // counts of links at 0, volumes at 4, link triangles at 8 and points at 12.
    auto with = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // Volumes follow the links, so this is 16 + 200 + 152 = 368.
    const size_t volumeCount = 16 + 40 * 5 + 152;  // the first volume's point count
    // The two huge counts would wrap in 32-bit arithmetic: 0x10000000 points of 16 bytes come to 0
    // and 0xFFFFFFFF triangles of 40 bytes to -40, so a 32-bit sum would seem to fit the 608
    // bytes. In the last row 15 bytes hold the three old counts but not the five links they
    // announce.
    const struct {
        const char* why;
        std::vector<uint8_t> block;
        size_t size;
        unsigned int version;
    } cases[] = {
        {"one byte short", good, good.size() - 1, 11},
        {"1024 links", with(0, 1024), good.size(), 11},
        {"1024 volumes", with(4, 1024), good.size(), 11},
        {"link triangles past the end", with(8, 0xFFFFFFFFu), good.size(), 11},
        {"points past the end", with(12, 0x10000000u), good.size(), 11},
        {"a volume of 13 points", with(volumeCount, 13), good.size(), 11},
        {"a volume of 2 points", with(volumeCount, 2), good.size(), 11},
        {"shorter than its counts", good, 11, 11},
        {"an old header that no longer fits", good, 15, 10},
    };
    for (const auto& c : cases) {
        SInputGeom g;
        Stock(g, 2);
        SInputGeom before;
        Stock(before, 2);
        EXPECT_FALSE(g.LoadConAndMeshDate(c.block.data(), unsigned(c.size), c.version)) << c.why;
        ExpectSameObjects(before, g);
        EXPECT_EQ(g.GetLinkTriangles().size(), 1u) << c.why;
        EXPECT_EQ(g.GetFindPathPoints().size(), 2u) << c.why;
    }
    SInputGeom g;
    EXPECT_FALSE(g.LoadConAndMeshDate(nullptr, 16, 11));
}

class SideFile : public NavScratch {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = Path(name);
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
        // statement, so the file is complete before it is loaded.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(SideFile, SavedLinksVolumesAndMeshComeBack) {
    const std::string obj = Write("scene.obj", "v 0 0 0\nv 100 0 0\nv 0 0 100\nf 1 2 3\n");
    SInputGeom g;
    // Save refuses a geometry without a mesh, as the end of this test shows, so one is loaded
    // first.
    ASSERT_TRUE(g.LoadMesh(obj.c_str()));
    Stock(g, 3);
    const std::string path = Path("scene.gset");
    ASSERT_TRUE(g.Save(path.c_str()));
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "f " + obj);
    std::string link;
    std::getline(in, link);
    // Link 0 was added with start (0, 100, 200) and end (300, 400, 0). Its coordinates are written
    // as hundredths, the radius unscaled, and the flags 0x8000 as an unsigned number.
    EXPECT_EQ(link, "c 0.000000 1.000000 2.000000  3.000000 4.000000 0.000000  0.500000 0 0 32768");

    SInputGeom back;
    ASSERT_TRUE(back.Load(path.c_str()));
    ExpectSameObjects(g, back);
    ASSERT_NE(back.GetMesh(), nullptr);
    EXPECT_EQ(back.GetMesh()->getTriCount(), 1);
    EXPECT_STREQ(back.GetMesh()->getFileName(), obj.c_str());

    const std::string bare = Path("bare.gset");
    SInputGeom noMesh;
    ASSERT_TRUE(noMesh.Load(Write("links.gset", "c 1 2 3 4 5 6 0.5 1 2 3\n").c_str()));
    EXPECT_EQ(noMesh.GetMesh(), nullptr) << "a file without a mesh row leaves no mesh";
    EXPECT_FALSE(noMesh.Save(bare.c_str())) << "nothing to save without a mesh";
}

TEST_F(SideFile, RowsAreReadLeniently) {
    std::string file =
        "\r\n   \n\tf    \r\n  c 1 2 3  4 5 6  0.25 1 300 70000\r\nc 9 9\nx anything\nv 13 1 0 1\n";
    for (int i = 0; i < 13; ++i) file += "v 1 1 1\n";  // point rows of the refused volume, not volume rows
    file += "  v 3 5 -1 2\r\n0 0 0\n\t1 0 0\n0 0 1\n";
    SInputGeom g;
    ASSERT_TRUE(g.Load(Write("lenient.gset", file).c_str()))
        << "a blank mesh row loads nothing and does not fail";
    EXPECT_EQ(g.GetMesh(), nullptr);
    ASSERT_EQ(g.GetOffMeshConnectionCount(), 2);
    EXPECT_FLOAT_EQ(g.GetOffMeshConnectionRads()[0], 0.25f);
    // 300 leaves 44 and 70000 leaves 4464: the excess bits are cut and the row is still accepted.
    EXPECT_EQ(g.GetOffMeshConnectionAreas()[0], 300 & 255) << "8 bits";
    EXPECT_EQ(g.GetOffMeshConnectionFlags()[0], 70000 & 0xffff) << "16 bits";
    // A link takes six floats, so the second starts at 6; its row "c 9 9" fills only x and y of
    // the start point.
    EXPECT_FLOAT_EQ(g.GetOffMeshConnectionVerts()[6 + 1], 9.0f);
    EXPECT_FLOAT_EQ(g.GetOffMeshConnectionVerts()[6 + 2], 0.0f) << "missing fields are 0";
    ASSERT_EQ(g.GetConvexVolumeCount(), 1) << "the 13-point volume is skipped with its rows";
    const SConvexVolume& v = g.GetConvexVolumes()[0];
    EXPECT_EQ(v.nverts, 3);
    EXPECT_EQ(v.area, 5);
    EXPECT_FLOAT_EQ(v.hmin, -1.0f);
    // Index 3 is x of the second point and index 8 is z of the third.
    EXPECT_FLOAT_EQ(v.verts[3], 1.0f);
    EXPECT_FLOAT_EQ(v.verts[8], 1.0f);
}

TEST_F(SideFile, BadFilesChangeNothing) {
    const std::string obj = Write("scene.obj", "v 0 0 0\nv 100 0 0\nv 0 0 100\nf 1 2 3\n");
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"a volume cut off before its points", "c 1 2 3 4 5 6 1 0 0 0\nv 4 1 0 1\n0 0 0\n1 0 0\n"},
    };
    for (const auto& c : cases) {
        SInputGeom g;
        ASSERT_TRUE(g.LoadMesh(obj.c_str()));
        Stock(g, 2);
        // The link row before the broken volume is well formed, yet it is not added either: a load
        // takes effect as a whole or not at all.
        EXPECT_FALSE(g.Load(Write("bad.gset", c.text).c_str())) << c.why;
        EXPECT_EQ(g.GetOffMeshConnectionCount(), 2) << c.why;
        EXPECT_EQ(g.GetConvexVolumeCount(), 2) << c.why;
        EXPECT_NE(g.GetMesh(), nullptr) << c.why;
    }
    SInputGeom g;
    EXPECT_FALSE(g.Load(Path("missing.gset").c_str()));
    // Trailing spaces belong to the path: this mesh does not exist.
    EXPECT_FALSE(g.Load(Write("spaces.gset", "f " + obj + "  \n").c_str()));
}

}  // namespace
