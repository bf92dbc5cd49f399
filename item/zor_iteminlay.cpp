// An item's slots and the stones in them: making slots, inlaying a stone from the owner's bag
// and taking it out again, and the arrangement check that gives the wearer a status for a
// fitting combination of stones. Called on the owning world core's thread.
#include <cstdint>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_item.h"
#include "item/zor_itemcfgfamilies.h"
#include "item/zor_itemcompoundrule.h"
#include "item/zor_iteminlaycfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplatemgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"

namespace {

// Compound error codes.
constexpr int kCompoundFailed = 1;
constexpr int kCompoundNoBoxSpace = 8;
constexpr int kCompoundMaxSlotNum = 10;
constexpr int kCompoundNoSlot = 12;
constexpr int kCompoundNoEnoughSlot = 13;
constexpr int kCompoundSameStoneType = 14;
// The compound codes and the item operation codes overlap, so a number means something only
// together with the method that gave it: 15 is kCompoundNoStone from DistilInlay but kOpGemNoSlot
// from ChkInlay. The Chk methods answer with operation codes; CreateSlot, Inlay and DistilInlay
// answer with compound codes.
constexpr int kCompoundNoStone = 15;
// Item operation error codes.
constexpr int kOpGemNoSlot = 15;
constexpr int kOpCannotCreateSlot = 17;
constexpr int kOpSlotLimit = 18;
constexpr int kOpCannotInlay = 21;
constexpr int kOpHaveGemStone = 22;
constexpr int kOpNoIdleSlot = 24;
constexpr int kOpCannotDistil = 26;
constexpr int kOpNoGemStone = 27;

constexpr int32_t kGemParticular = 1;
constexpr int32_t kCostInlay = 2;
constexpr int32_t kDestroyInlay = 184;
constexpr int kPlayerGainInlayEffectBuff = 256;  // player_common_gain_inly_ef_buffid
// Starting value of the minimum taken over the stones' grades in RefreshInlayArrange, so a grade
// above 5 counts as 5 and grade - 1 stays within the five status places of a rule.
constexpr int32_t kLowestGrade = 5;

SPlayer* ValidOwner(int32_t index) {
    SPlayer* owner = g_Players.Get(index);
    return owner != nullptr && owner->IsValid() ? owner : nullptr;
}

// Runs change with the item switched off around it when it is worn.
template <class Change>
auto WhileOff(SItem& item, Change&& change) {
    // The state is remembered first, so an item that was off stays off afterwards; the result is
    // held so that the item is on again before the caller sees it.
    const bool on = item.IsEnabled() != 0;
    if (on) item.Enable(0);
    auto result = change();
    if (on) item.Enable(1);
    return result;
}

}  // namespace

int SItem::ChkCreateSlot() const {
    if (!IsValEquip()) return kOpCannotCreateSlot;
    return m_Slots.GetSlotCount() < GetMaxCreateSlot() ? 0 : kOpSlotLimit;
}

int SItem::CreateSlot(int n) {
    // A count of 0 succeeds without a change, even at the limit, and a negative one gets
    // kCompoundMaxSlotNum. A positive count adds a single slot while there is room.
    if (n <= 0 || m_Slots.GetSlotCount() >= GetMaxCreateSlot()) return n != 0 ? kCompoundMaxSlotNum : 0;
    m_Slots.CreateSlot();
    SyncItemInlay(m_Owner, 0);
    return 0;
}

void SItem::DestorySlot() {
    for (int i = 0; i < m_Slots.GetSlotCount(); ++i) {
        // Only the stones are destroyed here; the slot count stays as it was. Slots without a live
        // stone are skipped.
        if (SGetLiveItem(m_Slots.GetInlay(i)) != nullptr) SItemMgr::DestoryItem(m_Slots.GetInlay(i));
    }
}

int SItem::ChkInlay(int slot) const {
    if (!IsValEquip()) return kOpCannotInlay;
    // A slot of -1 asks for any idle slot; other negative values fail the range test below.
    if (slot == -1) {
        slot = m_Slots.GetIdleSlotIdx();
        if (slot < 0) return kOpNoIdleSlot;
    }
    if (slot < 0 || slot >= m_Slots.GetSlotCount()) return kOpGemNoSlot;
    return m_Slots.IsEmpty(slot) ? 0 : kOpHaveGemStone;
}

// Puts a fresh copy of stone into an empty slot, and with take not 0 also removes one unit of it
// from the owner's bag, which is why an owner is then required. Everything needed from stone is
// read before RemoveCount, since taking the last unit may end that item; keep later steps from
// touching it.
bool SItem::PlaceInlayCopy(int slot, const SItem& stone, uint32_t take) {
    if (slot < 0 || slot >= m_Slots.GetSlotCount() || SGetLiveItem(m_Slots.GetInlay(slot)) != nullptr)
        return false;
    SPlayer* owner = ValidOwner(m_Owner);
    if (take != 0 && owner == nullptr) return false;
    // Id 0 makes CreateItem draw a new id, so the copy doesn't share the original's identity.
    const int32_t index = SItemMgr::CreateItem(stone.GetTemplateId(), 1, 0, "");
    SItem* copy = SGetLiveItem(index);
    if (copy == nullptr) {
        SItemSysLog(kSysLogItem, "%s inly stone failed  stoneitem(%d)\n",
                    owner != nullptr ? owner->GetName() : "", index);
        return false;
    }
    copy->SetAttrNoSync(itemattr_bind, 1);
    copy->SetColor(stone.GetColor());
    copy->SetAttrNoSync(itemattr_overdate, stone.GetAutoSyncAttr(itemattr_overdate));
    for (int b = 0; b < kItemBatches; ++b) {
        copy->SetBatchRandomResultId(b, uint32_t(stone.GetBatchRandomResultId(b)));
        copy->SetBatchRandomResultP(b, stone.GetBatchRandomResultP(b));
    }
    // Runs after the loop because it works on the batch results, which must all be in place first.
    copy->RefreshBatchAttrs();
    copy->ChgBaseRandP(stone.GetBaseRandP());
    // The unit leaves the bag only once its copy exists, so a failure takes nothing.
    if (take != 0 && !owner->GetItemList().RemoveCount(stone.GetID(), 1, kCostInlay, kDestroyInlay, 0)) {
        SItemMgr::DestoryItem(index);
        return false;
    }
    // The slot changes only while the item is disabled; the arrangement, the owner's equipment and
    // the level requirement are then refreshed from the new slot contents.
    WhileOff(*this, [&] { return m_Slots.SetInlay(slot, index); });
    RefreshInlayArrange();
    if (owner != nullptr) owner->GetItemList().OnEquipChanged(0, 1);
    RefreshLevelRequirement();
    return true;
}

int SItem::Inlay(int32_t stone, int slot) {
    const SItem* gem = SGetLiveItem(stone);
    if (gem == nullptr) return kCompoundFailed;
    if (slot == -1) {
        slot = m_Slots.GetIdleSlotIdx();
        if (slot < 0) return kCompoundNoEnoughSlot;
    }
    if (m_Slots.GetSlotCount() == 0) return kCompoundNoSlot;
    if (gem->GetParticular() != kGemParticular) return kCompoundFailed;
    // Stones in one item must differ in level: with a level 3 stone inlaid, another of level 3 is
    // refused whichever slot is asked for.
    for (int i = 0; i < m_Slots.GetSlotCount(); ++i) {
        const SItem* inlaid = SGetLiveItem(m_Slots.GetInlay(i));
        if (inlaid != nullptr && inlaid->GetLevel() == gem->GetLevel()) return kCompoundSameStoneType;
    }
    if (!PlaceInlayCopy(slot, *gem, 1)) return kCompoundFailed;
    SyncItemInlay(m_Owner, 0);
    return 0;
}

int SItem::ChkDistilInlay(int slot) const {
    if (!IsValEquip()) return kOpCannotDistil;
    if (slot < 0 || slot >= m_Slots.GetSlotCount()) return kOpGemNoSlot;
    return m_Slots.IsEmpty(slot) ? kOpNoGemStone : 0;
}

int SItem::DistilInlay(int slot) {
    if (m_Slots.GetSlotCount() == 0) return kCompoundNoSlot;
    if (slot < 0 || slot >= m_Slots.GetSlotCount() || m_Slots.IsEmpty(slot)) return kCompoundNoStone;
    const int32_t stone = m_Slots.GetInlay(slot);
    SPlayer* owner = ValidOwner(m_Owner);
    if (SGetLiveItem(stone) == nullptr || owner == nullptr) return kCompoundFailed;
    // The stone goes into the bag before the slot lets go of it, so when the bag refuses it, it
    // stays inlaid. Both steps run with the item off, as in PlaceInlayCopy.
    const bool taken = WhileOff(*this, [&] {
        if (!owner->GetItemList().Add(stone, item_gain_type_uninlay, nullptr)) return false;
        return m_Slots.DistilInlay(slot);
    });
    if (!taken) return kCompoundNoBoxSpace;
    RefreshInlayArrange();
    owner->GetItemList().OnEquipChanged(0, 1);
    SyncItemInlay(m_Owner, 1);
    RefreshLevelRequirement();
    return 0;
}

SItem* SItem::GetInlayStoneByIdx(int slot) const {
    return SGetLiveItem(m_Slots.GetInlay(slot));
}

// Picks the first effect rule of the item's template table that the inlaid stones fit and stores
// its status for the lowest stone grade. The old statuses are cleared first, so each early return
// leaves the item without an arrangement status.
void SItem::RefreshInlayArrange() {
    for (int32_t& status : m_ArrangeStatuses) status = 0;
    const SItemInlayEffectTabMgr* effects = SGetItemInlayEffectMgr();
    const int32_t table = Col(kItemAttrInlayEffectTable);
    const int n = effects != nullptr ? effects->GetInlayEffectNum(table) : 0;
    const int slots = m_Slots.GetSlotCount() < kItemInlaySlots ? m_Slots.GetSlotCount() : kItemInlaySlots;
    if (slots == 0 || m_Slots.CalcUsdSlotCount() == 0 || n < 1) return;
    int32_t grade = kLowestGrade;
    int found = 0;
    for (int e = 0; e < n && found == 0; ++e) {
        const int id = effects->GetInlayEffectIDByIdx(table, e);
        const SItemInlayEffectArrangeQueryer rule(id);
        // Capped at the size of filterHit below. A rule id without a record reports 0 filters and
        // is skipped like a rule with none.
        const int filters =
            rule.GetStoneFilterNum() < kItemInlaySlots ? rule.GetStoneFilterNum() : kItemInlaySlots;
        if (filters < 1) continue;
        // A rule fits when each filter is hit and each live stone hits at least one filter not yet
        // taken. A stone takes all the open filters it matches. With one filter and two stones
        // that both match it, the first takes it, the second hits nothing and the rule fails.
        bool filterHit[kItemInlaySlots] = {};
        bool unmatched = false;
        for (int i = 0; i < slots; ++i) {
            const int32_t stone = m_Slots.GetInlay(i);
            const SItem* gem = SGetLiveItem(stone);
            if (gem == nullptr) continue;
            const int32_t value = gem->GetUserDefinedVal();
            grade = value < grade ? value : grade;
            bool slotHit = false;
            for (int f = 0; f < filters; ++f) {
                if (filterHit[f] || !SItemCompoundRuleHelper::MatchDesc(stone, *rule.GetStoneFilter(f), 0))
                    continue;
                filterHit[f] = true;
                slotHit = true;
            }
            unmatched = unmatched || !slotHit;
        }
        // A stone graded below 1 ends the whole search, not just this rule, since grade - 1 would
        // be no valid status place.
        if (grade < 1) return;
        bool all = !unmatched;
        for (int f = 0; f < filters; ++f) all = all && filterHit[f];
        if (all) found = id;
    }
    if (found == 0) return;
    const SItemInlayEffectArrangeQueryer rule(found);
    // Grades count from 1 and places from 0: stones of grade 4 and 2 give grade 2, hence place 1.
    const int32_t status = rule.GetInlayStatusID(grade - 1);
    // A grade without a status of its own falls back to the one for grade 1: with 70 at place 0
    // and 0 at place 1, grade 2 gives 70.
    m_ArrangeStatuses[0] = status >= 1 ? status : rule.GetInlayStatusID(0);
    if (SPlayer* owner = ValidOwner(m_Owner)) {
        if (SNpc* body = owner->GetNpc())
            body->AddStatusTo(body, uint32_t(SPlayerCommonVar(kPlayerGainInlayEffectBuff)), 0, 0,
                              kStatusPersistKeep, 0, 0);
    }
}
