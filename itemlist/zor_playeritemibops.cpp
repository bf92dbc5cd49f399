// The item list's completion of a pack opened for premium currency.
#include "itemlist/zor_playeritemlist.h"

void SPlayerItemList::OnUseItemCostIBResult(uint32_t success, uint32_t itemId, int32_t target,
                                            int32_t param) {
    m_PendingCashOp = kCashOpNone;
    if (success != 0) EatMecidine(itemId, target, param);
}
