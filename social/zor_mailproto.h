// The mail protocol: the client requests of family 20 and the client messages of family 130,
// the mail channel between a world and the center (center module 7, world module 8) and the
// result contexts of the center's mail procedures: constants and one text check. Its field sizes
// (zor_mailsizes.h) and its list record SMailBasicDesc (zor_maillistrecord.h) are parts of it,
// kept apart for the world player's mail agent, which needs no more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "server/zor_moduleids.h"
#include "social/zor_maillistrecord.h"
#include "social/zor_mailsizes.h"

namespace mailproto {

constexpr int64_t kMoneyMax = 100000000;

// Client requests (family 20) and their lengths.
constexpr uint8_t kFamilyReq = uint8_t(zormodule::kWorldMailAgentMgr.firstFamily);
constexpr uint8_t kReqList = 0;    // u8 page, u8 filter, char[256] text: 260
constexpr uint8_t kReqOpen = 1;    // u32 mail: 6
constexpr uint8_t kReqMoney = 2;   // 2
constexpr uint8_t kReqPlus = 3;    // i32 index, u8 place, u8 x, u8 y: 9
constexpr uint8_t kReqDelete = 4;  // u32 mail: 6
constexpr uint8_t kReqReturn = 5;  // u32 mail: 6
constexpr uint8_t kReqSend = 6;    // at least 310
constexpr uint8_t kReqNewmail = 7;
constexpr uint8_t kReqNum = 8;
constexpr size_t kReqListLen = 260;
constexpr size_t kReqMailLen = 6;
constexpr size_t kReqMoneyLen = 2;
constexpr size_t kReqPlusLen = 9;
constexpr size_t kReqSendHead = 310;

// Client messages (family 130).
constexpr uint8_t kFamily = 130;
constexpr uint8_t kMsgNewCount = 0;
constexpr uint8_t kMsgNewMail = 1;
constexpr uint8_t kMsgList = 2;
constexpr uint8_t kMsgMail = 3;
constexpr uint8_t kMsgMoney = 4;
constexpr uint8_t kMsgPlus = 5;
constexpr uint8_t kMsgDeleted = 6;
constexpr uint8_t kMsgReturned = 7;

// World to center (center module 7): [7][sub][u32 player] except SendSysMail.
constexpr uint8_t kWorldModule = uint8_t(zormodule::kCenterMailMgr.worldId);
constexpr uint8_t kWList = 0;
constexpr uint8_t kWOpen = 1;
constexpr uint8_t kWSend = 2;
constexpr uint8_t kWMoney = 3;
constexpr uint8_t kWPlus = 4;
constexpr uint8_t kWDelete = 5;
constexpr uint8_t kWReturn = 6;
constexpr uint8_t kWSysMail = 7;
constexpr uint8_t kWNewmail = 8;
constexpr uint8_t kWNum = 9;
constexpr size_t kWSendHead = 292;
constexpr size_t kWSysMailHead = 309;

// Center to world (world module 8): [8][sub][u32 player].
constexpr uint8_t kCenterModule = uint8_t(zormodule::kWorldMailAgentMgr.centerId);
constexpr uint8_t kCNewCount = 0;
constexpr uint8_t kCNewMail = 1;
constexpr uint8_t kCEcho = 2;
constexpr uint8_t kCList = 3;
constexpr uint8_t kCMail = 4;
constexpr uint8_t kCNum = 5;
constexpr size_t kCListHead = 11;
constexpr size_t kCMailHead = 14;

// Result contexts of the center's mail procedures: [6][sub][...].
constexpr uint8_t kDbId = uint8_t(zormodule::kCenterMailMgr.dbId);
constexpr uint8_t kDbCount = 0;
constexpr uint8_t kDbList = 1;
constexpr uint8_t kDbOpen = 2;
constexpr uint8_t kDbSend = 3;
constexpr uint8_t kDbMoney = 4;
constexpr uint8_t kDbPlus = 5;
constexpr uint8_t kDbDelete = 6;
constexpr uint8_t kDbReturn = 7;
constexpr uint8_t kDbSysMail = 9;
// A result context holds at most 256 bytes (the database layer's limit): the title the send
// and return contexts carry for the notice is cut to fit.
constexpr size_t kDbContextMax = 256;
constexpr size_t kCtxSendTitle = kDbContextMax - 18;
constexpr size_t kCtxReturnTitle = kDbContextMax - 14;

// The results of EchoResult: 0 success, else a mail message index.
constexpr int16_t kResultOk = 0;
constexpr int16_t kResultFailed = 1;
constexpr int16_t kResultBusy = 2;

// System mail as the center stores it: a title of 1 to 254 and a content of 1 to 511
// characters, kept 30 days, from the default sender (mail string 15) unless one is given.
constexpr size_t kSysTitleMax = 254;
constexpr size_t kSysContentMax = 511;
constexpr int32_t kStrDefaultSender = 15;
constexpr int32_t kSenderTypeGM = 1;
constexpr int32_t kSenderTypeSys = 2;
constexpr int32_t kKeepDays = 30;

// Whether a text has 1 to most characters (null has none).
inline bool TextFits(const char* text, size_t most) {
    const size_t len = text != nullptr ? strnlen(text, most + 1) : 0;
    return len >= 1 && len <= most;
}

// Mail strings: the texts of a price payment mail.
constexpr int32_t kStrPayTitle = 16;
constexpr int32_t kStrPayContent = 17;

// Mail string before a returned mail's title.
constexpr int32_t kStrReturnPrefix = 14;

// Mail string of the title of every marriage mail.
constexpr int32_t kStrMarriageTitle = 20;

}  // namespace mailproto
