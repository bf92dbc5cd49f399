// The cash shop's wire formats and codes: the database request contexts of the shop agent (their
// kinds and lengths), the "IBRes" result codes, the shop types, the search and market answers
// (kind 0x85) with the 360-byte catalogue record, and the secret-shop report to the center.
// Constants only; safe from any thread.
#pragma once

#include <cstdint>

#include "runtime/zor_bytecodecfwd.h"
#include "server/zor_moduleids.h"

namespace ibshop {

// Context byte 0 of every request: the module's database-result id.
constexpr uint8_t kDbRetId = uint8_t(zormodule::kWorldIBShopMgr.dbId);

// Context byte 1: the request kind; its length follows from the kind.
enum SIBShopDbKind : uint8_t {
    kDbSearch = 0,
    kDbPrice = 1,
    kDbName = 2,
    kDbSellMoney = 3,
    kDbSearchMoney = 4,
    kDbBuyMoney = 5,
    kDbSearchIB = 6,
    kDbSellIB = 7,
    kDbLockIB = 8,
    kDbWinIB = 9,
    kDbUnlockIB = 10,
    kDbExact = 11,
    kDbSecretCheck = 12
};
constexpr uint32_t kCtxHead = 6;  // id, kind, role id
constexpr uint32_t kCtxSearch = 22;
constexpr uint32_t kCtxOneValue = 10;
constexpr uint32_t kCtxTwoValues = 14;
constexpr uint32_t kCtxExact = 18;

// The operation in progress of an agent (0 idle).
enum SIBShopOp : uint32_t {
    kOpNone = 0,
    kOpBuy = 1,
    kOpSearch = 2,
    kOpSellMoney = 3,
    kOpSearchMoney = 4,
    kOpBuyMoney = 5,
    kOpSearchIB = 6,
    kOpSellIB = 7,
    kOpLockIB = 8,
    kOpWinIB = 9,
    kOpSmelt = 10
};

// Purchase phases.
enum SIBShopPhase : uint32_t { kPhaseName = 0, kPhasePrice = 1, kPhasePay = 2 };

// "IBRes" codes.
enum SIBShopRes : int32_t {
    kResOk = 0,
    kResBusy = 1,
    kResNoMoney = 2,
    kResFailed = 3,
    kResNoReceiver = 4,
    kResNoIB = 5,
    kResBagFull = 8,
    kResRestricted = 9,
    kResNoGift = 10,
    kResIBOfferGone = 11,
    kResOfferLocked = 12,
    kResPriceTooHigh = 13,
    kResOwnOffer = 14,
    kResGiftNoIB = 15,
    kResNoPlainIB = 16,
    kResUnlockFailed = 24
};

// Shop types with a rule of their own.
enum SIBShopType : int32_t {
    ib_shop_promotion = 0,
    ib_shop_dress = 6,
    ib_shop_billboard = 8,
    ib_shop_selfrelative = 9,
    ib_shop_search = 10,
    ib_shop_gifts = 13,
    ib_shop_secret = 14
};
constexpr int32_t kShopTypeNum = 15;

// Exact-search functions (its first parameter).
enum SIBExactFunc : int32_t { exactsrh_func_normal = 0, exactsrh_func_welfare = 1 };

// Answers to the client, kind 0x85 and a sub-kind.
constexpr uint8_t kMsgKind = 0x85;
constexpr uint8_t kSubSearch = 0;
constexpr uint8_t kSubMoneyOffers = 1;
constexpr uint8_t kSubIBOffers = 2;
constexpr uint8_t kSubExact = 3;
constexpr uint32_t kSearchHead = 9;
constexpr uint32_t kExactHead = 9;
constexpr uint32_t kRecordSize = 360;
constexpr uint32_t kPageMax = 108;
constexpr uint32_t kExactMax = 10;
constexpr uint32_t kCompressedMax = 8192;
constexpr uint32_t kSearchMsgMax = kSearchHead + kRecordSize * kPageMax;

// The catalogue record: byte offsets and the result column each field is read from.
struct SRecordField {
    uint32_t offset;
    uint32_t width;  // 1, 2, 4 an integer; larger a text field
    uint32_t column;
};
// The fields in record order; the sale end (offset 65) and column 22 (offset 71) have rules of
// their own, named below.
constexpr SRecordField kRecordFields[] = {
    {0, 4, 0},   {4, 32, 1},  {36, 4, 2},  {40, 4, 3},  {44, 4, 4},  {48, 4, 5},   {52, 2, 6},
    {54, 1, 9},  {55, 1, 10}, {56, 4, 7},  {60, 1, 15}, {61, 2, 16}, {63, 2, 19},  {65, 4, 12},
    {69, 2, 20}, {71, 1, 22}, {72, 32, 23}, {104, 256, 24}};
constexpr uint32_t kRecordSaleEndColumn = 12;
constexpr uint32_t kRecordEmptyIsOneColumn = 22;

// The market pages and the offer record of their answers.
constexpr int32_t ZOR_IBMONYEXCHGE_PAGE_NUM = 12;
constexpr uint32_t kOfferHead = 8;
constexpr uint32_t kOfferSize = 16;
constexpr int32_t kOfferLife = 43200;
constexpr int32_t kMaxIBParcel = 99999;
constexpr int32_t kMaxMoneyPrice = 1999999999;
constexpr int32_t kMaxIBPrice = 99999;
constexpr int32_t kMarketFeeDivisor = 20;
constexpr int32_t kMarketKind = 8;

// The worlds' messages to the center item manager: [module][sub]..., the treasure results
// (sub 0) and the secret-shop report (sub 1).
constexpr uint8_t kCenterItemModule = uint8_t(zormodule::kCenterItemMgr.worldId);
constexpr uint8_t kCenterTreasureSub = 0;
constexpr uint8_t kCenterSecretSub = 1;
constexpr uint32_t kSecretHead = 22;
constexpr uint32_t kSecretEntry = 20;
constexpr uint32_t kSecretMaxEntries = 31;
constexpr uint32_t kSecretReportSeconds = 10;
constexpr uint32_t kSecretCheckSeconds = 60;

constexpr uint32_t kSearchSpacingMs = 100;
constexpr uint32_t kNameField = 17;
constexpr uint32_t kRepackField = 256;

}  // namespace ibshop

class IProcResult;

namespace ibshop {

// Writes catalogue record `row` of a search answer (kRecordSize bytes) into out; now is the server
// time the sale end is told against. The writer fails when it has no room.
void SWriteCatalogueRecord(IProcResult* result, uint32_t row, uint32_t now, SByteWriter& out);

// Texts of a gift's mail.
constexpr uint32_t kStrGiftTitle = 2747;
constexpr uint32_t kStrGiftText = 925;

// Cash shop strings of the market's mail notices.
constexpr int kIBStrSender = 19;
constexpr int kIBStrMoneyBought = 20;
constexpr int kIBStrIBBought = 21;
constexpr int kIBStrMoneySold = 22;
constexpr int kIBStrIBSold = 23;

}  // namespace ibshop
