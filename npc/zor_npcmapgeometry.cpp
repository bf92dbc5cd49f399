// The motion controller's movement checks on a map's geometry for the mover's barrier and move
// filter. A map without navigation has nothing in the way: every move goes through as asked.
#include "map/zor_mapgeometry.h"
#include "npc/zor_npcmotionctrl.h"
#include "runtime/zor_logicmath.h"

namespace {

// Once this is false, m_Geo is known to be non-null and the callers may use it directly.
bool Free(const SMapGeometry* geo) {
    return geo == nullptr || !geo->HasNavigation();
}

}  // namespace

bool SMapMotionGeometry::ChkGroundPos(const SLogicVectorBase& from, int32_t dx, int32_t dy,
                                      SLogicVectorBase& out, uint32_t& extra, SLogicVectorBase* normal) {
    // On a free map extra stays 0 and normal is left unwritten.
    extra = 0;
    out = {from.x + dx, from.y + dy, from.z};
    if (Free(m_Geo)) return true;
    // The start replaces the asked-for end, so out names an unmoved position wherever the geometry
    // writes nothing.
    out = from;
    return m_Geo->ChkGroundPos(from.x, from.y, from.z, dx, dy, &out.x, &out.y, &out.z, m_Barrier, m_Filter,
                               m_Mask, &extra, normal, 0, 0) != 0;
}

bool SMapMotionGeometry::StepPos(const SLogicVectorBase& from, const SLogicVectorBase& target,
                                 int32_t distance, SLogicVectorBase& out) {
    if (!Free(m_Geo))
        return m_Geo->StepPos(from, target, distance, out, m_Barrier, m_Filter, m_Mask, nullptr, nullptr, 0,
                              0) != 0;
    // Without navigation the step runs straight in x and y and keeps from.z: from (0, 0) to (300,
    // 400) with distance 100 the length is 500, so out is (60, 80).
    const int64_t dx = int64_t(target.x) - from.x, dy = int64_t(target.y) - from.y;
    const int64_t length = g_MathUtility.Sqrt(dx * dx + dy * dy);
    // A target within reach is taken exactly instead of being overshot. The zero test keeps a
    // negative distance from reaching the division by length.
    if (length <= distance || length == 0) {
        out = {target.x, target.y, from.z};
    } else {
        out = {from.x + int32_t(dx * distance / length), from.y + int32_t(dy * distance / length), from.z};
    }
    return true;
}

bool SMapMotionGeometry::ChkSpacePos(const SLogicVectorBase& from, const SLogicVectorBase& move,
                                     SLogicVectorBase& out, uint32_t& flags, uint32_t& extra,
                                     SLogicVectorBase* normal) {
    flags = extra = 0;
    out = {from.x + move.x, from.y + move.y, from.z + move.z};
    if (Free(m_Geo)) return true;
    out = from;
    return m_Geo->ChkSpacePos(from.x, from.y, from.z, move.x, move.y, move.z, &out.x, &out.y, &out.z, &flags,
                              m_Barrier, m_Filter, m_Mask, &extra, normal) != 0;
}
