// The trade offer of SPlayerItemList (zor_playeritemlist.h): room 2's five cells and money, as
// the player trade (item/zor_playertrade.h) shows, checks, hands over and takes back.
#include <cstdint>
#include <vector>

#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "runtime/zor_uuid.h"
#include "server/zor_worldcore.h"

namespace {

// Passed to OnDestroy by ExchangeRmv as the reason.
constexpr int32_t kDestroyMerged = 42;
constexpr int32_t kTradeCells = 5;

bool IsTaskBoxItem(const SItem& item) {
    return item.GetGenre() == item_task && item.GetLevel() == 0;
}

// One offered item on its way: where it lay and what it was before it moved.
struct SLot {
    SPlayerItemList* from = nullptr;
    SPlayerItemList* to = nullptr;
    // The pool index stays valid while the item is in neither list, so DoTradeTo finds the item
    // again by it.
    int32_t index = -1;
    uint32_t id = 0;
    int32_t x = 0;
    // The bind attribute before the move, put back if the trade is undone.
    int32_t bound = 0;
    bool added = false;
};

// The offer of a list in cell order.
void Collect(SPlayerItemList& from, SPlayerItemList& to, std::vector<SLot>& lots) {
    // Appends to lots, so DoTradeTo can gather both offers in one list and treat them alike. Empty
    // cells give no entry.
    const SInventory* offer = from.GetRoom(room_trade);
    for (int32_t x = 0; x < kTradeCells; ++x) {
        const SItem* item = SGetLiveItem(offer->FindItem(x, 0));
        if (item == nullptr) continue;
        lots.push_back(
            {&from, &to, item->GetPoolIndex(), item->GetID(), x, item->GetAutoSyncAttr(itemattr_bind)});
    }
}

// A free cell of the room an item is added to by a trade.
bool FreeCell(const SPlayerItemList& list, const SItem& item, SItemPos& place) {
    // The place is looked up but not reserved: it must be used before another item is added, or
    // two items could get the same cell.
    const int32_t room = IsTaskBoxItem(item) ? room_taskbox : room_itembox;
    SInventoryPos pos;
    if (!list.GetRoom(room)->FindRoom(pos, nullptr)) return false;
    place = {SPlayerItemList::CoreRoom2corePos(room), pos.x, pos.y};
    return true;
}

}  // namespace

// Only the offered money is reset. Items left in the cells by an earlier trade stay there.
void SPlayerItemList::PrepareTrade() {
    m_Rooms[room_trade].SetMoney(0);
}

// One bound item blocks the whole offer; an empty offer passes.
bool SPlayerItemList::IsCanTrade() const {
    for (int32_t x = 0; x < kTradeCells; ++x) {
        const SItem* item = SGetLiveItem(m_Rooms[room_trade].FindItem(x, 0));
        if (item != nullptr && item->GetAutoSyncAttr(itemattr_bind) > 0) return false;
    }
    return true;
}

// Sends the partner the present content of one cell, an item or a removal, so it must be called
// after the cell has changed. Without a trade partner nothing is sent.
bool SPlayerItemList::SyncTradeOppositeItem(const SItemPos& place) {
    SPlayer* owner = GetBelongPlayer();
    SPlayer* partner = owner != nullptr ? owner->GetTrade().GetTradeTarget() : nullptr;
    if (partner == nullptr) return false;
    if (SItem* item = SGetLiveItem(m_Rooms[room_trade].FindItem(place.x, place.y)))
        item->SyncItem(partner->GetIndex(), {pos_room_trade_opsite, place.x, place.y}, 1);
    else
        partner->GetItemList().SendRemovePlace(pos_room_trade_opsite, place.x, place.y);
    return true;
}

void SPlayerItemList::SyncTradeOffer() {
    for (int32_t x = 0; x < kTradeCells; ++x) {
        // Empty cells are skipped here, so this fills the partner's view but does not clear cells
        // in it.
        if (SGetLiveItem(m_Rooms[room_trade].FindItem(x, 0)) != nullptr)
            SyncTradeOppositeItem({pos_room_trade, x, 0});
    }
}

// Takes the item out of this list and tells the client, but leaves the item object alive, so the
// same pool index can be passed to DoAdd next.
bool SPlayerItemList::TradeRmv(uint32_t id) {
    if (!DoRemove(m_Items.find(id), 0)) return false;
    SendRemoveItem(id, 0);
    return true;
}

bool SPlayerItemList::ExchangeRmv(uint32_t id) {
    const auto entry = m_Items.find(id);
    if (entry == m_Items.end()) return false;
    SItem* item = SGetLiveItem(entry->second.index);
    // Whether the item lay in the offer is read before DoRemove, since the entry is not to be used
    // after it. The trade is ended only once the removal has succeeded.
    const bool offered = IsOfferedInTrade(entry->second.pos);
    if (item == nullptr || !DoRemove(entry, 0)) return false;
    if (offered) EndOwnerTrade();
    item->OnDestroy(m_PlayerIndex, kDestroyMerged, 0, nullptr);
    return true;
}

// Asks whether this list, as the receiver, can hold the giver's whole offer: total item count,
// limits per item and free cells. Nothing is changed.
bool SPlayerItemList::CanTakeTradeFrom(const SPlayerItemList& giver) const {
    if (m_Loaded == 0) return false;
    int64_t cells[2] = {};  // item box, task box
    // The receiver's own offer is leaving, so its cells are not counted: with 100 items of which 3
    // are offered, counting starts at 97.
    int64_t held = int64_t(m_Items.size()) - m_Rooms[room_trade].GetUsedSpaceCount();
    for (int32_t x = 0; x < kTradeCells; ++x) {
        const SItem* item = SGetLiveItem(giver.m_Rooms[room_trade].FindItem(x, 0));
        if (item == nullptr) continue;
        ++cells[IsTaskBoxItem(*item) ? 1 : 0];
        if (++held > int64_t(kMaxItems)) return false;
        const int32_t limit = item->GetRestrictCount();
        if (limit < 1) continue;
        // Every offered stack of the same particular item counts against the limit together.
        int64_t incoming = 0;
        for (int32_t k = 0; k < kTradeCells; ++k) {
            const SItem* other = SGetLiveItem(giver.m_Rooms[room_trade].FindItem(k, 0));
            if (other != nullptr && other->IsSameParitcularItem(*item)) incoming += other->GetItemCount();
        }
        const int64_t have =
            CountItemInAllBox(item->GetGenre(), item->GetDetailType(), item->GetParticular(), -1, 1);
        // With a limit of 10, 4 held and stacks of 3 and 4 offered, 4 + 7 = 11 is refused, though
        // each stack alone would fit.
        if (have + incoming > limit) return false;
    }
    // Each offered item needs a cell of its own, as DoTradeTo places it in a free cell and does
    // not count on merging.
    return cells[0] <= m_Rooms[room_itembox].GetFreeSpaceCount() &&
           cells[1] <= m_Rooms[room_taskbox].GetFreeSpaceCount();
}

// Swaps the items of both offers, all or none: take everything out, add each item to the other
// side, and on the first failure put everything back. The offered money is not touched here.
bool SPlayerItemList::DoTradeTo(SPlayerItemList& partner) {
    SPlayer* self = GetBelongPlayer();
    SPlayer* other = partner.GetBelongPlayer();
    if (self == nullptr || other == nullptr || &partner == this) return false;
    std::vector<SLot> lots;
    Collect(*this, partner, lots);
    Collect(partner, *this, lots);
    // Both offers leave first, so neither receiver's limit counts the items it gives away.
    for (const SLot& lot : lots) {
        lot.from->TradeRmv(lot.id);
        // The cell is empty by now, so the other side is sent a removal for it.
        lot.from->SyncTradeOppositeItem({pos_room_trade, lot.x, 0});
    }
    bool failed = false;
    for (SLot& lot : lots) {
        SItem* item = SGetLiveItem(lot.index);
        SItemPos place;
        // The free cell is searched just before each add, so it takes the items already placed
        // into account.
        if (item == nullptr || !FreeCell(*lot.to, *item, place) ||
            !lot.to->DoAdd(lot.index, place, item_gain_type_trade, nullptr, 1)) {
            failed = true;
            break;
        }
        lot.added = true;
    }
    if (failed) {
        // Back into the offer cells, as they were.
        for (auto lot = lots.rbegin(); lot != lots.rend(); ++lot) {
            if (lot->added) lot->to->TradeRmv(lot->id);
            // Restored before the item is added again, so it returns to the offer with the bind
            // value it had when collected.
            if (SItem* item = SGetLiveItem(lot->index)) item->SetAttrNoSync(itemattr_bind, lot->bound);
            lot->from->DoAdd(lot->index, {pos_room_trade, lot->x, 0}, item_gain_type_init, nullptr, 0);
            lot->from->SyncTradeOppositeItem({pos_room_trade, lot->x, 0});
        }
        SItemSysLog(kSysLogItem, "%s Trade items given back", self->GetName());
        return false;
    }
    // Logged after the last add has succeeded, so a trade that was undone leaves no trade event.
    const int32_t logLevel = SItemCfgInt(kItemCommonVar, kItemLogLvMinKey);
    for (const SLot& lot : lots) {
        const SItem* item = SGetLiveItem(lot.index);
        if (item == nullptr || item->GetLogLevel() < logLevel) continue;
        SLogicLogHelper::LogTradeItemEvent(lot.from->m_PlayerIndex, lot.to->m_PlayerIndex,
                                           item->GetTemplateId(), SLUUID(item->GetUUID()),
                                           item->GetItemCount(), 0);
    }
    return true;
}

// Moves each offered item back to its own box. An item that finds no free cell stays in the offer,
// from where ExchangeItem lets the player take it once no trade runs.
void SPlayerItemList::CancelTrade() {
    for (int32_t x = 0; x < kTradeCells; ++x) {
        SItem* item = SGetLiveItem(m_Rooms[room_trade].FindItem(x, 0));
        if (item == nullptr) continue;
        SItemPos place;
        if (!FreeCell(*this, *item, place)) {
            SItemSysLog(kSysLogItem, "Item kept in the trade offer when cancel trade");
            continue;
        }
        // Index and id are taken before the removal, as both are needed after the item has left
        // the list.
        const int32_t index = item->GetPoolIndex();
        const uint32_t id = item->GetID();
        if (!TradeRmv(id)) {
            SItemSysLog(kSysLogItem, "Rmv item failed when cancel trade");
            continue;
        }
        if (!DoAdd(index, place, item_gain_type_normal, nullptr, 1)) {
            // The cell was free a moment ago: the item goes back where it lay.
            SItemSysLog(kSysLogItem, "Add item failed when cancel trade");
            DoAdd(index, {pos_room_trade, x, 0}, item_gain_type_init, nullptr, 0);
        }
    }
}

void SPlayerItemList::SendRemovePlace(int32_t pos, int32_t x, int32_t y) {
    // Each coordinate travels as one byte, so positions must lie within 0 to 255.
    const uint8_t msg[4] = {kS2CRemovePlace, uint8_t(pos), uint8_t(x), uint8_t(y)};
    if (GetBelongPlayer() != nullptr) SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 1);
}
