/*
 * Computes a world point from a hit key: the offsets are scaled first, x and y then turn with the
 * caster's facing, and z is added unturned.
 */
#include "skill/zor_skillhitkey.h"

#include "actor/zor_npc.h"
#include "runtime/zor_logicmath.h"

namespace skillhit {

namespace {

constexpr int kBodyScaleAttr = 59;

}  // namespace

SLogicVectorBase OffsetByCaster(const SMotionSkillDmgKeyFrame& key, const SNpc& caster,
                                const SLogicVectorBase& from) {
    const int64_t scale = caster.GetCompoundAttr(kBodyScaleAttr, compound_current_idx);
    // The product is 64-bit, and the division drops the fraction toward zero: -55 at scale 150
    // gives -82.
    const auto scaled = [scale](int32_t v) { return int32_t(v * scale / 100); };
    int32_t wx = 0, wy = 0;
    g_MathUtility.TransDeltaLocalToWorld(scaled(key.GetI32(kOffsetX)), scaled(key.GetI32(kOffsetY)),
                                         int32_t(caster.GetDir()), wx, wy);
    return {from.x + wx, from.y + wy, from.z + scaled(key.GetI32(kOffsetZ))};
}

}  // namespace skillhit
