/*
 * Checks how navigation objects are named, created, shared and released, and how they convert
 * between graphic and logic coordinates. Objects come from SCreateNavigation, which registers
 * their mesh in the global g_NavMap under the file's base name, so a later object with that name
 * reuses it. Each test must release what it creates, because the map outlives a single test. The
 * name splitting and rounding helpers are tested alone, without a mesh.
 */
#include "nav/zor_navigation.h"

#include <gtest/gtest.h>

#include "nav/zor_navinit.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "runtime/zor_dir.h"
#include "zor_navtestenv.h"

namespace {

// The base name runs from the last slash to the last dot after it. Its last six characters become
// the suffix only if something is left for the prefix: city012345 gives city and 012345, while
// abcdef stays whole with both parts empty.
TEST(NavName, Split) {
    struct Case {
        const char* path;
        int32_t ok;
        const char *prefix, *base, *suffix;
    } cases[] = {
        {"./map/town.SNav", 1, "", "town", ""},
        {"./map/abcdef.SNav", 1, "", "abcdef", ""},
        {"./map/city012345.SNav", 1, "city", "city012345", "012345"},
        {"plain.x.SNav", 1, "p", "plain.x", "lain.x"},
        {"short.SNav", 1, "", "short", ""},
        {"./map.d/none", 0, "", "", ""},
        {"./map/none", 0, "", "", ""},
        {"", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        char prefix[kNavNameBuffer] = "", base[kNavNameBuffer] = "", suffix[kNavNameBuffer] = "";
        ASSERT_EQ(SExtratNavName(c.path, prefix, base, suffix), c.ok) << c.path;
        // On failure only the return value is checked, not the buffers.
        if (!c.ok) continue;
        EXPECT_STREQ(prefix, c.prefix) << c.path;
        EXPECT_STREQ(base, c.base) << c.path;
        EXPECT_STREQ(suffix, c.suffix) << c.path;
    }
    // A base name of 512 characters must be refused rather than cut.
    const std::string longName = "./" + std::string(512, 'a') + ".SNav";
    char a[kNavNameBuffer], b[kNavNameBuffer], c[kNavNameBuffer];
    EXPECT_EQ(SExtratNavName(longName.c_str(), a, b, c), 0);
}

// Halves round away from zero here, so -2.5 gives -3, unlike the integer TransGraphicToLogic,
// which adds 0.5 and truncates.
TEST(NavService, RoundingAndScale) {
    EXPECT_EQ(SNavFToI(-2.5f), -3);
    EXPECT_EQ(SNavFToI(2.5f), 3);
    EXPECT_EQ(SNavFToI(-2.4f), -2);
    EXPECT_FLOAT_EQ(SNavIToF(-7), -7.0f);
}

class NavObjects : public NavScratch {
protected:
    void SetUp() override {
        NavScratch::SetUp();
        ASSERT_TRUE(SDirCreate(Path("one").c_str(), false));
        ASSERT_TRUE(SDirCreate(Path("two").c_str(), false));
        Put("one/map01.SNav", SWriteNavFile(SNavSampleScene()));
    }
    void TearDown() override {
        // A mesh still registered here would be found by base name in a later test, hiding whether
        // that test's own file loads.
        EXPECT_TRUE(g_NavMap.empty());
        NavScratch::TearDown();
    }
};

TEST_F(NavObjects, SameBaseNameSharesTheMesh) {
    INavigation* first = SCreateNavigation(Path("one/map01.SNav").c_str(), 1, nullptr);
    ASSERT_NE(first, nullptr);
    // The second path does not exist: nothing is loaded for it.
    INavigation* second = SCreateNavigation(Path("two/map01.SNav").c_str(), 1, nullptr);
    ASSERT_NE(second, nullptr);
    SNavigation* a = static_cast<SNavigation*>(first);
    SNavigation* b = static_cast<SNavigation*>(second);
    ASSERT_EQ(a->GetMesh(), b->GetMesh());
    EXPECT_EQ(a->GetMesh()->GetRef(), 2u);
    ASSERT_EQ(g_NavMap.size(), 1u);
    EXPECT_EQ(g_NavMap.count("map01"), 1u);
    EXPECT_EQ(a->GetName(), "map01");
    // Each object searches with its own pools.
    EXPECT_NE(a->GetPathPool(), b->GetPathPool());
    EXPECT_EQ(a->GetPathPool()->GetMaxNodes(), 16384);
    EXPECT_EQ(a->GetPathPool()->GetHashSize(), 4096);
    EXPECT_EQ(a->GetCubePool()->GetMaxNodes(), 256);
    EXPECT_EQ(a->GetCubePool()->GetHashSize(), 64);
    EXPECT_EQ(a->GetPathQueue()->GetCapacity(), 16384);
    EXPECT_EQ(a->GetCubeQueue()->GetCapacity(), 256);

    // The 0 is the object's own count; the mesh lives on with one reference, held by the second
    // object.
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(g_NavMap.size(), 1u);
    EXPECT_EQ(b->GetMesh()->GetRef(), 1u);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_TRUE(g_NavMap.empty());
    // Created again, the mesh loads again.
    EXPECT_EQ(SCreateNavigation(Path("two/map01.SNav").c_str(), 1, nullptr), nullptr);
    INavigation* again = SCreateNavigation(Path("one/map01.SNav").c_str(), 1, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsValid());
    again->Release();
}

TEST_F(NavObjects, FailuresLeaveNothingRegistered) {
    EXPECT_EQ(SCreateNavigation(Path("two/absent.SNav").c_str(), 1, nullptr), nullptr);
    Put("two/bad.SNav", std::vector<uint8_t>(200, 7));
    EXPECT_EQ(SCreateNavigation(Path("two/bad.SNav").c_str(), 1, nullptr), nullptr);
    // This path has no extension, so no name can be split from it.
    EXPECT_EQ(SCreateNavigation("./map/none", 1, nullptr), nullptr);
}

TEST_F(NavObjects, CoordinateConversions) {
    INavigation* nav = SCreateNavigation(Path("one/map01.SNav").c_str(), 1, nullptr);
    ASSERT_NE(nav, nullptr);
    const SDTNavMeshParams p = SNavSampleParams();  // box (-1024, -512, -1024) .. (7168, 1536, 7168)
    // Logic axes swap height and depth: the box spans 8192 x 2048 x 8192 in mesh order, but the
    // size reports the 2048 of height as z. GetMapBox keeps mesh order.
    SLogicVectorBase size, lo, hi;
    ASSERT_TRUE(nav->GetMapSize(size));
    EXPECT_EQ(size.x, 8192);
    EXPECT_EQ(size.y, 8192);
    EXPECT_EQ(size.z, 2048);
    ASSERT_TRUE(nav->GetMapBox(lo, hi));
    EXPECT_EQ(lo.y, p.bmin[1]);
    EXPECT_EQ(hi.z, p.bmax[2]);

    // The logic origin lies at minimum x, minimum height and maximum graphic z, since logic y runs
    // against graphic z.
    const float corner[3] = {float(p.bmin[0]), float(p.bmin[1]), float(p.bmax[2])};
    SLogicVectorBase logic{9, 9, 9};
    ASSERT_TRUE(nav->TransGraphicToLogic(logic, corner));
    // Adding 0.5 and truncating toward zero moves the negative minimums up by one unit.
    EXPECT_EQ(logic.x, 1);
    EXPECT_EQ(logic.y, 0);
    EXPECT_EQ(logic.z, 1);
    float graphic[3];
    ASSERT_TRUE(nav->TransLogicToGraphic(graphic, SLogicVectorBase{0, 0, 0}));
    EXPECT_FLOAT_EQ(graphic[0], corner[0]);
    EXPECT_FLOAT_EQ(graphic[1], corner[1]);
    EXPECT_FLOAT_EQ(graphic[2], corner[2]);
    // -2.7 becomes -2 (add 0.5, truncate) before the box is taken off.
    const float g[3] = {-2.7f, 10.2f, 100.6f};
    ASSERT_TRUE(nav->TransGraphicToLogic(logic, g));
    EXPECT_EQ(logic.x, -2 + 1024);
    // 100.6 becomes 101 and is subtracted from the maximum z, giving 7067.
    EXPECT_EQ(logic.y, 7168 - 101);
    EXPECT_EQ(logic.z, 10 + 512);
    // The float overload does not round, so x keeps its fraction.
    float f[3];
    ASSERT_TRUE(nav->TransGraphicToLogic(f, g));
    EXPECT_FLOAT_EQ(f[0], -2.7f + 1024);
    const float lf[3] = {1, 2, 3};
    ASSERT_TRUE(nav->TransLogicToGraphic(f, lf));
    // Logic y 2 maps back to graphic z 7166.
    EXPECT_FLOAT_EQ(f[2], 7168 - 2);
    int32_t bricks = 0, brick = 0;
    nav->GetCubeAndBrickSize(bricks, brick);
    EXPECT_EQ(bricks, 16);
    EXPECT_EQ(brick, 32);
    nav->Release();

    // A mesh registered for streaming answers nothing until it is loaded.
    INavigation* later = SCreateNavigation(Path("two/other.SNav").c_str(), 0, nullptr);
    ASSERT_NE(later, nullptr);
    // Values set beforehand show that a failed call leaves the output untouched.
    SLogicVectorBase kept{5, 6, 7};
    EXPECT_FALSE(later->GetMapSize(kept));
    EXPECT_FALSE(later->TransGraphicToLogic(kept, g));
    EXPECT_EQ(kept.x, 5);
    EXPECT_FALSE(later->IsValid());
    later->Release();
}

}  // namespace
