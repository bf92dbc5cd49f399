// The shop agent's purchases: the receiver check, the price query, the payment in premium
// currency or vouchers, the goods made in the bag or mailed as a gift (given back when they
// cannot be), the limited-offer banners and the secret shop's purchase count and catalogue check.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "itemlist/zor_ibshopproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "itemlist/zor_welfarehouse.h"
#include "itemlist/zor_wplayeribshopagent.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldmailagentmgr.h"
#include "task/zor_playertask.h"

using namespace ibshop;

namespace {

// Exclusive upper bound of the mark, tested in Buy and again before payment in ProcessPriceRet.
constexpr int32_t kMarkNum = 3;
constexpr int kStatVoucherSpent = 10;
// Event codes for the log of an item added to the bag, one for each way of paying.
constexpr int kEventBuyWithIB = 41;
constexpr int kEventBuyWithVoucher = 225;
// Event codes for the shop's own purchase log, which is written for gifts as well as for goods the
// buyer keeps.
constexpr int kEventShopWithIB = 106;
constexpr int kEventShopWithVoucher = 226;
constexpr uint32_t kBannerShowMs = 2000;
// Each banner is sent twice: with this type the item's plain name is passed, with the next one its
// link text.
constexpr int32_t kBannerNameType = 3;
constexpr int32_t kBannerLinkType = 4;
constexpr uint32_t kTmpValViewer = 21;

// A 64-bit product that a 32-bit signed value must hold; -1 when it does not.
int64_t Fits32(int64_t value) {
    // A product that is negative in itself passes unchanged, so callers treat any negative result
    // as a refusal. 100000 * 30000 = 3000000000 is above 2147483647 and gives -1.
    return value >= INT32_MIN && value <= INT32_MAX ? value : -1;
}

}  // namespace

// Starts a purchase that runs on through later answers. A gift first has its receiver looked up
// (ProcessChkNameRet), a purchase for oneself goes straight to ReqPrice; ProcessPriceRet then
// checks and charges, and OnCostIBResult delivers. m_Op stays kOpBuy all the way and m_Phase names
// the answer awaited, so an answer that arrives in another phase is ignored.
void SWPlayerIBShopAgent::Buy(uint32_t recordId, const char* receiverName, int32_t /*value*/, int32_t mark,
                              int32_t multiplier, int32_t welfareSlot) {
    if (m_Op != kOpNone) return SendOpResult(kResBusy);
    if (mark >= kMarkNum) return SendOpResult(kResFailed);
    SPlayer* player = Player();
    if (player == nullptr) return;
    SPlayerItemList& items = player->GetItemList();
    // With this lock on, the request is handed to the item list before any member is set, so the
    // agent stays free for other operations.
    if (items.IsLocked(SPlayerItemList::kPwdLockIBBuy)) {
        items.SetBuyIBItemCallBack(recordId, receiverName, 0, mark, multiplier, welfareSlot);
        return;
    }
    const bool gift = receiverName != nullptr && receiverName[0] != '\0';
    // A gift's multiplier counts its bundles: below 1 it would mail nothing or a negative count.
    if (gift && multiplier < 1) return SendOpResult(kResFailed);
    // The request is kept in members because the handlers of the later answers read it from here.
    // m_Op, set with them, keeps a second Buy from overwriting them meanwhile.
    m_RecordId = recordId;
    m_Mark = mark;
    m_WelfareSlot = welfareSlot;
    m_Multiplier = multiplier;
    m_Op = kOpBuy;
    // An empty receiver is how the later steps recognise a purchase for oneself, so the name must
    // be cleared before the gift branch fills it.
    m_Receiver[0] = '\0';
    bool sent = false;
    if (gift) {
        // Cut to 16 bytes plus the terminator. The lookup and the later mail both use this copy,
        // so the name that is checked is the name that is mailed to.
        std::snprintf(m_Receiver, sizeof m_Receiver, "%s", receiverName);
        m_Phase = kPhaseName;
        uint8_t ctx[kCtxHead];
        Head(ctx, sizeof ctx, kDbName);
        sent = SDBFindRoleInfo(m_Receiver, ctx, sizeof ctx, player->GetDataSvr()) != 0;
    } else {
        // One bundle whatever was asked for: DeliverOwn makes m_UnitCount units and ignores the
        // multiplier, so a larger one would raise the cost without adding goods.
        m_Multiplier = 1;
        sent = ReqPrice();
    }
    // Without a queued query no answer will come to free the agent, so the purchase has to end
    // here.
    if (!sent) EndBuy(kResBusy);
}

bool SWPlayerIBShopAgent::ReqPrice() {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    // The phase moves on before the query is queued, because ProcessPriceRet accepts its answer
    // only in this phase and only with a context of exactly this length.
    m_Phase = kPhasePrice;
    uint8_t ctx[kCtxOneValue];
    SByteWriter(ctx + Head(ctx, sizeof ctx, kDbPrice), sizeof ctx - kCtxHead).U32(m_RecordId);
    return SDBGetIBItem(int32_t(m_RecordId), ctx, sizeof ctx, player->GetDataSvr()) != 0;
}

// A purchase that stops without clearing m_Op would make Buy answer kResBusy from then on. The
// receiver is wiped too, so a caller that still needs the name must use it before this call.
void SWPlayerIBShopAgent::EndBuy(int32_t code) {
    m_Op = kOpNone;
    m_Receiver[0] = '\0';
    SendOpResult(code);
}

void SWPlayerIBShopAgent::ProcessChkNameRet(IProcResult* result) {
    if (m_Op != kOpBuy || m_Phase != kPhaseName) return;
    if (result->GetExeCode() != 0) return EndBuy(kResFailed);
    // One row is enough to prove that the receiver exists; its contents are not read.
    if (result->GetRowCount() < 1) return EndBuy(kResNoReceiver);
    if (!ReqPrice()) EndBuy(kResBusy);
}

// Turns the shop record into a checked price and starts the payment. The refusals for goods, bag
// room, limits, overflow and balance all stand before the charge, so up to that point a purchase
// can end without anything to give back.
void SWPlayerIBShopAgent::ProcessPriceRet(IProcResult* result, uint32_t length) {
    if (length != kCtxOneValue || m_Op != kOpBuy || m_Phase != kPhasePrice) return;
    if (result->GetExeCode() != 0 || result->GetRetCode() == 0) return EndBuy(kResBusy);
    if (result->GetRowCount() < 1) return EndBuy(kResFailed);
    SPlayer* player = Player();
    if (player == nullptr) return EndBuy(kResFailed);
    // v starts at 0, so a cell that yields nothing counts as 0.
    const auto cell = [&](uint32_t col) {
        long long v = 0;
        result->GetData(0, col, v);
        return v;
    };
    m_Template = {int32_t(cell(0)), int32_t(cell(1)), int32_t(cell(2)), int32_t(cell(3))};
    m_UnitCount = int32_t(cell(4));
    // Wiped first so that a missing or shorter text leaves nothing of the previous purchase
    // behind.
    std::memset(m_Repack, 0, sizeof m_Repack);
    result->GetData(0, 11, m_Repack, sizeof m_Repack);
    // Separates an empty cell from a stored 0, which cell() cannot do. An empty column 12 becomes
    // -1, which turns the banners off, and an empty column 9 becomes 1, which lets bound currency
    // pay.
    const auto empty = [&](uint32_t col) {
        const char* text = nullptr;
        return result->GetData(0, col, text) == 0;
    };
    m_LeftCount = empty(12) ? -1 : int32_t(cell(12));
    m_ShopType = int32_t(cell(13));
    m_Broadcast = uint32_t(cell(14));
    const bool gift = m_Receiver[0] != '\0';
    const SItemTemplateId& t = m_Template;
    // Runs on the template and shop type from the database, since Buy was given only a record id
    // and a slot.
    if (!BuyIBItemPreChk(m_ShopType, t, m_WelfareSlot)) {
        SItemSysLog(kSysLogItem,
                    " buy IB item failed, ShopType:%d General:%d Detail:%d Particular:%d Level:%d\n",
                    m_ShopType, t.genre, t.detailType, t.particular, t.level);
        return EndBuy(kResFailed);
    }
    SItemMgr* mgr = SGetItemMgr();
    SItem* desc = mgr != nullptr ? mgr->GetDescItem(t.genre, t.detailType, t.particular, t.level) : nullptr;
    // Falls back to 1 so that the division below stays defined; a missing desc item is refused a
    // few lines on. With stacks of 20, 45 units need (45 + 19) / 20 = 3 cells, and 20 units or
    // fewer need one.
    const int32_t stack = desc != nullptr && desc->GetMaxStackCount() > 0 ? desc->GetMaxStackCount() : 1;
    // Whole stacks: a remainder needs a cell of its own.
    const int32_t stacks = m_UnitCount > stack ? (m_UnitCount + stack - 1) / stack : 1;
    const int32_t restrict = desc != nullptr ? desc->GetRestrictCount() : 0;
    // Column 8 at 0 forbids giving the record away.
    if (gift && cell(8) == 0) return EndBuy(kResNoGift);
    // Gifts travel by mail and need no room here. The bag can still fill up before a premium
    // payment is settled, which is why DeliverOwn can fail later and GiveBack exists.
    if (!gift && stacks > player->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize))
        return EndBuy(kResBagFull);
    if (desc == nullptr || m_Mark >= kMarkNum || m_UnitCount < 1) return EndBuy(kResFailed);
    // Compares the limit with what the player already holds in all boxes; 0 means no limit, and a
    // gift is not held against the buyer's own count.
    if (!gift && restrict > 0 &&
        player->CountItemInAllBox(t.genre, t.detailType, t.particular, t.level, 1) >= restrict)
        return EndBuy(kResRestricted);
    // Column 6 is a percentage applied to column 5, and the division drops the remainder for each
    // bundle before multiplying: 199 at 75 gives 14925 / 100 = 149, so four bundles cost 596, not
    // 597.
    const int64_t price = Fits32(cell(5) * cell(6) / 100);
    const int64_t cost = price < 0 ? -1 : Fits32(price * m_Multiplier);
    // The mailed count is bundles times units; beyond 32 bits nothing is charged.
    if (price < 0 || cost < 0 || Fits32(int64_t(m_Multiplier) * m_UnitCount) < 0) return EndBuy(kResFailed);
    // Must be set before either way of paying, since OnCostIBResult acts only in this phase and
    // the voucher path calls it directly.
    m_Phase = kPhasePay;
    m_BindPay = empty(9) ? 1 : int32_t(cell(9));
    // Column 7 at 0 means the price is in premium currency; any other value means vouchers.
    if (cell(7) == 0) {
        const int64_t ib = player->GetSyncAttr(kSyncIB);
        const int64_t bound = player->GetSyncAttr(kSyncBindIB);
        // Kept for GiveBack, which needs the bound balance from before the charge to work out how
        // much of the cost it covered.
        m_BoundBefore = int32_t(bound);
        // Bound currency helps to pay only for one's own goods, and only where the record allows
        // it. With 30 plain and 50 bound, a cost of 70 passes here (80 in all) but is refused for
        // a gift (30).
        if (!gift && m_BindPay != 0) {
            if (cost > ib + bound) return EndBuy(kResNoIB);
            m_BoundUse = 1;
        } else {
            if (cost > ib) return EndBuy(gift ? kResGiftNoIB : kResNoPlainIB);
            m_BoundUse = 0;
        }
        // A request that could not be queued was answered already (and the agent freed); one
        // refused because another payment is pending leaves this purchase to end here.
        if (player->GetIBAgent().ReqIBShopOp(int32_t(price), m_RecordId, m_Multiplier, t, m_BoundUse) == 0 &&
            m_Op == kOpBuy) {
            // Ended by hand, not through EndBuy, so that the player gets the item message and no
            // "IBRes" code with it.
            m_Op = kOpNone;
            m_Receiver[0] = '\0';
            SWorldSendItemMsg(m_PlayerIndex, item_string_op_toofast);
        }
        return;
    }
    if (cost < 0) return EndBuy(kResFailed);
    // Too few vouchers are answered with the same code as too little premium currency.
    if (cost > player->GetSyncAttr(kSyncVoucher)) return EndBuy(kResNoIB);
    // Vouchers are taken at once, with no answer to wait for. From here on a failed delivery has
    // to return them, which GiveBack does when paidWithIB is 0.
    player->ModVoucher(-int32_t(cost));
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->ConcurrencyComChg(kStatVoucherSpent, int(cost));
    // This fresh id goes to the created item or the mail and also to the purchase log, so the two
    // can be matched.
    SUUID id;
    SUUID::Generate(id);
    const SLUUID uuid(id);
    // Delivery runs inside this call, by the same path as a premium payment. Result 0 stands for
    // paid, and the zero amounts keep DeliverOwn from setting item_sflag_ibbuy.
    OnCostIBResult(0, int32_t(cost), uuid.c_str(), 0, 0, 0);
}

// Ends the payment step. With result 0 the cost has already been taken, so each path below must
// either deliver the goods or give the cost back. amountB is read as the bound balance left after
// the charge.
void SWPlayerIBShopAgent::OnCostIBResult(int32_t result, int32_t cost, const char* uuid, uint32_t paidWithIB,
                                         int32_t amountA, int32_t amountB) {
    SPlayer* player = Player();
    // Also keeps a repeated report from delivering twice: the first one ends the purchase and
    // clears m_Op.
    if (player == nullptr || m_Op != kOpBuy || m_Phase != kPhasePay) return;
    const bool gift = m_Receiver[0] != '\0';
    if (result != 0) {
        SItemSysLog(kSysLogItem, "IBShopFailed:%s Result:%d RecId:%d\n", player->GetRoleName(), result,
                    int(m_RecordId));
        int32_t code = result;
        // The single code for lack of funds is split by kind of purchase, so the player sees the
        // same codes as from the balance checks in ProcessPriceRet.
        if (result == kResNoIB) code = gift ? kResGiftNoIB : (m_BindPay != 0 ? kResNoIB : kResNoPlainIB);
        return EndBuy(code);
    }
    // Goods are bound unless the switch is on and premium currency paid for them; voucher goods
    // stay bound either way.
    int32_t bound = 1;
    if (SIsEnableGlobalFuncSwitch(Playerdef::funcswitch_ibshopunbind) != 0) bound = paidWithIB != 0 ? 0 : 1;
    DoBoardcastLimitBuyItem();
    const SItemTemplateId t = m_Template;
    // Cannot overflow, because ProcessPriceRet refuses a product beyond 32 bits before anything is
    // charged.
    const int32_t count = m_Multiplier * m_UnitCount;
    const bool delivered =
        gift ? DeliverGift(count, bound, uuid) : DeliverOwn(bound, uuid, paidWithIB, amountA, amountB);
    if (!delivered) {
        // Must run before the purchase ends and another can start, since the next price check
        // overwrites the balances it works from.
        GiveBack(cost, paidWithIB, amountB);
        return EndBuy(kResFailed);
    }
    // Only delivered goods count: a purchase that was given back must not use up a welfare slot or
    // enter the secret-shop count.
    OnBuyIBItemSuc(m_ShopType, t, m_WelfareSlot);
    // Logged before EndBuy, which would wipe the receiver passed as the last argument.
    SLogicLogHelper::LogPlayerIBItemEvent(
        m_PlayerIndex, t.genre, t.detailType, t.particular, t.level, m_Multiplier, cost,
        paidWithIB != 0 ? kEventShopWithIB : kEventShopWithVoucher, SLUUID(uuid), m_Receiver);
    EndBuy(kResOk);
}

void SWPlayerIBShopAgent::LogBuyFailure(const char* what, int32_t count, bool withRecord) const {
    const SPlayer* player = Player();
    char line[256];
    const int n = std::snprintf(line, sizeof line, "Player %s%s%d,%d,%d,%d Cnt:%d",
                                player != nullptr ? player->GetRoleName() : "", what, m_Template.genre,
                                m_Template.detailType, m_Template.particular, m_Template.level, count);
    // snprintf returns the length it wanted to write, so a value at or above the buffer size means
    // a cut line; appending at that offset would write past the end.
    if (withRecord && n > 0 && size_t(n) < sizeof line)
        std::snprintf(line + n, sizeof line - size_t(n), "RecId:%d", int(m_RecordId));
    SItemSysLog(kSysLogItem, "%s\n", line);
}

// Relies on OnCostIBResult having found a valid player. count is bundles times units, so the whole
// gift goes out in one mail request, and false makes the caller return the cost.
bool SWPlayerIBShopAgent::DeliverGift(int32_t count, int32_t bound, const char* uuid) {
    SPlayer* player = Player();
    const SItemTemplateId& t = m_Template;
    IBShopAgentAddStatusEvent(t.genre, t.detailType, t.particular, t.level, 1);
    char text[512];
    std::snprintf(text, sizeof text, SIdToString(kStrGiftText), player->GetRoleName());
    SLUUID id(uuid);
    SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr();
    if (mail == nullptr ||
        !mail->SysSendMailPlusEx(m_Receiver, SIdToString(kStrGiftTitle), text, 0, 0, 0, t.genre, t.detailType,
                                 t.particular, t.level, count, bound, 0, m_Mark, &id, 0, 0, nullptr,
                                 player->GetDataSvr())) {
        LogBuyFailure(" IBShopSendmail failed,ItemId:", count, false);
        return false;
    }
    SWorldSendPlayerMsg(m_PlayerIndex, kPlayerMsgGiftSent);
    return true;
}

// Makes the item, sets its attributes and only then adds it to the bag, so it arrives complete.
// Until the bag takes it this method is responsible for it, and a failed add must destroy it.
bool SWPlayerIBShopAgent::DeliverOwn(int32_t bound, const char* uuid, uint32_t paidWithIB, int32_t amountA,
                                     int32_t amountB) {
    SPlayer* player = Player();
    const SItemTemplateId& t = m_Template;
    IBShopAgentAddStatusEvent(t.genre, t.detailType, t.particular, t.level, 0);
    const int32_t index = SItemMgr::CreateItem(t, m_UnitCount, 0, uuid);
    SItem* item = SGetLiveItem(index);
    if (item == nullptr) {
        LogBuyFailure(" IBShopCreateItem failed,ItemId:", m_UnitCount, false);
        return false;
    }
    item->SetAttrNoSync(itemattr_bind, bound);
    item->SetAttrNoSync(itemattr_selectattr, m_Mark);
    if (paidWithIB != 0) item->SetSpecialFlag(item_sflag_ibitem, 1);
    // Needs an amountA above 0 together with no bound balance left (amountB below 1).
    if (amountA > 0 && amountB < 1) item->SetSpecialFlag(item_sflag_ibbuy, 1);
    item->RepackagedItem(m_Repack, 0);
    SItemAddFeedback feedback;
    if (!player->GetItemList().Add(index, item_gain_type_ibshopbuy, &feedback)) {
        LogBuyFailure(" IBShopAddItem failed,ItemId:", m_UnitCount, true);
        // Ownership decides how a failed add ends. An item that already belongs to the player
        // counts as delivered, so the caller goes on as after a success; an item without that
        // owner is destroyed and the payment returned.
        if (item->GetOwner() == m_PlayerIndex) {
            SItemSysLog(kSysLogItem, "Rmv item failed when buy in ibshop %s", player->GetName());
            // The item stays with the player, so nothing is given back.
            return true;
        }
        SItemMgr::DestoryItem(index);
        return false;
    }
    // From here the item named by the feedback is used, not the created one, because that is where
    // the bag reports the goods to be.
    if (SItem* held = SGetLiveItem(feedback.index)) {
        if (bound == 0) held->SyncAttribute(itemattr_bind, 0);
        // The item log is kept for items at or above the configured level; the spy record below is
        // written whatever the level.
        if (held->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
            SLogicLogHelper::LogPlayerAddItem(m_PlayerIndex, feedback.index,
                                              paidWithIB != 0 ? kEventBuyWithIB : kEventBuyWithVoucher,
                                              m_UnitCount, m_RecordId, m_UnitCount, nullptr);
        player->GetSpyer().RecordNamedAction(kSpyCashShop, kPlayerStrCashShop, held->GetName());
    }
    return true;
}

// Reverses a payment in the currency it was made in. A premium payment is split so that the plain
// and bound parts add up to the cost, which keeps bound currency from coming back as plain.
void SWPlayerIBShopAgent::GiveBack(int32_t cost, uint32_t paidWithIB, int32_t boundAfter) {
    SPlayer* player = Player();
    if (player == nullptr || cost < 1) return;
    if (paidWithIB == 0) {
        player->ModVoucher(cost);
        return;
    }
    // Bound currency is taken first: a bound balance left after the payment means the bound part
    // paid it all; none left means the bound part was what the bound balance held.
    int32_t boundPart = 0;
    // For a cost of 70: with 100 bound before, 30 are left and all 70 return as bound; with 50
    // bound before, none is left, so 50 return as bound and 20 as plain.
    if (m_BoundUse != 0) boundPart = boundAfter > 0 ? cost : SBoundIBPart(cost, m_BoundBefore);
    player->GainAccIB(cost - boundPart, boundPart);
}

bool SWPlayerIBShopAgent::BuyIBItemPreChk(int32_t shopType, const SItemTemplateId& id, int32_t welfareSlot) {
    // Only the gifts shop has a condition to meet, the player's welfare slot; other shop types
    // pass without a player lookup.
    if (shopType != ib_shop_gifts) return true;
    SPlayer* player = Player();
    return player != nullptr && player->GetWelfareHouse().CheckCanBuy(welfareSlot, id.genre, id.detailType,
                                                                      id.particular, id.level);
}

void SWPlayerIBShopAgent::OnBuyIBItemSuc(int32_t shopType, const SItemTemplateId& id, int32_t welfareSlot) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    if (shopType == ib_shop_gifts) player->GetWelfareHouse().ChangeReceived(welfareSlot, 1);
    if (shopType == ib_shop_secret) AddCacheSecretItem(id.genre, id.detailType, id.particular, id.level);
}

void SWPlayerIBShopAgent::IBShopAgentAddStatusEvent(int32_t genre, int32_t detail, int32_t particular,
                                                    int32_t level, int32_t gift) {
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    SItemMgr* mgr = SGetItemMgr();
    if (body == nullptr || mgr == nullptr) return;
    // Lends the item to GetIBOpItem while the status is added, so code reached from AddStatus can
    // see what was bought. The pointer is cleared right after, and the item stays with the item
    // manager.
    m_ShownItem = mgr->GetDescItem(genre, detail, particular, level);
    // A configured status of 0 or below switches the effect off.
    const int status = SPlayerCommonVar(kPlayerCommonIBBuyBuff);
    if (status > 0)
        body->GetStatusList().AddStatus(int(body->GetId()), uint32_t(status), uint32_t(gift), 0, 0, 0,
                                        nullptr, 0, 0, -2);
    m_ShownItem = nullptr;
}

// Banners appear only at 10, 3, 2, 1 and 0 left, with 2 and 3 sharing a text; 0 as a result means
// no banner.
int32_t SWPlayerIBShopAgent::GetBoardcastStrIdByLeftCnt(int32_t left) {
    switch (left) {
        case 0:
            return 3041;
        case 1:
            return 3040;
        case 2:
        case 3:
            return 3039;
        case 10:
            return 3038;
        default:
            return 0;
    }
}

void SWPlayerIBShopAgent::DoBoardcastLimitBuyItem() {
    if (m_Broadcast == 0 || m_LeftCount == -1) return;
    // The count was read before this purchase, so one is taken off: a stored 4 gives 3 left and
    // text 3039, a stored 6 gives 5 left and no banner.
    const int32_t left = m_LeftCount - 1;
    const int32_t id = GetBoardcastStrIdByLeftCnt(left);
    SItemMgr* mgr = SGetItemMgr();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (id == 0 || mgr == nullptr || chat == nullptr) return;
    const SItemTemplateId& t = m_Template;
    SItem* desc = mgr->GetLogicDescItem(t.genre, t.detailType, t.particular, t.level, 0);
    if (desc == nullptr) return;
    char leftText[16];
    std::snprintf(leftText, sizeof leftText, "%d", left);
    chat->GlobalMsg(uint32_t(id), kBannerShowMs, 0, 0, desc->GetName(), leftText, "", "", 1, kBannerNameType,
                    0, 1);
    chat->GlobalMsg(uint32_t(id), kBannerShowMs, 0, 0, chat->GetItemLinkStr(Player(), desc), leftText, "", "",
                    1, kBannerLinkType, 0, 1);
}

// One player asks on behalf of the world. The role id in the context lets the manager find the way
// back, and the kind makes it pass the answer to all valid players.
void SWPlayerIBShopAgent::ReqCheckSecretShop() {
    SPlayer* player = Player();
    if (player == nullptr) return;
    uint8_t ctx[kCtxHead];
    Head(ctx, sizeof ctx, kDbSecretCheck);
    SDBSearchIBShop(uint32_t(Shr(player, player_shrc_role_id)),
                    int32_t(player->GetTask().GetTmpVal(kTmpValViewer)), "", 1, -1, ib_shop_secret, -1, 0, -1,
                    -1, 0, 1, 0, ctx, sizeof ctx, player->GetDataSvr());
}

// Reduces the rows to their number and the latest sale end still ahead. A row with end 0 makes the
// second value -1 and stops the scan; if no end lies ahead it stays 0. With now at 200, ends of
// 100, 500 and 300 give 500. The same result is read once for each player.
void SWPlayerIBShopAgent::ProcessSecretCheckRet(IProcResult* result) {
    if (result->GetExeCode() != 0) return;
    const uint32_t rows = result->GetRowCount();
    const uint32_t now = g_SysTime.load();
    int64_t latest = 0;
    for (uint32_t row = 0; row < rows; ++row) {
        long long end = 0;
        result->GetData(row, kRecordSaleEndColumn, end);
        if (end == 0) {
            latest = -1;
            break;
        }
        if (end > (long long)now && end > latest) latest = end;
    }
    SSendClientCall(m_PlayerIndex, "SSchkRet", int32_t(rows), int32_t(latest));
}

void SWPlayerIBShopAgent::AddCacheSecretItem(int32_t genre, int32_t detail, int32_t particular,
                                             int32_t level) {
    // A template of four zeros names no item and is not counted.
    if (genre == 0 && detail == 0 && particular == 0 && level == 0) return;
    char key[48];
    // The text key is turned back into a template by SItemTemplateStr2Id when the report is built,
    // so its format must stay one that function can read.
    std::snprintf(key, sizeof key, "%d,%d,%d,%d", genre, detail, particular, level);
    // A new key starts at 0. The count is of purchases, not of units, since this runs once for
    // each completed purchase.
    ++m_SecretCache[key];
}

void SWPlayerIBShopAgent::SercetShopInfoLoop() {
    const uint32_t now = g_SysTime.load();
    if (now - m_SecretReportAt <= kSecretReportSeconds) return;
    SendBuyInfoToCenter();
    // The mark moves even when there was nothing to send, so reports keep to a steady period.
    m_SecretReportAt = now;
}

void SWPlayerIBShopAgent::SendBuyInfoToCenter() {
    SPlayer* player = Player();
    if (m_SecretCache.empty() || player == nullptr) return;
    // The message buffer has room for exactly this many entries, so the cap must hold for the loop
    // below as well.
    const uint32_t n = std::min<uint32_t>(uint32_t(m_SecretCache.size()), kSecretMaxEntries);
    uint8_t msg[kSecretHead + kSecretEntry * kSecretMaxEntries];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterItemModule).U8(kCenterSecretSub).Text(player->GetRoleName(), kNameField);
    out.U8(uint8_t(player->GetProf())).U16(uint16_t(n));
    uint32_t written = 0;
    for (const auto& [key, count] : m_SecretCache) {
        // Stops after n entries so that they match the number already written in the head: with n
        // = 2, written is 0 and 1 for the two entries and 2 at the break.
        if (written++ == n) break;
        SItemTemplateId id;
        SItemTemplateStr2Id(key.c_str(), id);
        // An entry takes 20 bytes: a 16-bit count, a 16-bit zero and four 32-bit template numbers.
        out.U16(uint16_t(count)).U16(0).I32(id.genre).I32(id.detailType).I32(id.particular).I32(id.level);
    }
    // The counts restart after each message, so no purchase is reported twice.
    m_SecretCache.clear();
    SSendMsgToCenter(msg, uint32_t(out.Pos()));
}
