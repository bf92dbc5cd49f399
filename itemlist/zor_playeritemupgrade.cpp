// The item list's answer to a changed enhancement level: the two enhancement batches (8 and
// 9) follow the level limits of "ItemResetRandBatch". Called on the owning world core's thread.
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "itemlist/zor_playeritemlist.h"

namespace {

constexpr int kUpgradeBatch0 = 8;
constexpr int kUpgradeBatchLimits = 2;
constexpr int32_t kColourKeepsBatches = 2;

}  // namespace

void SPlayerItemList::OnUpgradeLvChged(SItem* item, uint32_t clearBelow) {
    if (item == nullptr) return;
    for (int i = 0; i < kUpgradeBatchLimits; ++i) {
        const int32_t limit = SItemCfgInt(kItemResetRandBatch, kItemResetUpgradeLvLimit0 + i);
        if (limit < 0) continue;
        if (limit <= item->GetUpgrade())
            item->DoRandomBatchData(kUpgradeBatch0, kUpgradeBatch0 + i);
        else if (clearBelow != 0 && item->GetColor() != kColourKeepsBatches)
            item->ClearRandomBatchData(kUpgradeBatch0 + i);
    }
}
