// The sample maps' navigation as the build writes it, on every sample size: the floor polygons
// leave out the wall's footprint, in tiles the wall crosses whole and in tiles where it ends,
// so a walker's path goes round the wall's end on the polygons themselves rather than leaving
// the whole detour to the small brick search.
#include "tools/navgen/zor_navsamplemap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "nav/zor_navigation.h"
#include "zor_navtestenv.h"

namespace {

constexpr uint32_t kFilter = 1;  // passes the floor's flag 2

class NavSampleMapTest : public NavScratch {};

TEST_F(NavSampleMapTest, TheWallIsCutFromTheFloorAndPathsGoRoundItsEnd) {
    for (const int32_t edge : {16384, 32768, 65536}) {
        const std::string stem = "sample" + std::to_string(edge);
        const std::string path = Put(stem + ".SNav", SWriteNavFile(SNavSampleMap(edge, edge)));
        SNavigation* nav = static_cast<SNavigation*>(SCreateNavigation(path.c_str(), 1, nullptr));
        ASSERT_NE(nav, nullptr) << edge;
        const SNavSampleWall wall = SNavSampleWallOf(edge, edge);
        const int32_t mid = wall.x + kNavSampleBrick / 2, y = (wall.y0 + wall.y1) / 2;
        const struct {
            const char* what;
            SLogicVectorBase at;
            bool onFloor;
        } points[] = {
            {"in the wall by its south end", {mid, wall.y0 + 100, 0}, false},
            {"in the wall by its north end", {mid, wall.y1 - 100, 0}, false},
            {"in the wall's middle", {mid, y, 0}, false},
            {"west of the wall", {wall.x - 20, y, 0}, true},
            {"east of the wall", {wall.x + kNavSampleBrick + 20, y, 0}, true},
            {"past its south end", {mid, wall.y0 - 20, 0}, true},
            {"past its north end", {mid, wall.y1 + 20, 0}, true},
        };
        for (const auto& c : points) {
            uint32_t area = 0;
            SLogicVectorBase nearest;
            EXPECT_EQ(nav->FindNearestPoint(c.at, {10, 10, 100}, area, nearest, kFilter), c.onFloor)
                << edge << ": " << c.what;
        }
        // Across the wall 1000 short of its north end: the straight points lead past the end,
        // and no leg crosses the wall's column short of it.
        const SLogicVectorBase from{wall.x - 600, wall.y1 - 1000, 0}, to{wall.x + 600, wall.y1 - 1000, 0};
        SLogicVectorBase way[64];
        uint8_t flags[64];
        uint32_t count = 0;
        SDCollisionPar par;
        ASSERT_TRUE(nav->FindPath(from, to, 64, way, count, flags, par, 0, kFilter, 0, 1)) << edge;
        ASSERT_GE(count, 3u) << edge << ": round the end";
        SLogicVectorBase at = from;
        for (uint32_t i = 0; i < count; ++i) {
            if (std::min(at.x, way[i].x) < wall.x + kNavSampleBrick && std::max(at.x, way[i].x) >= wall.x) {
                EXPECT_GE(std::min(at.y, way[i].y), wall.y1) << edge << ": leg " << i;
            }
            at = way[i];
        }
        EXPECT_EQ(at.x, to.x) << edge;
        EXPECT_EQ(at.y, to.y) << edge;
        nav->Release();
    }
}

}  // namespace
