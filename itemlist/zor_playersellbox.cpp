// The sell box and buy-back of SPlayerItemList (zor_playeritemlist.h): room 8 keeps the last ten
// items sold to an NPC shop, each with its sale price (attribute 6) and sale time in Unix
// seconds (attribute 7), until they are bought back or expire.
#include <cstdint>

#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "server/zor_servercore.h"

namespace {

constexpr int kItemBuybackFix = 7;       // ItemCommonVar item_buyback_fix, in 1/10000
constexpr int kItemBuybackOvertime = 8;  // ItemCommonVar item_buyback_overtime, in seconds
constexpr int32_t kCostSellExpired = 189;
constexpr int32_t kSellCells = 10;
constexpr int64_t kMaxPrice = 2000000000;

// Keeps a price within 0 to kMaxPrice: 2500000000 becomes 2000000000 and -5 becomes 0, so the
// result fits an int32_t.
int64_t Capped(int64_t price) {
    return price > kMaxPrice ? kMaxPrice : price < 0 ? 0 : price;
}

}  // namespace

// Makes room for one more sale: with no free cell, the item with the smallest sale time is removed
// whole. False means that no cell could be freed.
bool SPlayerItemList::ChkSellSpace() {
    const SInventory& box = m_Rooms[room_sellbox];
    if (box.GetFreeSpaceCount() > 0) return true;
    const SItem* oldest = nullptr;
    for (int32_t x = 0; x < kSellCells; ++x) {
        // The comparison is strict, so of two items sold in the same second the one in the lower
        // cell goes first.
        const SItem* item = SGetLiveItem(box.FindItem(x, 0));
        if (item != nullptr && (oldest == nullptr || uint32_t(item->GetAutoSyncAttr(itemattr_extval)) <
                                                         uint32_t(oldest->GetAutoSyncAttr(itemattr_extval))))
            oldest = item;
    }
    return oldest != nullptr && RemoveCount(oldest->GetID(), oldest->GetItemCount(), 0, -1, 0);
}

bool SPlayerItemList::ChkSellOvertime() {
    const int64_t now = SUnixTimeStamp();
    const int64_t limit = SItemCfgInt(kItemCommonVar, kItemBuybackOvertime);
    for (int32_t x = 0; x < kSellCells; ++x) {
        const SItem* item = SGetLiveItem(m_Rooms[room_sellbox].FindItem(x, 0));
        // The sale time is read as unsigned, so it stays positive past 2^31. With a limit of 600,
        // an item sold at 1000 is kept through 1600 and removed from 1601 on.
        if (item != nullptr && now - int64_t(uint32_t(item->GetAutoSyncAttr(itemattr_extval))) > limit)
            RemoveCount(item->GetID(), item->GetItemCount(), kCostSellExpired, -1, 0);
    }
    return true;
}

int32_t SPlayerItemList::CalcBuyBackSinglePrice(const SItem* item) {
    if (item == nullptr || !item->IsValid()) return 0;
    // Multiplies in 64 bits before dividing, which keeps the fraction: a sale price of 5000 at
    // 12000/10000 gives 6000.
    const int64_t price = int64_t(uint32_t(item->GetAutoSyncAttr(itemattr_sellprice))) *
                          SItemCfgInt(kItemCommonVar, kItemBuybackFix) / 10000;
    return int32_t(Capped(price));
}

int32_t SPlayerItemList::CalcBuyBackPrice(uint32_t id) const {
    return CalcBuyBackSinglePrice(SearchID(id));
}

// On refusal price still tells how far the check got: 0 when the item is not in the sell box, the
// unit price for a bad count, the total after that.
bool SPlayerItemList::ChkCanBuyBack(uint32_t id, int32_t count, int32_t& price) const {
    price = 0;
    const auto entry = m_Items.find(id);
    const SItem* item = entry != m_Items.end() ? SGetLiveItem(entry->second.index) : nullptr;
    if (item == nullptr || entry->second.pos.pos != pos_room_sellbox) return false;
    const int32_t single = CalcBuyBackSinglePrice(item);
    price = single;
    if (count < 1 || count > item->GetItemCount()) return false;
    const int64_t total = int64_t(single) * count;
    price = int32_t(Capped(total));
    // Compares the uncapped total: two units at 1500000000 report a price of 2000000000 but need
    // 3000000000.
    if (int64_t(GetItemboxBindMoney()) < total) return false;
    SItemExtraInfo info;
    info.genre = item->GetGenre();
    info.detail = item->GetDetailType();
    info.particular = item->GetParticular();
    info.level = item->GetLevel();
    info.stackLimit = item->GetMaxStackCount();
    info.count = count;
    info.item = item;
    SItemPos place;
    // Task items of level 0 need a place in the task box, the others in the item box.
    return info.genre == item_task && info.level == 0 ? SearchInTaskbox(place, info)
                                                      : SearchInbox(place, info);
}
