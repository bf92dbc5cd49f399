/*
 * Turns a player's auction packets into messages for the center and acts on what the center sends
 * back. The client handlers that do any work first want the auction window open, the spacing kept
 * by ChkOpTime and an exact packet length, and drop the packet otherwise. ProcessSell and
 * ProcessReq take the item or money before they send, and give it back when the send fails.
 * ProcessBuy, ProcessCompete and ProcessReqSell move nothing; the goods are taken in
 * ProcessCenterReqDecMoney and ProcessCenterReqDecItem, which answer the center with the outcome.
 * The last search of each market is stored so that ProcessCenterOPResult can send it again.
 */
#include "social/zor_wplayeraucagent.h"

#include <cstring>

#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerproto.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "social/zor_aucproto.h"
#include "social/zor_socialclock.h"
#include "social/zor_worldchatmgr.h"

using namespace aucproto;

namespace {

// Shared slots of the center's block: the sale market and the request market are open.
constexpr int32_t kShrSaleMarket = 7;
constexpr int32_t kShrReqMarket = 8;
constexpr int32_t kSocietyWarServer = 129;
constexpr int32_t kMoneyReasonAuction = 21;
// Passed to Earn when a fee or a prepaid total goes back to the player after a failed send to the
// center.
constexpr int32_t kMoneyReasonGiveBack = 12;
constexpr int32_t kRemoveAuction = 8;
constexpr int32_t kDestroySold = 48;
constexpr int32_t kDestroyTaken = 49;
constexpr int32_t kLogBack = 36;
constexpr int32_t kGainBack = 1;
constexpr int32_t kStatAuction = 12;
constexpr int32_t kSpyAuctionSell = 8;
constexpr int32_t kSpyAuctionTaken = 9;
constexpr uint32_t kAucMsgDomain = 8;
// The auction message strings by index (SPlayerAuctionStrResType).
constexpr uint32_t kAucStrings[Aucdef::auction_str_num] = {
    27,  44,  29,  25,  82,  89,  76,  174, 123, 124, 125, 126, 127, 128, 129, 130,
    155, 156, 713, 714, 715, 716, 717, 718, 719, 720, 721, 723, 722, 725, 724};

// A market counts as open while its shared slot holds anything but zero. The value is read again
// on each call, so a market can close between two requests of the same player.
bool Open(int32_t slot) {
    return SGetCenterComShrData(slot) != 0;
}

// The item of the bag with that id, tradable now; null otherwise.
SItem* BagItem(SPlayer& player, uint32_t id) {
    // The id comes from a packet, so the place is checked before the item is used: an item that is
    // worn, stored elsewhere or gone gives null just as one that may not be traded now. Callers
    // therefore need a single null test.
    SPlayerItemList& items = player.GetItemList();
    SItemPos place;
    if (!items.GetItemPos(id, place, nullptr) || place.pos != pos_room_itembox) return nullptr;
    SItem* item = items.SearchID(id);
    return item != nullptr && item->CurCanExchange() ? item : nullptr;
}

// ProcessSell and ProcessReqSell both send this sum to the center, so a change here alters both
// messages.
uint32_t SortValue(const SItem& item) {
    return uint32_t(item.GetAutoSyncAttr(39) + item.GetAutoSyncAttr(42));
}

// Widened to 64 bits so that the fee and total calculations below stay in 64-bit arithmetic.
int64_t Cfg(int key) {
    return SPlayerCommonVar(key);
}

}  // namespace

void SWorldSendAucMsg(int32_t playerIndex, int32_t index) {
    SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return;
    // An index outside the table, negative ones included, gives string id 0, but the message still
    // goes out with the index as its code.
    const uint32_t id = index >= 0 && index < Aucdef::auction_str_num ? kAucStrings[index] : 0;
    player->GetChater().SysMsgID(id, index, kAucMsgDomain, "", "", "", "", 0, 2000, 1, 0);
}

void SWPlayerAucAgent::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    // The stamp starts at the present time, so a request in the first 200 ms after Init is refused
    // as too fast.
    m_OpTime = SSocialClock::Ms();
    // Page -1 means that no search has been made yet; ProcessCenterOPResult then has nothing to
    // refresh. Client pages below 0 are refused, so a real search cannot store this value.
    m_SearchPage = m_ReqSearchPage = -1;
    std::memset(m_SearchOptions, 0, sizeof m_SearchOptions);
    std::memset(m_ReqSearchOptions, 0, sizeof m_ReqSearchOptions);
}

// The player is looked up by index on each call instead of being kept as a pointer, so a slot that
// has become empty or invalid shows up as null. Callers must test the result.
SPlayer* SWPlayerAucAgent::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

SPlayer* SWPlayerAucAgent::AtAuction() const {
    SPlayer* player = Owner();
    return player != nullptr && player->GetSvrUIState().GetCurUIType() == Playerdef::player_svr_ui_auction
               ? player
               : nullptr;
}

bool SWPlayerAucAgent::WarServer() const {
    if (!SIsCurSvrDataLimit()) return false;
    // The test itself tells the player, so a handler should call it once, and a caller that gets
    // true has no message left to send.
    SWorldSendSocietyMsg(m_PlayerIndex, kSocietyWarServer, 0);
    return true;
}

bool SWPlayerAucAgent::ChkOpTime() {
    const uint32_t now = SSocialClock::Ms();
    // The unsigned difference read as signed survives the wrap of the millisecond clock and also
    // handles a stamp in the future, which ProcessCenterOPResult sets: the difference is then
    // negative and the request is refused. With a stamp of 1000, a request at 1200 is refused and
    // one at 1201 passes.
    if (int32_t(now - m_OpTime) <= int32_t(kOpIntervalMs)) {
        Msg(Aucdef::acution_op_toofast);
        return false;
    }
    // Stored for accepted requests only, so repeated refused clicks do not push the waiting time
    // further out.
    m_OpTime = now;
    return true;
}

void SWPlayerAucAgent::Msg(int32_t index) const {
    SWorldSendAucMsg(m_PlayerIndex, index);
}

bool SWPlayerAucAgent::ToCenter(const uint8_t* msg, size_t length) const {
    return SSendMsgToCenter(msg, uint32_t(length));
}

void SWPlayerAucAgent::ProcessSearch(const uint8_t* data, int32_t length) {
    // The length is tested after ChkOpTime, so a packet of the wrong size still uses up the
    // interval. A negative length turns into a huge size_t and fails the comparison.
    if (WarServer() || AtAuction() == nullptr || !ChkOpTime() || size_t(length) != kSearchLen) return;
    const int16_t page = SByteReader(data, size_t(length)).At<int16_t>(2);
    if (page < 0) return;
    uint8_t body[kSearchBody];
    std::memcpy(body, data + 4, sizeof body);
    // The listed ends are offsets in the packet, while body starts at packet byte 4, hence the
    // subtraction: an end of 36 would clear body[32]. The zero closes each text field even if the
    // client filled it completely.
    for (size_t end : kSearchTextEnds) body[end - 4] = 0;
    std::memcpy(m_SearchCriteria, body, kSearchCriteria);
    std::memcpy(m_SearchOptions, body + kSearchCriteria, kOptionBytes);
    // Criteria, options and page are stored before sending because SendSearch builds its message
    // from the members alone. That lets the refresh after an operation use the same path without
    // the client's packet.
    m_SearchPage = page;
    SendSearch();
}

void SWPlayerAucAgent::SendSearch() {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    uint8_t msg[kWSearchLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWSearch).U32(player->GetID()).I16(int16_t(m_SearchPage));
    out.Bytes(m_SearchCriteria, kSearchCriteria).Bytes(m_SearchOptions, kOptionBytes);
    ToCenter(msg, out.Pos());
}

void SWPlayerAucAgent::ProcessReqSearch(const uint8_t* data, int32_t length) {
    // The same steps as ProcessSearch, with the request market's own criteria, options and page,
    // so a search in one market does not overwrite the stored search of the other.
    if (!Open(kShrReqMarket) || AtAuction() == nullptr || !ChkOpTime() || size_t(length) != kReqSearchLen)
        return;
    const int16_t page = SByteReader(data, size_t(length)).At<int16_t>(2);
    if (page < 0) return;
    uint8_t body[kReqSearchBody];
    std::memcpy(body, data + 4, sizeof body);
    for (size_t end : kReqSearchTextEnds) body[end - 4] = 0;
    std::memcpy(m_ReqSearchCriteria, body, kReqSearchCriteria);
    std::memcpy(m_ReqSearchOptions, body + kReqSearchCriteria, kOptionBytes);
    m_ReqSearchPage = page;
    SendReqSearch();
}

void SWPlayerAucAgent::SendReqSearch() {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    uint8_t msg[kWReqSearchLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWReqSearch).U32(player->GetID()).I16(int16_t(m_ReqSearchPage));
    out.Bytes(m_ReqSearchCriteria, kReqSearchCriteria).Bytes(m_ReqSearchOptions, kOptionBytes);
    ToCenter(msg, out.Pos());
}

void SWPlayerAucAgent::ProcessSell(const uint8_t* data, int32_t length) {
    if (WarServer()) return;
    SPlayer* player = AtAuction();
    if (player == nullptr || !ChkOpTime() || size_t(length) != kSellLen || !Open(kShrSaleMarket)) return;
    SByteReader in(data, size_t(length));
    in.Skip(2);
    const uint32_t itemId = in.U32();
    const int64_t start = in.I32();
    // Read as unsigned and widened, so a price above the signed 32-bit range stays a large
    // positive number and fails the upper limit. The start price is read as signed, and a negative
    // one fails the lower limit.
    const int64_t buyout = in.U32();
    const int64_t validity = in.I32();
    SItem* item = BagItem(*player, itemId);
    // Past this point 1 <= start <= buyout <= 99999999 holds, which also makes the later narrowing
    // of buyout to 32 bits lossless. A packet that breaks these limits is dropped without a
    // message.
    if (item == nullptr || buyout < 1 || buyout > kSalePriceMax || start < 1 || start > kSalePriceMax ||
        start > buyout || validity <= 0)
        return;
    if (validity > Cfg(kPlayerAuctionMaxValidTime)) return Msg(kMsgValidTime);
    // The long rate applies only above the limit: a validity equal to kPlayerAuctionLongTime still
    // pays the short rate.
    const int64_t rate = validity > Cfg(kPlayerAuctionLongTime) ? Cfg(kPlayerAuctionLongTimeTaxP)
                                                                : Cfg(kPlayerAuctionShortTimeTaxP);
    // The fee is the trade tax on the buyout price times the rate, at least 1. A tax of 50 with a
    // rate of 3 gives 150, and a tax of 0 still costs 1. The product is kept in 64 bits and
    // compared with kPriceMax before it is narrowed for Pay.
    int64_t fee = int64_t(SPlayerTrade::CalcTradeTax(int32_t(buyout))) * rate;
    if (fee < 1) fee = 1;
    if (fee > kPriceMax) return Msg(Aucdef::auction_op_failed);
    SPlayerItemList& items = player->GetItemList();
    // Tested before the item is removed, so a player who cannot afford the fee keeps the item in
    // the bag and has nothing to undo.
    if (fee > items.GetItemboxMoney()) return Msg(Aucdef::auction_op_notenouph_money);
    // The record and the names are taken before the item leaves the bag.
    SItemTransferDataV3 record{};
    item->GetItemtransfersData(record);
    char name[kItemNameField] = {};
    // Copies at most kItemNameField - 1 bytes into a zeroed array, so a long name is cut and still
    // ends in a zero.
    std::strncpy(name, item->GetName(), kItemNameField - 1);
    const uint16_t profMask = uint16_t(item->GetProfessionRequirementMask());
    const uint8_t colour = uint8_t(item->GetColor());
    const uint32_t sortValue = SortValue(*item);
    const SLUUID uuid(item->GetUUID());
    // Remove takes the item out of the list but leaves the pool object alive. From here this
    // method has to finish with it: either DestoryItem after a successful send, or items.Add by
    // pool index when the send fails.
    if (!items.Remove(itemId, kRemoveAuction)) return Msg(Aucdef::auction_op_failed);
    player->Pay(int32_t(fee), kMoneyReasonAuction, 0);
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) {
        stat->ConcurrencyComChg(kStatAuction, int32_t(fee));
        stat->ConcurrencyComChg(kStatAuction, int32_t(fee));
    }
    uint8_t msg[kWSellLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWSell).U32(player->GetID()).Text(uuid.c_str(), kUUIDTextSize);
    out.Text(name, kItemNameField).Raw(record).U16(profMask).U8(colour).U32(sortValue);
    out.U32(uint32_t(start)).U32(uint32_t(buyout)).U32(uint32_t(validity)).U32(uint32_t(fee));
    // Once the message is handed over, the record in it stands for the item, so the local object
    // is destroyed. Destroying it before the send would leave nothing to put back on failure.
    if (out.Ok() && ToCenter(msg, out.Pos())) {
        item->OnDestroy(m_PlayerIndex, kDestroySold, 0, nullptr);
        if (player->GetSpyer().IsNeedRecordAction(kSpyAuctionSell))
            player->GetSpyer().RecordNamedAction(kSpyAuctionSell, kPlayerStrAuction, name);
        SItemMgr::DestoryItem(item->GetPoolIndex());
        return;
    }
    // The undo of a failed send: the same fee that was paid is returned and the same pool object
    // goes back into the bag. The log entry is written only when the add succeeds and the item's
    // log level reaches the configured minimum.
    player->Earn(int32_t(fee), kMoneyReasonGiveBack, 0, 1);
    SItemAddFeedback feedback;
    if (items.Add(item->GetPoolIndex(), kGainBack, &feedback) &&
        item->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
        SLogicLogHelper::LogPlayerAddItem(m_PlayerIndex, feedback.index, kLogBack, 0, 0, record.count,
                                          nullptr);
    Msg(Aucdef::auction_op_busy);
}

void SWPlayerAucAgent::ProcessBuy(const uint8_t* data, int32_t length) {
    if (WarServer()) return;
    SPlayer* player = AtAuction();
    if (player == nullptr || !ChkOpTime() || size_t(length) != kBuyLen) return;
    SByteReader in(data, size_t(length));
    const uint32_t saleId = in.At<uint32_t>(2);
    const uint32_t price = in.At<uint32_t>(6);
    // The price is unsigned here, so the lower test catches just 0. The upper limit is kPriceMax,
    // one above the highest buyout that ProcessSell accepts.
    if (price < 1 || price > kPriceMax) return Msg(Aucdef::auction_op_failed);
    // An early refusal that reserves nothing. The player can spend the money before the center
    // asks for it, so the result of Pay in ProcessCenterReqDecMoney is what counts.
    if (int64_t(player->GetItemList().GetItemboxMoney()) < int64_t(price))
        return Msg(Aucdef::auction_op_notenouph_money);
    uint8_t msg[kWBuyLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWBuy).U32(player->GetID()).U32(saleId).U32(price);
    ToCenter(msg, out.Pos());
}

void SWPlayerAucAgent::ProcessCompete(const uint8_t* data, int32_t length) {
    SPlayer* player = AtAuction();
    if (player == nullptr || !ChkOpTime() || size_t(length) != kBuyLen) return;
    SByteReader in(data, size_t(length));
    const uint32_t saleId = in.At<uint32_t>(2);
    const uint32_t bid = in.At<uint32_t>(6);
    // A bid outside 1 to kPriceMax or above the money in the bag is dropped without a message,
    // unlike in ProcessBuy, which tells the player.
    if (bid < 1 || bid > kPriceMax || int64_t(bid) > int64_t(player->GetItemList().GetItemboxMoney())) return;
    uint8_t msg[kWBuyLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWCompete).U32(player->GetID()).U32(saleId).U32(bid);
    ToCenter(msg, out.Pos());
}

void SWPlayerAucAgent::ProcessCancel(const uint8_t* data, int32_t length) {
    SPlayer* player = AtAuction();
    if (player == nullptr || !ChkOpTime() || size_t(length) != kCancelLen) return;
    uint8_t msg[kWCancelLen];
    SByteWriter out(msg, sizeof msg);
    // The sale is not looked up on this side; the message carries the player's id beside the sale
    // id from packet byte 2.
    out.U8(kCenterModule)
        .U8(kWCancel)
        .U32(player->GetID())
        .U32(SByteReader(data, size_t(length)).At<uint32_t>(2));
    ToCenter(msg, out.Pos());
}

void SWPlayerAucAgent::ProcessReq(const uint8_t* data, int32_t length) {
    SPlayer* player = AtAuction();
    if (player == nullptr || !ChkOpTime() || size_t(length) != kReqLen || !Open(kShrReqMarket)) return;
    SByteReader in(data, size_t(length));
    // The fields are then read one after another, so these reads must stay in the order of the
    // packet; moving one shifts the meaning of those after it.
    in.Skip(2);
    int32_t tpl[4];
    for (int32_t& t : tpl) t = in.I32();
    int32_t cond[3];
    for (int32_t& c : cond) c = in.I8();
    const int64_t unitPrice = in.I32();
    const int64_t count = in.I8();
    const int64_t validity = in.I32();
    const int32_t cond4 = in.I32();
    const int32_t cond5 = in.I32();
    SItemMgr* itemMgr = SGetItemMgr();
    // The description item stands for the template, not for anything in the bag. It decides
    // whether such an item may be requested and supplies the name sent to the center, so the
    // client's packet need not carry a name.
    SItem* desc = itemMgr != nullptr ? itemMgr->GetDescItem(tpl[0], tpl[1], tpl[2], tpl[3]) : nullptr;
    if (desc == nullptr) return;
    if (!desc->CanBeReq()) return Msg(Aucdef::auction_op_canotexchange);
    if (unitPrice < 1 || unitPrice > kPriceMax || count < 1) return;
    // The setting is added once to the total here, whereas ProcessSell multiplies the tax by it.
    const int64_t charge = validity > Cfg(kPlayerAuctionLongTime) ? Cfg(kPlayerAuctionLongTimeTaxP)
                                                                  : Cfg(kPlayerAuctionShortTimeTaxP);
    int64_t unitTax = SPlayerTrade::CalcTradeTax(int32_t(unitPrice));
    if (unitTax < 1) unitTax = 1;
    // The player pays in advance for the goods, the charge and a tax per piece: 10 pieces at 1000
    // with a charge of 5 and a unit tax of 20 come to 10000 + 5 + 200 = 10205. The sum needs 64
    // bits, since count can reach 127 and the unit price 100000000, far beyond the 32-bit range
    // before the limit is tested.
    const int64_t total = count * unitPrice + charge + count * unitTax;
    if (total <= 0) return;
    if (total > kPriceMax) return Msg(Aucdef::auction_op_failed);
    if (count > Cfg(kPlayerAuctionReqAddMaxCnt)) return Msg(Aucdef::auction_op_failed);
    if (validity <= 0) return;
    if (validity > Cfg(kPlayerAuctionMaxValidTime)) return Msg(kMsgValidTime);
    // Payment comes after the other checks, so the refusals above never need a refund. A short
    // purse and a failed Pay give the same message.
    if (total > player->GetItemList().GetItemboxMoney() ||
        !player->Pay(int32_t(total), kMoneyReasonAuction, 0))
        return Msg(Aucdef::auction_op_notenouph_money);
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) {
        stat->ConcurrencyComChg(kStatAuction, int32_t(total));
        stat->ConcurrencyComChg(kStatAuction, int32_t(total));
    }
    uint8_t msg[kWReqAddLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWReqAdd).U32(player->GetID());
    for (int32_t t : tpl) out.I32(t);
    out.Text(desc->GetName(), kItemNameField);
    for (int32_t c : cond) out.I32(c);
    out.I32(cond4).I32(cond5).I32(int32_t(unitPrice)).I32(int32_t(count)).I32(int32_t(validity));
    out.I32(int32_t(charge)).I32(int32_t(unitTax)).U8(255);
    if (out.Ok() && ToCenter(msg, out.Pos())) return;
    // The whole prepaid total goes back, charge and tax included, since the center was not given
    // the request.
    player->Earn(int32_t(total), kMoneyReasonGiveBack, 0, 1);
    Msg(Aucdef::auction_op_busy);
}

void SWPlayerAucAgent::ProcessReqSell(const uint8_t* data, int32_t length) {
    if (WarServer() || !Open(kShrReqMarket)) return;
    SPlayer* player = AtAuction();
    if (player == nullptr || !ChkOpTime() || size_t(length) != kReqSellLen || !Open(kShrSaleMarket)) return;
    SByteReader in(data, size_t(length));
    const uint32_t itemId = in.At<uint32_t>(2);
    const uint32_t reqId = in.At<uint32_t>(6);
    const uint8_t count = in.At<uint8_t>(10);
    SItem* item = BagItem(*player, itemId);
    // The stack must hold at least the offered count. This is an offer only: the item stays in the
    // bag, and ProcessCenterReqDecItem checks it again when the center demands it.
    if (item == nullptr || item->GetAutoSyncAttr(itemattr_count) < count) return;
    const SItemTemplateId& tpl = item->GetTemplateId();
    uint8_t msg[kWReqSellLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWReqSell).U32(player->GetID()).U32(reqId).U32(itemId).U8(count);
    out.U8(uint8_t(item->GetColor())).U16(uint16_t(SortValue(*item)));
    out.U16(uint16_t(item->GetAutoSyncAttr(itemattr_upgrade)));
    // The template goes along in four parts, matching the four template numbers that ProcessReq
    // sends with a request.
    out.U32(uint32_t(tpl.genre))
        .U32(uint32_t(tpl.detailType))
        .U32(uint32_t(tpl.particular))
        .U32(uint32_t(tpl.level));
    out.U8(uint8_t(item->GetProfessionRequirementMask()));
    if (!out.Ok() || !ToCenter(msg, out.Pos())) Msg(Aucdef::auction_op_busy);
}

void SWPlayerAucAgent::ProcessReqLock(const uint8_t* /*data*/, int32_t /*length*/) {}

void SWPlayerAucAgent::ProcessReqUnlock(const uint8_t* /*data*/, int32_t /*length*/) {}

void SWPlayerAucAgent::ProcessCancelReq(const uint8_t* data, int32_t length) {
    if (!Open(kShrReqMarket)) return;
    SPlayer* player = AtAuction();
    // Uses the same packet length and id position as ProcessCancel; the sub-code written below is
    // what tells the two cancels apart.
    if (player == nullptr || !ChkOpTime() || size_t(length) != kCancelLen) return;
    uint8_t msg[kWCancelLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWReqCancel).U32(player->GetID());
    out.U32(SByteReader(data, size_t(length)).At<uint32_t>(2));
    ToCenter(msg, out.Pos());
}

void SWPlayerAucAgent::ProcessCenterOPResult(const uint8_t* data, int32_t length) {
    // A result whose byte 7 is zero ends here: no message, no refresh and no change to the time
    // stamp.
    if (Owner() == nullptr || size_t(length) < kOpResultLen || data[7] == 0) return;
    Msg(Aucdef::auction_op_sucess);
    const uint8_t kind = data[6];
    // Byte 6 picks the list to refresh. Kinds from 1 to kLastSaleOpKind repeat the sale search,
    // and any other value, 0 included, repeats the request search.
    if (kind >= 1 && kind <= kLastSaleOpKind) {
        if (m_SearchPage < 0) return;
        SendSearch();
    } else {
        if (m_ReqSearchPage < 0 || !Open(kShrReqMarket)) return;
        SendReqSearch();
    }
    // The stamp is put 200 ms ahead, so after a refresh the client waits longer than usual: with a
    // result at 1000 the stamp is 1200, and the next request passes from 1401. The early returns
    // above leave the stamp alone.
    m_OpTime = SSocialClock::Ms() + kOpIntervalMs;
}

namespace {

// A search page of the center to the client: the center's result without the player id.
void ForwardPage(int32_t playerIndex, const uint8_t* data, int32_t length, uint8_t sub, size_t recordLen) {
    if (size_t(length) < kSearchRetHead) return;
    const size_t count = data[10];
    // The count comes from the message, so it is held against kMaxRecords, which bounds the buffer
    // below, and against the received length, which bounds the read.
    if (count > kMaxRecords || size_t(length) < kSearchRetHead + count * recordLen) return;
    // The 8 bytes are the two-byte client header plus the 6 bytes copied ahead of the records.
    // Both kinds of page share this buffer sized by kSaleRecordLen, so a request record must not
    // grow longer than a sale record.
    uint8_t msg[8 + kMaxRecords * kSaleRecordLen];
    SByteWriter out(msg, sizeof msg);
    // Copying starts at byte 6, behind the module, the sub-code and the player id. For 3 records
    // that is 6 + 3 * recordLen bytes.
    out.U8(kToClientFamily).U8(sub).Bytes(data + 6, 6 + count * recordLen);
    SSendMsgToPlayer(playerIndex, msg, uint32_t(out.Pos()), 1);
}

}  // namespace

void SWPlayerAucAgent::ProcessCenterSearchRet(const uint8_t* data, int32_t length) {
    if (Owner() != nullptr) ForwardPage(m_PlayerIndex, data, length, 0, kSaleRecordLen);
}

void SWPlayerAucAgent::ProcessCenterReqSearchRet(const uint8_t* data, int32_t length) {
    if (Owner() != nullptr) ForwardPage(m_PlayerIndex, data, length, 1, kReqRecordLen);
}

void SWPlayerAucAgent::ProcessCenterReqDecMoney(const uint8_t* data, int32_t length) {
    SPlayer* player = Owner();
    if (player == nullptr || size_t(length) < kReqDecMoneyLen) return;
    const uint32_t amount = SByteReader(data, size_t(length)).At<uint32_t>(6);
    // An amount above INT32_MAX would turn negative in the cast, so it is answered as not taken
    // without calling Pay. The reply goes out in both cases and tells the center whether the money
    // was really taken.
    const bool taken = amount <= uint32_t(INT32_MAX) && player->Pay(int32_t(amount), kMoneyReasonAuction, 0);
    uint8_t msg[kWMoneyDecRetLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWMoneyDecRet).U32(player->GetID()).U8(taken ? 1 : 0);
    ToCenter(msg, out.Pos());
}

void SWPlayerAucAgent::ItemDecRet(SPlayer* player, bool taken, const uint8_t* record) {
    uint8_t msg[kWItemDecRetLen] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kWItemDecRet).U32(player->GetID()).U8(taken ? 1 : 0);
    if (taken) out.Bytes(record, sizeof(SItemTransferDataV3));
    // The whole zeroed array is sent rather than the part written, so both answers have the same
    // length. On failure the record is not read and may be null.
    ToCenter(msg, sizeof msg);
}

void SWPlayerAucAgent::ProcessCenterReqDecItem(const uint8_t* data, int32_t length) {
    SPlayer* player = Owner();
    if (player == nullptr || size_t(length) < kReqDecItemLen) return;
    SByteReader in(data, size_t(length));
    const uint32_t itemId = in.At<uint32_t>(6);
    const uint8_t count = in.At<uint8_t>(10);
    // Looked up afresh because the item may have been moved, used up or made untradable since the
    // player offered it.
    SItem* item = BagItem(*player, itemId);
    const int32_t held = item != nullptr ? item->GetAutoSyncAttr(itemattr_count) : 0;
    if (item == nullptr || count < 1 || held < count) return ItemDecRet(player, false, nullptr);
    SItemTransferDataV3 record{};
    item->GetItemtransfersData(record);
    // The record describes the whole stack, so its count is replaced by the demanded one: for 5
    // out of a stack of 20 it says 5, and 15 stay in the bag.
    record.count = int16_t(count);
    SPlayerItemList& items = player->GetItemList();
    // When the whole stack goes, the record keeps the item's own UUID, since the local object is
    // destroyed. The name is copied first because it is needed after the removal.
    if (held == count) {
        char name[kItemNameField] = {};
        std::strncpy(name, item->GetName(), kItemNameField - 1);
        if (!items.Remove(itemId, kRemoveAuction)) return ItemDecRet(player, false, nullptr);
        item->OnDestroy(m_PlayerIndex, kDestroyTaken, 0, nullptr);
        if (player->GetSpyer().IsNeedRecordAction(kSpyAuctionSell))
            player->GetSpyer().RecordNamedAction(kSpyAuctionTaken, kPlayerStrAuction, name);
        SItemMgr::DestoryItem(item->GetPoolIndex());
    } else {
        // The rest of the stack stays in the bag under its old UUID, so the part that leaves gets
        // a fresh one; otherwise two items would carry the same identity.
        SUUID fresh;
        SUUID::Generate(fresh);
        std::memset(record.uuid, 0, sizeof record.uuid);
        fresh.ToString(record.uuid, sizeof record.uuid);
        if (!items.RemoveCount(itemId, count, kRemoveAuction, -1, 0))
            return ItemDecRet(player, false, nullptr);
    }
    // Success is reported after the removal has gone through, so the center does not receive a
    // record of goods that are still in the bag.
    ItemDecRet(player, true, reinterpret_cast<const uint8_t*>(&record));
}
