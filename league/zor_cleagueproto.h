// The center league's wire numbers: the league messages to the worlds (module 11, subs and
// their fixed lengths and bounds) and the league database contexts (first byte 10, the sub in
// byte 1, the league id or the requesting object after it). Every message and context is built
// through the byte codec from these numbers. Plain constants; any thread.
#pragma once

#include <cstdint>

#include "server/zor_moduleids.h"

namespace cleagueproto {

constexpr uint8_t kWorldModule = uint8_t(zormodule::kLeagueMgr.centerId);     // byte 0 of every league message
constexpr uint32_t kIdSize = 50;         // SLUUID text
constexpr uint32_t kNameSize = 17;       // league and role names
constexpr uint32_t kHead = 2 + kIdSize;  // module, sub, league id
constexpr uint32_t kMsgMax = 4096;

enum SLeagueMsgSub : uint8_t {
    kSubReg = 0,
    kSubUnReg = 1,
    kSubInfoAll = 2,
    kSubBulletin = 3,
    kSubDeclaration = 4,
    kSubInfoBase = 5,
    kSubUnary = 6,
    kSubCompound = 7,
    kSubShrData = 8,
    kSubLgName = 9,
    kSubPosName = 10,
    kSubPosPower = 11,
    kSubSkill = 12,
    kSubPray = 13,
    kSubOflOpRes = 16,
    kSubBaseEvent = 17,
    kSubTaskBase = 18,
    kSubTaskPosSwitch = 19,
    kSubTaskProc = 20,
    kSubTaskState = 21,
    kSubWarLimit = 22,
    kSubMemAttach = 24,
    kSubSrhMem = 28,
    kSubSrhCoreMem = 29,
    kSubSrhQuitMem = 30,
    kSubSrhStatistic = 31,
    kSubSrhCourse = 32,
    kSubSrhApplyIn = 33,
    kSubSrhApplyLand = 34,
    kSubSrhApplyLeader = 35,
    kSubSrhLandApplyPly = 36,
    kSubApplyLeaderState = 23,
};

constexpr uint32_t kRegLen = kHead + 8;
constexpr uint32_t kUnRegLen = kHead;
constexpr uint32_t kInfoAllMax = 2334;
constexpr uint32_t kInfoAllFixed = 286;  // up to the skills
constexpr uint32_t kInfoBaseLen = 137;
constexpr uint32_t kPosNameLen = 97;
constexpr uint32_t kPosPowerLen = 57;
constexpr uint32_t kSkillLen = 60;
constexpr uint32_t kPrayHead = 56;
constexpr uint32_t kOflOpResLen = 61;
constexpr uint32_t kBaseEventLen = 68;
constexpr uint32_t kWarLimitLen = 64;
constexpr uint32_t kMemAttachLen = 57;  // module, sub, u32 player id, league id, u8 position
constexpr uint32_t kApplyLeaderStateLen = 56;
constexpr uint32_t kUnaryEntry = 5;
constexpr uint32_t kPosNameField = 9;
constexpr uint32_t kTextMax = 255;  // bulletin and declaration characters

// Database contexts of the league module.
constexpr uint8_t kDbModule = uint8_t(zormodule::kCLeagueMgr.dbId);
enum SLeagueDbSub : uint8_t {
    kDbLoadById = 0,
    kDbLoadToMap = 1,
    kDbLoadToRespond = 2,
    kDbLoadToSrhMem = 3,
    kDbLoadToApply = 4,
    kDbOfflineOp = 5,
    kDbApplyOflOp = 6,
    kDbCreateDone = 7,
    kDbQueryMem = 8,
    kDbQueryQuitMem = 9,
    kDbQueryCourse = 10,
    kDbDelete = 11,
    kDbPlayerFirst = 13,
    kDbLoad = kDbPlayerFirst,  // a player's league load answer: read, nothing follows
    kDbCreate = 14,
    kDbApplyReply = 15,
    kDbInviteReply = 16,
    kDbQuit = 17,
    kDbKick = 18,
    kDbRespond = 19,
    kDbWithdraw = 20,
    kDbSelfPos = 21,
    kDbTargetPos = 22,
    kDbTransfer = 23,
    kDbRecoverHouse = 24,
    kDbPlayerLast = 25,
    kDbTransferAnswer = 26,
    kDbGmRemove = 27,
    kDbLoadWarData = 29,
    kDbLoadWarOfflineMsg = 30,
    kDbStoreIB = 31,       // a premium store into a league's row: u32 the store's serial, u8 its step
    kDbLoadIBStores = 32,  // the premium stores an earlier start left unsettled
};
constexpr uint32_t kCtxIdLen = 2 + kIdSize;   // 10, sub, league id
constexpr uint32_t kCtxMemQueryLen = 69;      // ... then the page asked for, 52..68
constexpr uint32_t kCtxMemQueryAnswer = 52;   // non-zero: answer the page once the members arrive
constexpr uint32_t kCtxLeagueDeleteLen = 73;  // ... reserved 52..55, name 56..72
constexpr uint32_t kCtxDeleteName = 56;
constexpr uint32_t kCtxObjAt = 2;        // the requesting object's address
constexpr uint32_t kCtxPlayerAt = 10;    // u32 player id
constexpr uint32_t kCtxByNameLen = 14;   // kinds 1 and 2
constexpr uint32_t kCtxExtraLenAt = 14;  // kind 3: u32 extra length, then the bytes
constexpr uint32_t kCtxExtraAt = 18;
constexpr uint32_t kSrhMemExtraLen = 12;  // listKind, coreOnly, count, begin, sortKey, direction
constexpr uint32_t kCtxMax = 256;
constexpr uint32_t kCtxApplyLen = 39;  // kind 4: text of 25 bytes at 14
constexpr uint32_t kCtxApplyText = 25;
constexpr uint32_t kCtxApplyRoleName = 53;  // sub 6: the applying role's name
constexpr uint32_t kCtxStoreIBLen = 7;      // sub 31

// The society strings of a new member's welcome and of his arrival told to the league.
constexpr int32_t kStrWelcome = 56;
constexpr int32_t kStrJoined = 75;

// Text of a league history entry.
constexpr uint32_t kCourseString = 2418;  // history kinds 0..3: string ids 2418..2421

// Text of goods returned after the war.
constexpr uint32_t kStringReturned = 3027;

// Society string of a building raised.
constexpr int32_t kStringBuildUp = 93;

// Society strings of the league house.
constexpr int32_t kStrNewLeader = 97;
constexpr int32_t kStrRemoved = 77;
constexpr int32_t kStringKickReason = 2336;

// Society strings of the applications.
constexpr int32_t kStrRefusedIn = 13;
constexpr int32_t kStrRefusedLand = 14;
constexpr int32_t kStrCreated = 56;
constexpr int32_t kStrApplied = 92;
constexpr int32_t kStrElection = 98;

// Society strings of the upkeep.
constexpr int32_t kStringBaseUpkeep = 83;
constexpr int32_t kStringNormalUpkeep = 84;

}  // namespace cleagueproto
