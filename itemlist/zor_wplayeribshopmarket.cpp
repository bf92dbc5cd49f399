// The shop agent's currency exchange markets (IB offers sold for money, money offers sold for IB)
// and gold smelting. Money the world takes for a sale or a purchase is given back on every failed
// answer; the database moves the premium currency and mails the money.
#include <cstdio>

#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "item/zor_itemcfg.h"
#include "itemlist/zor_ibshopproto.h"
#include "itemlist/zor_smeltgoldcfg.h"
#include "itemlist/zor_wplayeribshopagent.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centercall.h"
#include "server/zor_centershrdata.h"
#include "server/zor_stringres.h"
#include "social/zor_wplayermailagent.h"
#include "task/zor_playertask.h"
#include "task/zor_vipcfg.h"

using namespace ibshop;

namespace {

// The six codes from here to kReasonBuyIBBack form three pairs: one books money taken, the other
// the same sum handed back. Money is taken before the database is asked, and the sum rides in the
// query's context, so the matching Process method can return exactly that sum on a failed answer.
// Buying a money offer has no pair, because the world takes no money for it.
constexpr int32_t kReasonSellIBFee = 174;
constexpr int32_t kReasonSellIBFeeBack = 175;
constexpr int32_t kReasonSellMoney = 164;
constexpr int32_t kReasonSellMoneyBack = 165;
constexpr int32_t kReasonBuyIB = 179;
constexpr int32_t kReasonBuyIBBack = 180;
constexpr int32_t kReasonSmeltMoney = 235;
constexpr int32_t kReasonSmeltBindMoney = 289;
constexpr int kEventBuyMoney = 176;
constexpr int kEventBuyIB = 177;
constexpr int kEventSmelt = 236;
constexpr uint32_t kTaskValSmeltCount = 60;
constexpr uint32_t kGlobalSmeltMoney = 50;
constexpr uint32_t kGlobalSmeltBindMoney = 14;
constexpr uint32_t kSellerField = 256;

const char* IBString(int n) {
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? SIdToString(res->IBStringID(n)) : "";
}

bool MarketOn() {
    return SIsEnableGlobalFuncSwitch(Playerdef::funcswitch_goldauction) != 0;
}

// A missing item configuration gives 0, and callers refuse an amount below 1, so an unknown size
// never reaches the database. Requests name an option; the amount comes only from this lookup.
int32_t Parcel(int32_t option, bool money) {
    const SItemCfg* cfg = SGetItemCfg();
    if (cfg == nullptr) return 0;
    return money ? cfg->GetBuyMoneyType(option) : cfg->GetBuyIBType(option);
}

// The text is copied into the returned string before the SLUUID temporary ends. Callers keep it in
// a local, so c_str() stays valid through the database call.
std::string NewUUID() {
    SUUID id;
    SUUID::Generate(id);
    return SLUUID(id).c_str();
}

}  // namespace

// Queues one page of offers but leaves m_Op alone; SearchIB and SearchMoney set it once this
// returns true. The amount is passed twice, which narrows the search to that one parcel size.
bool SWPlayerIBShopAgent::SendMarket(int32_t option, int32_t page, bool money) {
    SPlayer* player = Player();
    const int32_t amount = Parcel(option, money);
    if (player == nullptr || amount <= 0 || page < 0) return false;
    uint8_t ctx[kCtxTwoValues];
    // Page first, then option: ProcessOfferListRet reads them back in this order. Head's return
    // value places the writer behind the common start of the context.
    SByteWriter(ctx + Head(ctx, sizeof ctx, money ? kDbSearchMoney : kDbSearchIB), sizeof ctx - kCtxHead)
        .I32(page)
        .I32(option);
    // Market pages count from 0, while catalogue pages count from 1: page 0 gives offset 0 and
    // page 2 skips two full pages.
    const int32_t offset = page * ZOR_IBMONYEXCHGE_PAGE_NUM;
    const int db = player->GetDataSvr();
    return money ? SDBSearchGoldSale(amount, amount, ZOR_IBMONYEXCHGE_PAGE_NUM, offset, 0, 0, ctx, sizeof ctx, db) != 0
                 : SDBSearchDiamondSale(amount, amount, ZOR_IBMONYEXCHGE_PAGE_NUM, offset, 0, 0, ctx, sizeof ctx,
                                        db) != 0;
}

// m_Op is set only after the query is queued, so a refused request leaves the agent free. While an
// operation is pending, the spacing check is not even called.
void SWPlayerIBShopAgent::SearchIB(int32_t option, int32_t page) {
    if (!MarketOn()) return SendOpResult(kResFailed);
    if (m_Op != kOpNone || !ChkSearchOpTime()) return SendOpResult(kResBusy);
    if (!SendMarket(option, page, false)) return SendOpResult(kResFailed);
    m_Op = kOpSearchIB;
}

void SWPlayerIBShopAgent::SearchMoney(int32_t option, int32_t page) {
    if (!MarketOn()) return SendOpResult(kResFailed);
    if (m_Op != kOpNone || !ChkSearchOpTime()) return SendOpResult(kResBusy);
    if (!SendMarket(option, page, true)) return SendOpResult(kResFailed);
    m_Op = kOpSearchMoney;
}

void SWPlayerIBShopAgent::ProcessOfferListRet(IProcResult* result, const uint8_t* ctx, uint32_t length, uint8_t sub) {
    // Cleared before any check, so a malformed or failed answer also leaves the agent ready for
    // the next request.
    m_Op = kOpNone;
    if (length != kCtxTwoValues) return;
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) return SendOpResult(kResFailed);
    SPlayer* player = Player();
    if (player == nullptr) return;
    SByteReader in(ctx, length);
    in.Seek(kCtxHead);
    const int32_t page = in.I32();
    const int32_t option = in.I32();
    // Bounded by the page size, because msg is a fixed array with room for that many offers.
    const uint32_t n = std::min<uint32_t>(result->GetRowCount(), ZOR_IBMONYEXCHGE_PAGE_NUM);
    const int64_t total = result->GetRetCode() > 0 ? result->GetRetCode() : 0;
    const uint32_t self = uint32_t(Shr(player, player_shrc_acc_id));
    uint8_t msg[kOfferHead + kOfferSize * ZOR_IBMONYEXCHGE_PAGE_NUM];
    SByteWriter out(msg, sizeof msg);
    out.U8(kMsgKind).U8(sub).U16(uint16_t(page));
    // Rounds up to whole pages: with 10 offers a page, 21 matches give (21 + 9) / 10 = 3, and no
    // matches give 0.
    out.U16(uint16_t((total + ZOR_IBMONYEXCHGE_PAGE_NUM - 1) / ZOR_IBMONYEXCHGE_PAGE_NUM));
    out.U8(uint8_t(n)).U8(uint8_t(option));
    for (uint32_t row = 0; row < n; ++row) {
        int id = 0, a = 0, b = 0;
        unsigned int owner = 0;
        result->GetData(row, 0, id);
        result->GetData(row, 1, a);
        result->GetData(row, 2, b);
        result->GetData(row, 3, owner);
        // The client gets 1 for the player's own offers and 0 for the rest; the owner's account id
        // itself is not sent.
        out.I32(id).I32(a).I32(b).U32(owner == self ? 1 : 0);
    }
    player->SendMsgToClient(msg, uint32_t(out.Pos()), 1);
}

// Offers a parcel of IB for money. The world takes only the fee; the IB balance is not tested
// here, and a shortage comes back as code 2 in ProcessSellIBRet. Amount and price are
// range-checked before the payment, so a bad request costs nothing.
void SWPlayerIBShopAgent::ReqSellIB(int32_t option, int32_t price) {
    if (!MarketOn()) return SendOpResult(kResFailed);
    if (m_Op != kOpNone || !ChkSearchOpTime()) return SendOpResult(kResBusy);
    SPlayer* player = Player();
    const int32_t amount = Parcel(option, false);
    if (player == nullptr || amount < 1 || amount > kMaxIBParcel || price < 1 || price > kMaxMoneyPrice)
        return SendOpResult(kResFailed);
    // Integer division drops the rest, and half of the fee, again rounded down, goes to the
    // database. With a divisor of 20, for example, a price of 130 gives a fee of 6 and passes 3.
    const int32_t fee = price / kMarketFeeDivisor;
    if (!player->Pay(fee, kReasonSellIBFee, 0)) return SendOpResult(kResNoMoney);
    uint8_t ctx[kCtxOneValue];
    SByteWriter(ctx + Head(ctx, sizeof ctx, kDbSellIB), sizeof ctx - kCtxHead).I32(fee);
    char priceText[16];
    std::snprintf(priceText, sizeof priceText, "%d", price);
    const std::string op = NewUUID();
    if (SDBNewDiamondSale(uint32_t(Shr(player, player_shrc_acc_id)), uint32_t(Shr(player, player_shrc_role_id)),
                          player->GetRoleName(), uint32_t(amount), kOfferLife, uint32_t(price), fee / 2,
                          uint32_t(player->GetLevel()), uint32_t(player->GetProf()), player->GetIP(), kMarketKind,
                          priceText, 1, op.c_str(), ctx, sizeof ctx, player->GetDataSvr()) == 0) {
        // A query that was not queued gets no answer, so the fee has to go back here and not in
        // ProcessSellIBRet.
        player->Earn(fee, kReasonSellIBFeeBack, 0, 0);
        return SendOpResult(kResFailed);
    }
    m_Op = kOpSellIB;
}

void SWPlayerIBShopAgent::ProcessSellIBRet(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    m_Op = kOpNone;
    SPlayer* player = Player();
    if (length != kCtxOneValue || player == nullptr) return;
    const int32_t fee = SByteReader(ctx, length).At<int32_t>(kCtxHead);
    const int32_t code = result->GetExeCode() != 0 ? 0 : result->GetRetCode();
    if (code == 1) {
        SendOpResult(kResOk);
        player->GetIBAgent().UpdateIB();
        return;
    }
    // Reached by every code other than 1, so the fee goes back even for a code that has no message
    // below.
    player->Earn(fee, kReasonSellIBFeeBack, 0, 0);
    if (code == 2) SendOpResult(kResNoIB);
    if (code == 0) SendOpResult(kResFailed);
}

// Offers a parcel of money for IB. The world takes parcel and fee together up front, and the fee
// follows the amount, not the asked price as in ReqSellIB.
void SWPlayerIBShopAgent::ReqSellMoney(int32_t option, int32_t price) {
    if (!MarketOn()) return SendOpResult(kResFailed);
    if (m_Op != kOpNone || !ChkSearchOpTime()) return SendOpResult(kResBusy);
    SPlayer* player = Player();
    const int32_t amount = Parcel(option, true);
    if (player == nullptr || amount < 1 || price < 1) return SendOpResult(kResFailed);
    const int32_t fee = amount / kMarketFeeDivisor;
    // Summed in 64 bits and compared with the limit before it is narrowed, so parcel plus fee
    // cannot wrap around. With a divisor of 20, a parcel of 1000 gives a fee of 50 and a total of
    // 1050.
    const int64_t total = int64_t(amount) + fee;
    if (total > kMaxMoneyPrice) return SendOpResult(kResNoMoney);
    if (price > kMaxIBPrice) return SendOpResult(kResPriceTooHigh);
    if (!player->Pay(int32_t(total), kReasonSellMoney, 0)) return SendOpResult(kResNoMoney);
    uint8_t ctx[kCtxOneValue];
    // Holds the total and not the parcel alone, so that a refused offer returns the fee too.
    SByteWriter(ctx + Head(ctx, sizeof ctx, kDbSellMoney), sizeof ctx - kCtxHead).I32(int32_t(total));
    if (SDBNewGoldSale(uint32_t(Shr(player, player_shrc_acc_id)), uint32_t(Shr(player, player_shrc_role_id)),
                       player->GetRoleName(), uint32_t(amount), kOfferLife, uint32_t(price), fee / 2, ctx, sizeof ctx,
                       player->GetDataSvr()) == 0) {
        player->Earn(int32_t(total), kReasonSellMoneyBack, 0, 0);
        return SendOpResult(kResFailed);
    }
    m_Op = kOpSellMoney;
}

void SWPlayerIBShopAgent::ProcessSellMoneyRet(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    m_Op = kOpNone;
    SPlayer* player = Player();
    if (length != kCtxOneValue || player == nullptr) return;
    if (result->GetExeCode() == 0 && result->GetRetCode() != 0) return SendOpResult(kResOk);
    player->Earn(SByteReader(ctx, length).At<int32_t>(kCtxHead), kReasonSellMoneyBack, 0, 0);
    SendOpResult(kResFailed);
}

// First of two database steps. The offer is locked under the player's UUID and its price comes
// back with the lock; only then does ProcessLockIBRet take the money and ask for the win. Nothing
// is paid here, so a failed call needs no refund.
void SWPlayerIBShopAgent::ReqBuyIB(int32_t offerId) {
    if (!MarketOn()) return SendOpResult(kResFailed);
    if (m_Op != kOpNone || !ChkSearchOpTime()) return SendOpResult(kResBusy);
    SPlayer* player = Player();
    if (player == nullptr) return;
    uint8_t ctx[kCtxOneValue];
    SByteWriter(ctx + Head(ctx, sizeof ctx, kDbLockIB), sizeof ctx - kCtxHead).I32(offerId);
    if (SDBLockDiamondSale(offerId, uint32_t(Shr(player, player_shrc_acc_id)), player->GetUUIDStr(), ctx, sizeof ctx,
                           player->GetDataSvr()) == 0)
        return SendOpResult(kResBusy);
    m_Op = kOpLockIB;
}

// Releases the hold when a purchase stops between lock and win, using the same UUID that ReqBuyIB
// locked with. It reports nothing, so callers send the player's answer themselves.
void SWPlayerIBShopAgent::UnlockIB(int32_t offerId) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    uint8_t ctx[kCtxOneValue];
    SByteWriter(ctx + Head(ctx, sizeof ctx, kDbUnlockIB), sizeof ctx - kCtxHead).I32(offerId);
    SDBUnlockDiamondSale(offerId, player->GetUUIDStr(), ctx, sizeof ctx, player->GetDataSvr());
}

void SWPlayerIBShopAgent::ProcessLockIBRet(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    m_Op = kOpNone;
    SPlayer* player = Player();
    if (length != kCtxOneValue || player == nullptr) return;
    const int32_t offerId = SByteReader(ctx, length).At<int32_t>(kCtxHead);
    const int32_t code = result->GetExeCode() != 0 ? 0 : result->GetRetCode();
    if (code == 0) return SendOpResult(kResFailed);
    if (code == 2) return SendOpResult(kResOfferLocked);
    if (code != 1) return;
    // Starts at 0, so an answer without rows takes the same branch as a price of 0 or less: the
    // hold is released and nothing is charged.
    int price = 0;
    if (result->GetRowCount() > 0) result->GetData(0, 0, price);
    if (price <= 0) {
        UnlockIB(offerId);
        return SendOpResult(kResFailed);
    }
    // Paying after the lock charges the price the locked offer returned. When the money is short
    // the hold has to be released, since no win will follow.
    if (!player->Pay(price, kReasonBuyIB, 0)) {
        UnlockIB(offerId);
        return SendOpResult(kResNoMoney);
    }
    // This context carries the price instead of the offer id, because ProcessWinIBRet may have to
    // return the money.
    uint8_t win[kCtxOneValue];
    SByteWriter(win + Head(win, sizeof win, kDbWinIB), sizeof win - kCtxHead).I32(price);
    if (SDBWinDiamondSale(offerId, player->GetUUIDStr(), uint32_t(Shr(player, player_shrc_acc_id)),
                          uint32_t(Shr(player, player_shrc_role_id)), player->GetRoleName(), win, sizeof win,
                          player->GetDataSvr()) == 0) {
        // The money taken for it goes back with the hold.
        player->Earn(price, kReasonBuyIBBack, 0, 0);
        UnlockIB(offerId);
        return SendOpResult(kResFailed);
    }
    m_Op = kOpWinIB;
}

void SWPlayerIBShopAgent::ProcessWinIBRet(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    m_Op = kOpNone;
    SPlayer* player = Player();
    if (length != kCtxOneValue || player == nullptr) return;
    const int32_t code = result->GetExeCode() != 0 ? 0 : result->GetRetCode();
    if (code == 1) {
        char seller[kSellerField] = {};
        int amount = 0, price = 0;
        result->GetData(0, 0, seller, sizeof seller);
        result->GetData(0, 1, amount);
        result->GetData(0, 2, price);
        player->GetMailAgent().SendNewmailNotify(0, IBString(kIBStrSender), IBString(kIBStrIBBought));
        SendOpResult(kResOk);
        player->GetIBAgent().UpdateIB();
        // Moves the search stamp back by a whole spacing, so that the list can be searched again
        // right after the purchase.
        m_SearchMs = SGetMilliSecondes() - kSearchSpacingMs;
        SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventBuyIB, amount, uint32_t(price), 0, seller);
        SCallCenterRpc("CMailMgr:NotifyToPly", static_cast<const char*>(seller), IBString(kIBStrSender), 1,
                       IBString(kIBStrIBSold), 0);
        return;
    }
    // Comes before the codes are told apart, so each answer but 1 returns the price, including
    // codes without a message.
    player->Earn(SByteReader(ctx, length).At<int32_t>(kCtxHead), kReasonBuyIBBack, 0, 0);
    if (code == 2) return SendOpResult(kResIBOfferGone);
    if (code == 4) return SendOpResult(kResOwnOffer);
    if (code == 0 || code == 3) SendOpResult(kResFailed);
}

// Buys a money offer in one step, with no lock and no payment taken by the world. The context is
// therefore a bare head, and ProcessBuyMoneyRet has nothing to give back.
void SWPlayerIBShopAgent::ReqBuyMoney(int32_t offerId) {
    if (!MarketOn()) return SendOpResult(kResFailed);
    if (m_Op != kOpNone || !ChkSearchOpTime()) return SendOpResult(kResBusy);
    SPlayer* player = Player();
    if (player == nullptr) return;
    uint8_t ctx[kCtxHead];
    Head(ctx, sizeof ctx, kDbBuyMoney);
    const std::string op = NewUUID();
    if (SDBWinGoldSale(offerId, player->GetUUIDStr(), uint32_t(Shr(player, player_shrc_acc_id)),
                       uint32_t(Shr(player, player_shrc_role_id)), player->GetRoleName(),
                       uint32_t(player->GetLevel()), uint32_t(player->GetProf()), player->GetIP(), kMarketKind, "", 1,
                       op.c_str(), ctx, sizeof ctx, player->GetDataSvr()) == 0)
        return SendOpResult(kResFailed);
    m_Op = kOpBuyMoney;
}

void SWPlayerIBShopAgent::ProcessBuyMoneyRet(IProcResult* result) {
    m_Op = kOpNone;
    SPlayer* player = Player();
    if (player == nullptr) return;
    const int32_t code = result->GetExeCode() != 0 ? 0 : result->GetRetCode();
    switch (code) {
        case 1: {
            char seller[kSellerField] = {};
            int amount = 0, price = 0;
            result->GetData(0, 0, seller, sizeof seller);
            result->GetData(0, 1, amount);
            result->GetData(0, 2, price);
            player->GetMailAgent().SendNewmailNotify(0, IBString(kIBStrSender), IBString(kIBStrMoneyBought));
            SendOpResult(kResOk);
            player->GetIBAgent().UpdateIB();
            m_SearchMs = SGetMilliSecondes() - kSearchSpacingMs;
            SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventBuyMoney, amount, uint32_t(price), 0, seller);
            // This seller is paid in IB, so the center is also asked to refresh that player's
            // balance; after an IB sale, ProcessWinIBRet sends the mail notice alone.
            SCallCenterRpc("CPlayerMgr:UpdateIB", static_cast<const char*>(seller));
            SCallCenterRpc("CMailMgr:NotifyToPly", static_cast<const char*>(seller), IBString(kIBStrSender), 1,
                           IBString(kIBStrMoneySold), 0);
            return;
        }
        case 2:
            return SendOpResult(kResNoIB);
        case 0:
        case 3:
            return SendOpResult(kResFailed);
        case 4:
            return SendOpResult(kResOwnOffer);
        case 5:
            return SendOpResult(kResOfferLocked);
        default:
            return;
    }
}

// Levels count from 1 and table rows from 0, hence level - 1; level 0 or one past the table gets
// the base alone. A base of 3 and a bonus of 5 give 8, and a negative bonus counts as 0. With the
// switch off the limit is 0, which ReqSmeltGold refuses.
int32_t SWPlayerIBShopAgent::GetMaxSmeltCnt() const {
    if (SIsEnableGlobalFuncSwitch(Playerdef::funcswitch_smeltgold) == 0) return 0;
    const SPlayer* player = Player();
    const int32_t base = SPlayerCommonVar(kPlayerSmeltGoldBaseMaxCnt);
    const SVIPCfg* vip = SGetVipCfg();
    const int32_t level = player != nullptr ? player->GetVipLv() : 0;
    if (vip == nullptr || level < 1 || level > vip->GetRowNum()) return base;
    return base + std::max(vip->GetInt(level - 1, kVipSmeltGoldAddCnt), 0);
}

// Answers 0 for a missing player as well, which ReqSmeltGold relies on: it calls this before its
// own null test.
int32_t SWPlayerIBShopAgent::GetCurSmeltCnt() const {
    const SPlayer* player = Player();
    if (SIsEnableGlobalFuncSwitch(Playerdef::funcswitch_smeltgold) == 0 || player == nullptr) return 0;
    return int32_t(player->GetTask().GetTaskVal(kTaskValSmeltCount));
}

void SWPlayerIBShopAgent::ClearSmeltGoldCnt() {
    if (SPlayer* player = Player()) player->GetTask().ChgTaskVal(kTaskValSmeltCount, 0);
}

// The factor is a percentage, the sum of a common setting and a global value, and the smelt number
// picks the row. A setting of 100, a global value of 20 and a table gain of 500 give 120 * 500 /
// 100 = 600. The product is 64-bit, and a number without a row yields 0.
int32_t SWPlayerIBShopAgent::GetSmeltGainGold(int32_t n) {
    const STabRowQueryer row = SSmeltGoldQueryer(n);
    if (!row.IsValid()) return 0;
    const int64_t factor = int64_t(SPlayerCommonVar(kPlayerCommonSmeltGoldCfg)) + SGetGlobalTaskShrData(kGlobalSmeltMoney);
    return int32_t(factor * row.GetInt(kSmeltGoldGainGold) / 100);
}

int32_t SWPlayerIBShopAgent::GetSmeltGainBindMoney(int32_t n) {
    const STabRowQueryer row = SSmeltGoldQueryer(n);
    if (!row.IsValid()) return 0;
    const int64_t factor =
        int64_t(SPlayerCommonVar(kPlayerCommonSmeltGoldCfg)) + SGetGlobalTaskShrData(kGlobalSmeltBindMoney);
    return int32_t(factor * row.GetInt(kSmeltGoldGainBindMoney) / 100);
}

// Row n describes the smelt about to be made: after 2 smelts, row 3 sets the price. A missing row
// gives a cost of 0 and is refused like a reached limit. No search spacing applies here, only
// m_Op.
void SWPlayerIBShopAgent::ReqSmeltGold() {
    if (m_Op != kOpNone) return SendOpResult(kResBusy);
    SPlayer* player = Player();
    const int32_t current = GetCurSmeltCnt();
    const int32_t n = current + 1;
    const STabRowQueryer row = SSmeltGoldQueryer(n);
    const int32_t cost = row.IsValid() ? row.GetInt(kSmeltGoldCostIB) : 0;
    if (player == nullptr || SIsEnableGlobalFuncSwitch(Playerdef::funcswitch_smeltgold) == 0 || current >= GetMaxSmeltCnt() ||
        cost <= 0)
        return SendOpResult(kResFailed);
    // Set first: a payment that cannot be queued is answered (and the operation cleared) at once.
    m_Op = kOpSmelt;
    if (player->GetIBAgent().ReqSmeltGold(player, cost, n) == 0) {
        m_Op = kOpNone;
        SendOpResult(kResFailed);
    }
}

void SWPlayerIBShopAgent::SmeltGoldCallback(uint32_t success, int32_t value, int32_t smeltNumber) {
    m_Op = kOpNone;
    SPlayer* player = Player();
    if (success == 0 || player == nullptr || SIsEnableGlobalFuncSwitch(Playerdef::funcswitch_smeltgold) == 0) return;
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventSmelt, value, uint32_t(smeltNumber), 0, nullptr);
    player->Earn(GetSmeltGainGold(smeltNumber), kReasonSmeltMoney, 0, 0);
    player->BindEarn(GetSmeltGainBindMoney(smeltNumber), kReasonSmeltBindMoney, 0, 0);
    // Stores the smelt's own number instead of adding one, so the count matches the row that was
    // just paid out.
    player->GetTask().ChgTaskVal(kTaskValSmeltCount, uint32_t(smeltNumber));
    SSendClientCall(m_PlayerIndex, "SmeltGSuc", smeltNumber);
}

// A preview that books nothing; a number without a table row is answered with two zeros.
void SWPlayerIBShopAgent::ReqGetSmeltGainGold(int32_t smeltNumber) {
    SSendClientCall(m_PlayerIndex, "GetSGGold", smeltNumber, GetSmeltGainGold(smeltNumber),
                    GetSmeltGainBindMoney(smeltNumber));
}
