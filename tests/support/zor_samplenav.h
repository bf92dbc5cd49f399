// Test support: the sample maps' navigation as their scenes in sample/navscene/ lay it out,
// in logic units (x east, y north, z up, from the map box's corner): 128-unit bricks, 16 to a
// cube, the floor at brick level 0 under the whole map, and a wall one brick thick standing
// on it from level 1 to 7 at x = width / 4, from y = width / 16 to y = height / 2. Greenvale
// also has a terrace one brick high with a ramp up to it from the floor. The build writes the
// files from the scenes; nav/tests/zor_navsamplemap_test.cpp checks them against this.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

constexpr int32_t kNavSampleBrickShift = 7;
constexpr int32_t kNavSampleBrick = 1 << kNavSampleBrickShift;
constexpr int32_t kNavSampleWallLevels = 7;

// A rectangle of the ground plan: x from x0 and y from y0, both up to the end exclusive.
struct SNavSampleArea {
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool Holds(const SLogicVectorBase& p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};

// The wall's extent: x from x, one brick wide; y from y0 to y1.
struct SNavSampleWall {
    int32_t x = 0, y0 = 0, y1 = 0;
    bool Holds(const SLogicVectorBase& p) const {
        return p.x >= x && p.x < x + kNavSampleBrick && p.y >= y0 && p.y < y1;
    }
};

// The wall of a map of width x height logic units.
inline SNavSampleWall SNavSampleWallOf(int32_t width, int32_t height) {
    return SNavSampleWall{width / 4 / kNavSampleBrick * kNavSampleBrick,
                          width / 16 / kNavSampleBrick * kNavSampleBrick,
                          height / 2 / kNavSampleBrick * kNavSampleBrick};
}

// Greenvale's terrace, whose top stands one brick over the floor, and the ramp that rises to
// it from the floor at its y0 to the terrace's edge at its y1.
constexpr SNavSampleArea kGreenvaleTerrace{2048, 4096, 9216, 11264};
constexpr SNavSampleArea kGreenvaleRamp{2560, 3584, 7168, 9216};
constexpr int32_t kGreenvaleTerraceHeight = kNavSampleBrick;
