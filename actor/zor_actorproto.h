// The actors' client messages: the ids of what the server sends about an actor (the id byte,
// then the actor id and the message's fields, little-endian) and the client's actor commands
// (families 3 to 11). The status messages are in zor_status.h.
// Constants only.
#pragma once

#include <cstdint>

// Server to client.
constexpr uint8_t kNpcMsgBase = 25;          // the own body's full record
constexpr uint8_t kNpcMsgPos = 26;           // an actor's place and what it is doing
constexpr uint8_t kNpcMsgSpawnedPos = 27;    // a spawned actor's place
constexpr uint8_t kNpcMsgFigure = 28;        // state flags, percents, looks and names
constexpr uint8_t kNpcMsgDetail = 29;        // the fields that differ from the template
constexpr uint8_t kNpcMsgPlayerDetail = 30;  // a player body's hair colour and titles
constexpr uint8_t kNpcMsgRemove = 31;
constexpr uint8_t kNpcMsgManaLife = 32;
constexpr uint8_t kNpcMsgPercents = 33;
constexpr uint8_t kNpcMsgUnary = 34;     // changed unary attributes
constexpr uint8_t kNpcMsgCompound = 35;  // changed compound attributes
constexpr uint8_t kNpcMsgRange = 36;     // changed ranges
constexpr uint8_t kNpcMsgSpecialLines = 37;
constexpr uint8_t kNpcMsgHurtaway = 38;
constexpr uint8_t kNpcMsgDizzCancel = 39;
constexpr uint8_t kNpcMsgJump = 63;
constexpr uint8_t kNpcMsgCastEF = 66;
constexpr uint8_t kNpcMsgRevive = 68;
constexpr uint8_t kNpcMsgCastResult = 87;
constexpr uint8_t kNpcMsgDir = 'I';
constexpr uint8_t kNpcMsgWantedDir = 'J';
constexpr uint8_t kNpcMsgDirAndWanted = 'K';
constexpr uint8_t kNpcMsgBodyFigure = 'F';
constexpr uint8_t kNpcMsgBodyTitle = 'G';
constexpr uint8_t kNpcMsgType = 'N';
constexpr uint8_t kNpcMsgLevelUp = 'U';
constexpr uint8_t kNpcMsgForcePos = 'A';
constexpr uint8_t kNpcMsgStopRun = '1';
constexpr uint8_t kNpcMsgBodyEF = 'C';
constexpr uint8_t kNpcMsgPosAnswer = 'M';
// A run: a walk, or a run with a long (distance) or a short destination, with or without flags.
constexpr uint8_t kNpcMsgWalk = '.';
constexpr uint8_t kNpcMsgRunFull = ',';
constexpr uint8_t kNpcMsgRunShort = '+';
constexpr uint8_t kNpcMsgRunFlagFull = '0';
constexpr uint8_t kNpcMsgRunFlagShort = '/';

// Client to server: the actor command families (the actor set's families of the module list,
// which the client family table checks against these) and their exact lengths, family byte
// included, in family order.
enum SNpcClientFamily : uint8_t {
    kNpcCmdPosSync = 3,
    kNpcCmdDirSync = 4,  // u16 direction, u16 view direction
    kNpcCmdPosReq = 5,   // u32 actor id
    kNpcCmdJump = 6,     // u16 direction, u16 speed, i32 x, y, z, two bytes
    kNpcCmdJumpDir = 7,  // u16, u16
    kNpcCmdCancelCatched = 8,
    kNpcCmdDodge = 9,  // u16 direction, act direction, distance kind
    kNpcCmdRun = 10,   // u16 direction, i32 x, y, a flag
    kNpcCmdStep = 11,  // u16 direction, step direction
};
constexpr uint8_t kNpcCmdFirst = kNpcCmdPosSync;
constexpr uint8_t kNpcCmdLast = kNpcCmdStep;
constexpr int32_t kNpcCmdLengths[kNpcCmdLast - kNpcCmdFirst + 1] = {13, 5, 5, 19, 5, 1, 5, 12, 4};
// The length of the actor command family, kNpcCmdFirst..kNpcCmdLast.
constexpr int32_t SNpcCmdLength(uint8_t family) {
    return kNpcCmdLengths[family - kNpcCmdFirst];
}
