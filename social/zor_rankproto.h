// The ranking messages: the client family 132, the center's messages to the world ranking module (id 12)
// and the contexts of its database results (id 3), with the 56-byte rank record that rank pages, self
// ranks and the cache share. Little-endian, packed. Any thread; no state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/zor_moduleids.h"

namespace rankproto {

constexpr uint8_t kClientFamily = 132;
constexpr uint8_t kCenterId = uint8_t(zormodule::kWorldRankingMgr.centerId);
constexpr uint8_t kDbId = uint8_t(zormodule::kWorldRankingMgr.dbId);
// The database ids of the center's instance and activity rankings.
constexpr uint8_t kInstDbId = uint8_t(zormodule::kInstanceRanking.dbId);
constexpr uint8_t kActDbId = uint8_t(zormodule::kActRanking.dbId);

// Client messages [132][sub].
enum SRankClientSub : uint8_t {
    kClientPage = 0,
    kClientInstTime = 1,
    kClientScoreSync = 2,
    kClientFirstKill = 3,
    kClientSelf = 4,
    kClientActData = 8,
};

// Center messages [12][sub][player id u32].
enum SRankCenterSub : uint8_t {
    kCenterResult = 0,
    kCenterInstTime = 1,
    kCenterFirstKill = 2,
    kCenterSelfResult = 3,
    kCenterSrhCostRank = 4,
    kCenterARUseSelf = 5,
    kCenterARDate = 6,
    kCenterSubNum = 7,
};

// Database result sub-kinds (context byte 1).
enum SRankDbSub : uint8_t {
    kDbSelfRank = 2,
    kDbLoadPoint = 4,
    kDbRefRank = 5,
    kDbRechargeFirst = 7,
    kDbRechargeLast = 9,
    kDbStatueSex = 10,
};

// The rank record (SRankingRecDescCom).
constexpr size_t kRecLen = 56;
constexpr size_t kRecPlace = 0;
constexpr size_t kRecName = 2;
constexpr size_t kRecText = 19;
constexpr size_t kRecProf = 36;
constexpr size_t kRecCol6 = 38;
constexpr size_t kRecScore = 40;
constexpr size_t kRecCol8 = 48;
constexpr size_t kTextField = 17;
constexpr int kPageRecords = 30;

// The cached page: the body of the client page from its version on.
constexpr size_t kPageHead = 8;
constexpr size_t kPageLen = kPageHead + kRecLen * kPageRecords;  // 1688
constexpr size_t kPageCount = 7;

// The client page [132][0]: version, data type, list, count, score type, tag, records.
constexpr size_t kClientPageHead = 16;
// The self rank [132][4].
constexpr size_t kClientSelfLen = 13 + kRecLen;  // 69
// The score sync [132][2].
constexpr size_t kClientScoreSyncLen = 7;

// Center sub 0: [6] version, [8] list, [10] count, [11] score type, [15] tag, [19] count records.
constexpr size_t kInstPageHead = 19;
constexpr size_t kResultLen = kInstPageHead + kRecLen * kPageRecords;  // 1699, the longest page
// Center subs 1 and 2: [6] key, [10] count 0..5, [14] the group's time or key, [18] records of 24
// bytes.
constexpr size_t kInstHead = 18;
constexpr size_t kInstRec = 24;
constexpr int32_t kInstMaxRecs = 5;
// Center sub 3: [6] list, [8] score type, [12] value, [16] record.
constexpr size_t kSelfResultLen = 16 + kRecLen;  // 72
// Center sub 5: [6] value (the activity's map id).
constexpr size_t kARUseSelfLen = 10;
// Center sub 6: [6] u16, [8] u32, [12] count 0..30, [13] records of 28 bytes.
constexpr size_t kARDateHead = 13;
constexpr size_t kARDateRec = 28;
constexpr int32_t kARDateMaxRecs = 30;

// Database contexts.
constexpr uint32_t kPointCtxLen = 6;      // [3][4][player id]
constexpr uint32_t kRefRankCtxLen = 12;   // [3][5][score type][version u16][startup u32]
constexpr uint32_t kSelfRankCtxLen = 22;  // [3][2][player id][list][data type][score type][flag]
constexpr uint32_t kStatueCtxHead = 6;    // [3][10][point type], then the role name
constexpr uint32_t kStatueCtxMin = 14;
constexpr uint32_t kStatueCtxMax = 6 + 34;

// Banner of a ranking's leader.
constexpr uint32_t kBannerString = 2507;

}  // namespace rankproto
