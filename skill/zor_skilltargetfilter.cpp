/*
 * Decides whether a target of a given radius falls inside a directed rectangle or sector, through
 * functions picked from a table by filter kind. Both tests clear the output first, accept the
 * target when the width or angle is outside its working range, and accept one whose radius covers
 * the measuring point before any angle is taken.
 */
#include "skill/zor_skilltargetfilter.h"

#include <cstdlib>

#include "runtime/zor_logicmath.h"

namespace {

// The 3D distance between a and b, from the 64-bit square.
int32_t Distance3D(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const int64_t dz = int64_t(b.z) - a.z;
    return g_MathUtility.Sqrt(dx * dx + dy * dy + dz * dz);
}

// The filter direction brought into 0..65536 by one correction (65536 itself stays).
int32_t FilterDir(const SDirSkillFilterParam& param) {
    // Example: 60000 plus 10000 gives 70000, more than a turn, and becomes 4464.
    int32_t d = param.dir + param.dirOffset;
    if (d < 0)
        d += 65536;
    else if (d > 65536)
        d -= 65536;
    return d;
}

// |a - d| folded to at most half a turn.
int32_t AngleDiff(int32_t a, int32_t d) {
    int32_t diff = std::abs(a - d);
    return diff > 32768 ? 65536 - diff : diff;
}

}  // namespace

const SSkillTargetFilter::SFilter SSkillTargetFilter::m_Filter[4] = {
    &SSkillTargetFilter::InRect, &SSkillTargetFilter::InSpread, &SSkillTargetFilter::InSpread, nullptr};

bool SSkillTargetFilter::InRect(const SLogicVectorBase& centre, const SLogicVectorBase& point, int32_t radius,
                                SDirSkillFilterParam& param) {
    const int32_t half = param.param1 / 2;
    param.output = 0;
    if (half < 1 || half >= 4096) return true;
    const int32_t dist = Distance3D(centre, point);
    if (dist < radius) return true;
    const int32_t a = g_MathUtility.RotByZAxis(point.x - centre.x, point.y - centre.y);
    const int32_t diff = AngleDiff(a, FilterDir(param));
    // Past a quarter turn the point lies behind, where the sine shrinks again and would let it
    // pass as close to the axis.
    if (diff >= 16385) {
        param.output = 2147483647;
        return false;
    }
    const int32_t lateral = int32_t((int64_t(g_MathUtility.AngleSin(diff)) * dist) >> 16);
    param.output = lateral;
    return lateral < radius + half;
}

bool SSkillTargetFilter::InSpread(const SLogicVectorBase& centre, const SLogicVectorBase& point,
                                  int32_t radius, SDirSkillFilterParam& param) {
    const int32_t angle = param.param1;
    param.output = 0;
    if (angle < 1 || angle > 65534) return true;
    const int32_t d = FilterDir(param);
    SLogicVector apex(centre);
    apex.ExtendByAngle(d > 32768 ? d - 32768 : d + 32768, 64);
    const int32_t dist = Distance3D(apex, point);
    if (dist < radius) return true;
    const int32_t a = g_MathUtility.RotByZAxis(point.x - apex.x, point.y - apex.y);
    // Half the angle the target's radius fills as seen from the apex: radius 50 at distance 100
    // gives 32768, a sine of one half.
    const int32_t half = g_MathUtility.AngleASin(int32_t((int64_t(radius) << 16) / dist));
    const int32_t excess = AngleDiff(a, d) - half;
    // Doubled because param1 is the full angle: an excess of 3000 gives 6000, inside a spread of
    // 8192.
    param.output = (excess > 0 ? excess : 0) * 2;
    return param.output < angle;
}
