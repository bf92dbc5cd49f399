/*
 * Keeps an item's inlay slots as a growing list of stone pool indices, checked against the live
 * items when a stone goes in or is destroyed. A slot must first be created, then filled through
 * SetInlay, and is emptied by DistilInlay or removed with all others by ClearSlots. Slot numbers
 * are list positions and hold until the list is cleared.
 */
#include "item/zor_itemslot.h"

#include "item/zor_item.h"
#include "item/zor_itemmgr.h"

bool SItemSlot::Set(int32_t poolIndex) {
    if (SGetLiveItem(poolIndex) == nullptr) return false;
    m_Stone = poolIndex;
    return true;
}

int SItemSlotSet::CreateSlot() {
    m_Slots.emplace_back();
    return int(m_Slots.size()) - 1;
}

void SItemSlotSet::SetSlotCount(int count) {
    ClearSlots();
    for (int i = 0; i < count; ++i) CreateSlot();
}

bool SItemSlotSet::SetInlay(int slot, int32_t stonePoolIndex) {
    if (!InSet(slot) || SGetLiveItem(stonePoolIndex) == nullptr) return false;
    // Only a live stone blocks the slot, so an index whose item is gone may be overwritten,
    // although IsEmpty still calls that slot occupied.
    if (SGetLiveItem(m_Slots[size_t(slot)].Get()) != nullptr) return false;
    return m_Slots[size_t(slot)].Set(stonePoolIndex);
}

bool SItemSlotSet::DistilInlay(int slot) {
    if (!InSet(slot)) return false;
    m_Slots[size_t(slot)].Clear();
    return true;
}

int32_t SItemSlotSet::GetInlay(int slot) const {
    return InSet(slot) ? m_Slots[size_t(slot)].Get() : -1;
}

bool SItemSlotSet::IsEmpty(int slot) const {
    return !InSet(slot) || m_Slots[size_t(slot)].IsEmpty();
}

int SItemSlotSet::GetIdleSlotIdx() const {
    for (size_t i = 0; i < m_Slots.size(); ++i) {
        if (m_Slots[i].IsEmpty()) return int(i);
    }
    return -1;
}

int SItemSlotSet::CalcUsdSlotCount() const {
    int used = 0;
    for (const SItemSlot& s : m_Slots) used += s.IsEmpty() ? 0 : 1;
    return used;
}

void SItemSlotSet::ClearSlots() {
    for (const SItemSlot& s : m_Slots) {
        // Indices of items already gone are skipped.
        if (SGetLiveItem(s.Get()) != nullptr) SItemMgr::DestoryItem(s.Get());
    }
    m_Slots.clear();
}
