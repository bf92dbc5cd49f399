// The league channel as a world sees it: the center's league messages ([11][sub], 40 subs), the
// client packets of family 134 built from them and the database-result context of the world
// league module. Offsets are bytes from the start of a message; integers little-endian; a league id
// is a 50-byte text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/zor_moduleids.h"

namespace leagueproto {

constexpr uint8_t kCenterId = uint8_t(zormodule::kLeagueMgr.centerId);  // the center's league messages
constexpr uint8_t kClientFamily = 134;                                  // the league packets to clients
constexpr uint8_t kDbId = uint8_t(zormodule::kLeagueMgr.dbId);          // the module's database results

constexpr size_t kIdSize = 50;
constexpr size_t kNameField = 17;    // a league or role name: 16 characters and a NUL
constexpr size_t kPosNameField = 9;  // a position name: 8 characters and a NUL
constexpr size_t kTextMax = 255;     // bulletin and declaration
constexpr size_t kLeagueAt = 2;      // the league id of a league-keyed message
constexpr size_t kBodyAt = 52;       // what follows it
constexpr size_t kPlayerAt = 2;      // the u32 player id of a player-keyed message

// The center's league messages.
enum SC2WLeagueSub : uint8_t {
    kC2WReg = 0,
    kC2WUnReg = 1,
    kC2WSyncInfoAll = 2,
    kC2WSyncInfoBulletin = 3,
    kC2WSyncInfoDeclaration = 4,
    kC2WSyncInfoBase = 5,
    kC2WSyncInfoUnary = 6,
    kC2WSyncInfoCompound = 7,
    kC2WSyncInfoShrData = 8,
    kC2WSyncInfoLgName = 9,
    kC2WSyncInfoPosName = 10,
    kC2WSyncInfoPosPower = 11,
    kC2WSyncInfoSkill = 12,
    kC2WSyncInfoPray = 13,
    kC2WSyncInfoAddApplyIn = 14,
    kC2WSyncInfoAddApplyLand = 15,
    kC2WSyncInfoOflOpRes = 16,
    kC2WSyncInfoBaseEvent = 17,
    kC2WSyncInfoTaskBase = 18,
    kC2WSyncInfoTaskPosSwitch = 19,
    kC2WSyncInfoTaskProc = 20,
    kC2WSyncInfoTaskState = 21,
    kC2WSyncInfoWarLimit = 22,
    kC2WSyncInfoApplyLeaderState = 23,
    kC2WSyncPlayerFirst = 24,  // 24..39: the player facet's
    kC2WSyncPlayerInfo = 24,
    kC2WSyncPlayerLeave = 25,
    kC2WSyncPlayerApplyInOflOp = 26,
    kC2WSyncPlayerApplyLandOflOp = 27,
    kC2WSyncPlayerSrhMem = 28,
    kC2WSyncPlayerSrhCoreMem = 29,
    kC2WSyncPlayerSrhQuitMem = 30,
    kC2WSyncPlayerSrhStatistic = 31,
    kC2WSyncPlayerSrhCourse = 32,
    kC2WSyncPlayerSrhApplyIn = 33,
    kC2WSyncPlayerSrhApplyLand = 34,
    kC2WSyncPlayerSrhApplyLeader = 35,
    kC2WSyncPlayerSrhLandAppPly = 36,
    kC2WSyncPlayerSrhWarSign = 37,
    kC2WSyncPlayerSrhWarRank = 38,
    kC2WSyncPlayerSrhWarAgainst = 39,
    kC2WSubNum = 40
};

// The client packets.
enum SLeagueClientSub : uint8_t {
    kS2CInfoAll = 0,
    kS2CInfoBase = 1,
    kS2CInfoUnary = 2,
    kS2CInfoCompound = 3,
    kS2CInfoBulletin = 4,
    kS2CInfoDeclaration = 5,
    kS2CInfoLgName = 6,
    kS2CInfoPosName = 7,
    kS2CInfoPosPower = 8,
    kS2CInfoSkill = 9,
    kS2CInfoPray = 10,
    kS2CAddApplyIn = 11,
    kS2CAddApplyLand = 12,
    kS2COflOpRes = 13,
    kS2CBaseEvent = 14,
    kS2CTaskBase = 15,
    kS2CTaskPosSwitch = 16,
    kS2CTaskProc = 17,
    kS2CTaskState = 18,
    kS2CApplyLeaderState = 19,
    kS2CShrData = 20,
    kS2CPlayerInfo = 21,
    kS2CPlayerLeave = 24,
    kS2CSrhLgLs = 25
};

// Entry 24: the player's league and position.
constexpr size_t kPlayerInfoLen = 57;
constexpr size_t kPlayerKeyAt = 6;
constexpr size_t kPlayerPosAt = 56;

// Entries 25..39: the center's header after the player id and its records, copied behind
// [134][client sub]. The record count is the header's last byte.
struct SPlayerReplyLayout {
    uint8_t clientSub;
    uint8_t head;     // header bytes from offset 6 on
    uint16_t record;  // bytes per record
    uint16_t limit;   // most bytes of the client packet
};
constexpr size_t kPlayerReplyAt = 6;
constexpr SPlayerReplyLayout kPlayerReplies[15] = {
    {24, 0, 0, 2},      // 25 leave
    {22, 7, 53, 5362},  // 26 join applications while offline
    {23, 7, 36, 3649},  // 27 land applications while offline
    {26, 5, 35, 4096},  // 28 members
    {27, 1, 21, 4096},  // 29 core members
    {28, 3, 49, 4096},  // 30 former members
    {29, 3, 37, 4096},  // 31 member statistics
    {30, 3, 55, 4096},  // 32 history
    {31, 3, 53, 4096},  // 33 join applications
    {32, 3, 38, 4096},  // 34 land applications
    {33, 4, 34, 4096},  // 35 leader applications
    {34, 3, 17, 4096},  // 36 land applicants
    {35, 5, 54, 4096},  // 37 war signups
    {36, 2, 55, 4096},  // 38 war ranking
    {37, 6, 43, 4096},  // 39 war pairings
};
// The layout of reply entry sub (25..39).
constexpr const SPlayerReplyLayout& PlayerReplyLayout(SC2WLeagueSub sub) {
    return kPlayerReplies[sub - kC2WSyncPlayerLeave];
}

// The league list search: its call context [5][2][u32 player id][u32 start][u8 sort] and answer.
constexpr uint8_t kDbSrhLgLs = 2;
constexpr uint8_t kDbPlayerLast = 3;  // kinds 2 and 3 belong to a player
constexpr size_t kDbSrhCtxLen = 11;
constexpr size_t kDbSrhStartAt = 6;
constexpr size_t kDbSrhSortAt = 10;
constexpr int32_t kSrhLgRows = 6;  // ZOR_LEAGUE_SEARCHLS_RET_MAXRECNUM
constexpr size_t kSrhLgHead = 6;
constexpr size_t kSrhLgRecord = 298;
constexpr size_t kSrhLgDescField = 256;
constexpr size_t kClientMax = 4096;

// Entry 0 and 1.
constexpr size_t kRegLen = 60;
constexpr size_t kRegShrAt = 52;
constexpr size_t kUnRegLen = 52;

// Entry 2, the full information: its head and where its fields stand.
constexpr size_t kAllHeadLen = 286;
constexpr size_t kAllMax = 2334;
constexpr size_t kAllNameAt = 52;
constexpr size_t kAllLeaderIdAt = 69;
constexpr size_t kAllLeaderNameAt = 119;
constexpr size_t kAllLeaderProfAt = 136;
constexpr size_t kAllLevelAt = 137;
constexpr size_t kAllWarLimitAt = 209;  // 209..215 stay out of the client packet
constexpr size_t kAllWarLimitLen = 7;
constexpr size_t kAllPositionsAt = 216;
constexpr size_t kAllSkillCntAt = 281;
constexpr size_t kAllPrayLenAt = 282;
constexpr size_t kSkillRecordLen = 6;  // u32 skill id, u16 level
// [134][0]: the head without the two ids and the war limits.
constexpr size_t kClientAllHeadLen = 178;
constexpr size_t kClientAllMax = 2226;
constexpr size_t kClientArmsAt = 50;  // 5 x i32 arms goods
constexpr size_t kClientAllSkillCntAt = 173;
constexpr size_t kPraySaveMax = 10240;

// Entries 5, 10, 11, 12, 16, 17, 22, 23.
constexpr size_t kBaseLen = 137;
constexpr size_t kPosNameLen = 97;
constexpr size_t kPosPowerLen = 57;
constexpr size_t kSkillLen = 60;
constexpr size_t kOflOpResLen = 61;
constexpr size_t kBaseEventLen = 68;
constexpr size_t kWarLimitLen = 64;
constexpr size_t kApplyLeaderStateLen = 56;
constexpr size_t kAttrRecordLen = 5;  // u8 index, i32 value

// Entry 13: the prayer data and its packet's most bytes.
constexpr size_t kPrayDataAt = 56;
constexpr size_t kPrayPacketMax = 4096;

// Entries 14, 15: the application records.
constexpr size_t kApplyInRecordLen = 53;
constexpr size_t kApplyInTextField = 25;
constexpr size_t kApplyLandRecordLen = 36;

// Entries 18..21.
constexpr size_t kTaskBodyAt = 6;  // what follows the player id
constexpr size_t kTaskBaseHead = 7;
constexpr size_t kTaskRecordLen = 7;
constexpr size_t kTaskPosSwitchLen = 10;
constexpr size_t kTaskProcLen = 10;
constexpr size_t kTaskStateLen = 9;

// The database-result context of the house actors' load: [5][0][league id][u32 map][u32 instance].
constexpr uint8_t kDbLoadMembNpcs = 0;
constexpr size_t kDbCtxLen = 60;
constexpr size_t kDbCtxMapAt = 52;
constexpr size_t kDbCtxInstanceAt = 56;

// Banner of the league war.
constexpr uint32_t kStringBanner = 2804;

// Texts of the league war's places.
constexpr int32_t kStringPlaced = 3026;
constexpr uint32_t kStringMapsOpen = 2802;
constexpr uint32_t kStringWarEnd = 2803;
constexpr uint32_t kStringWarRanked = 3015;

// Texts of the league funds' mails.
constexpr uint32_t kStrPrayMailTitle = 2680;
constexpr uint32_t kStrPrayMailText = 2681;
constexpr uint32_t kStrLeaveMailTitle = 2860;
constexpr uint32_t kStrLeaveMailText = 2861;
constexpr uint32_t kStrWarAward = 2796;
constexpr uint32_t kStrWarAwardText = 2797;

// Texts of a member's new house: its name pattern (filled with the role name) and its first
// signature.
constexpr uint32_t kStrHouseName = 2463;
constexpr uint32_t kStrHouseSignature = 2464;

}  // namespace leagueproto
