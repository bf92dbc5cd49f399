/*
 * Runs a player's ranking requests and pays out the rewards they earn. Admit and Queue start a
 * database request, m_Pending marks it as outstanding, and ProcessDbRet later uses the sub in the
 * returned context to pick the handler that frees m_Pending and answers the client. The purchase
 * ranking takes another path: a call to the center, answered through ProcessC2WSrhCostResult.
 * Reward rows and percentages are read through Row and VoucherPro, both for paying and for the
 * getters at the end. Init must run first, since it sets the pool slot that the lookups use.
 */
#include "task/zor_playerrechargerank.h"

#include <cstdio>
#include <string>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "social/zor_worldchatmgr.h"
#include "task/zor_awardstacks.h"
#include "task/zor_taskcfgfamilies.h"
#include "task/zor_taskproto.h"

namespace {

constexpr int32_t kGainReason = 18;
constexpr int32_t kItemLogReason = 269;
constexpr int32_t kVoucherReason = 270;
// Both widths are part of the client's message: a cost record is 4 + 17 + 33 + 4 = 58 bytes, which
// has to stay equal to kCostRecordLen.
constexpr uint32_t kNameField = 17;
constexpr uint32_t kSvrNameField = 33;
constexpr uint32_t kMaxSelfRows = 255;
constexpr int32_t kRpcRoom = 256;

void Tell(int32_t playerIndex, int32_t code) {
    SWorldSendSocietyMsg(playerIndex, code, 0);
}

// Table 0 is resolved from the clock at the moment of the call, so the same call can read another
// table once the date has changed. Other numbers pass through as they are.
int32_t TableOf(int32_t table) {
    return table == SPlayerRechargeRank::kCurrentTable ? SRechargeRankTableOf(SUnixTimeStamp()) : table;
}

STabRowQueryer Row(int32_t table, int32_t rank) {
    const SRechargeRankCfgMgr* mgr = SGetRechargeRankCfgMgr();
    return mgr != nullptr ? mgr->GetRankQueryer(TableOf(table), rank) : STabRowQueryer{};
}

// The result is a percentage, which the callers divide by 100. Without a manager it is 0, so the
// rebate comes out as 0 too.
int32_t VoucherPro(int32_t table, int32_t rank) {
    const SRechargeRankCfgMgr* mgr = SGetRechargeRankCfgMgr();
    return mgr != nullptr ? mgr->GetVoucherPro(TableOf(table), rank) : 0;
}

bool IsItemColumn(int32_t k) {
    return k >= 0 && k < SPlayerRechargeRank::kAwardItems;
}

void BagTooSmall(SPlayer* player, int32_t cells) {
    const std::string text = std::to_string(cells);
    player->SysMsgID(kSysMsgBagCells, 0, 0, text.c_str(), "", "", "");
}

}  // namespace

void SPlayerRechargeRank::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    // Starting the spacing at the present time means that a request within the first 200 ms after
    // Init is refused as too fast.
    m_LastOp = SGetMilliSecondes();
    m_NeededCells = -1;
    m_Pending = kReqNone;
}

// The slot is looked up again on each call, because the player may have gone between a request and
// its database result.
SPlayer* SPlayerRechargeRank::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

bool SPlayerRechargeRank::Spaced() {
    const uint32_t now = SGetMilliSecondes();
    // Unsigned subtraction keeps the distance right when the millisecond counter wraps. A refused
    // call leaves m_LastOp alone, so the gap counts from the last accepted one: after a call at
    // 1000, one at 1200 is refused and one at 1201 passes.
    if (now - m_LastOp <= kSpacingMs) {
        Tell(m_PlayerIndex, kMsgTooFast);
        return false;
    }
    m_LastOp = now;
    return true;
}

// A closed switch or a missing player is refused without a message. Spacing is tested before
// m_Pending, so a request turned down as pending has still used up its 200 ms slot.
SPlayer* SPlayerRechargeRank::Admit() {
    SPlayer* player = Player();
    if (SGetCenterComShrData(kSwitchSlot) == 0 || player == nullptr || !Spaced()) return nullptr;
    if (m_Pending != kReqNone) {
        Tell(m_PlayerIndex, kMsgRequestPending);
        return nullptr;
    }
    return player;
}

bool SPlayerRechargeRank::Queue(SPlayer* player, uint8_t sub) {
    const SCWPlayerShrData* shr = player->GetShrData();
    const uint32_t account = shr != nullptr ? uint32_t(shr->GetCenterShrIData(player_shrc_acc_id)) : 0;
    unsigned char ctx[kCtxLen];
    // One byte of return id, one of sub and four of player id make up the 6 bytes of kCtxLen.
    // ProcessDbRet checks that length and reads the sub at offset 1, so both ends must change
    // together.
    SByteWriter(ctx, sizeof ctx).U8(kDbRetId).U8(sub).U32(player->GetID());
    const int queued = sub == kSubSelf
                           ? SDBGetChargeRank(account, kTopEntries, ctx, kCtxLen, player->GetDataSvr())
                           : SDBGetChargeRewardInfo(account, ctx, kCtxLen, player->GetDataSvr());
    // The request counts as pending only once it is queued; a failed call leaves m_Pending free
    // for another try.
    if (queued != 0) {
        m_Pending = sub == kSubSelf ? kReqSelf : sub == kSubHistory ? kReqHistory : kReqAward;
        return true;
    }
    static const char* const kFailed[] = {
        "ReqSrhSelfRank failed, because call SDBGetChargeRank failed!",
        "ReqSrhHistoryInfo failed, because call SDBGetChargeRewardInfo failed!",
        "ReqGainAward failed, because call SDBGetChargeRewardInfo failed!"};
    // The texts are indexed by sub, 7 to 0, 8 to 1 and 9 to 2, so they must stay in the order of
    // the kSub constants.
    SLogAwardLine(kFailed[sub - kSubSelf]);
    return false;
}

void SPlayerRechargeRank::ReqSrhSelfRank() {
    if (SPlayer* player = Admit()) Queue(player, kSubSelf);
}

void SPlayerRechargeRank::ReqSrhHistoryInfo() {
    if (SPlayer* player = Admit()) Queue(player, kSubHistory);
}

void SPlayerRechargeRank::ReqGainAward() {
    SPlayer* player = Admit();
    if (player == nullptr) return;
    // An earlier OnAward that found the bag too small left its demand in m_NeededCells. Testing it
    // here spares a database round trip; -1 means no demand is known and lets the request through.
    if (m_NeededCells >= 0 && player->GetItemList().GetRoomSize(0, item_roomsize_emptysize) < m_NeededCells) {
        BagTooSmall(player, m_NeededCells);
        return;
    }
    Queue(player, kSubAward);
}

// This request shares the spacing with the others but neither looks at the switch nor touches
// m_Pending, as its answer comes from the center and not through ProcessDbRet.
void SPlayerRechargeRank::ReqSrhCostRank() {
    SPlayer* player = Player();
    if (player == nullptr || !Spaced()) return;
    uint8_t buf[kRpcRoom];
    const uint32_t len =
        SPackRPCCall(SW2CRPCPackHeader, buf, kRpcRoom, "CRankMgr:RspSrhCostRank", player->GetID());
    if (len != 0) SSendMsgToCenter(buf, len);
}

void SPlayerRechargeRank::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length != kCtxLen) return;
    switch (ctx[1]) {
        case kSubSelf:
            OnSelfRank(result);
            break;
        case kSubHistory:
            OnHistory(result);
            break;
        case kSubAward:
            OnAward(result);
            break;
        default:
            break;
    }
}

void SPlayerRechargeRank::OnSelfRank(IProcResult* result) {
    m_Pending = kReqNone;
    if (result->GetRetCode() != 1 || result->GetExeCode() != 0 || result->GetRowCount() < 1) return;
    const uint32_t rows = result->GetRowCount() < kMaxSelfRows ? result->GetRowCount() : kMaxSelfRows;
    // The head takes 3 bytes and each row 8, so 255 rows need 2043 bytes, which is what this
    // expression gives.
    uint8_t out[11 + 8 * (kMaxSelfRows - 1)];
    SByteWriter w(out, sizeof out);
    // The client gets the row count minus one: a 0 stands for one row. An empty result has no such
    // form, which is why it returned above.
    w.U8(kClientFamily).U8(kMsgSelf).U8(uint8_t(rows - 1));
    for (uint32_t row = 0; row < rows; ++row) {
        int amount = 0, rank = 0;
        result->GetData(row, 0, amount);
        result->GetData(row, 1, rank);
        w.U32(uint32_t(rank)).U32(uint32_t(amount));
    }
    SSendMsgToPlayer(m_PlayerIndex, out, uint32_t(w.Pos()), 0);
}

void SPlayerRechargeRank::OnHistory(IProcResult* result) {
    m_Pending = kReqNone;
    if (result->GetRetCode() != 1 || result->GetExeCode() != 0) return;
    const uint32_t rows = result->GetRowCount();
    // A list that does not fit is dropped whole: 170 rows take 2043 bytes and pass, 171 would take
    // 2055. Testing against 255 first keeps the product from overflowing and the count within its
    // byte.
    if (rows > 255 || 3 + 12 * rows > kMsgMax) return;
    uint8_t out[kMsgMax];
    SByteWriter w(out, sizeof out);
    w.U8(kClientFamily).U8(kMsgHistory).U8(uint8_t(rows));
    for (uint32_t row = 0; row < rows; ++row) {
        int amount = 0;
        unsigned int rank = 0, time = 0;
        result->GetData(row, 0, amount);
        result->GetData(row, 1, rank);
        result->GetData(row, 2, time);
        // The percentage comes from the table that applied at the record's time. The 64-bit
        // product cannot overflow, and the division cuts fractions: 10 percent of 55 gives 5.
        const int64_t rebate = int64_t(VoucherPro(SRechargeRankTableOf(time), int32_t(rank))) * amount / 100;
        w.U32(rank).U32(time).I32(int32_t(rebate));
    }
    SSendMsgToPlayer(m_PlayerIndex, out, uint32_t(w.Pos()), 0);
}

// Works in two passes. The first reads the records and adds up cells and rebate without changing
// the player, so the early returns leave the records undrawn; the second hands out the items, and
// then the rebate is paid and the records are drawn.
void SPlayerRechargeRank::OnAward(IProcResult* result) {
    m_Pending = kReqNone;
    SPlayer* player = Player();
    if (player == nullptr) return;
    if (result->GetRetCode() != 1 || result->GetExeCode() != 0) {
        Tell(m_PlayerIndex, kMsgDbFailed);
        return;
    }
    struct SRecord {
        int amount;
        unsigned int rank, time;
        int32_t table;
    } records[kAwardRecords];
    // Rows beyond the first 20 are neither paid nor marked drawn by this call.
    const uint32_t count = result->GetRowCount() < kAwardRecords ? result->GetRowCount() : kAwardRecords;
    if (count == 0) {
        Tell(m_PlayerIndex, kMsgNothing);
        return;
    }
    int64_t rebate = 0;
    int32_t cells = 0;
    for (uint32_t i = 0; i < count; ++i) {
        SRecord& r = records[i];
        r = {};
        result->GetData(i, 0, r.amount);
        result->GetData(i, 1, r.rank);
        result->GetData(i, 2, r.time);
        // The record keeps its own table, so rewards collected on a later day are still paid from
        // the table of the day they were earned.
        r.table = SRechargeRankTableOf(r.time);
        const int64_t one = int64_t(VoucherPro(r.table, int32_t(r.rank))) * r.amount / 100;
        if (one > 0) rebate += one;
        const STabRowQueryer row = Row(r.table, int32_t(r.rank));
        for (int32_t k = 0; row.IsValid() && k < kAwardItems; ++k) {
            // Each filled item column counts as one cell whatever its item count: two records with
            // three filled columns each ask for 6 cells.
            if (row.GetStr(kRRankAwardItem0 + k)[0] != '\0') ++cells;
        }
    }
    if (cells == 0 && rebate < 1) {
        Tell(m_PlayerIndex, kMsgNothing);
        return;
    }
    if (cells > player->GetItemList().GetRoomSize(0, item_roomsize_emptysize)) {
        // Remembered for ReqGainAward, which can then refuse by itself until the bag has that much
        // room.
        m_NeededCells = cells;
        BagTooSmall(player, cells);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const STabRowQueryer row = Row(records[i].table, int32_t(records[i].rank));
        for (int32_t k = 0; row.IsValid() && k < kAwardItems; ++k) {
            SItemTemplateId id;
            if (!SItemTemplateStr2Id(row.GetStr(kRRankAwardItem0 + k), id)) continue;
            // A failed add does not end the loop; the template is logged and the next column is
            // tried.
            if (!player->SysAddItem(id.genre, id.detailType, id.particular, id.level,
                                    row.GetInt(kRRankAwardItemCnt0 + k), kGainReason, kItemLogReason, 0,
                                    row.GetInt(kRRankAwardItemBind0 + k) == 1 ? 1 : 0, 0, 0, -1, -1, -1)) {
                char line[160];
                std::snprintf(
                    line, sizeof line,
                    "RechargeRank Award Item Failed, because Add Item Failed! ItemTmpId:%d,%d,%d,%d",
                    id.genre, id.detailType, id.particular, id.level);
                SLogAwardLine(line);
            }
        }
    }
    if (rebate != 0) player->GainVocher(int32_t(rebate), kVoucherReason, 0);
    const SCWPlayerShrData* shr = player->GetShrData();
    const uint32_t account = shr != nullptr ? uint32_t(shr->GetCenterShrIData(player_shrc_acc_id)) : 0;
    for (uint32_t i = 0; i < count && records[i].time != 0; ++i)
        SDBDrawChargeReward(account, int32_t(records[i].time), nullptr, 0, player->GetDataSvr());
    // The demand has been met, so the next request must not be measured against it.
    m_NeededCells = -1;
}

void SPlayerRechargeRank::ProcessC2WSrhCostResult(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kCenterHead)) return;
    SByteReader in(data, size_t(length));
    const uint32_t own = in.At<uint32_t>(6);
    uint32_t n = in.At<uint8_t>(10);
    // The announced count is checked against the real length before it is capped at 5, so the
    // reads below stay inside the message. A count of 7 needs 11 + 7 * 29 = 214 bytes.
    if (size_t(length) < kCenterHead + size_t(n) * kCenterRecordLen) return;
    if (n > kCostRecords) n = kCostRecords;
    // The message has a fixed size, 7 + 5 * 58 = 297 bytes, and is sent in full; zeroing it first
    // leaves the unused records blank.
    uint8_t out[kCostMsgLen] = {};
    SByteWriter w(out, sizeof out);
    w.U8(kClientFamily).U8(kMsgCost).U8(uint8_t(n)).U32(own);
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    for (uint32_t i = 0; i < n; ++i) {
        SByteReader rec(data + kCenterHead + i * kCenterRecordLen, kCenterRecordLen);
        char name[kNameField];
        const uint32_t first = rec.At<uint32_t>(0);
        rec.Seek(4).Text(name, sizeof name);
        // The gate id sits at 21, behind the 4-byte number and the 17-byte name. It is sent on as
        // the server's name in text, or as an empty text when there is no startup configuration.
        const uint32_t gate = rec.At<uint32_t>(21);
        const uint32_t last = rec.At<uint32_t>(25);
        w.U32(first)
            .Text(name, kNameField)
            .Text(cfg != nullptr ? cfg->GateId2Name(gate) : "", kSvrNameField)
            .U32(last);
    }
    SSendMsgToPlayer(m_PlayerIndex, out, sizeof out, 0);
}

// ---- the reward tables

const char* SPlayerRechargeRank::GetAwardDesc(int32_t rank, int32_t table) const {
    return Row(table, rank).GetStr(kRRankAwardDesc);
}

int32_t SPlayerRechargeRank::IsAwardItemEffect(int32_t rank, int32_t k, int32_t table) const {
    const STabRowQueryer row = Row(table, rank);
    // The column is checked before it is added to the first effect column, since a k outside 0 to
    // 3 would read a neighbouring column of the row.
    return row.IsValid() && IsItemColumn(k) ? row.GetInt(kRRankAwardItemEffect0 + k) : 0;
}

const char* SPlayerRechargeRank::GetCouponsIcon(int32_t rank, int32_t table) const {
    return Row(table, rank).GetStr(kRRankBackIcon);
}

int32_t SPlayerRechargeRank::GetCouponsVoucherPro(int32_t rank, int32_t table) const {
    return VoucherPro(table, rank);
}

SItem* SPlayerRechargeRank::GetAwardItem(int32_t rank, int32_t k, int32_t table) const {
    const STabRowQueryer row = Row(table, rank);
    SItemMgr* items = SGetItemMgr();
    if (!row.IsValid() || !IsItemColumn(k) || items == nullptr) return nullptr;
    SItem* item = items->GetDescItemByItemIdStr(row.GetStr(kRRankAwardItem0 + k));
    // The count is written on the item that the manager hands out, so the caller reads the amount
    // for this rank and column from the item itself.
    if (item != nullptr) item->SetAttrNoSync(itemattr_count, row.GetInt(kRRankAwardItemCnt0 + k));
    return item;
}

int32_t SPlayerRechargeRank::GetTotalAwardNum(int32_t table) const {
    const SRechargeRankCfgMgr* mgr = SGetRechargeRankCfgMgr();
    return mgr != nullptr ? mgr->GetRankRowNum(TableOf(table)) : 0;
}

// The cost getters reuse the general ones with a fixed table, which TableOf does not replace by
// today's because it is not 0.
const char* SPlayerRechargeRank::GetCostAwardDesc(int32_t rank) const {
    return GetAwardDesc(rank, SRechargeRankCfgMgr::kCostTable);
}

int32_t SPlayerRechargeRank::GetCostCouponsVoucherPro(int32_t rank) const {
    return GetCouponsVoucherPro(rank, SRechargeRankCfgMgr::kCostTable);
}

const char* SPlayerRechargeRank::GetCostCouponsIcon(int32_t rank) const {
    return GetCouponsIcon(rank, SRechargeRankCfgMgr::kCostTable);
}

int32_t SPlayerRechargeRank::IsCostAwardItemEffect(int32_t rank, int32_t k) const {
    return IsAwardItemEffect(rank, k, SRechargeRankCfgMgr::kCostTable);
}

SItem* SPlayerRechargeRank::GetCostAwardItem(int32_t rank, int32_t k) const {
    return GetAwardItem(rank, k, SRechargeRankCfgMgr::kCostTable);
}

int32_t SPlayerRechargeRank::GetTotalCostAwardNum() const {
    return GetTotalAwardNum(SRechargeRankCfgMgr::kCostTable);
}
