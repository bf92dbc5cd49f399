#include "itemlist/zor_playerbuysell.h"

#include <algorithm>
#include <cstdio>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "config/zor_tabconfig.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemtemplateid.h"
#include "item/zor_itemtranshelper.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_buysellshopmgr.h"
#include "itemlist/zor_globalbuysellmgr.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "league/zor_leaguecodes.h"
#include "league/zor_playerleague.h"
#include "player/zor_player.h"
#include "player/zor_playerbattleman.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerantienthral.h"
#include "player/zor_wplayeribagent.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "social/zor_worldchatmgr.h"
#include "task/zor_playertask.h"

namespace {

constexpr int32_t kReasonBuy = 18;
constexpr int32_t kReasonSell = 68;
constexpr int32_t kReasonBuyBack = 78;
constexpr int32_t kReasonRefund = 18;
constexpr int32_t kReasonCurrencyItem = 159;
constexpr int32_t kStatBuyMoney = 8;
constexpr int32_t kStatBuyBackMoney = 9;
constexpr int32_t kStatSellMoney = 65;
constexpr int32_t kCommonEventBought = 7;
constexpr int32_t kGainSellItem = 24;
constexpr int32_t kSellBoxGainMode = 1;
constexpr int32_t kCostReasonSell = 3;
constexpr int32_t kDestroyReasonSell = 45;
constexpr int32_t kCostReasonBuyBack = 12;
constexpr int32_t kEventBuy = 31;
constexpr int32_t kEventBuyBack = 32;
constexpr int32_t kSpySell = 5;
constexpr int32_t kSpyBuy = 6;
constexpr int32_t kBattleScoreKind = 0;
constexpr int32_t kSpecialSellSubType = 2;
constexpr int32_t kSexAny = 2;
constexpr int64_t kMostTotal = 2000000000;
constexpr uint32_t kRefreshGapMs = 800;
constexpr size_t kAvailabilityMost = 1024;
constexpr size_t kAvailabilityHead = 21;
constexpr size_t kAvailabilityRecord = 5;
constexpr size_t kRefreshLength = 4;

// A new item of the template with the record's data, a new UUID and count units, and the
// sale price and time it carries; its pool index, or -1.
int32_t MakeCopy(const SItemTransferDataV3& record, const SItemTemplateId& id, int32_t count, int32_t price,
                 int32_t time) {
    const int32_t index = SItemMgr::CreateItem(id, count, 0, "");
    SItem* copy = SGetLiveItem(index);
    if (copy == nullptr) return -1;
    copy->SetItemtransfersData(record);
    copy->RegenUUID();
    copy->SetAttrNoSync(itemattr_count, count);
    copy->SetAttrNoSync(itemattr_sellprice, price);
    copy->SetAttrNoSync(itemattr_extval, time);
    return index;
}

void Statistic(int32_t kind, int32_t amount) {
    if (amount == 0) return;
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->ConcurrencyComChg(kind, amount);
}

}  // namespace

void SPlayerBuySell::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_ShopId = 0;
    m_RefreshTime = 0;
    m_VipRow = 0;
    m_VipCount = 0;
    m_Ready = 1;
}

SPlayer* SPlayerBuySell::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

STabRowQueryer SPlayerBuySell::ShopInfo() const {
    const SBuySellShopMgr* shops = SGetBuySellShopMgr();
    return shops != nullptr ? shops->GetShopInfo(int(m_ShopId)) : STabRowQueryer();
}

STabRowQueryer SPlayerBuySell::ShopRow(uint32_t row) const {
    const SBuySellShopMgr* shops = SGetBuySellShopMgr();
    return shops != nullptr && row <= uint32_t(SGlobalBuysellMgr::kRows)
               ? shops->GetShopItemInfo(int(m_ShopId), int(row))
               : STabRowQueryer();
}

bool SPlayerBuySell::OpenSale(uint32_t shopId) {
    SPlayer* player = Owner();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || m_Ready == 0 || body->IsDead()) return false;
    m_ShopId = shopId;
    m_RefreshTime = 0;
    SendAvailability();
    return true;
}

bool SPlayerBuySell::ReqOpenVipShop() {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    player->GetSvrUIState().OpenSale(kVipShop);
    return true;
}

const char* SPlayerBuySell::GetCurShopName() const {
    return m_ShopId != 0 ? ShopInfo().GetStr(kShopName) : "";
}

const char* SPlayerBuySell::GetCurShopDesc() const {
    return m_ShopId != 0 ? ShopInfo().GetStr(kShopDesc) : "";
}

void SPlayerBuySell::SendAvailability() {
    SPlayer* player = Owner();
    const SBuySellShopMgr* shops = SGetBuySellShopMgr();
    if (player == nullptr || shops == nullptr) return;
    uint8_t msg[kAvailabilityMost] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kS2CShopAvailability).U16(uint16_t(m_ShopId)).U16(uint16_t(g_GBuysellMgr.GetGlobalFix()));
    for (int level = 0; level < SGlobalBuysellMgr::kLevels; ++level)
        out.U16(uint16_t(g_GBuysellMgr.GetLevelFix(level)));
    size_t length = kAvailabilityHead;
    const int rows = shops->GetShopItemNum(int(m_ShopId));
    for (int row = 1; row <= rows && length + kAvailabilityRecord <= sizeof msg; ++row) {
        const bool available = g_GBuysellMgr.CanBuy(int(m_ShopId), row, 1);
        const int32_t fix = g_GBuysellMgr.GetFix(int(m_ShopId), row);
        if (available && fix == SGlobalBuysellMgr::kNoFix) continue;
        out.U16(uint16_t(row)).U8(available ? 1 : 0).U16(uint16_t(fix));
        length += kAvailabilityRecord;
    }
    player->SendMsgToClient(msg, uint32_t(length), 0);
}

void SPlayerBuySell::SendRefresh(uint32_t row, uint32_t available) {
    SPlayer* player = Owner();
    const uint32_t now = SGetMilliSecondes();
    if (player == nullptr || (m_RefreshTime != 0 && now - m_RefreshTime < kRefreshGapMs)) return;
    m_RefreshTime = now;
    uint8_t msg[kRefreshLength] = {};
    SByteWriter(msg, sizeof msg).U8(kS2CShopRefresh).U16(uint16_t(row)).U8(uint8_t(available));
    player->SendMsgToClient(msg, sizeof msg, 0);
}

int32_t SPlayerBuySell::TransPrice(uint32_t row) const {
    const STabRowQueryer q = ShopRow(row);
    if (!q.IsValid()) return 0;
    const int64_t price = q.GetInt(kShopItemPrice);
    const int level = q.GetInt(kShopItemLevel);
    if (price < 1 || level < 0 || level >= SGlobalBuysellMgr::kLevels) return 0;
    int64_t p = price * g_GBuysellMgr.GetLevelFix(level) / 10000;
    p = p * g_GBuysellMgr.GetGlobalFix() / 10000;
    p = p * g_GBuysellMgr.GetFix(int(m_ShopId), int(row)) / 10000;
    return p > 0 && p <= kMostTotal ? int32_t(p) : 0;
}

bool SPlayerBuySell::ChkMoney(int32_t kind, int32_t param, int64_t amount) const {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    switch (kind) {
        case kBuySellPayMoney:
            return player->GetItemList().GetItemboxMoney() >= amount;
        case kBuySellPayTaskVal:
            return int64_t(player->GetTask().GetTaskVal(uint32_t(param))) >= amount;
        case kBuySellPayItem: {
            SItemTemplateId id;
            if (!SItemTemplateStr2Id(ShopInfo().GetStr(kShopMoneyItem), id)) return false;
            return player->GetItemList().CountItemInBox(id.genre, id.detailType, id.particular, id.level) >=
                   amount;
        }
        case kBuySellPayContribute:
            return player->GetLeague().GetCurContribute() >= amount;
        case kBuySellPayVipScore:
            return player->GetSyncAttr(kSyncVipScore) >= amount;
        default:
            return false;
    }
}

bool SPlayerBuySell::CostMoney(int32_t kind, int32_t param, int32_t amount) {
    SPlayer* player = Owner();
    if (player == nullptr || amount < 0) return false;
    switch (kind) {
        case kBuySellPayMoney:
            if (!player->Pay(amount, kReasonBuy, 0)) return false;
            Statistic(kStatBuyMoney, amount);
            return true;
        case kBuySellPayTaskVal:
            if (player->GetTask().GetTaskVal(uint32_t(param)) < uint32_t(amount)) return false;
            player->GetTask().ModTaskVal(uint32_t(param), uint32_t(-amount));
            return true;
        case kBuySellPayItem: {
            SItemTemplateId id;
            return SItemTemplateStr2Id(ShopInfo().GetStr(kShopMoneyItem), id) &&
                   player->SysRmvItem(id.genre, id.detailType, id.particular, id.level, amount,
                                      kReasonCurrencyItem, 0);
        }
        case kBuySellPayContribute:
            return player->GetLeague().GetCurContribute() >= amount &&
                   player->GetLeague().CostContribute(amount);
        case kBuySellPayVipScore:
            return true;
        default:
            return false;
    }
}

void SPlayerBuySell::Refund(int32_t kind, int32_t param, int32_t amount) {
    SPlayer* player = Owner();
    if (player == nullptr || amount <= 0) return;
    switch (kind) {
        case kBuySellPayMoney:
            player->Earn(amount, kReasonRefund, 0, 1);
            Statistic(kStatBuyMoney, -amount);
            break;
        case kBuySellPayTaskVal:
            player->GetTask().ModTaskVal(uint32_t(param), uint32_t(amount));
            break;
        case kBuySellPayItem: {
            SItemTemplateId id;
            if (SItemTemplateStr2Id(ShopInfo().GetStr(kShopMoneyItem), id))
                player->GetItemList().Add(id.genre, id.detailType, id.particular, id.level, amount,
                                          item_gain_type_buy, nullptr);
            break;
        }
        default:
            break;  // contribution has no way back; VIP score was not spent by the round
    }
}

bool SPlayerBuySell::LeagueSaleAllows(int32_t league, int32_t count) {
    SPlayer* player = Owner();
    if (player == nullptr || !player->GetLeague().ChkSaleItemCnt(league, count)) {
        SWorldSendItemMsg(m_PlayerIndex, kMsgLeagueSaleCount);
        return false;
    }
    return true;
}

bool SPlayerBuySell::CanBuy(uint32_t row, int32_t count) {
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    const STabRowQueryer q = ShopRow(row);
    if (body == nullptr || !q.IsValid() || count < 1) return false;
    const int32_t limitType = q.GetInt(kShopItemLimitType);
    const int32_t need = q.GetInt(kShopItemLimitNum);
    if (limitType == buysell_limit_style_battlescore &&
        player->GetBattleMan().GetScore(kBattleScoreKind) < need)
        return false;
    if (limitType == buysell_limit_style_viplevel && player->GetVipLv() < need) return false;
    if (body->IsDead()) return false;
    if (g_GBuysellMgr.HasSaleLimit(int(m_ShopId), int(row)) && SIsCurSvrDataLimit()) {
        SWorldSendSocietyMsg(m_PlayerIndex, leaguecode::kCodeWarServer, 0);
        return false;
    }
    if (!g_GBuysellMgr.CanBuy(int(m_ShopId), int(row), count)) {
        SendRefresh(row, 0);
        return false;
    }
    const int64_t total = int64_t(TransPrice(row)) * count;
    if (total < 1 || total > kMostTotal) return false;
    const STabRowQueryer info = ShopInfo();
    if (!ChkMoney(info.GetInt(kShopMoneyType), info.GetInt(kShopMoneyParam), total)) return false;
    SItemTemplateId id;
    if (!static_cast<const SBuySellItemQueryer&>(q).GetItemTemplate(id)) return false;
    SItem* desc = SGetItemMgr() != nullptr
                      ? SGetItemMgr()->GetDescItem(id.genre, id.detailType, id.particular, id.level)
                      : nullptr;
    if (desc == nullptr) return false;
    const int32_t restrict = desc->GetRestrictCount();
    if (restrict > 0) {
        const int64_t held =
            player->GetItemList().CountItemInAllBox(id.genre, id.detailType, id.particular, id.level, 1);
        if (held >= restrict || held + count > restrict) return false;
    }
    return player->GetItemList().ChkEnoughFreeCnt(id, count);
}

bool SPlayerBuySell::Buy(uint32_t row, int32_t count) {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    if (ShopInfo().GetInt(kShopMoneyType) != kBuySellPayVipScore)
        return m_Ready != 0 && ExcuteBuy(row, count);
    if (!PreChkVipBuy(row, count)) return false;
    const int64_t total = int64_t(TransPrice(row)) * count;
    if (total < 1 || total > kMostTotal) return false;
    if (player->GetIBAgent().ReqCostVIPScore(int(total), 0) == 0) {
        SWorldSendPlayerMsg(m_PlayerIndex, kPlayerMsgVipNotSent);
        return false;
    }
    m_Ready = 0;
    m_VipRow = row;
    m_VipCount = count;
    return true;
}

bool SPlayerBuySell::PreChkVipBuy(uint32_t row, int32_t count) {
    SPlayer* player = Owner();
    if (player == nullptr || count < 1 || player->GetSvrUIState().GetCurUIType() != player_svr_ui_buysell)
        return false;
    SItemTemplateId id;
    const STabRowQueryer q = ShopRow(row);
    if (!static_cast<const SBuySellItemQueryer&>(q).GetItemTemplate(id)) return false;
    SItem* desc = SGetItemMgr() != nullptr
                      ? SGetItemMgr()->GetDescItem(id.genre, id.detailType, id.particular, id.level)
                      : nullptr;
    if (desc == nullptr) return false;
    const int32_t stack = std::max(desc->GetMaxStackCount(), 1);
    const int32_t stacks = count <= stack ? 1 : (count + stack - 1) / stack;
    if (stacks > player->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize)) return false;
    if (!CanBuy(row, count)) {
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
        return false;
    }
    const int32_t league = q.GetInt(kShopItemLeagueLimit);
    return league <= 0 || LeagueSaleAllows(league, count);
}

void SPlayerBuySell::ProcessBuyVipItem(uint32_t accepted) {
    m_Ready = 1;
    if (accepted != 0) ExcuteBuy(m_VipRow, m_VipCount);
}

bool SPlayerBuySell::ExcuteBuy(uint32_t row, int32_t count) {
    SPlayer* player = Owner();
    if (player == nullptr || player->GetSvrUIState().GetCurUIType() != player_svr_ui_buysell) return false;
    SNpc* body = player->GetNpc();
    const STabRowQueryer q = ShopRow(row);
    SItemTemplateId id;
    if (body == nullptr || !static_cast<const SBuySellItemQueryer&>(q).GetItemTemplate(id)) return false;
    const int32_t bind = q.GetInt(kShopItemBind);
    const int32_t colour = q.GetInt(kShopItemColour);
    const int32_t league = q.GetInt(kShopItemLeagueLimit);
    const STabRowQueryer info = ShopInfo();
    const int32_t kind = info.GetInt(kShopMoneyType);
    const int32_t param = info.GetInt(kShopMoneyParam);
    SPlayerItemList& items = player->GetItemList();
    items.BeginIter();
    int32_t remaining = count;
    while (remaining > 0) {
        const int32_t take = std::min(remaining, items.NextFreeCnt(id));
        if (take <= 0) break;
        if (!CanBuy(row, take)) {
            SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
            return false;
        }
        if (league > 0 && SIsCurSvrDataLimit()) {
            SWorldSendSocietyMsg(m_PlayerIndex, leaguecode::kCodeWarServer, 0);
            return false;
        }
        if (league > 0 && !LeagueSaleAllows(league, take)) return false;
        const int32_t price = int32_t(int64_t(TransPrice(row)) * take);
        // The round's stock and payment are taken before the item is made, and given back
        // when it cannot be added.
        if (!g_GBuysellMgr.ChkBuy(int(m_ShopId), int(row), take)) return false;
        if (!CostMoney(kind, param, price)) {
            g_GBuysellMgr.ReturnStock(int(m_ShopId), int(row), take);
            SItemSysLog(kSysLogItem, "CostMoney failed when buy %s", player->GetName());
            return false;
        }
        const int32_t index = SItemMgr::CreateItem(id, take, 0, "");
        SItem* item = SGetLiveItem(index);
        SItemAddFeedback feedback;
        bool added = false;
        if (item != nullptr) {
            item->SetAttrNoSync(itemattr_bind, bind);
            item->SysRandGen(colour);
            added = items.Add(index, item_gain_type_buy, &feedback);
            if (!added) {
                if (item->GetOwner() == m_PlayerIndex)
                    SItemSysLog(kSysLogItem, "Rmv item failed when buy %s", player->GetName());
                else
                    SItemMgr::DestoryItem(index);
            }
        }
        if (!added) {
            Refund(kind, param, price);
            g_GBuysellMgr.ReturnStock(int(m_ShopId), int(row), take);
            SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
            return false;
        }
        if (const SItem* held = SGetLiveItem(feedback.index)) {
            if (held->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
                SLogicLogHelper::LogPlayerAddItem(m_PlayerIndex, feedback.index, kEventBuy, take, m_ShopId,
                                                  take, nullptr);
            player->GetSpyer().RecordNamedAction(kSpyBuy, kPlayerStrBuy, held->GetName());
        }
        if (league > 0) player->GetLeague().CostSaleItemCnt(league, take);
        remaining -= take;
    }
    body->GetStatusList().OnCommonEvent(kCommonEventBought, 0, 0);
    return true;
}

bool SPlayerBuySell::SellingShop(bool alive) const {
    SPlayer* player = Owner();
    const SBuySellShopMgr* shops = SGetBuySellShopMgr();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    return player != nullptr && shops != nullptr &&
           player->GetSvrUIState().GetCurUIType() == player_svr_ui_buysell &&
           shops->IsValidShop(int(m_ShopId)) && ShopInfo().GetInt(kShopStyle) == buysell_style_normal &&
           (!alive || (body != nullptr && !body->IsDead()));
}

bool SPlayerBuySell::Sell(uint32_t itemId, int32_t count) {
    if (!SellingShop(true)) return false;
    SPlayer* player = Owner();
    player->GetTrade().Cancel(1);
    SPlayerItemList& items = player->GetItemList();
    SItem* item = items.SearchID(itemId);
    if (item == nullptr || count < 1 || count > item->GetItemCount()) return false;
    if (!item->CurCanSell()) {
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpCantSell);
        return false;
    }
    SItemPos place;
    if (!items.GetItemPos(itemId, place, nullptr)) {
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
        return false;
    }
    if (place.pos != pos_room_itembox) return false;
    return CanSpecialSell(*item) ? DoSellSpecial(*item, count) : DoSellNormal(*item, count);
}

bool SPlayerBuySell::CanSpecialSell(const SItem& item) const {
    SPlayer* player = Owner();
    if (player == nullptr || item.GetSellItem() == nullptr || item.GetSellItemCnt() < 1) return false;
    if (item.GetGenre() == item_equip && item.GetEquipSubType() == kSpecialSellSubType) {
        const int sex = item.GetSexIdx();
        return sex != kSexAny && sex != player->GetSex();
    }
    return true;
}

bool SPlayerBuySell::DoSellSpecial(SItem& item, int32_t count) {
    SPlayer* player = Owner();
    const SItem* gives = item.GetSellItem();
    if (player == nullptr || gives == nullptr) return false;
    int64_t gain = int64_t(item.GetSellItemCnt()) * count;
    if (item.GetGenre() == item_equip && item.GetEquipSubType() == kSpecialSellSubType)
        gain *= int64_t(item.GetAutoSyncAttr(itemattr_suitupgrade)) + 1;
    if (gain < 1 || gain > kMostTotal) return false;
    const int64_t stack = std::max(gives->GetMaxStackCount(), 1);
    SPlayerItemList& items = player->GetItemList();
    if ((gain + stack - 1) / stack > items.GetRoomSize(room_itembox, item_roomsize_emptysize)) return false;
    const SItemTemplateId id = gives->GetTemplateId();
    if (!items.RemoveCount(item.GetID(), count, kCostReasonSell, kDestroyReasonSell, 0)) return false;
    return items.Add(id.genre, id.detailType, id.particular, id.level, int32_t(gain), room_itembox,
                     kGainSellItem, 0);
}

bool SPlayerBuySell::DoSellNormal(SItem& item, int32_t count) {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    int64_t unit = item.GetSellPrice();
    if (item.GetMaxDurability() != 0) unit = unit * item.GetDurability() / item.GetMaxDurability();
    if (unit < 0) unit = 0;
    const int64_t total = unit * count;
    if (total > kMostTotal) return false;
    const int32_t money = player->GetAntienthral().FilterMoneyGain(int32_t(total));
    if (money < 0) return false;
    SPlayerItemList& items = player->GetItemList();
    if (!items.ChkSellSpace()) {
        SItemSysLog(kSysLogItem, "Item chksellspace from player failed when sell!");
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
        return false;
    }
    // The sold units leave first, so a refused removal can neither copy nor pay anything.
    SItemTransferDataV3 record;
    item.GetItemtransfersData(record);
    const SItemTemplateId id = item.GetTemplateId();
    const char* name = item.GetName();  // the template's text, kept after the item goes
    if (!items.RemoveCount(item.GetID(), count, kCostReasonSell, kDestroyReasonSell, 0)) return false;
    player->GetSpyer().RecordNamedAction(kSpySell, kPlayerStrSell, name);
    const int32_t index = MakeCopy(record, id, count, int32_t(unit), int32_t(SUnixTimeStamp()));
    if (index >= 0 && !items.AddToRoom(index, kSellBoxGainMode, room_sellbox, nullptr))
        SItemMgr::DestoryItem(index);
    if (money > 0 && player->BindEarn(money, kReasonSell, 0, 1)) Statistic(kStatSellMoney, money);
    return true;
}

bool SPlayerBuySell::BuyBack(uint32_t itemId, int32_t count) {
    SPlayer* player = Owner();
    if (player == nullptr || count <= 0 || !SellingShop(false)) return false;
    player->GetTrade().Cancel(1);
    SPlayerItemList& items = player->GetItemList();
    int32_t price = 0;
    if (!items.ChkCanBuyBack(itemId, count, price)) return false;
    SItem* sold = items.SearchID(itemId);
    if (sold == nullptr) return false;
    if (price != 0) {
        if (!player->BindPay(price, kReasonBuyBack, 0)) return false;
        Statistic(kStatBuyBackMoney, price);
    }
    SItemTransferDataV3 record;
    sold->GetItemtransfersData(record);
    const int32_t index = MakeCopy(record, sold->GetTemplateId(), count, 0, 0);
    SItem* copy = SGetLiveItem(index);
    SItemAddFeedback feedback;
    bool added = false;
    if (copy != nullptr) {
        added = items.Add(index, item_gain_type_buy, &feedback);
        if (!added) {
            SItemSysLog(kSysLogItem, "Add item failed when buyback with money costed");
            if (copy->GetOwner() == m_PlayerIndex)
                SItemSysLog(kSysLogItem, "Add item failed seriesly when buyback %s", player->GetName());
            else
                SItemMgr::DestoryItem(index);
        }
    }
    // A buy-back that cannot be added gives the price back and leaves the sell box as it was.
    if (!added) {
        if (price != 0 && player->BindEarn(price, kReasonBuyBack, 0, 1)) Statistic(kStatBuyBackMoney, -price);
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
        return false;
    }
    items.RemoveCount(itemId, count, kCostReasonBuyBack, -1, 0);
    if (const SItem* held = SGetLiveItem(feedback.index)) {
        if (held->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
            SLogicLogHelper::LogPlayerAddItem(m_PlayerIndex, feedback.index, kEventBuyBack, count, m_ShopId,
                                              count, nullptr);
        player->GetSpyer().RecordNamedAction(kSpyBuy, kPlayerStrBuy, held->GetName());
    }
    if (SNpc* body = player->GetNpc()) body->GetStatusList().OnCommonEvent(kCommonEventBought, 0, 0);
    return true;
}

bool SPlayerBuySell::Repaire(uint32_t itemId) {
    if (!SellingShop(true)) return false;
    Owner()->GetItemList().Repaire(itemId);
    return true;
}

int32_t SPlayerBuySell::GetMaxBuyCount(uint32_t row) const {
    SPlayer* player = Owner();
    SItemTemplateId id;
    const STabRowQueryer q = ShopRow(row);
    if (player == nullptr || !static_cast<const SBuySellItemQueryer&>(q).GetItemTemplate(id)) return 0;
    SItem* desc = SGetItemMgr() != nullptr
                      ? SGetItemMgr()->GetDescItem(id.genre, id.detailType, id.particular, id.level)
                      : nullptr;
    if (desc == nullptr || desc->GetMaxStackCount() < 1) return 0;
    const SPlayerItemList& items = player->GetItemList();
    const int64_t n =
        int64_t(items.GetRoomSize(room_itembox, item_roomsize_emptysize)) * desc->GetMaxStackCount() +
        items.CountFreeStackItemInBox(id.genre, id.detailType, id.particular, id.level);
    return int32_t(std::min<int64_t>(n, kMostTotal));
}

int32_t SPlayerBuySell::GetBuysellLimitNum(uint32_t row) const {
    const STabRowQueryer q = ShopRow(row);
    return q.IsValid() ? q.GetInt(kShopItemLimitNum) : 0;
}

int32_t SPlayerBuySell::GetBuysellLimitType(uint32_t row) const {
    const STabRowQueryer q = ShopRow(row);
    return q.IsValid() ? q.GetInt(kShopItemLimitType) : buysell_limit_style_null;
}
