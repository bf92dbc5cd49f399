// Set-position bits of a flight (SNavigation::FlyTo): stop at the hit, or after a hit
// still reach the target's x, y or z by sliding along the face; the result record of a
// shape check. Plain data.
#pragma once

#include <cstdint>

using SNavCollisionSetPos = uint32_t;  // a set of the bits below
constexpr SNavCollisionSetPos kNavSetPosStop = 1;
constexpr SNavCollisionSetPos kNavSetPosX = 2;
constexpr SNavCollisionSetPos kNavSetPosY = 4;
constexpr SNavCollisionSetPos kNavSetPosZ = 8;

// The result of a shape check: one flag word per listed shape of the query; null makes
// the check do nothing.
struct SCollisionShapeOutPar {
    uint32_t* flags = nullptr;
};
