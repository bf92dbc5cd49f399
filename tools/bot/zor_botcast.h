// What the clients around see of an actor's cast and death, as the test client reads it: the
// cast at a target or point ('2') and the death ('('). Plain functions over the caller's
// buffers; safe from any thread.
#pragma once

#include <cstdint>

#include "npc/zor_npcproto.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgCastAt = kActMsgCastAt;
constexpr uint8_t kMsgDeath = kActMsgDeath;

// '2' (28 bytes): the caster, the cast parameters (target the target's id when p2 is -1), the
// caster's height and the packed x, y and skill id.
struct SCastAtMsg {
    uint32_t actorId = 0;
    uint8_t enhance = 0;
    int32_t p2 = 0, target = 0, p4 = 0, z = 0;
    int32_t x = 0, y = 0, skill = 0;
};
bool ReadCastAt(const SServerMsg& msg, SCastAtMsg& out);

// '(' (32 bytes): the dead actor, its killer (0 for none), where it died, its fall and facing,
// the death kind (bits 0-3) and the killer's change mark (bit 4).
struct SDeathMsg {
    uint32_t actorId = 0, killerId = 0;
    int32_t pos[3] = {};
    int16_t fall[3] = {};
    uint16_t gravity = 0, facing = 0;
    uint8_t flags = 0;
};
bool ReadDeath(const SServerMsg& msg, SDeathMsg& out);

}  // namespace bot
