/*
 * Turns the motion controller's move checks into navigation queries and hands back where each move
 * ended. A true result means the query reported the way as open; out is filled from the hit
 * position even when the move was stopped.
 */
#include "npc/zor_npcnavgeometry.h"

#include "nav/zor_navigation.h"

namespace {

// Faces of a flight's hit.
constexpr uint32_t kFaceX = 2;
constexpr uint32_t kFaceY = 4;
constexpr uint32_t kFaceZ = 8;

}  // namespace

bool SNavMotionGeometry::ChkGroundPos(const SLogicVectorBase& from, int32_t dx, int32_t dy,
                                      SLogicVectorBase& out, uint32_t& extra, SLogicVectorBase* normal) {
    extra = 0;
    out = from;
    // A zero move succeeds at once: no query runs, and normal is left unwritten.
    if (dx == 0 && dy == 0) return true;
    SDCollisionPar par;
    SCollisionOutPar hit;
    hit.normal = normal;
    const bool through = m_Nav->GetGroundNextPos(from, {from.x + dx, from.y + dy, from.z}, par, 0, hit,
                                                 m_Mask, m_CheckFlags) != 0;
    out = hit.pos;
    extra = par.extra;
    return through;
}

bool SNavMotionGeometry::StepPos(const SLogicVectorBase& from, const SLogicVectorBase& target,
                                 int32_t distance, SLogicVectorBase& out) {
    SDCollisionPar par;
    SCollisionOutPar hit;
    const bool through = m_Nav->GetGroundNextPos(from, target, par, distance, hit, m_Mask, m_CheckFlags) != 0;
    out = hit.pos;
    return through;
}

bool SNavMotionGeometry::ChkSpacePos(const SLogicVectorBase& from, const SLogicVectorBase& move,
                                     SLogicVectorBase& out, uint32_t& flags, uint32_t& extra,
                                     SLogicVectorBase* normal) {
    SDCollisionPar par;
    SCollisionOutPar hit;
    hit.normal = normal;
    const SLogicVectorBase to{from.x + move.x, from.y + move.y, from.z + move.z};
    const bool through = m_Nav->FlyTo(from, to, par, hit, kNavSetPosStop, m_Mask, m_CheckFlags) != 0;
    out = hit.pos;
    extra = par.extra;
    flags = 0;
    if (through) return true;
    if ((hit.face & kFaceX) != 0) flags |= 1;
    if ((hit.face & kFaceY) != 0) flags |= 2;
    // A face met along z counts as ground just when moving down. Faces 2 and 8 with move.z -5 give
    // 1 | 4 = 5; with move.z 5 they give 1, and a z face alone then returns false with flags 0.
    if ((hit.face & kFaceZ) != 0 && move.z < 0) flags |= 4;
    return false;
}
