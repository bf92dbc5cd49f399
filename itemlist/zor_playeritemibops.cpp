// The item list's completions of its paid operations.
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"

void SPlayerItemList::DoUpgrade(uint32_t itemId, uint32_t, uint32_t, uint32_t) {
    if (SItem* item = SearchID(itemId)) item->ModUpgrade(1);
}
