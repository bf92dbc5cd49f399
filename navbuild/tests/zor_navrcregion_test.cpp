/*
 * Runs both region builders over small flat floors and checks which spans end up in which region.
 * The shared cases take the builder as a test parameter and go through Regions, which adds the
 * distance field where it is needed; Census then sums up the spans, and ExpectIdsFromOne checks
 * the numbering. The last two tests look at the distance field and at the builder that depends on
 * it.
 */
#include "navbuild/zor_navrcregion.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "zor_navbuildtestgrid.h"

namespace {

using namespace navbuildtest;

using Builder = bool (*)(SRCCompactHeightfield&, int, int, int);

struct SRegions {
    std::map<int, int> spans;            // region id to span count
    std::map<int, std::set<int>> areas;  // region id to the areas of its spans
    int unassigned = 0;                  // walkable spans without a region
};

// Null-area spans are left out, so unassigned counts only floor that could have had a region.
// Border strips are counted under their own ids.
SRegions Census(const SRCCompactHeightfield& chf) {
    SRegions r;
    for (int i = 0; i < chf.spanCount; ++i) {
        if (chf.areas[i] == kSRCNullArea) continue;
        const int reg = chf.spans[i].reg;
        if (reg == 0) {
            ++r.unassigned;
            continue;
        }
        ++r.spans[reg];
        r.areas[reg].insert(chf.areas[i]);
    }
    return r;
}

// The map is sorted, so comparing with a running number finds gaps: ids 1, 2, 4 fail at the third.
// Border ids are skipped, as they take no part in the numbering or in maxRegions.
void ExpectIdsFromOne(const SRCCompactHeightfield& chf, const SRegions& r) {
    int expected = 1;
    for (const auto& [id, n] : r.spans) {
        if (id & kSRCBorderReg) continue;
        EXPECT_EQ(id, expected++);
        EXPECT_GT(n, 0);
    }
    EXPECT_EQ(chf.maxRegions, expected - 1);
}

bool Regions(SRCCompactHeightfield& chf, Builder build, int border, int minRegion, int merge) {
    // SRCBuildRegions reads the distances, so they must be built first. The monotone builder runs
    // without them.
    if (build == SRCBuildRegions && !SRCBuildDistanceField(chf)) return false;
    return build(chf, border, minRegion, merge);
}

class RCRegion : public ::testing::TestWithParam<Builder> {};

TEST_P(RCRegion, SmallIslandsVanishAndSmallRegionsMerge) {
    // A 12 x 12 floor and, apart from it, a 2 x 2 island.
    auto scene = [](int x, int z) { return (x < 12 && z < 12) || (x >= 14 && x < 16 && z >= 14 && z < 16); };
    struct Case {
        int minRegion, merge;
        int islandRegions;  // regions left on the island
    } cases[] = {{5, 0, 0}, {4, 0, 1}};
    for (const Case& c : cases) {
        SRCCompactHeightfield chf;
        MakeFloor(chf, 16, 16, scene);
        ASSERT_TRUE(Regions(chf, GetParam(), 0, c.minRegion, c.merge));
        const SRegions r = Census(chf);
        EXPECT_EQ(chf.spans[SpanAt(chf, 14, 14)].reg != 0, c.islandRegions == 1) << c.minRegion;
        // A removed region leaves its 4 spans walkable but without an id.
        EXPECT_EQ(r.unassigned, c.islandRegions ? 0 : 4);
        ExpectIdsFromOne(chf, r);
    }

    // A dumbbell: with a large merge size every region of it becomes one.
    auto dumbbell = [](int x, int z) { return z < 10 && (x < 10 || x >= 14 || (z >= 4 && z < 6)); };
    SRCCompactHeightfield chf;
    MakeFloor(chf, 24, 10, dumbbell);
    // The two 10 x 10 ends and the 4 x 2 bridge have 208 spans together, well below the merge size
    // of 1000.
    ASSERT_TRUE(Regions(chf, GetParam(), 0, 0, 1000));
    const SRegions r = Census(chf);
    EXPECT_EQ(r.spans.size(), 1u);
    EXPECT_EQ(r.unassigned, 0);
    EXPECT_EQ(chf.maxRegions, 1);
}

TEST_P(RCRegion, RegionsNeverCrossAnAreaChange) {
    SRCCompactHeightfield chf;
    MakeFloor(chf, 12, 12, [](int, int) { return true; });
    const float west[] = {0, 0, 0, 0, 0, 12, 5, 0, 12, 5, 0, 0};
    // Marks the strip up to x = 5 as area 4; the rest keeps the area it was made with.
    SRCMarkConvexPolyArea(west, 4, -1, 1, 4, chf);
    // The merge size is far above the 144 spans of the floor, so only the area change can keep the
    // two regions apart.
    ASSERT_TRUE(Regions(chf, GetParam(), 0, 0, 10000));
    const SRegions r = Census(chf);
    ASSERT_EQ(r.spans.size(), 2u);
    for (const auto& [id, areas] : r.areas) EXPECT_EQ(areas.size(), 1u) << id;
    EXPECT_EQ(r.unassigned, 0);
    ExpectIdsFromOne(chf, r);
}

TEST_P(RCRegion, BorderStripsKeepTheirIds) {
    SRCCompactHeightfield chf;
    MakeFloor(chf, 12, 12, [](int, int) { return true; });
    ASSERT_TRUE(Regions(chf, GetParam(), 2, 0, 0));
    // The strips are two cells deep: low x, high x, low z and high z get 1 to 4 in this order.
    EXPECT_EQ(chf.spans[SpanAt(chf, 0, 5)].reg, kSRCBorderReg | 1);
    EXPECT_EQ(chf.spans[SpanAt(chf, 11, 5)].reg, kSRCBorderReg | 2);
    EXPECT_EQ(chf.spans[SpanAt(chf, 5, 1)].reg, kSRCBorderReg | 3);
    EXPECT_EQ(chf.spans[SpanAt(chf, 5, 10)].reg, kSRCBorderReg | 4);
    EXPECT_EQ(chf.spans[SpanAt(chf, 0, 0)].reg, kSRCBorderReg | 3) << "the rows paint last";
    const SRegions r = Census(chf);
    EXPECT_EQ(r.unassigned, 0);
    ExpectIdsFromOne(chf, r);
    // The inner regions still start at 1; the four strips use up no numbers.
    EXPECT_EQ(chf.spans[SpanAt(chf, 5, 5)].reg, 1);
}

// The name function relies on this order: index 0 is the watershed builder.
INSTANTIATE_TEST_SUITE_P(Builders, RCRegion, ::testing::Values(SRCBuildRegions, SRCBuildRegionsMonotone),
                         [](const auto& info) { return info.index == 0 ? "Watershed" : "Monotone"; });

TEST(RCRegionWatershed, ANarrowStripStillFormsRegionsByTheFinalExpansion) {
    SRCCompactHeightfield chf;
    MakeFloor(chf, 10, 3, [](int, int) { return true; });
    ASSERT_TRUE(SRCBuildDistanceField(chf));
    // Secures the premise: in a strip three cells deep, no span is far from an edge.
    EXPECT_LE(chf.maxDistance, 2);
    ASSERT_TRUE(SRCBuildRegions(chf, 0, 0, 0));
    const SRegions r = Census(chf);
    EXPECT_EQ(r.unassigned, 0);
    EXPECT_GE(r.spans.size(), 1u);
}

TEST(RCRegionWatershed, DistancesGrowTowardsTheMiddle) {
    SRCCompactHeightfield chf;
    MakeFloor(chf, 9, 9, [](int, int) { return true; });
    ASSERT_TRUE(SRCBuildDistanceField(chf));
    // A straight step costs 2, and the middle is four steps from the outline: 4 * 2 = 8.
    EXPECT_EQ(chf.maxDistance, 8);
    EXPECT_EQ(chf.dist[SpanAt(chf, 0, 4)], 0);
    EXPECT_EQ(chf.dist[SpanAt(chf, 1, 4)], 2) << "2 or less stays unblurred";
    // Larger distances are blurred, so the two are compared with each other and not with exact
    // values.
    EXPECT_GT(chf.dist[SpanAt(chf, 4, 4)], chf.dist[SpanAt(chf, 2, 4)]);
}

}  // namespace
