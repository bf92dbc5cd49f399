/*
 * Parses item descriptions and matches live items against them. A description has nine numbers
 * separated by bars; in matching, -1 accepts any value.
 */
#include "item/zor_itemcompoundrule.h"

#include <cstdio>

#include "item/zor_item.h"

namespace {

bool Meets(int32_t want, int32_t have) {
    return want == -1 || want == have;
}

}  // namespace

bool SItemCompoundRuleHelper::ParseTargetItemDesc(const char* text, SCompoundItemDesc& out) {
    if (text == nullptr || text[0] == '\0') return false;
    SCompoundItemDesc d;
    // Numbers missing at the end of the text keep the defaults of SCompoundItemDesc.
    sscanf(text, "%d|%d|%d|%d|%d|%d|%d|%d|%d", &d.genre, &d.detail, &d.particular, &d.level, &d.count,
           &d.quality, &d.colour, &d.bound, &d.upgrade);
    // The nine fields are walked as one array, so they must stay adjacent int32 values with genre
    // first.
    const int32_t* f = &d.genre;
    bool any = false;
    for (int i = 0; i < 9; ++i) any = any || f[i] != -1;
    if (!any) return false;
    // The output is written only on success.
    out = d;
    return true;
}

bool SItemCompoundRuleHelper::MatchDesc(int32_t poolIndex, const SCompoundItemDesc& desc,
                                        uint32_t exactCount) {
    const SItem* item = SGetLiveItem(poolIndex);
    if (item == nullptr) return false;
    if (!Meets(desc.genre, item->GetGenre()) || !Meets(desc.detail, item->GetDetailType()) ||
        !Meets(desc.particular, item->GetParticular()) || !Meets(desc.level, item->GetLevel()))
        return false;
    // With exactCount 0 the count is left to the caller, which may add up several stacks.
    if (exactCount != 0 && !Meets(desc.count, item->GetItemCount())) return false;
    return Meets(desc.quality, item->GetItemQuality()) && Meets(desc.colour, item->GetColor()) &&
           Meets(desc.bound, item->GetAutoSyncAttr(itemattr_bind)) && Meets(desc.upgrade, item->GetUpgrade());
}

bool SItemCompoundRuleHelper::ItemDescIsValid(const SCompoundItemDesc& desc) {
    const int32_t* f = &desc.genre;
    for (int i = 0; i < 9; ++i) {
        if (f[i] != 0) return true;
    }
    return false;
}
