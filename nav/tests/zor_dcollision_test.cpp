/*
 * Checks how collision shapes are loaded, registered, released and queried. The NavShapes tests
 * write small shape files, load them through SLoadDCollision and then look into the registry of
 * SDTNavMesh; that registry is static, so the fixture empties it before and after each test. The
 * NavDCollisionFlags tests build an object by hand and check its brick flags, its rotation and its
 * overlap with segments without any file. Several expected handles depend on the order in which
 * shapes were added, so moving a load or an add changes them.
 */
#include "nav/zor_dcollision.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "nav/zor_navinit.h"
#include "runtime/zor_navbaseshape.h"
#include "zor_navtestenv.h"

namespace {

// A shape of 2 x 3 x 4 bricks of 32 with its corner at (-32, 0, 0): layer 0 (flag 1) marks
// brick (0, 0, 0) and (1, 2, 3), layer 1 (flag 0x200000) marks (1, 2, 3) only.
SNavShapeDesc Shape(const std::string& name) {
    // The two layers overlap on brick (1, 2, 3), so a query there has to combine both flags to
    // 0x200001. The three dimensions differ, so mixed-up axes show in the results.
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
        // The base fixture is set up first and torn down last, so the registry is emptied while
        // the scratch environment still stands.
        SDTNavMesh::ClearDCollision();
    }
    void TearDown() override {
        SDTNavMesh::ClearDCollision();
        NavScratch::TearDown();
    }
    int32_t Load(const std::string& path, const char* animation, bool buffered = false) {
        // Without buffered the loader gets a null pointer and size 0; with it, a block of 1 MiB
        // that lives only for this call.
        std::vector<uint8_t> buffer(buffered ? 1 << 20 : 0);
        return SLoadDCollision(path.c_str(), animation, buffered ? buffer.data() : nullptr,
                               uint32_t(buffer.size()));
    }
};

TEST_F(NavShapes, LoadsOnceAndMapsAnimations) {
    // Two animations share "closed" and no pair names "unused", so three stored shapes must give
    // two registered ones.
    const std::string path =
        Put("gate.dnav", SWriteShapeFile(File({{"idle", "closed"}, {"shut", "closed"}, {"open", "opened"}},
                                              {"unused", "closed", "opened"})));
    const int32_t closed = Load(path, "idle");
    ASSERT_GE(closed, 0);
    EXPECT_EQ(SDTNavMesh::GetDCollisionCount(), 2u) << "the shape no pair names is skipped";
    std::remove(path.c_str());  // later calls read no file
    EXPECT_EQ(Load(path, "shut"), closed) << "two animations, one shape";
    // Works although the file is gone, because the first load registered both named shapes and not
    // just the one asked for.
    const int32_t opened = Load(path, "open");
    EXPECT_NE(opened, closed);
    EXPECT_EQ(Load(path, "walk"), -1);
    // The key is the file name without folder and extension, followed directly by the animation:
    // "gate" and "idle".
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
    // The brick on an axis is (point - minimum) / 32. Point (0, 64, 96) gives (1, 2, 3), set in
    // both layers; (-32, 32, 0) gives (0, 1, 0), which is inside the box but unmarked.
    for (const Case& c : cases)
        EXPECT_EQ(o->GetFlag(c.x, c.y, c.z), c.want) << c.x << "," << c.y << "," << c.z;
    // Brick (1, 2, 3) counts once here although two layers mark it. The per-layer lists hold 2 and
    // 1 bricks, and the two bricks stand in two different columns.
    EXPECT_EQ(o->fastFind[kDColAllBricks].size(), 2u);
    EXPECT_EQ(o->fastFind[0].size(), 2u);
    EXPECT_EQ(o->fastFind[1].size(), 1u);
    EXPECT_EQ(o->fastFind[kDColColumns].size(), 2u);
}

TEST_F(NavShapes, PathsAndRegistry) {
    const std::vector<uint8_t> bytes = SWriteShapeFile(File({{"idle", "door"}}, {"door"}));
    EXPECT_EQ(Load("nodot", "idle"), -1);
    // The only dots are in the folder part, which must not be taken for the start of an extension.
    EXPECT_EQ(Load("./a.b/nodot", "idle"), -1);
    EXPECT_EQ(Load(Path("absent.dnav"), "idle"), -1);
    const std::string first = Put("first.dnav", bytes), second = Put("second.dnav", bytes);
    const int32_t a = Load(first, "idle", true);
    ASSERT_GE(a, 0);
    // The second file registers its own "door" in the next slot, hence the count of 2, but the
    // lookup by name still returns the earlier one.
    EXPECT_EQ(Load(second, "idle"), a) << "the first registered shape of the name";
    EXPECT_EQ(SDTNavMesh::GetDCollisionCount(), 2u);

    SDCollision* extra = new SDCollision;
    const int32_t e = SDTNavMesh::AddDCollision(extra);
    // Adding the same pointer again returns its existing handle and takes no new slot.
    EXPECT_EQ(SDTNavMesh::AddDCollision(extra), e);
    EXPECT_EQ(SDTNavMesh::AddDCollision(nullptr), -1);
    // Both loads hold the shape: it goes with the second release only.
    EXPECT_EQ(SDTNavMesh::GetDCollisionHolds(uint32_t(a)), 2u);
    EXPECT_EQ(SDTNavMesh::UnLoadDCollision(uint32_t(a)), 1);
    EXPECT_NE(SDTNavMesh::GetDCollision(uint32_t(a)), nullptr);
    EXPECT_EQ(SDTNavMesh::UnLoadDCollision(uint32_t(a)), 1);
    EXPECT_EQ(SDTNavMesh::GetDCollision(uint32_t(a)), nullptr);
    // Released slots are not closed up: the count still covers slots 0 to 2, while the real count
    // leaves out the empty one. Handles given out earlier therefore keep their meaning.
    EXPECT_EQ(SDTNavMesh::GetDCollisionCount(), 3u);
    EXPECT_EQ(SDTNavMesh::GetDCollisionRealCount(), 2u);
    // Handle 3 is one past the last slot, so nothing is released.
    EXPECT_EQ(SDTNavMesh::UnLoadDCollision(3), 0);
    EXPECT_EQ(SDTNavMesh::IsLoaded(first.c_str()), 0) << "empty slots are passed over";
    // With the first "door" gone, the name now leads to the one from the second file, one slot
    // further.
    EXPECT_EQ(SDTNavMesh::FindDCollision("door"), a + 1);
    EXPECT_EQ(Load(second, "idle"), a + 1);
}

TEST_F(NavShapes, HoldsAreCountedAndAReleasedShapeIsReadAgain) {
    const std::string path = Put(
        "gate.dnav", SWriteShapeFile(File({{"idle", "closed"}, {"open", "opened"}}, {"closed", "opened"})));
    const int32_t closed = Load(path, "idle");
    const int32_t opened = Load(path, "open");
    ASSERT_GE(closed, 0);
    ASSERT_GE(opened, 0);
    EXPECT_EQ(Load(path, "idle"), closed);
    EXPECT_EQ(SDTNavMesh::GetDCollisionHolds(uint32_t(closed)), 2u);
    // The last hold of one shape goes: the other shape of the file stays, and loading the
    // animation again reads the released shape back from the file (under a new handle).
    SDTNavMesh::UnLoadDCollision(uint32_t(closed));
    SDTNavMesh::UnLoadDCollision(uint32_t(closed));
    EXPECT_EQ(SDTNavMesh::GetDCollision(uint32_t(closed)), nullptr);
    // The path still counts as loaded through "opened", so the next load must notice that "closed"
    // itself is missing and not rely on the path alone.
    EXPECT_EQ(SDTNavMesh::IsLoaded(path.c_str()), 1);
    const int32_t again = Load(path, "idle");
    ASSERT_GE(again, 0);
    EXPECT_STREQ(SDTNavMesh::GetDCollision(uint32_t(again))->name, "closed");
    EXPECT_EQ(Load(path, "open"), opened) << "the live shape is not read twice";
    // One shape kept and one read back make 2; a second copy of "opened" would make 3.
    EXPECT_EQ(SDTNavMesh::GetDCollisionRealCount(), 2u);
}

TEST_F(NavShapes, ReadersNeedNoLockWhileShapesAreAdded) {
    SDCollision* first = new SDCollision;
    // The reader thread compares slot 0 with this pointer, so the shape must be in place before
    // the thread starts.
    ASSERT_EQ(SDTNavMesh::AddDCollision(first), 0);
    std::atomic<bool> done{false};
    std::atomic<uint32_t> misses{0};
    std::thread reader([&] {
        while (!done.load()) {
            if (SDTNavMesh::GetDCollision(0) != first) ++misses;
            const uint32_t n = SDTNavMesh::GetDCollisionCount();
            // Checks the order of publishing: once the count includes a slot, a reader must
            // already find its shape there. Raising the count before storing the pointer could
            // show up as a miss.
            if (n > 0 && SDTNavMesh::GetDCollision(n - 1) == nullptr) ++misses;
        }
    });
    // The reader runs during all these additions; with the first shape they make the 5001 expected
    // below.
    for (int i = 0; i < 5000; ++i) SDTNavMesh::AddDCollision(new SDCollision);
    done.store(true);
    reader.join();
    EXPECT_EQ(misses.load(), 0u);
    EXPECT_EQ(SDTNavMesh::GetDCollisionCount(), 5001u);
}

TEST_F(NavShapes, BadFilesRegisterNothing) {
    SNavShapeFileDesc good = File({{"idle", "door"}}, {"door"});
    struct Case {
        const char* what;
        // Runs twice for each case: before writing, with an empty buffer, to change the
        // description, and after writing, to change the bytes. The byte cases test for an empty
        // buffer because indexing it in the first run would be out of bounds.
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
        // Loaded once more with a caller's buffer, as both ways of reading must refuse the file.
        EXPECT_EQ(Load(path, "idle", true), -1) << c.what;
        EXPECT_EQ(SDTNavMesh::GetDCollisionRealCount(), 0u) << c.what;
    }
    // Cut anywhere, the file is refused without reading beyond it.
    const std::vector<uint8_t> bytes = SWriteShapeFile(good);
    // Tries each proper prefix from 0 bytes to one byte short of the whole. Even lengths use the
    // caller's buffer and odd ones do not, so both ways are covered in one pass.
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
    // The animation names must go as well; a name left behind would point to a shape that is no
    // longer registered.
    EXPECT_TRUE(SDTNavMesh::ms_DCollName.empty());
}

}  // namespace

namespace {

// An object of 4 x 2 x 3 bricks of 32 with its local box from (-64, 0, -48).
void MakeObject(SDCollision& o) {
    // Shift and size must agree, 1 << 5 = 32. The box maximum follows from the dimensions: -64 + 4
    // x 32 = 64, 0 + 2 x 32 = 64 and -48 + 3 x 32 = 48.
    o.brickShift = 5;
    o.brickSize = 32;
    o.dim[0] = 4;
    o.dim[1] = 2;
    o.dim[2] = 3;
    o.brickCount = 4 * 2 * 3;
    const int32_t min[3] = {-64, 0, -48};
    for (int a = 0; a < 3; ++a) {
        o.boxMin[a] = min[a];
        o.boxMax[a] = min[a] + o.dim[a] * 32;
    }
}

TEST(NavDCollisionFlags, SetFlagAddsLayersOnlyForNewFlags) {
    SDCollision o;
    MakeObject(o);
    // A last argument of 1 means brick coordinates and 0 a local point. The argument before it
    // clears the flag when it is 1.
    o.SetFlag(0, 0, 0, 1, 0, 1);
    o.SetFlag(3, 1, 2, 2, 0, 1);
    EXPECT_EQ(o.layerCount, 2u);
    // The offsets from the corner are 40, 10 and 70, which shifted right by 5 give 1, 0 and 2.
    o.SetFlag(-64 + 40, 10, -48 + 70, 4, 0, 0);  // a local point: brick (1, 0, 2)
    EXPECT_EQ(o.layerCount, 3u);
    EXPECT_EQ(o.GetFlag(-64 + 33, 5, -48 + 65), 4u);
    o.SetFlag(1, 0, 2, 6, 0, 1);  // shares bits with layers 2 and 4 without being either
    EXPECT_EQ(o.layerCount, 3u);
    EXPECT_EQ(o.GetFlag(-64 + 33, 5, -48 + 65), 4u);
    o.SetFlag(500, 0, 0, 8, 0, 0);  // outside the box: nothing, not even a layer
    EXPECT_EQ(o.layerCount, 3u);
    EXPECT_EQ(o.GetFlag(-64, 0, -48), 1u);
    // x = 64 passes the inclusive box test, but (64 + 64) >> 5 = 4, while the bricks on x run from
    // 0 to 3.
    EXPECT_EQ(o.GetFlag(64, 64, 48), 0u) << "the maximum is inside, but past the last brick";
    EXPECT_EQ(o.GetFlag(65, 0, 0), 0u);
    o.SetFlag(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(o.GetFlag(-64, 0, -48), 0u);
    // Clearing the flag keeps its layer, so 3 layers of 24 bricks remain: 72 bits, 72 >> 5 = 2
    // whole words, times 4 = 8.
    EXPECT_EQ(o.GetBrickDataCount(), 4u * ((3 * 24) >> 5));
}

TEST(NavDCollisionFlags, FlagsHoldUnderRotation) {
    SNavTestMath();
    SDCollision o;
    MakeObject(o);
    const int32_t bricks[][4] = {{0, 0, 0, 1}, {3, 1, 2, 2}, {2, 0, 1, 4}, {1, 1, 0, 1}};
    for (const auto& b : bricks) o.SetFlag(b[0], b[1], b[2], uint32_t(b[3]), 0, 1);
    const SLogicVectorBase position{1000, -2000, 50};
    // A full turn is 65536, so the list holds the four quarter turns, some angles between them and
    // the last step before a full turn.
    for (int32_t angle : {0, 8192, 16384, 30000, 32768, 49152, 65535}) {
        for (const auto& b : bricks) {
            // The local centre of the brick as a logic vector: local (x, y, z) is (v.x, v.z, -v.y).
            const int32_t lx = o.boxMin[0] + b[0] * 32 + 16, ly = o.boxMin[1] + b[1] * 32 + 16,
                          lz = o.boxMin[2] + b[2] * 32 + 16;
            const SLogicVectorBase world =
                SDCollision::TransLocalToWorld(SLogicVectorBase{lx, -lz, ly}, position, angle);
            const SLogicVectorBase v = SDCollision::TransWorldToLocal(world, position, angle);
            EXPECT_EQ(o.GetFlag(v.x, v.z, -v.y), uint32_t(b[3]))
                << angle << " brick " << b[0] << b[1] << b[2];
        }
    }
    // A quarter turn moves local +x onto world +y.
    const SLogicVectorBase w = SDCollision::TransLocalToWorld(SLogicVectorBase{100, 0, 0}, position, 16384);
    EXPECT_NEAR(w.x, 1000, 1);
    EXPECT_NEAR(w.y, -1900, 1);
}

TEST(NavDCollisionFlags, SegmentOverlapTest) {
    // This test has no fixture, so it empties the shared registry itself, here and at the end.
    SDTNavMesh::ClearDCollision();
    SDCollision* o = new SDCollision;
    MakeObject(*o);
    const int32_t index = SDTNavMesh::AddDCollision(o);
    SNavBaseShape shape;
    shape.kind = NAV_SHAPE_DCOLLISION;
    // The shape refers to the object by its registry handle, not by pointer.
    shape.a = index;
    shape.pos = SLogicVectorBase{1000, 1000, 100};
    // Reach r = (64 + 48 + 64 + 48) / 2 = 112 on x and y, heights 0..64 above the position.
    struct Case {
        SLogicVectorBase a, b;
        int32_t hit;
    } cases[] = {
        {{900, 1000, 120}, {1100, 1000, 120}, 1},
        {{1140, 1000, 120}, {1200, 1000, 120}, 1},  // within the 32-unit margin
        {{1150, 1000, 120}, {1200, 1000, 120}, 0},
        {{1000, 1000, 200}, {1000, 1000, 300}, 0},  // above the top
        {{1000, 800, 120}, {1000, 810, 120}, 0},
    };
    // On x the reach ends at 1000 + 112 + 32 = 1144, so a segment starting at 1140 hits and one at
    // 1150 misses. On y it begins at 1000 - 144 = 856, beyond the segment from 800 to 810.
    for (const Case& c : cases)
        EXPECT_EQ(SDTNavMesh::CheckDObjInesect(c.a, c.b, shape), c.hit) << c.a.x << "," << c.a.y;
    // One past the only registered handle: the segment that hit before must now report no hit.
    shape.a = index + 1;
    EXPECT_EQ(SDTNavMesh::CheckDObjInesect(cases[0].a, cases[0].b, shape), 0) << "no such object";
    SDTNavMesh::ClearDCollision();
}

}  // namespace
