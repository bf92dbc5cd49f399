// The item list's inlay: gem stones inlaid into an equipment item's slots for money, new slots
// opened with slot chisels, stones taken out with inlay removal runes, the change of the inlay
// arrangement told to the client, and the one-cell stone room. Stone feeding has no behaviour
// here. Called on the owning world core's thread only.
#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creaturelist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"

namespace {

constexpr int32_t kCostReasonUninlay = 14;
constexpr int32_t kDestroyReasonUninlay = 188;
constexpr int32_t kCostReasonChisel = 13;
constexpr int32_t kDestroyReasonChisel = 187;
// The one answer of the item's DistilInlay that DoDistilInlay reports as kOpNoBagSpace; its other
// nonzero answers become kOpNoStoneToDistil.
constexpr int32_t kDistilNoSpace = 8;
constexpr int32_t kChiselParticular = 7;
constexpr int32_t kStoneFeedBase = 20;

// Codes (the script constants item_op_errortype_...).
enum : int32_t {
    kOpLessMoney = 1,
    kOpNoEquip = 2,
    kOpNoChisel = 16,
    kOpNoGemStone = 20,
    kOpSameStone = 23,
    kOpNoUninlayRune = 25,
    kOpNoStoneToDistil = 27,
    kOpNoBagSpace = 28
};

// Kinds of the arrangement report (item_inlayeffect_...).
enum : int32_t { kInlayNoChange = 0, kInlayLoss = 1, kInlayGain = 2, kInlayExchange = 3 };

}  // namespace

// Level requirement times the config factor times the used slots, plus a fixed part. With level
// 50, factor 10, three used slots and a fixed part of 100 it gives 50 * (10 * 3) + 100 = 1600, and
// with no slot used just 100. An unknown id costs 0, so callers check the equipment themselves.
int32_t SPlayerItemList::GetInlayCost(uint32_t equipId) const {
    const SItem* equip = SearchID(equipId);
    if (equip == nullptr) return 0;
    return equip->GetTemplateLvReq() *
               (SItemCfgInt(kItemOpCost, kItemInlayCostCfg0) * equip->GetSlots().CalcUsdSlotCount()) +
           SItemCfgInt(kItemOpCost, kItemInlayCostCfg1);
}

// Shared last step of a successful inlay or removal: flags the item as operated, marks the four
// light kinds dirty and lets the creature list react to the changed attributes. Without the owner
// the last part is skipped.
void SPlayerItemList::OnInlayChanged(SItem& equip) {
    equip.SetSpecialFlag(item_sflag_operated, 1);
    for (int32_t kind : {kLightArmsStone, kLightArmsSoul, kLightEquipStone, kLightEquipSoul})
        MakeLightDirtyFlag(kind);
    if (SPlayer* owner = GetBelongPlayer()) owner->GetCreatureList().OnEquipAttrChgd(&equip);
}

// Returns 0 or an error code. The slot, the stone, the duplicate rule and the money are checked
// before anything changes, so a refusal up to that point costs nothing.
int32_t SPlayerItemList::DoInlay(uint32_t equipId, uint32_t stoneId, int32_t slot) {
    SItem* equip = SearchID(equipId);
    if (equip == nullptr) return kOpNoEquip;
    if (const int code = equip->ChkInlay(slot); code != 0) return code;
    const SItem* stone = SearchID(stoneId);
    if (stone == nullptr || !stone->IsGemStone() || stone->GetItemCount() < 1) return kOpNoGemStone;
    // An equipment item holds no two stones of the same genre, particular and level. The detail
    // type is left out of the comparison, so a stone that differs in nothing else is still
    // refused.
    for (int i = 0; i < equip->GetSlots().GetSlotCount(); ++i) {
        const SItem* inlaid = equip->GetInlayStoneByIdx(i);
        if (inlaid != nullptr && inlaid->GetGenre() == stone->GetGenre() &&
            inlaid->GetParticular() == stone->GetParticular() && inlaid->GetLevel() == stone->GetLevel())
            return kOpSameStone;
    }
    // The price is taken before the stone goes in, because GetInlayCost counts the used slots and
    // the new stone would raise the result.
    const int32_t cost = GetInlayCost(equipId);
    if (!ChkItemOpMoney(cost)) return kOpLessMoney;
    if (!CostItemOpMoney(cost)) return kOpLessMoney;
    // The money is already paid here, so a failing inlay gives back the same amount before the
    // error is returned.
    if (equip->Inlay(stone->GetPoolIndex(), slot) != 0) {
        GetBelongPlayer()->Earn(cost, kMoneyReasonUnionRefund, 0, 1);
        return kOpNoGemStone;
    }
    // An item that received a stone becomes bound, as DoCreateSlot also does for an item that
    // received a slot.
    equip->ChgAutoSyncAttr(itemattr_bind, 1);
    if (SNpc* body = LightBody(); body != nullptr && SPlayerCommonVar(kPlayerCommonInlyBuffId) > 0)
        body->AddStatusTo(body, uint32_t(SPlayerCommonVar(kPlayerCommonInlyBuffId)), 0, 0, kStatusPersistKeep,
                          0, 0);
    OnInlayChanged(*equip);
    return 0;
}

// Takes the stone out first and uses up the rune afterwards, so a stone that cannot leave its slot
// does not cost a rune. Returns 0 or an error code, like DoInlay.
int32_t SPlayerItemList::DoDistilInlay(uint32_t equipId, int32_t slot, uint32_t runeId) {
    SItem* equip = SearchID(equipId);
    if (equip == nullptr) return kOpNoEquip;
    if (const int code = equip->ChkDistilInlay(slot); code != 0) return code;
    const SItem* rune = SearchID(runeId);
    if (rune == nullptr || !rune->IsUninlayRune()) return kOpNoUninlayRune;
    // Any other failure of the item (its stone no longer a live item) leaves the stone
    // missing and the rune kept; it is not reported as done.
    if (const int answer = equip->DistilInlay(slot); answer != 0)
        return answer == kDistilNoSpace ? kOpNoBagSpace : kOpNoStoneToDistil;
    if (!RemoveCount(runeId, 1, kCostReasonUninlay, kDestroyReasonUninlay, 0)) return kOpNoUninlayRune;
    OnInlayChanged(*equip);
    return 0;
}

// Runs the operation between two readings of the arrangement status and reports its code with the
// difference. Before 3 and after 5 is an exchange sent with both ids, 0 to 5 a gain sent with 5,
// and 3 to 0 a loss sent with 3. An unknown equipment id ends here with no message.
template <class Op>
void SPlayerItemList::ReportInlay(uint32_t equipId, Op op) {
    const SItem* equip = SearchID(equipId);
    if (equip == nullptr) return;
    const int32_t before = equip->GetInlayArrangeStatusID(0);
    const int32_t code = op();
    // Looked up again instead of reusing the pointer from before the operation; an item that is
    // gone by now counts as arrangement 0.
    equip = SearchID(equipId);
    const int32_t after = equip != nullptr ? equip->GetInlayArrangeStatusID(0) : 0;
    if (after == before)
        SendInlayErrorCode(code, kInlayNoChange, 0, 0);
    else if (after == 0)
        SendInlayErrorCode(code, kInlayLoss, uint32_t(before), 0);
    else if (before == 0)
        SendInlayErrorCode(code, kInlayGain, uint32_t(after), 0);
    else
        SendInlayErrorCode(code, kInlayExchange, uint32_t(before), uint32_t(after));
}

void SPlayerItemList::ReqInlay(uint32_t equipId, uint32_t stoneId, int32_t slot) {
    ReportInlay(equipId, [&] { return DoInlay(equipId, stoneId, slot); });
}

void SPlayerItemList::ReqDistilInlay(uint32_t equipId, int32_t slot, uint32_t runeId) {
    ReportInlay(equipId, [&] { return DoDistilInlay(equipId, slot, runeId); });
}

// Uses up one chisel and opens one slot. ChkCreateSlot comes before the chisel is removed, so an
// item that can take no further slot does not cost one.
int32_t SPlayerItemList::DoCreateSlot(uint32_t equipId, uint32_t chiselId) {
    SItem* equip = SearchID(equipId);
    if (equip == nullptr) return kOpNoEquip;
    if (const int code = equip->ChkCreateSlot(); code != 0) return code;
    const SItem* chisel = SearchID(chiselId);
    if (chisel == nullptr || !chisel->IsCreateSlotChisel()) return kOpNoChisel;
    if (!RemoveCount(chiselId, 1, kCostReasonChisel, kDestroyReasonChisel, 0)) return kOpNoChisel;
    equip->CreateSlot(1);
    equip->SetSpecialFlag(item_sflag_operated, 1);
    equip->ChgAutoSyncAttr(itemattr_bind, 1);
    return 0;
}

// Opening a slot is reported without an arrangement change, so the kind and both ids are 0.
void SPlayerItemList::ReqCreateSlot(uint32_t equipId, uint32_t chiselId) {
    SendInlayErrorCode(DoCreateSlot(equipId, chiselId), 0, 0, 0);
}

// Looks for an unlocked chisel whose colour is at least that of the equipment and picks the lowest
// such colour. For equipment of colour 3 and chisels of colours 2, 4 and 5 it returns the one of
// colour 4, or null when none fits.
SItem* SPlayerItemList::GetCrtSlotChiselByEquip(uint32_t equipId) const {
    const SItem* equip = SearchID(equipId);
    return equip != nullptr
               ? FindColorInItemBox(item_materials, -1, kChiselParticular, -1, equip->GetColor(), 1, 1)
               : nullptr;
}

// The meaning of the two ids depends on the kind: a loss or gain fills just the first, an exchange
// puts the old arrangement first and the new one second.
void SPlayerItemList::SendInlayErrorCode(int32_t code, int32_t kind, uint32_t first, uint32_t second) {
    SSendClientCall(m_PlayerIndex, "InlayError", code, kind, first, second);
}

// ---- the stone room

int32_t SPlayerItemList::SetupStone(int32_t pos, int32_t x, int32_t y) {
    // Moves a stone from a room cell into the stone room and returns 1 when done. The stone room
    // itself is not accepted as the source, which leaves room null and ends the call at the check
    // below.
    SInventory* room = pos != pos_room_stone ? GetRoom(CorePos2coreRoom(pos)) : nullptr;
    SInventory& stoneRoom = m_Rooms[room_stone];
    SItem* stone = room != nullptr ? GetItemFromPlace({pos, x, y}) : nullptr;
    if (stone == nullptr || !CanSetup(stone)) return 0;
    const auto entry = m_Items.find(stone->GetID());
    if (entry == m_Items.end() || !room->PickUpItem(stone->GetPoolIndex(), x, y)) return 0;
    // The stone already set up takes the freed cell; when it cannot, both stay where they were.
    SItem* old = SGetLiveItem(stoneRoom.FindItem(0, 0));
    if (old != nullptr) {
        const auto oldEntry = m_Items.find(old->GetID());
        // The old stone is switched off while it still lies in the stone room; the failure paths
        // below switch it on again.
        DeActiveStone();
        if (oldEntry == m_Items.end() || !stoneRoom.PickUpItem(old->GetPoolIndex(), 0, 0)) {
            room->PlaceItem(x, y, stone->GetPoolIndex(), m_PlayerIndex);
            ActiveStone();
            return 0;
        }
        // The new stone was picked up before this point, so its cell is free for the old one. If
        // the old one is refused, both go back to their cells and the call ends without a message.
        if (!room->PlaceItem(x, y, old->GetPoolIndex(), m_PlayerIndex)) {
            stoneRoom.PlaceItem(0, 0, old->GetPoolIndex(), m_PlayerIndex);
            room->PlaceItem(x, y, stone->GetPoolIndex(), m_PlayerIndex);
            ActiveStone();
            return 0;
        }
        oldEntry->second.pos = {pos, x, y};
    }
    stoneRoom.PlaceItem(0, 0, stone->GetPoolIndex(), m_PlayerIndex);
    entry->second.pos = {pos_room_stone, 0, 0};
    SendMoveItem(pos, x, y, pos_room_stone, 0, 0);
    ActiveStone();
    SetDirtyFlag();
    OnBagChanged();
    return 1;
}

// Takes the stone out of the stone room into the given cell. An occupied cell turns the call into
// a swap through SetupStone, which sets up the item lying there and moves the old stone to its
// cell.
int32_t SPlayerItemList::DesetupStone(int32_t pos, int32_t x, int32_t y) {
    SInventory& stoneRoom = m_Rooms[room_stone];
    SItem* stone = SGetLiveItem(stoneRoom.FindItem(0, 0));
    SInventory* room = pos != pos_room_stone ? GetRoom(CorePos2coreRoom(pos)) : nullptr;
    if (GetBelongPlayer() == nullptr || stone == nullptr || room == nullptr || !room->CheckPosValid(x, y))
        return 0;
    if (GetItemFromPlace({pos, x, y}) != nullptr) return SetupStone(pos, x, y);
    const auto entry = m_Items.find(stone->GetID());
    if (entry == m_Items.end()) return 0;
    DeActiveStone();
    if (!stoneRoom.PickUpItem(stone->GetPoolIndex(), 0, 0)) return 0;
    // A refused target cell puts the stone back and activates it again, so the map entry, still
    // unchanged, stays right.
    if (!room->PlaceItem(x, y, stone->GetPoolIndex(), m_PlayerIndex)) {
        stoneRoom.PlaceItem(0, 0, stone->GetPoolIndex(), m_PlayerIndex);
        ActiveStone();
        return 0;
    }
    entry->second.pos = {pos, x, y};
    SendMoveItem(pos_room_stone, 0, 0, pos, x, y);
    SetDirtyFlag();
    OnBagChanged();
    return 1;
}

// The limit grows linearly with the owner's level: with a factor of 2 and level 60 it is 2 * 60 +
// 20 = 140. Without an owner it is 0.
int32_t SPlayerItemList::CalcStoneFeedAttrLvLimit() const {
    SPlayer* owner = GetBelongPlayer();
    return owner != nullptr
               ? SItemCfgInt(kItemCommonVar, kItemStoneFeedLimitA) * owner->GetLevel() + kStoneFeedBase
               : 0;
}

// The value at index 6 goes first, followed by those at 0 to 3 and the basic value; indexes 4 and
// 5 are not part of the message.
void SPlayerItemList::SendStoneFeedResult() {
    const SStoneFeedResult& r = m_StoneFeed;
    SSendClientCall(m_PlayerIndex, "StoneFeed", uint32_t(r.values[6]), r.values[0], r.values[1], r.values[2],
                    r.values[3], m_StoneBasic);
}

void SPlayerItemList::SendStoneBasic() {
    SSendClientCall(m_PlayerIndex, "StoneBasic", m_StoneBasic);
}
