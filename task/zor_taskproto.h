// The task system's wire formats: the task messages to the client (byte 127, then a kind byte;
// little-endian fields), the client's task requests (family 19) and the layout of the role
// record "TaskList". Each message writes itself into a caller's buffer and returns its length.
// Any thread; no state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/zor_moduleids.h"

// Server to client: byte 0, then the kind.
constexpr uint8_t kTaskMsgHead = 127;
enum STaskMsgKind : uint8_t {
    kTaskMsgAll = 0,         // the full state
    kTaskMsgTimer = 1,       // a timer start changed
    kTaskMsgNpcState = 2,    // an NPC's task state bits
    kTaskMsgDialogue = 3,    // a keyed NPC dialogue opens
    kTaskMsgCloseDlg = 4,    // the dialogue closes
    kTaskMsgSay = 5,         // a say window
    kTaskMsgSayId = 6,       // a say window by number
    kTaskMsgAdd = 7,         // a task entered progress
    kTaskMsgParam = 8,       // a progress parameter changed
    kTaskMsgRemove = 9,      // a task left progress
    kTaskMsgDoneCnt = 11,    // a done counter changed
    kTaskMsgActivity = 12,   // an activity was enabled or disabled
    kTaskMsgVal = 13,        // a task value changed
    kTaskMsgForceComp = 14,  // the force-complete flag of a task
};
constexpr uint32_t kTaskMsgTimerLength = 14;
constexpr uint32_t kTaskMsgNpcStateLength = 7;
constexpr uint32_t kTaskMsgCloseDlgLength = 2;
constexpr uint32_t kTaskMsgAddLength = 6;
constexpr uint32_t kTaskMsgParamLength = 11;
constexpr uint32_t kTaskMsgRemoveLength = 8;
constexpr uint32_t kTaskMsgDoneCntLength = 7;
constexpr uint32_t kTaskMsgActivityLength = 5;
constexpr uint32_t kTaskMsgValLength = 8;
constexpr uint32_t kTaskMsgForceCompLength = 7;
// The full state: the head and counters, then one entry per task in progress.
constexpr uint32_t kTaskMsgAllHead = 4104;
constexpr uint32_t kTaskMsgAllNote = 45;
// The dialogue windows' upper lengths; a longer window is not sent (the say text is cut).
constexpr uint32_t kDialogueMsgMax = 2058;
constexpr uint32_t kSayMsgMax = 2052;
constexpr uint32_t kSayIdMsgMax = 2054;
constexpr uint32_t kSayTextMax = 2047;

// Client to server, family 19: byte 1 the handler.
constexpr uint8_t kTaskFamily = uint8_t(zormodule::kTaskMgr.firstFamily);
enum STaskC2SHandler : uint8_t {
    kTaskC2SNpcState = 0,   // u32 actor id of an NPC
    kTaskC2SRecommend = 1,  // accepted, no effect
};
constexpr uint32_t kTaskC2SNpcStateLength = 6;

// Sizes of the task state.
constexpr uint32_t kTaskValNum = 512;
constexpr uint32_t kTaskTmpValNum = 256;
constexpr uint32_t kTaskIdNum = 4096;  // task ids 1..4096, one done counter each
constexpr uint32_t kTaskParamNum = 5;
constexpr uint32_t kTaskTimerNum = 5;
constexpr uint32_t kMaxProcTasks = 72;

// The role record "TaskList".
constexpr uint32_t kTaskRecordMax = 10240;
constexpr uint32_t kTaskRecordHead = 10;
constexpr uint16_t kTaskRecordVersion = 3;
constexpr uint32_t kTaskRecordVal = 6;      // u16 id, u32 value
constexpr uint32_t kTaskRecordDone = 3;     // u16 task id, u8 counter
constexpr uint32_t kTaskRecordNote = 43;    // u16 task id, i32 params[5], u32 timers[5], u8 flags
constexpr uint32_t kTaskRecordNoteV2 = 42;  // the same without the flags (version 2 and before)
constexpr uint32_t kTaskRecordRand = 8;     // u32 map template id, u32 task id
// The record kept before the versioned form: the values from id 0 as 256 raw u32, version 0.
constexpr uint32_t kTaskRecordRawLength = 1024;

// The messages of a single field set; each returns its length.
uint32_t SWriteTaskMsgTimer(uint8_t* out, uint32_t task, uint32_t timer, uint32_t passed);
uint32_t SWriteTaskMsgNpcState(uint8_t* out, uint32_t actorId, uint8_t state);
uint32_t SWriteTaskMsgAdd(uint8_t* out, uint32_t task);
uint32_t SWriteTaskMsgParam(uint8_t* out, uint32_t task, uint8_t param, int32_t value);
uint32_t SWriteTaskMsgRemove(uint8_t* out, uint32_t task, uint32_t done, uint8_t doneCnt);
uint32_t SWriteTaskMsgDoneCnt(uint8_t* out, uint32_t task, uint8_t doneCnt);
uint32_t SWriteTaskMsgActivity(uint8_t* out, uint32_t task, uint8_t enabled);
uint32_t SWriteTaskMsgVal(uint8_t* out, uint32_t id, uint32_t value);
uint32_t SWriteTaskMsgForceComp(uint8_t* out, uint32_t task, uint32_t flags);

// Society messages of the treasure bowl, the recharge ranking, the sign-up and the first gifts.
constexpr int32_t kMsgFailed = 1;
constexpr int32_t kMsgDbFailed = 1;
constexpr int32_t kMsgRefused = 1;
constexpr int32_t kMsgTooFast = 2;
constexpr int32_t kMsgBowlBusy = 2;  // a treasure-bowl request is still in flight
constexpr int32_t kMsgOutOfWindow = 113;
constexpr int32_t kMsgNotAchieved = 114;
constexpr int32_t kMsgClaimed = 115;
constexpr int32_t kMsgGainsCooling = 119;
constexpr int32_t kMsgWarServer = 129;
constexpr int32_t kMsgRequestPending = 130;  // a sign-in or ranking request still waits
constexpr int32_t kMsgNoFriendFeeds = 131;
constexpr int32_t kMsgNothing = 136;
constexpr int32_t kMsgFTClaimed = 137;

// Friend messages of the treasure bowl.
constexpr int32_t kFrdMsgOwnFed = 0;
constexpr int32_t kFrdMsgOwnRefused = 25;

// System texts: the bag cells an award needs, a sign-up the limiter refuses.
constexpr uint32_t kSysMsgBagCells = 157;
constexpr uint32_t kSysMsgLimited = 2102;

// Texts of the sign-up's reward mails.
constexpr uint32_t kStrMailText = 2182;
constexpr uint32_t kStrMailLeaving = 2998;

// Texts of the first gift ranking's mail.
constexpr uint32_t kStrRankMailTitle = 2835;
constexpr uint32_t kStrRankMailText = 2836;

// Chat system messages of the twin task's refusals.
constexpr uint32_t kMsgNoTwinTeam = 2127;
constexpr uint32_t kMsgNoPartner = 2128;
constexpr uint32_t kMsgCannotRcv = 2132;
constexpr uint32_t kMsgPartnerCannotRcv = 2133;
constexpr uint32_t kMsgNotCaptain = 2399;

// The task chat messages (0..4 known): a script refused, a target is missing, elsewhere or
// too far.
enum STaskStringRes : uint32_t { kTaskMsgRefused = 0, kTaskMsgNoTarget = 1 };
