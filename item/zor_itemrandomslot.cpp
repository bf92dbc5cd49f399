// An item's slots made anew by chance from a slot text of six percentages.
#include <cstdio>

#include "item/zor_item.h"
#include "server/zor_logicrand.h"

void SItem::RandomSlot(const char* text) {
    if (text == nullptr) {
        if (!m_Template.IsValid()) return;
        text = m_Template.GetStr(kItemAttrInlayDesc);
    }
    if (text[0] == '\0') return;
    // The stones go with the old slots: a worn item is off meanwhile, and the arrangement
    // they made is checked again.
    const bool on = IsEnabled() != 0;
    if (on) Enable(0);
    m_Slots.ClearSlots();
    int chances[kItemInlaySlots] = {};
    sscanf(text, "%d|%d|%d|%d|%d|%d", &chances[0], &chances[1], &chances[2], &chances[3], &chances[4],
           &chances[5]);
    const int tries = GetMaxCreateSlot() < kItemInlaySlots ? GetMaxCreateSlot() : kItemInlaySlots;
    for (int i = 0; i < tries; ++i) {
        if (SLogicRandPercent(chances[i])) m_Slots.CreateSlot();
    }
    RefreshInlayArrange();
    if (on) Enable(1);
}
