// SNpcSkillList: the skill list of an actor: skills, levels and enhancements. It keeps its saved record
// "SkillList" as loaded and gives it back unchanged (SRoleRecordKeeper). It learns no skills, so it
// refuses every cast. Called on the owning world core's thread only.
#pragma once

#include <cstdint>

#include "player/zor_rolerecord.h"
#include "runtime/zor_logicvector.h"

class SSkill;

// Why a cast was refused, as far as the caller can act on it: bit 0 of flags says the target or
// point lies out of range, at pos.
struct SSkillCondFailedInfo {
    static constexpr uint32_t kOutOfRange = 1;
    uint32_t flags = 0;
    SLogicVectorBase pos{-1, -1, -1};
};

class SNpcSkillList : public SRoleRecordKeeper {
public:
    // Result of a cast of a skill the list does not hold.
    static constexpr int32_t kCastCommonFailed = 1;

    // Teaches the actor a skill (a level-up's); true when it was added.
    bool AddSkill(int32_t /*skillId*/) { return false; }
    // The actor's learned skill of that id; null, as the list learns none.
    SSkill* FindSkill(uint32_t /*id*/) const { return nullptr; }
    // Whether the skill may be cast now at the target (flags: the checks to make): 0 when it may,
    // else the refusal's code, with info's flags cleared and out null when given.
    int32_t CanCast(uint32_t /*id*/, int32_t /*target*/, int32_t /*a*/, int32_t /*b*/, uint32_t /*flags*/,
                    SSkillCondFailedInfo* info, SSkill** out) const {
        if (info != nullptr) info->flags = 0;
        if (out != nullptr) *out = nullptr;
        return kCastCommonFailed;
    }
};
