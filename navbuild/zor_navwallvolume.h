// The wall volume of a vertical input triangle: a rectangle round the wall's foot, from
// 0.5 beyond both ends of the wall and 0.5 to both of its sides, between the triangle's
// lowest and highest points, whose area is the triangle's flag. The tile build marks these
// into the walkable area beside walls.
#pragma once

#include <cstdint>

#include "navbuild/zor_navinputgeom.h"

// True, with out filled (4 points on x and z), when the triangle a, b, c (real-world
// floats) is vertical, has a vertical edge and its flag neither has bit 0 nor passes 16 bits.
bool SRCWallVolume(const float* a, const float* b, const float* c, uint32_t flag, SConvexVolume& out);
