#include "navbuild/zor_navrcfilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "zor_navbuildtestgrid.h"

namespace {

using namespace navbuildtest;

TEST(RCFilter, ALowObstacleBecomesWalkableButNotTheOneOnIt) {
    struct Case {
        const char* name;
        std::vector<Span> column;
        std::vector<Span> expected;
    } cases[] = {
        {"within the climb", {{0, 10, 1}, {11, 12, 0}}, {{0, 10, 1}, {11, 12, 1}}},
        {"the obstacle on it stays",
         {{0, 10, 1}, {11, 12, 0}, {13, 14, 0}},
         {{0, 10, 1}, {11, 12, 1}, {13, 14, 0}}},
        {"beyond the climb", {{0, 10, 1}, {11, 13, 0}}, {{0, 10, 1}, {11, 13, 0}}},
        {"markers are dropped", {{0, 10, 2}, {12, 20, 3}}, {{0, 10, 1}, {12, 20, 1}}},
    };
    for (const Case& c : cases) {
        SRCHeightfield hf;
        MakeGrid(hf, 1, 1);
        SetColumn(hf, 0, 0, c.column);
        SRCFilterLowHangingWalkableObstacles(2, hf);
        EXPECT_EQ(Column(hf, 0, 0), c.expected) << c.name;
    }
}

TEST(RCFilter, LedgesAreWalkableSpansBesideADrop) {
    // Beyond the grid's edge the floor counts as lying walkableClimb below 0.
    struct Edge {
        int top;
        int expected;
    } edges[] = {{0, 1}, {5, 3}};
    for (const Edge& c : edges) {
        SRCHeightfield hf;
        MakeGrid(hf, 1, 1);
        SetColumn(hf, 0, 0, {{0, c.top, 1}});
        SRCFilterLedgeSpans(4, 2, hf);
        EXPECT_EQ(std::get<2>(Column(hf, 0, 0)[0]), c.expected) << "top " << c.top;
    }

    // Inside a 3 x 3 grid at top 0 the centre keeps its area; a neighbour 3 below makes it
    // a ledge, one 2 below leaves it walkable, and reachable floors spread wider than the
    // climb give it the marker.
    struct Inner {
        const char* name;
        int west, east;
        int expected;
    } inner[] = {{"flat", 10, 10, 1},
                 {"drop of 3", 7, 10, 3},
                 {"step of 2", 8, 10, 1},
                 {"floors 2 below and 2 above", 8, 12, 3}};
    for (const Inner& c : inner) {
        SRCHeightfield hf;
        MakeGrid(hf, 3, 3);
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x) SetColumn(hf, x, z, {{0, x == 0 ? c.west : x == 2 ? c.east : 10, 1}});
        SRCFilterLedgeSpans(4, 2, hf);
        EXPECT_EQ(std::get<2>(Column(hf, 1, 1)[0]), c.expected) << c.name;
    }
}

TEST(RCFilter, HeadRoomOfExactlyTheWalkableHeightIsTooLow) {
    struct Case {
        int ceiling;  // bottom of the span above the floor at top 10
        int area;
        int expected;
    } cases[] = {{14, 1, 0}, {15, 1, 1}, {14, 3, 2}, {15, 3, 3}};
    for (const Case& c : cases) {
        SRCHeightfield hf;
        MakeGrid(hf, 1, 1);
        SetColumn(hf, 0, 0, {{0, 10, c.area}, {c.ceiling, 20, 0}});
        SRCFilterWalkableLowHeightSpans(4, hf);
        EXPECT_EQ(std::get<2>(Column(hf, 0, 0)[0]), c.expected) << c.ceiling << " " << c.area;
    }
}

}  // namespace
