// Ground-plane distances and the ground lookup shared by the AI's moves, actions and searches.
// Plain functions; called on the world core's thread that owns the map.
#pragma once

#include <cstdint>

#include "map/zor_map.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_logicvector.h"

// Squared x/y distance of two points.
inline int64_t SNpcAIPlaneDist2(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The x/y distance of two points.
inline int32_t SNpcAIPlaneDist(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    return g_MathUtility.Sqrt(SNpcAIPlaneDist2(a, b));
}

// The point dist from from along dir (65536 to a turn), at from's height.
inline SLogicVector SNpcAIAlong(const SLogicVectorBase& from, int32_t dir, int32_t dist) {
    SLogicVector p(from);
    p.ExtendByAngle(dir, dist);
    return p;
}

// Whether the map's geometry finds p free; then p.z becomes the ground height found below it.
inline bool SNpcAIFindGround(SMap& map, SLogicVectorBase& p) {
    int32_t z = p.z;
    if (map.GetGeometry().CheckPosBarrier(p, &z, nullptr, 0, nullptr, map.GetBarrierChkFlag(), nullptr))
        return false;
    p.z = z;
    return true;
}
