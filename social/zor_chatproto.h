// The chat protocol: the client requests of family 18, the chat packets of family 126, the
// world's messages to the center chat module (4) and the center's to the world chat module (5),
// with their sub-ids and field sizes. Plain constants; the layouts are written and read by the
// chat modules through the byte codec.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/zor_scriptconsts.h"
#include "server/zor_moduleids.h"

namespace chatproto {

// Client requests (family 18).
constexpr uint8_t kFamilyReq = uint8_t(zormodule::kWorldChatMgr.firstFamily);
constexpr uint8_t kReqRoom = 0;     // [2] u32 room, [6..] text
constexpr uint8_t kReqPrivate = 1;  // [2..18] target name, [19..] text
constexpr uint8_t kReqTyping = 2;   // [2..18] target name, [19] u8 state; 20 bytes
constexpr uint8_t kReqNum = 3;
constexpr size_t kReqRoomHead = 6;
constexpr size_t kReqPrivateHead = 19;
constexpr size_t kReqTypingLen = 20;

// Chat packets to the client (family 126).
constexpr uint8_t kFamily = 126;
constexpr uint8_t kPackSysMsgId = 0;
constexpr uint8_t kPackSysMsg = 1;
constexpr uint8_t kPackNpcTalkId = 2;
constexpr uint8_t kPackNpcTalk = 3;
constexpr uint8_t kPackRoomMsgId = 4;
constexpr uint8_t kPackRoomMsg = 5;
constexpr uint8_t kPackPrivate = 6;
constexpr uint8_t kPackBanner = 7;
constexpr uint8_t kPackTyping = 8;
constexpr uint8_t kPackLgSysMsgId = 10;

// World to center (center chat module 4).
constexpr uint8_t kWorldModule = uint8_t(zormodule::kCenterChatMgr.worldId);
constexpr uint8_t kWRoom = 0;     // u32 player, u32 room, u32 speaker type, text
constexpr uint8_t kWPrivate = 1;  // u32 sender, name[17], text
constexpr uint8_t kWSys = 2;      // u32 string id, u8 code, u8 type[, text]
constexpr uint8_t kWTyping = 3;   // u32 player, name[17], u32 state
constexpr uint8_t kWNum = 4;

// Center to world (world chat module 5).
constexpr uint8_t kCenterModule = uint8_t(zormodule::kWorldChatMgr.centerId);
constexpr uint8_t kCGlobal = 0;     // u8 flags, name[17], text
constexpr uint8_t kCPrivate = 1;    // u32 receiver, u8 flags, u32 time, name[17], text
constexpr uint8_t kCTeam = 2;       // u32 team, u8 flags, name[17], text
constexpr uint8_t kCSys = 3;        // u32 player (0 all), u32 string id, u8 code, u8 type, u8 option[, text]
constexpr uint8_t kCTyping = 4;     // u32 receiver, name[17], u32 state
constexpr uint8_t kCLeague = 5;     // league[50], u8 flags, name[17], text
constexpr uint8_t kCSysLeague = 6;  // league[50], u32 string id, u8 code, u8 type[, text]
constexpr uint8_t kCSpeaker = 7;    // u8 flags, u8 speaker type, name[17], text
constexpr uint8_t kCNum = 8;
constexpr size_t kCSysHead = 13;

// Bits of the Private message's flags byte.
constexpr uint8_t kPrivProfMask = 0x0F;
constexpr uint8_t kPrivOffline = 0x20;
constexpr uint8_t kPrivReceived = 0x40;
constexpr uint8_t kPrivGM = 0x80;
// The time field of a private message that was not stored.
constexpr uint32_t kPrivNoTime = 0xFFFFFFFF;

constexpr size_t kNameField = 17;
constexpr size_t kLeagueIdField = 50;
constexpr size_t kTextMax = 255;
constexpr size_t kTextField = 256;
constexpr size_t kPacketMax = 1024;
// The result context of a stored private message: [3][3][u32 sender][receiver 17][text], at
// most 256 bytes (the database layer's limit), so the text it carries for the echo is cut.
constexpr size_t kOflCtxText = 256 - 6 - kNameField;

// The sender flags of chat: (profession << 4) | GM flag.
constexpr uint8_t SenderFlags(int32_t prof, int32_t gm) {
    return uint8_t((uint32_t(prof) << 4) | (uint32_t(gm) & 15));
}

}  // namespace chatproto
