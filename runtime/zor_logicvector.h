// SLogicVectorBase: the integer 3-vector of every position and direction (z is height,
// the ground plane is x-y); SLogicVector adds the operations game code calls most.
// A unit direction has length 65536. The operations read g_MathUtility only, so any
// thread may call them once the math tables are built.
#pragma once

#include <cstdint>

struct SLogicVectorBase {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

class SLogicVector : public SLogicVectorBase {
public:
    SLogicVector() = default;
    SLogicVector(int32_t vx, int32_t vy, int32_t vz) : SLogicVectorBase{vx, vy, vz} {}
    explicit SLogicVector(const SLogicVectorBase& v) : SLogicVectorBase(v) {}

    // Scales to length 65536; a vector whose length computes to 0 stays as it is.
    void Normalize();
    // Moves dist units along dir; a direction whose length computes to 0 moves nothing.
    void Extend(const SLogicVector& dir, int32_t dist);
    // Moves dist units in the ground plane along the angle (65536 steps per turn);
    // each step rounds toward minus infinity.
    void ExtendByAngle(int32_t angle, int32_t dist);
};
