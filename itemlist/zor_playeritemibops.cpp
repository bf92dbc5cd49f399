// The item list's completions of its paid operations.
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"

void SPlayerItemList::DoUpgrade(uint32_t itemId, uint32_t, uint32_t, uint32_t) {
    if (SItem* item = SearchID(itemId)) item->ModUpgrade(1);
}

void SPlayerItemList::OnUseItemCostIBResult(uint32_t success, uint32_t itemId, int32_t target,
                                            int32_t param) {
    m_PendingCashOp = kCashOpNone;
    if (success != 0) EatMecidine(itemId, target, param);
}
