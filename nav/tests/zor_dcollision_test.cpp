#include "nav/zor_dcollision.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "nav/zor_navinit.h"
#include "zor_navtestenv.h"

namespace {

// A shape of 2 x 3 x 4 bricks of 32 with its corner at (-32, 0, 0): layer 0 (flag 1) marks
// brick (0, 0, 0) and (1, 2, 3), layer 1 (flag 0x200000) marks (1, 2, 3) only.
SNavShapeDesc Shape(const std::string& name) {
    SNavShapeDesc s;
    s.name = name;
    s.dim[0] = 2;
    s.dim[1] = 3;
    s.dim[2] = 4;
    s.min[0] = -32;
    s.layerFlags = {1, 0x200000};
    s.layerBricks = {{{0, 0, 0}, {1, 2, 3}}, {{1, 2, 3}}};
    return s;
}

SNavShapeFileDesc File(const std::vector<std::pair<std::string, std::string>>& pairs,
                       const std::vector<std::string>& shapes) {
    SNavShapeFileDesc f;
    f.pairs = pairs;
    for (const std::string& n : shapes) f.shapes.push_back(Shape(n));
    return f;
}

class NavShapes : public NavScratch {
protected:
    void SetUp() override {
        NavScratch::SetUp();
        SDTNavMesh::ClearDCollision();
    }
    void TearDown() override {
        SDTNavMesh::ClearDCollision();
        NavScratch::TearDown();
    }
    int32_t Load(const std::string& path, const char* animation, bool buffered = false) {
        std::vector<uint8_t> buffer(buffered ? 1 << 20 : 0);
        return SLoadDCollision(path.c_str(), animation, buffered ? buffer.data() : nullptr,
                               uint32_t(buffer.size()));
    }
};

TEST_F(NavShapes, LoadsOnceAndMapsAnimations) {
    const std::string path =
        Put("gate.dnav", SWriteShapeFile(File({{"idle", "closed"}, {"shut", "closed"}, {"open", "opened"}},
                                              {"unused", "closed", "opened"})));
    const int32_t closed = Load(path, "idle");
    ASSERT_GE(closed, 0);
    EXPECT_EQ(SDTNavMesh::GetDCollisionCount(), 2u) << "the shape no pair names is skipped";
    std::remove(path.c_str());  // later calls read no file
    EXPECT_EQ(Load(path, "shut"), closed) << "two animations, one shape";
    const int32_t opened = Load(path, "open");
    EXPECT_NE(opened, closed);
    EXPECT_EQ(Load(path, "walk"), -1);
    EXPECT_EQ(SDTNavMesh::ms_DCollName.at("gateidle"), "closed");

    const SDCollision* o = SDTNavMesh::GetDCollision(uint32_t(closed));
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->name, "closed");
    EXPECT_EQ(o->path, path);
    EXPECT_EQ(SDTNavMesh::IsLoaded(path.c_str()), 1);
    EXPECT_EQ(GetWeeknessNumber(uint32_t(closed)), 1);
    EXPECT_EQ(GetWeeknessNumber(99), 0);
    EXPECT_EQ(o->GetBrickDataCount(), 8u);  // two layers of 32 bricks
    // Bricks at local points: box -32..32, 0..96, 0..128 (inclusive).
    struct Case {
        int32_t x, y, z;
        uint32_t want;
    } cases[] = {
        {-32, 0, 0, 1}, {-1, 31, 31, 1}, {0, 64, 96, 0x200001}, {31, 95, 127, 0x200001},
        {-33, 0, 0, 0}, {0, 0, 129, 0},  {-32, 32, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(o->GetFlag(c.x, c.y, c.z), c.want) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(o->fastFind[kDColAllBricks].size(), 2u);
    EXPECT_EQ(o->fastFind[0].size(), 2u);
    EXPECT_EQ(o->fastFind[1].size(), 1u);
    EXPECT_EQ(o->fastFind[kDColColumns].size(), 2u);
}

TEST_F(NavShapes, PathsAndRegistry) {
    const std::vector<uint8_t> bytes = SWriteShapeFile(File({{"idle", "door"}}, {"door"}));
    EXPECT_EQ(Load("nodot", "idle"), -1);
    EXPECT_EQ(Load("./a.b/nodot", "idle"), -1);
    EXPECT_EQ(Load(Path("absent.dnav"), "idle"), -1);
    const std::string first = Put("first.dnav", bytes), second = Put("second.dnav", bytes);
    const int32_t a = Load(first, "idle", true);
    ASSERT_GE(a, 0);
    EXPECT_EQ(Load(second, "idle"), a) << "the first registered shape of the name";
    EXPECT_EQ(SDTNavMesh::GetDCollisionCount(), 2u);

    SDCollision* extra = new SDCollision;
    const int32_t e = SDTNavMesh::AddDCollision(extra);
    EXPECT_EQ(SDTNavMesh::AddDCollision(extra), e);
    EXPECT_EQ(SDTNavMesh::AddDCollision(nullptr), -1);
    EXPECT_EQ(SDTNavMesh::UnLoadDCollision(uint32_t(a)), 1);
    EXPECT_EQ(SDTNavMesh::GetDCollision(uint32_t(a)), nullptr);
    EXPECT_EQ(SDTNavMesh::GetDCollisionCount(), 3u);
    EXPECT_EQ(SDTNavMesh::GetDCollisionRealCount(), 2u);
    EXPECT_EQ(SDTNavMesh::UnLoadDCollision(3), 0);
    EXPECT_EQ(SDTNavMesh::IsLoaded(first.c_str()), 0) << "empty slots are passed over";
    EXPECT_EQ(SDTNavMesh::FindDCollision("door"), a + 1);
    EXPECT_EQ(Load(second, "idle"), a + 1);
}

TEST_F(NavShapes, BadFilesRegisterNothing) {
    SNavShapeFileDesc good = File({{"idle", "door"}}, {"door"});
    struct Case {
        const char* what;
        std::function<void(SNavShapeFileDesc&, std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"version 3", [](auto& f, auto&) { f.version = 3; }},
        {"version 5", [](auto& f, auto&) { f.version = 5; }},
        {"magic", [](auto& f, auto&) { f.magic = kNavFileMagic; }},
        {"no pairs", [](auto& f, auto&) { f.pairs.clear(); }},
        {"long name", [](auto& f, auto&) { f.pairs[0].first = std::string(256, 'a'); }},
        // The shape's header starts at byte 32, after the counts and the one pair.
        {"data beyond the file", [](auto&, auto& b) { b.resize(b.empty() ? 0 : b.size() - 4); }},
        {"too many layers", [](auto&, auto& b) { b.empty() ? void() : void(b[32 + 160] = 33); }},
        {"too few words", [](auto&, auto& b) { b.empty() ? void() : void(b[32] = 4); }},
        {"dimension", [](auto&, auto& b) { b.empty() ? void() : void(b[32 + 16 + 1] = 2); }},
    };
    for (const Case& c : cases) {
        SNavShapeFileDesc f = good;
        std::vector<uint8_t> bytes;
        c.spoil(f, bytes);
        bytes = SWriteShapeFile(f);
        c.spoil(f, bytes);
        const std::string path = Put("bad.dnav", bytes);
        EXPECT_EQ(Load(path, "idle"), -1) << c.what;
        EXPECT_EQ(Load(path, "idle", true), -1) << c.what;
        EXPECT_EQ(SDTNavMesh::GetDCollisionRealCount(), 0u) << c.what;
    }
    // Cut anywhere, the file is refused without reading beyond it.
    const std::vector<uint8_t> bytes = SWriteShapeFile(good);
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::string path =
            Put("cut.dnav", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_EQ(Load(path, "idle", n % 2 == 0), -1) << n;
    }
    EXPECT_EQ(SDTNavMesh::GetDCollisionRealCount(), 0u);
}

TEST_F(NavShapes, UnInitUnloadsEverything) {
    ASSERT_TRUE(SNavInit(16));
    ASSERT_GE(Load(Put("x.dnav", SWriteShapeFile(File({{"idle", "door"}}, {"door"}))), "idle"), 0);
    SNavUnInit();
    EXPECT_EQ(SDTNavMesh::GetDCollisionCount(), 0u);
    EXPECT_TRUE(SDTNavMesh::ms_DCollName.empty());
}

}  // namespace
