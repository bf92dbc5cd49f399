// Set-position bits of a flight (SNavigation::FlyTo): stop at the hit, or after a hit
// still reach the target's x, y or z by sliding along the face. Constants only.
#pragma once

#include <cstdint>

constexpr uint32_t kNavSetPosStop = 1;
constexpr uint32_t kNavSetPosX = 2;
constexpr uint32_t kNavSetPosY = 4;
constexpr uint32_t kNavSetPosZ = 8;
