// SSkillTargetFilter: the shape tests a hit runs on each candidate after its range test: the
// rectangle in front of the caster and the spread (sector) around a direction. Each test writes
// its measure (the lateral distance, the angular excess) into the parameter block so a nearest-
// target search can rank candidates. Pure functions over g_MathUtility; any thread may call them
// once the math tables are built.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

// The parameters of one filter test; angles count 65536 steps per turn.
struct SDirSkillFilterParam {
    int32_t dir = 0;
    int32_t dirOffset = 0;  // added to dir
    int32_t param1 = 0;     // rectangle width, or spread angle
    int32_t param2 = 0;     // inner radius of a ring
    int32_t spare0 = 0;
    int32_t spare1 = 0;
    int32_t output = 0;  // lateral distance (rectangle) or angular excess (spread)
};

class SSkillTargetFilter {
public:
    using SFilter = bool (*)(const SLogicVectorBase& centre, const SLogicVectorBase& point, int32_t radius,
                             SDirSkillFilterParam& param);

    // Whether an actor of the radius at point lies in the rectangle of width param1 along the
    // direction from centre.
    static bool InRect(const SLogicVectorBase& centre, const SLogicVectorBase& point, int32_t radius,
                       SDirSkillFilterParam& param);
    // Whether an actor of the radius at point touches the spread of angle param1 whose apex lies
    // 64 behind centre.
    static bool InSpread(const SLogicVectorBase& centre, const SLogicVectorBase& point, int32_t radius,
                         SDirSkillFilterParam& param);
    // The test of filter kind k (1..3); null for kind 0 and any other value.
    static SFilter Get(int kind) { return kind >= 1 && kind <= 4 ? m_Filter[kind - 1] : nullptr; }

    // Indexed by filter kind - 1.
    static const SFilter m_Filter[4];
};
