// The friend feature's wire formats and fixed values: the center-to-world friend messages
// (module 7), the client messages of family 129 that the world builds from them, the database
// contexts of the friend procedures, the "FriendsList" record, the stored private message, the
// friend result codes and the list limits. Constants only; no state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/zor_moduleids.h"

namespace frdproto {

// ---- texts: every field keeps its last byte 0
constexpr size_t kNameField = 17;       // role name, at most 16 characters
constexpr size_t kGroupNameField = 31;  // group name, at most 30 characters
constexpr size_t kMoodField = 33;       // mood text, at most 32 characters
constexpr size_t kRecordIdField = 50;   // the text of an intimacy record's unique id
constexpr size_t kOldGroupNameField = 11;
constexpr size_t kMaxName = kNameField - 1;
constexpr size_t kMaxGroupName = kGroupNameField - 1;
constexpr size_t kMaxMood = kMoodField - 1;

// ---- groups and limits
constexpr uint32_t kGroupDefault = 1;
constexpr uint32_t kGroupBlack = 2;
constexpr uint32_t kGroupContact = 3;
constexpr size_t kMaxGroups = 6;
constexpr size_t kMaxDefault = 150;
constexpr size_t kMaxBlack = 50;
constexpr size_t kMaxContacts = 50;
// The record counts friends outside the contact group in one byte.
constexpr size_t kMaxSaved = 255;
// The first generated group id is one above this (-1000 as unsigned).
constexpr uint32_t kGroupIdStart = 4294966296u;

// ---- entries of the center messages (and the client messages copied from them)
constexpr size_t kGroupEntry = 35;  // name[31], u32 id
constexpr size_t kFriendEntry =
    34;  // name[17], u32 group, u8 online*16+prof, u8 level, u32 map, u8 appellation, u32 bits, u16 bowl

// ---- center to world, [7][sub][u32 player id]...
constexpr uint8_t kCenterSyncAll = 0;
constexpr uint8_t kCenterAddFriend = 1;
constexpr uint8_t kCenterUpdateFriend = 2;
constexpr uint8_t kCenterSubNum = 3;
constexpr size_t kSyncAllHead = 41;  // [7][0][u32][mood 33][u8 g][u8 f]
constexpr size_t kSyncAllMoodAt = 6;
constexpr size_t kSyncAllCountsAt = 39;
constexpr size_t kAddFriendLen = 6 + kFriendEntry;
constexpr size_t kUpdateFriendLen = 37;
// The largest sync-all message the center builds: the world's buffer holds its copy.
constexpr size_t kSyncAllMax = 10451;

// ---- world to client, family 129
constexpr uint8_t kClientFamily = 129;
constexpr size_t kClientSyncAllHead = 37;  // [129][0][u8 g][u8 f][mood 33]
constexpr size_t kClientAddFriendLen = 2 + kFriendEntry;
constexpr size_t kClientUpdateLen = 33;    // [129][2][name 17][14 bytes of the center message from 23]
constexpr uint8_t kClientWeddingFilm = 5;  // [129][5][u32 film type][u32 player][u32 partner]
// The kind of the friend results' system messages, on both sides.
constexpr int32_t kSysMsgType = 2;

// ---- database contexts: [3][sub-kind][u32 player id]...
constexpr uint8_t kDbId = uint8_t(zormodule::kCenterFriendMgr.dbId);
constexpr uint8_t kDbRoleFind = 0;
constexpr uint8_t kDbOflQuery = 2;
constexpr uint8_t kDbOflStored = 3;
constexpr uint8_t kDbTreasure = 4;
constexpr uint8_t kDbIntimity = 5;
constexpr size_t kDbHead = 6;
constexpr size_t kRoleFindCtx = kDbHead + kNameField + 4;
constexpr size_t kTreasureCtx = kDbHead + kNameField;
constexpr size_t kOflCtxText = 256;
constexpr size_t kOflStoredCtx = kDbHead + kNameField + kOflCtxText;
// The center player's context part of the FriendsList record and of the stored commands.
constexpr uint8_t kCPlayerPartFriends = 0;
constexpr uint8_t kCPlayerPartOflCmd = 3;

// ---- the "FriendsList" record
constexpr const char* kRecordName = "FriendsList";
constexpr uint8_t kRecordVersion = 3;
constexpr size_t kRecordHead = 36;  // u8 version, mood[33], u8 g, u8 f
constexpr size_t kRecordGroup = 35;
constexpr size_t kRecordGroupOld = 15;  // below version 3: name[11], u32 id
constexpr size_t kRecordFriend = 80;
constexpr size_t kRecordFriendOld = 75;  // below version 2
constexpr size_t kRecordRoom = 24280;

// ---- the stored private message (offline operation of kind 4)
constexpr int32_t kOflPrivateChat = 4;
constexpr size_t kOflRecordLen = 291;  // u8 1, sender[17], receiver[17], text[256]
constexpr size_t kOflSenderAt = 1;
constexpr size_t kOflTextAt = 35;
constexpr size_t kOflBatch = 8;
// QueryOfflineOp(role, kind, rows, from, take): at most 20 rows from the oldest, each handed out once.
constexpr int32_t kOflQueryRows = 20;
constexpr int32_t kOflQueryFrom = 0;
constexpr int32_t kOflQueryTake = 1;

// ---- friend result codes (SFriendStringResIdx)
enum SFriendStringResIdx : int32_t {
    kFrdOk = 0,
    kFrdFailed = 1,
    kFrdGroupNameRule = 2,
    kFrdGroupNameSame = 3,
    kFrdGroupExists = 4,
    kFrdGroupMax = 5,
    kFrdGroupMissing = 6,
    kFrdGroupNotEmpty = 7,
    kFrdAlready = 8,
    kFrdBlackFull = 9,
    kFrdNoRole = 10,
    kFrdNotAdded = 11,
    kFrdWait = 12,
    kFrdBusy = 13,
    kFrdNotOnline = 14,
    kFrdSummonPending = 16,
    kFrdRefused = 17,
    kFrdNotMarried = 18,
    kFrdMoodLong = 19,
    kFrdNotSameMap = 20,
    kFrdStoreRefused2 = 21,
    kFrdBlackAlready = 24,
    kFrdBowlFull = 26,
    kFrdBowlRefused = 27,
    kFrdDefaultFull = 28,
    kFrdPartner = 29,
    kFrdNotLeague = 30,
    kFrdOffline = 32,
};

// Appellations of a pair.
constexpr uint32_t kAppNone = 0;
constexpr uint32_t kAppRelated = 1;
constexpr uint32_t kAppClose = 2;
constexpr uint32_t kAppScript = 3;
constexpr uint32_t kAppEngaged = 4;
constexpr uint32_t kAppMarried = 5;
constexpr uint32_t kAppNotFriend = 6;
constexpr uint32_t kMaxIntimity = 1000;
constexpr uint32_t kAppendStar = 1;

// Global function switch of the divorce timer and the broadcast.
constexpr uint32_t kSwitchFriendTimers = 10;
constexpr uint32_t kDivorceWait = 604800;

// Text of the break-up mail.
constexpr uint32_t kStrBreakUpText = 3750;

// Texts of the marriage mails to the partner: a divorce asked for, a divorce called off.
constexpr uint32_t kStrDivorceAsked = 2970;
constexpr uint32_t kStrDivorceCancelled = 2971;

}  // namespace frdproto
