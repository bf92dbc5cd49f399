/*
 * Checks the steps that turn a solid heightfield into a compact one and then change its areas:
 * building and linking the open spans, eroding the border, marking convex volumes and boxes, and
 * deleting areas before the build. The tests set up tiny grids with the shared helpers and compare
 * single spans, since each marking step works in place on what the step before it left. The
 * logging fixture supplies m_Log and Messages(), which the tests of the span and layer limits
 * read.
 */
#include "navbuild/zor_navrcarea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zor_navbuildtestgrid.h"
#include "zor_navbuildtestlog.h"

namespace {

using namespace navbuildtest;

using RCArea = SLoggedTest;

int Walkable(const SRCCompactHeightfield& chf) {
    int n = 0;
    // Counts spans of any area but null, so those marked with a volume's or box's id would count
    // too. The comparison adds 0 or 1.
    for (int i = 0; i < chf.spanCount; ++i) n += chf.areas[i] != kSRCNullArea;
    return n;
}

TEST_F(RCArea, CompactSpansAreTheOpenSpansOfAreaOneLinkedToTheirNeighbours) {
    SRCHeightfield hf;
    MakeGrid(hf, 2, 1);
    // Column 0: a floor at 0 under a ledge (3), and a floor at 20 under a ceiling at 23.
    // Column 1: floors at 1 and 21.
    SetColumn(hf, 0, 0, {{0, 0, 1}, {5, 6, 3}, {10, 20, 1}, {23, 30, 0}});
    SetColumn(hf, 1, 0, {{0, 1, 1}, {10, 21, 1}});
    SRCCompactHeightfield chf;
    // Only spans whose area is exactly 1 are taken. The ledge has 4 of head room above it, but its
    // area is 3, so it gets no compact span and two floors in each column remain.
    ASSERT_TRUE(SRCBuildCompactHeightfield(2, 1, 1, hf, chf));
    ASSERT_EQ(chf.spanCount, 4);
    EXPECT_EQ(chf.cells[0].index, 0u);
    EXPECT_EQ(chf.cells[0].count, 2u);
    EXPECT_EQ(chf.cells[1].index, 2u);
    // The top of the bounds rises by the head room of 2 cells, each 1.0 high.
    EXPECT_EQ(chf.bmax[1], 1000 + 2 * 1.0f);
    const SRCCompactSpan* s = chf.spans;
    EXPECT_EQ(s[0].y, 0);
    EXPECT_EQ(s[0].h, 5u) << "up to the ledge's bottom, whatever its area";
    EXPECT_EQ(s[1].y, 20);
    EXPECT_EQ(s[1].h, 3u);
    EXPECT_EQ(s[3].h, 255u) << "open to the top, cut to 255";
    // Direction 2 leads to the next column in x and direction 0 back. The value counts within the
    // neighbour's column, not within spans: s[1] stores 1, which stands for s[3].
    EXPECT_EQ(SRCGetCon(s[0], 2), 0) << "floors 0 and 1 within the climb";
    EXPECT_EQ(SRCGetCon(s[2], 0), 0);
    EXPECT_EQ(SRCGetCon(s[1], 2), 1) << "2 of common head room, 20..23 and 21..";
    EXPECT_EQ(SRCGetCon(s[0], 0), kSRCNotConnected) << "outside the grid";
    for (int i = 0; i < chf.spanCount; ++i) EXPECT_EQ(chf.areas[i], kSRCWalkableArea);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RCArea, ALinkPastIndex62IsNotStoredAndNamed) {
    struct Case {
        int match;  // index of the neighbour's matching span
        int expected;
        std::vector<std::string> messages;
    } cases[] = {
        {62, 62, {}},
        {63, kSRCNotConnected, {"rcBuildCompactHeightfield: Heighfield has too many layers 63 (max: 62)"}},
    };
    for (const Case& c : cases) {
        // The log gathers messages across the cases, so it is emptied for each.
        m_Log.Clear();
        SRCHeightfield hf;
        MakeGrid(hf, 2, 1);
        // Column 1: 64 floors 4 apart; column 0: one floor at the height of floor `match`.
        for (int k = 0; k < 64; ++k) SetColumn(hf, 1, 0, {{4 * k, 4 * k + 1, 1}});
        SetColumn(hf, 0, 0, {{0, 4 * c.match + 1, 1}});
        SRCCompactHeightfield chf;
        // With a climb of 0 only a floor of equal height can be linked, so the match has no
        // substitute: for 63 both floors lie at 4 * 63 + 1 = 253. The build succeeds even when the
        // link is dropped.
        ASSERT_TRUE(SRCBuildCompactHeightfield(2, 0, 1, hf, chf));
        EXPECT_EQ(SRCGetCon(chf.spans[0], 2), c.expected) << c.match;
        // Column 0 has a single compact span, so the spans of column 1 start at index 1.
        EXPECT_EQ(SRCGetCon(chf.spans[1 + c.match], 0), 0) << "the way back is stored";
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(RCArea, AColumnPastWhatACellCountsIsRefused) {
    struct Case {
        int spans;
        bool ok;
    } cases[] = {{255, true}, {256, false}};
    for (const Case& c : cases) {
        m_Log.Clear();
        SRCHeightfield hf;
        MakeGrid(hf, 1, 1);
        // SetColumn adds to what the column holds. Floors 2 apart leave exactly the required head
        // room, so each becomes a compact span and the number alone decides.
        for (int k = 0; k < c.spans; ++k) SetColumn(hf, 0, 0, {{2 * k, 2 * k, 1}});
        SRCCompactHeightfield chf;
        EXPECT_EQ(SRCBuildCompactHeightfield(2, 1, 1, hf, chf), c.ok) << c.spans;
        if (c.ok) {
            EXPECT_EQ(chf.cells[0].count, 255u);
        } else {
            EXPECT_EQ(Messages(), std::vector<std::string>{
                                      "rcBuildCompactHeightfield: Column has too many spans 256 (max: 255)"});
            EXPECT_EQ(m_Log.GetMessageCategory(0), SRC_LOG_ERROR);
        }
    }
    // The first span index of a cell has 24 bits.
    EXPECT_TRUE(SRCCompactCellFits(0xFFFFFF, 255));
    EXPECT_FALSE(SRCCompactCellFits(0x1000000, 1));
    // An empty cell fits even with that index, as it has no first span to point at.
    EXPECT_TRUE(SRCCompactCellFits(0x1000000, 0));
    EXPECT_FALSE(SRCCompactCellFits(0, 256));
}

TEST_F(RCArea, ErosionClearsRadiusCellsFromTheBorder) {
    struct Case {
        int radius;
        int walkable;
    } cases[] = {{0, 25}, {1, 9}, {2, 1}, {3, 0}};
    // Radius r takes r cells off each side, so (5 - 2r) squared gives 25, 9 and 1, and at 3
    // nothing is left. Erosion works in place, so each radius needs a new floor.
    for (const Case& c : cases) {
        SRCCompactHeightfield chf;
        MakeFloor(chf, 5, 5, [](int, int) { return true; });
        ASSERT_TRUE(SRCErodeArea(kSRCWalkableArea, c.radius, chf));
        EXPECT_EQ(Walkable(chf), c.walkable) << c.radius;
    }
    SRCCompactHeightfield chf;
    MakeFloor(chf, 5, 5, [](int, int) { return true; });
    ASSERT_TRUE(SRCErodeArea(kSRCWalkableArea, 1, chf));
    EXPECT_EQ(chf.areas[SpanAt(chf, 1, 1)], kSRCWalkableArea);
    EXPECT_EQ(chf.areas[SpanAt(chf, 0, 2)], kSRCNullArea);
}

TEST_F(RCArea, ConvexVolumesOrTheirIdsAndSkipClearedSpans) {
    SRCCompactHeightfield chf;
    MakeFloor(chf, 6, 6, [](int, int) { return true; });
    // Leaves columns and rows 1..4 walkable inside a cleared rim.
    ASSERT_TRUE(SRCErodeArea(kSRCWalkableArea, 1, chf));
    // Two squares overlapping over columns 2..3, from -1 to 1 in height.
    const float a[] = {0, 0, 0, 0, 0, 4, 4, 0, 4, 4, 0, 0};
    const float b[] = {2, 0, 2, 2, 0, 6, 6, 0, 6, 6, 0, 2};
    SRCMarkConvexPolyArea(a, 4, -1, 1, 4, chf);
    SRCMarkConvexPolyArea(b, 4, -1, 1, 8, chf);
    // A walkable span takes the first id as it is, and a later id is joined by OR: 4 | 8 = 12
    // where the squares overlap.
    EXPECT_EQ(chf.areas[SpanAt(chf, 1, 1)], 4);
    EXPECT_EQ(chf.areas[SpanAt(chf, 2, 3)], 12);
    EXPECT_EQ(chf.areas[SpanAt(chf, 4, 4)], 8);
    EXPECT_EQ(chf.areas[SpanAt(chf, 0, 0)], kSRCNullArea) << "eroded";
    // Square a ends at z = 4 and b starts at x = 2, so neither holds this column.
    EXPECT_EQ(chf.areas[SpanAt(chf, 1, 4)], kSRCWalkableArea);
    // A volume above the floor marks nothing.
    const float c[] = {1, 0, 1, 1, 0, 5, 5, 0, 5, 5, 0, 1};
    // This square does hold column (1, 4), but the floor at 0 lies below its range of 2 to 5.
    SRCMarkConvexPolyArea(c, 4, 2, 5, 16, chf);
    EXPECT_EQ(chf.areas[SpanAt(chf, 1, 4)], kSRCWalkableArea);
}

TEST_F(RCArea, ABoxLowersTheAreasAboveItsIdOnTheFloorsItHolds) {
    SRCCompactHeightfield chf;
    MakeFloor(chf, 6, 6, [](int, int) { return true; });
    ASSERT_TRUE(SRCErodeArea(kSRCWalkableArea, 1, chf));
    const float square[] = {2, 0, 1, 2, 0, 2, 3, 0, 2, 3, 0, 1};
    SRCMarkConvexPolyArea(square, 4, -1, 1, 4, chf);  // column (2, 1) only
    ASSERT_EQ(chf.areas[SpanAt(chf, 2, 1)], 4);
    // Columns 0..2 of row 1 and the floor at 0: -0.5 truncates toward zero to height 0.
    const float bmin[] = {0.5f, -0.5f, 1}, bmax[] = {2.5f, 0.5f, 1.9f};
    // Unlike a volume, a box keeps the smaller value: 4 becomes 2 in column (2, 1), while a null
    // area stays null.
    SRCMarkBoxArea(bmin, bmax, 2, chf);
    struct Case {
        const char* why;
        int x, z, area;
    } cases[] = {
        {"eroded, below the id", 0, 1, kSRCNullArea}, {"walkable", 1, 1, 2},
        {"a volume's id above it", 2, 1, 2},          {"beside the box", 3, 1, kSRCWalkableArea},
        {"the next row", 1, 2, kSRCWalkableArea},
    };
    for (const Case& c : cases) EXPECT_EQ(chf.areas[SpanAt(chf, c.x, c.z)], c.area) << c.why;
    // A larger id changes nothing; a box above the floor or beside the grid neither; a box
    // partly beside it is clamped to the grid.
    SRCMarkBoxArea(bmin, bmax, 3, chf);
    EXPECT_EQ(chf.areas[SpanAt(chf, 1, 1)], 2);
    const float highMin[] = {0, 1, 0}, highMax[] = {6, 3, 6};
    SRCMarkBoxArea(highMin, highMax, 1, chf);
    const float besideMin[] = {7, -1, 0}, besideMax[] = {9, 1, 6};
    SRCMarkBoxArea(besideMin, besideMax, 1, chf);
    EXPECT_EQ(chf.areas[SpanAt(chf, 1, 1)], 2);
    EXPECT_EQ(chf.areas[SpanAt(chf, 4, 4)], kSRCWalkableArea);
    const float partMin[] = {4, -1, -3}, partMax[] = {9, 1, 1};
    // The box shrinks to columns 4..5 and rows 0..1. The upper row counts, so (4, 1) changes and
    // (4, 2) does not; (5, 0) was eroded and stays null.
    SRCMarkBoxArea(partMin, partMax, 1, chf);
    EXPECT_EQ(chf.areas[SpanAt(chf, 4, 1)], 1);
    EXPECT_EQ(chf.areas[SpanAt(chf, 5, 0)], kSRCNullArea);
    EXPECT_EQ(chf.areas[SpanAt(chf, 4, 2)], kSRCWalkableArea);
}

TEST_F(RCArea, DeletionVolumesClearTheWalkableBitInsideThePrism) {
    SRCHeightfield hf;
    MakeGrid(hf, 3, 3);
    // The corner column gets area 3, the walkable bit 1 together with a marker bit 2.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) SetColumn(hf, x, z, {{0, 2, x == 2 && z == 2 ? 3 : 1}});
    const float square[] = {0.9f, 0, 0.9f, 0.9f, 0, 3.1f, 3.1f, 0, 3.1f, 3.1f, 0, 0.9f};
    // The square overlaps column and row 0 by a tenth of a cell, which is not enough to clear
    // them. Columns and rows 1..2 lose the bit, and the corner goes from 3 to 2.
    SRCDeleteConvexPolyArea(square, 4, -1, 5, hf);
    EXPECT_EQ(std::get<2>(Column(hf, 0, 0)[0]), 1);
    EXPECT_EQ(std::get<2>(Column(hf, 1, 1)[0]), 0);
    EXPECT_EQ(std::get<2>(Column(hf, 2, 2)[0]), 2) << "keeps the marker";
    // Too low a prism, and one beside the grid, change nothing.
    SRCDeleteConvexPolyArea(square, 4, 1, 5, hf);
    const float beside[] = {5, 0, 5, 5, 0, 6, 6, 0, 6};
    SRCDeleteConvexPolyArea(beside, 3, -1, 5, hf);
    EXPECT_EQ(std::get<2>(Column(hf, 0, 1)[0]), 1);
    SRCCompactHeightfield chf;
    ASSERT_TRUE(SRCBuildCompactHeightfield(2, 1, 1, hf, chf));
    // Four of the nine columns were cleared, three to area 0 and one to 2. The build takes area 1
    // only, so 5 spans are left.
    EXPECT_EQ(chf.spanCount, 5);
}

}  // namespace
