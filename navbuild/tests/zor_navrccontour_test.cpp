#include "navbuild/zor_navrccontour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navbuild/zor_navrcregion.h"
#include "zor_navbuildtestgrid.h"
#include "zor_navbuildtestlog.h"

namespace {

using namespace navbuildtest;

using RCContour = SLoggedTest;

// A w x h floor whose spans take the region region(x, z) (0: no span there).
template <typename Region>
void MakeRegions(SRCCompactHeightfield& chf, int w, int h, Region region) {
    MakeFloor(chf, w, h, [&](int x, int z) { return region(x, z) != 0; });
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            const int i = SpanAt(chf, x, z);
            if (i >= 0) chf.spans[i].reg = static_cast<uint16_t>(region(x, z));
        }
    }
}

std::vector<int> Ring(const SRCContour& c) {
    std::vector<int> out;
    for (int i = 0; i < c.nverts; ++i) {
        out.push_back(c.verts[i * 4]);
        out.push_back(c.verts[i * 4 + 2]);
    }
    return out;
}

TEST_F(RCContour, AWalledRegionStartsFromItsCornersAndKeepsItsRawRing) {
    SRCCompactHeightfield chf;
    MakeRegions(chf, 4, 3, [](int, int) { return 1; });
    SRCContourSet cset;
    ASSERT_TRUE(SRCBuildContours(chf, 1.3f, 0, cset));
    ASSERT_EQ(cset.nconts, 1);
    const SRCContour& c = cset.conts[0];
    EXPECT_EQ(c.reg, 1);
    EXPECT_EQ(c.area, kSRCWalkableArea);
    EXPECT_EQ(c.nrverts, 14) << "every cell corner of the outline";
    // The lower-left and upper-right corners, then the other two, which lie farther than
    // 1.3 cells from the diagonal between them.
    EXPECT_EQ(Ring(c), (std::vector<int>{0, 0, 0, 3, 4, 3, 4, 0}));
    for (int i = 0; i < c.nverts; ++i) EXPECT_EQ(c.verts[i * 4 + 3], 0) << "walls";
    EXPECT_GT(calcAreaOfPolygon2D(c.verts, c.nverts), 0);
    EXPECT_EQ(cset.cs, chf.cs);
}

TEST_F(RCContour, RegionsThatGiveNoContour) {
    struct Case {
        const char* name;
        int (*region)(int, int);
        int contours;
    } cases[] = {
        {"a single span", [](int x, int z) { return x == 2 && z == 2 ? 1 : 0; }, 0},
        {"one neighbour all round (only the outer region's outline)",
         [](int x, int z) { return x >= 2 && x <= 3 && z >= 2 && z <= 3 ? 1 : 2; }, 1},
    };
    for (const Case& c : cases) {
        SRCCompactHeightfield chf;
        MakeRegions(chf, 6, 6, c.region);
        SRCContourSet cset;
        ASSERT_TRUE(SRCBuildContours(chf, 1.3f, 0, cset));
        EXPECT_EQ(cset.nconts, c.contours) << c.name;
        for (int i = 0; i < cset.nconts; ++i) EXPECT_EQ(cset.conts[i].reg, 2) << c.name;
    }
}

TEST_F(RCContour, AHoleJoinsItsRegionsOutlineOrStaysWithAWarning) {
    // Region 1 is a ring around four missing columns; without an outer ring it has an outline
    // of its own, with one (region 2 all round) it has none and the hole finds no partner.
    struct Case {
        bool outerRing;
        std::vector<std::string> messages;
    } cases[] = {{false, {}}, {true, {"rcBuildContours: Could not find merge target for bad contour 1."}}};
    for (const Case& c : cases) {
        m_Log.Clear();
        SRCCompactHeightfield chf;
        MakeRegions(chf, 10, 10, [&](int x, int z) {
            if ((x == 4 || x == 5) && (z == 4 || z == 5)) return 0;
            if (c.outerRing && (x == 0 || z == 0 || x == 9 || z == 9)) return 2;
            return 1;
        });
        SRCContourSet cset;
        ASSERT_TRUE(SRCBuildContours(chf, 0.5f, 0, cset));
        EXPECT_EQ(Messages(), c.messages) << c.outerRing;
        int holes = 0, merged = 0;
        for (int i = 0; i < cset.nconts; ++i) {
            const SRCContour& cont = cset.conts[i];
            if (cont.reg != 1) continue;
            if (cont.nverts == 0) ++merged;
            if (cont.nverts && calcAreaOfPolygon2D(cont.verts, cont.nverts) < 0) ++holes;
        }
        EXPECT_EQ(holes, c.outerRing ? 1 : 0);
        EXPECT_EQ(merged, c.outerRing ? 0 : 1) << "the hole's ring moved into the outline";
    }
}

TEST_F(RCContour, TheContourArrayDoublesWithAWarning) {
    // Nine 2 x 2 regions apart from each other, with maxRegions 5: the first capacity is 8.
    SRCCompactHeightfield chf;
    MakeRegions(chf, 9, 9, [](int x, int z) { return x % 3 < 2 && z % 3 < 2 ? 1 + x / 3 + 3 * (z / 3) : 0; });
    chf.maxRegions = 5;
    SRCContourSet cset;
    ASSERT_TRUE(SRCBuildContours(chf, 0.0f, 0, cset));
    EXPECT_EQ(cset.nconts, 9);
    EXPECT_EQ(Messages(), std::vector<std::string>{"rcBuildContours: Expanding max contours from 8 to 16."});
    EXPECT_EQ(m_Log.GetMessageCategory(0), SRC_LOG_WARNING);
    for (int i = 0; i < cset.nconts; ++i) EXPECT_EQ(cset.conts[i].nverts, 4) << i;
}

TEST_F(RCContour, ErrorAndEdgeLengthShapeTheWalls) {
    // A 12 x 2 strip: maxEdgeLen 4 splits its long walls, 0 does not.
    struct Case {
        int maxEdgeLen;
        int nverts;
    } cases[] = {{0, 4}, {4, 10}};
    for (const Case& c : cases) {
        SRCCompactHeightfield chf;
        MakeRegions(chf, 12, 2, [](int, int) { return 1; });
        SRCContourSet cset;
        ASSERT_TRUE(SRCBuildContours(chf, 1.3f, c.maxEdgeLen, cset));
        ASSERT_EQ(cset.nconts, 1);
        EXPECT_EQ(cset.conts[0].nverts, c.nverts) << c.maxEdgeLen;
        for (int i = 0; i < cset.conts[0].nverts; ++i) {
            const int* a = &cset.conts[0].verts[i * 4];
            const int* b = &cset.conts[0].verts[((i + 1) % cset.conts[0].nverts) * 4];
            if (c.maxEdgeLen) {
                EXPECT_LE((b[0] - a[0]) * (b[0] - a[0]) + (b[2] - a[2]) * (b[2] - a[2]), 16);
            }
        }
    }
    // A notch one cell deep: maxError 0 keeps its corners, 1.3 smooths it away.
    auto notched = [](int x, int z) { return z == 3 && x >= 2 && x <= 3 ? 0 : 1; };
    for (float maxError : {0.0f, 1.3f}) {
        SRCCompactHeightfield chf;
        MakeRegions(chf, 6, 4, notched);
        SRCContourSet cset;
        ASSERT_TRUE(SRCBuildContours(chf, maxError, 0, cset));
        ASSERT_EQ(cset.nconts, 1);
        EXPECT_EQ(cset.conts[0].nverts, maxError == 0 ? 8 : 4) << maxError;
    }
}

TEST_F(RCContour, VerticesNameTheRegionAcrossAndMarkBorderCorners) {
    // Region 1 beside region 2, inside the four border strips of a tile.
    SRCCompactHeightfield chf;
    MakeRegions(chf, 8, 5, [](int x, int z) {
        if (z == 0) return int(kSRCBorderReg | 3);
        if (z == 4) return int(kSRCBorderReg | 4);
        if (x == 0) return int(kSRCBorderReg | 1);
        if (x == 7) return int(kSRCBorderReg | 2);
        return x < 4 ? 1 : 2;
    });
    SRCContourSet cset;
    ASSERT_TRUE(SRCBuildContours(chf, 1.3f, 0, cset));
    ASSERT_EQ(cset.nconts, 2);
    const SRCContour& c = cset.conts[0];
    ASSERT_EQ(c.reg, 1);
    bool toRegion2 = false, toBorder = false;
    int borderVertices = 0;
    for (int i = 0; i < c.nverts; ++i) {
        const int flags = c.verts[i * 4 + 3];
        toRegion2 = toRegion2 || (flags & kSRCContourRegMask) == 2;
        toBorder = toBorder || (flags & kSRCBorderReg) != 0;
        borderVertices += (flags & kSRCBorderVertex) != 0;
        EXPECT_EQ(flags & kSRCAreaBorder, 0) << "raw vertices only";
    }
    EXPECT_TRUE(toRegion2);
    EXPECT_TRUE(toBorder);
    EXPECT_EQ(c.nverts, 4);
    EXPECT_EQ(borderVertices, 2) << "where the edge between 1 and 2 meets a strip";
}

TEST_F(RCContour, SignedAreasRoundTowardZero) {
    const int none[4] = {};
    const int minusOne[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};    // doubled area -1
    const int minusThree[] = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0};  // doubled area -3
    const int plusOne[] = {0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0};     // the first reversed
    EXPECT_EQ(calcAreaOfPolygon2D(none, 0), 0);
    EXPECT_EQ(calcAreaOfPolygon2D(minusOne, 3), 0);
    EXPECT_EQ(calcAreaOfPolygon2D(minusThree, 3), -1);
    EXPECT_EQ(calcAreaOfPolygon2D(plusOne, 3), 1);
}

TEST_F(RCContour, AWalkThatGivesUpEndsWithoutSplittingItsClosingEdge) {
    // A comb of 60 teeth 1 wide, 1 apart and 300 long on a spine: its outline passes more
    // than 40000 corners, so the walk stops short of its start and the ring closes with a
    // long edge over a single raw step.
    constexpr int kTeeth = 60, kLength = 300;
    SRCCompactHeightfield chf;
    MakeRegions(chf, 2 * kTeeth, kLength + 1, [](int x, int z) { return z == 0 || x % 2 == 0 ? 1 : 0; });
    SRCContourSet cset;
    ASSERT_TRUE(SRCBuildContours(chf, 1.3f, 8, cset));
    ASSERT_GE(cset.nconts, 1);
    EXPECT_GT(cset.conts[0].nrverts, 1000);
    EXPECT_LT(cset.conts[0].nrverts, 40000);
}

}  // namespace
