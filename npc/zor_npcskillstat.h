// The world statistics of casts: which kind a player's skill use and a cast's first attack
// count as on the map they happen on, and the calls that count them on the calling world
// core's statistics module. Called on the world core's thread that owns the caster.
#pragma once

#include <cstdint>

class SNpc;

// A use or attack that is not counted.
constexpr int32_t kSkillStatNone = -1;

// Kind 1 outside PVP maps; on PVP maps kind 0 for map types 2, 3 and 6, else not counted.
int32_t SSkillUseStatKind(int32_t pvp, int32_t mapType);
// Kind 0 on PVP maps, else 1.
inline int32_t SSkillAtkStatKind(int32_t pvp) {
    return pvp != 0 ? 0 : 1;
}

// A player body's cast of skillId on a map, with the caster's level.
void SCountSkillUse(const SNpc& caster, uint32_t skillId);
// The first attack of a player-like caster's cast on a map.
void SCountSkillAtk(const SNpc& caster, uint32_t skillId);
