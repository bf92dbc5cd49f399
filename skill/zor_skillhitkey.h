// The fields of a skill act's hit key (SMotionSkillDmgKeyFrame) that target selection, damage
// and application read, by byte offset, and the bits of its hit flags. Read-only views; any
// thread may use them on a key it holds.
#pragma once

#include <cstdint>

#include "npc/zor_motiondata.h"
#include "runtime/zor_logicvector.h"

class SNpc;

namespace skillhit {

enum Offset : uint32_t {
    kOffsetX = 8,
    kOffsetY = 12,
    kOffsetZ = 16,
    kRotOffset = 28,
    kMinCastTime = 32,
    kMaxCastTime = 36,
    kSelfStatus = 40,
    kSelfStatusProb = 44,
    kTargetStatus = 45,
    kTargetStatusProb = 49,
    kHurtSwitch = 50,
    kReactKind = 54,
    kReactValue0 = 58,
    kReactValue1 = 62,
    kReactValue2 = 66,
    kHurtAwayProb = 70,
    kHurtAwayFlags = 74,
    kFlyStyle = 78,
    kAirRate = 82,
    kDamageRate = 87,
    kMinistunRate = 88,
    kMinistunTimeRate = 89,
    kExplodeRate = 90,
    kCatchEffect = 91,
    kCatchedAct = 95,
    kSummonId = 99,
    kSummonLevel = 103,
    kHitFlags = 521,
    kShapeKind = 526,
    kShapeA = 530,
    kShapeB = 534,
    kShapeC = 538,
    kShapeD = 542,
    kAttackPause = 550
};

enum HitFlag : uint8_t {
    kFlagNoApply = 2,
    kFlagCatchSummon = 4,
    kFlagCatchTarget = 8,
    kFlagForceCtrl = 16,
    kFlagAlwaysPause = 32
};

// The summon id that keeps the skill's own summon.
constexpr int32_t kOwnSummon = 228;
// The status id that stands for the skill's own statuses.
constexpr int32_t kOwnStatus = 190;

inline bool HasFlag(const SMotionSkillDmgKeyFrame& key, uint8_t flag) {
    return (key.GetU8(kHitFlags) & flag) != 0;
}

// One of the four rates in percent; 100 without a key.
inline int32_t Rate(const SMotionSkillDmgKeyFrame* key, uint32_t off) {
    return key != nullptr ? key->GetU8(off) : 100;
}

// from moved by the key's centre offset (x, y, z in the caster's frame; also the hand of a
// throw and the place of a summon), scaled by the caster's body scale in percent and turned
// by its facing.
SLogicVectorBase OffsetByCaster(const SMotionSkillDmgKeyFrame& key, const SNpc& caster,
                                const SLogicVectorBase& from);

}  // namespace skillhit
