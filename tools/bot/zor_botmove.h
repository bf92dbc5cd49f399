// The test client's movement: the jump, jump-direction and dodge requests of the own body,
// and the reading of the movement messages the server sends about actors around (runs and
// walks in full and short form, jump starts and direction changes, dodges, big turns, flies
// and motions). Plain functions over the caller's buffers; safe from any thread.
#pragma once

#include <cstdint>

#include "actor/zor_actorproto.h"
#include "npc/zor_npcproto.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

// A jump from the reported position (family 6): facing, jump direction, the position, whether
// it moves (kind) and its parameter.
Bytes JumpPacket(uint16_t dir, uint16_t jumpDir, int32_t x, int32_t y, int32_t z, uint8_t kind,
                 uint8_t param);
// A change of the jump's direction in the air (family 7).
Bytes JumpDirPacket(uint16_t dir, uint16_t arg);
// A dodge (family 9): facing, direction of the act (0 forward, 1 back, 2 and 3 the sides) and
// the kind (0 normal, 1 land, 2 forced).
Bytes DodgePacket(uint16_t dir, uint8_t actDir, uint8_t distType);

// Kind bytes of the movement messages.
constexpr uint8_t kMsgRunFull = kNpcMsgRunFull;
constexpr uint8_t kMsgRunShort = kNpcMsgRunShort;
constexpr uint8_t kMsgWalk = kNpcMsgWalk;
constexpr uint8_t kMsgRunFlagFull = kNpcMsgRunFlagFull;
constexpr uint8_t kMsgRunFlagShort = kNpcMsgRunFlagShort;
constexpr uint8_t kMsgJumpStart = kNpcMsgJump;
constexpr uint8_t kMsgJumpDir = kActMsgJumpDir;
constexpr uint8_t kMsgDodge = kActMsgDodge;
constexpr uint8_t kMsgBigTurn = kActMsgBigTurn;
constexpr uint8_t kMsgFly = kActMsgFly;
constexpr uint8_t kMsgMotion = kActMsgMotion;

// One movement message; the fields its kind carries are set, the rest stay 0.
struct SMoveMsg {
    uint8_t kind = 0;
    uint32_t actorId = 0;
    uint16_t facing = 0;
    int32_t pos[3] = {};   // the actor's position (jumps, dodges, big turns, motions, fly start)
    int32_t dest[3] = {};  // a run's destination (x, y) and, in full form, its distance; a fly's target
    int16_t vel[3] = {};   // a jump's velocity, a motion's land velocity
    uint8_t level = 0;     // a jump's level, a motion's act
    uint8_t flags = 0;     // a jump's seek flag, a big turn's speed, a motion's frame, a dodge's kind
    uint8_t dir = 0;       // a dodge's direction, a big turn's side, a fly message's sub-kind
    uint8_t chained = 0;   // a chained land dodge; a jump direction's act frame
    int32_t value = 0;     // a fly's speed (start) or steps (progress and end)
};

// False for a message that is not a movement message or is too short for its kind.
bool ReadMoveMsg(const SServerMsg& msg, SMoveMsg& out);

}  // namespace bot
