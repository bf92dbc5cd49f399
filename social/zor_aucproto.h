// The auction's wire formats: the client's requests (family 21), the world's messages to the
// center auction (module 8), the center's answers (module 9), the search pages to the client
// (family 131) and the context of the center's auction procedure calls. Offsets are byte
// positions in the message.
#pragma once

#include <cstddef>
#include <cstdint>

#include "login/zor_loginproto.h"
#include "server/zor_moduleids.h"

namespace aucproto {

constexpr uint8_t kClientFamily = uint8_t(zormodule::kWorldAucAgentMgr.firstFamily);
constexpr uint8_t kToClientFamily = 131;
constexpr uint8_t kCenterModule = uint8_t(zormodule::kCenterAucMgr.worldId);

// Client requests: sub and length (lock and unlock take any length).
enum SAucClientSub : uint8_t {
    kCSearch = 0,
    kCSell = 1,
    kCBuy = 2,
    kCCompete = 3,
    kCCancel = 4,
    kCReqSearch = 5,
    kCReq = 6,
    kCReqSell = 7,
    kCReqLock = 8,
    kCReqUnlock = 9,
    kCCancelReq = 10,
    kCSubNum = 11,
};
constexpr size_t kSearchLen = 100;
constexpr size_t kSellLen = 18;
constexpr size_t kBuyLen = 10;
constexpr size_t kCancelLen = 6;
constexpr size_t kReqSearchLen = 84;
constexpr size_t kReqLen = 38;
constexpr size_t kReqSellLen = 11;
// The kept criteria of a search: the bytes from offset 4, then three option bytes.
constexpr size_t kSearchCriteria = 93;
constexpr size_t kReqSearchCriteria = 77;
constexpr size_t kOptionBytes = 3;
constexpr size_t kSearchBody = 96;     // criteria and options as the center gets them
constexpr size_t kReqSearchBody = 80;
// The ends of the criteria's text fields, forced to NUL.
constexpr size_t kSearchTextEnds[] = {58, 75, 92};
constexpr size_t kReqSearchTextEnds[] = {58, 75};

// Messages to the center: sub and length.
enum SAucCenterSub : uint8_t {
    kWSearch = 0,
    kWSell = 1,
    kWBuy = 2,
    kWCompete = 3,
    kWMoneyDecRet = 4,
    kWCancel = 5,
    kWReqSearch = 6,
    kWReqAdd = 7,
    kWReqSell = 8,
    kWItemDecRet = 9,
    kWReqLock = 10,
    kWReqUnlock = 11,
    kWReqCancel = 12,
    kWSubNum = 13,
};
constexpr size_t kWSearchLen = 104;
constexpr size_t kWSellLen = 592;
constexpr size_t kWBuyLen = 14;
constexpr size_t kWMoneyDecRetLen = 7;
constexpr size_t kWCancelLen = 10;
constexpr size_t kWReqSearchLen = 88;
constexpr size_t kWReqAddLen = 95;
constexpr size_t kWReqSellLen = 37;
constexpr size_t kWItemDecRetLen = 488;
constexpr size_t kWReqLockLen = 6;
constexpr size_t kItemNameField = 32;
using ::kRoleNameField;
// A role's uuid as text, terminated.
constexpr size_t kUUIDField = 50;
constexpr size_t kItemRecordLen = 481;
// The text fields of the searches (T1, T2, T3).
constexpr size_t kSearchTextLong = 32;
constexpr size_t kSearchTextShort = 17;
// The fields of a Sell the center reads: offsets in the message and in its item record.
constexpr size_t kSellUuidAt = 6;
constexpr size_t kSellNameAt = 56;
constexpr size_t kSellRecordAt = 88;
constexpr size_t kSellProfAt = 569;
constexpr size_t kRecGenreAt = 2;
constexpr size_t kRecDetailAt = 3;
constexpr size_t kRecParticularAt = 5;
constexpr size_t kRecLevelAt = 7;
constexpr size_t kRecStackAt = 104;
constexpr size_t kRecUpgradeAt = 123;

// The center's answers (module 9): sub and the fields read.
enum SAucFromCenterSub : uint8_t {
    kCenterOpResult = 0,
    kCenterSearchRet = 1,
    kCenterReqDecMoney = 2,
    kCenterReqSearchRet = 3,
    kCenterReqDecItem = 4,
    kCenterSubNum = 5,
};
constexpr size_t kOpResultLen = 8;
constexpr size_t kSearchRetHead = 12;
constexpr size_t kSaleRecordLen = 514;
constexpr size_t kReqRecordLen = 96;
constexpr size_t kMaxRecords = 7;
constexpr size_t kReqDecMoneyLen = 10;
constexpr size_t kReqDecItemLen = 11;
constexpr size_t kReqRecordText = 64;
// The place of a listing row's item record and of its three values; a require row's values.
constexpr size_t kSaleRowRecordAt = 21;
constexpr size_t kSaleRowValuesAt = 502;
constexpr size_t kReqRowTextAt = 21;
constexpr size_t kReqRowValuesAt = 85;
constexpr uint8_t kSearchRetSale = 1;
constexpr uint8_t kSearchRetReq = 3;
// Operation kinds 1..5 concern the sale market; later ones the request market.
constexpr uint8_t kLastSaleOpKind = 5;

// The center's auction procedure calls: context [5][kind][u32 player id], then the i32 page of a
// search or the u32 number the center keeps goods under.
constexpr uint8_t kDbId = uint8_t(zormodule::kCenterAucMgr.dbId);
enum SAucDbKind : uint8_t {
    kDbSearch = 0,
    kDbSell = 1,
    kDbLock = 2,
    kDbUnlock = 3,
    kDbUnlockAll = 4,
    kDbBid = 5,
    kDbCancel = 6,
    kDbReqSearch = 7,
    kDbReqAdd = 8,
    kDbReqLock = 9,
    kDbReqUnlock = 10,
    kDbReqFill = 11,
    kDbReqCancel = 12,
    // The center's own calls for goods it keeps: a give-back mail, and the calls that find a
    // listing, a require or a bid whose answer was lost with the database link.
    kDbGiveBack = 13,
    kDbFindSale = 14,
    kDbFindReq = 15,
    kDbFindBid = 16,
    kDbKindNum = 17,
};
constexpr size_t kDbCtxShort = 6;
constexpr size_t kDbCtxLong = 10;
constexpr int32_t kPageSize = 7;

// Auction message of a validity past the limit.
constexpr int32_t kMsgValidTime = 7;

// Auction strings: the sender of auction mails and the titles of the notices.
constexpr int32_t kStrMailSender = 8;
constexpr int32_t kStrOutbid = 11;
constexpr int32_t kStrSold = 13;
constexpr int32_t kStrCancelled = 16;
constexpr int32_t kStrFilled = 19;
constexpr int32_t kStrFailed = 20;
constexpr int32_t kStrReqCancelled = 29;

}  // namespace aucproto
