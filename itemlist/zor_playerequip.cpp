// Putting equipment on and taking it off, the player's and the active pet's (whose four slots
// belong to the pet while the items stay listed here): the slot chosen for an open part, the items'
// enabled state kept in line with their validity, the status monitors run after each change,
// the wear of hits and the durability changes of the script API, and the equipment score.
#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_kernel.h"
#include "server/zor_logicrand.h"

namespace {

constexpr int32_t kPlayerCommonEquipBuff = 261;  // player_common_equip_buffid
constexpr int kEquipChangedEvent = 8;
constexpr int32_t kEquipScoreKind = 7;
constexpr uint32_t kEquipScoreWindow = 3000;
constexpr int32_t kPartFloridArms = 13;
constexpr int32_t kFirstLightPart = 18;  // parts 18..30 light the equipment
// The wear of hits: every player_abrade_hit_cnt-th hit (3 without the key) wears one of the
// worn parts 17..27.
constexpr int32_t kPlayerAbradeHitCnt = 128;
constexpr int32_t kAbradeHitCntDefault = 3;
constexpr int32_t kWearFirstPart = 17;
constexpr int32_t kWearParts = 11;
// The first part of a pair is the one DetailToEquipPart gives, the second is the alternative
// ChooseEquipPart may pick, so the order inside a pair matters.
constexpr int32_t kPairedParts[][2] = {{20, 26}, {24, 25}, {29, 30}};

// Guards the index into m_Equips; an unresolved part of -1 fails here as well.
bool IsPart(int32_t part) {
    return part >= 0 && part < itempart_num;
}

}  // namespace

// Unlike Equip, this does not resolve a part of -1 but refuses it, so a caller with an open part
// has to choose one first. Fitting either a player part or a pet part is enough; the item must
// then also accept this player.
bool SPlayerItemList::CanEquip(const SItem* item, int32_t part) const {
    if (GetBelongPlayer() == nullptr || item == nullptr || !item->IsValid() ||
        item->GetGenre() != item_equip || part == -1)
        return false;
    return (EquipPosCheck(item, part) || CrtEquipPosCheck(item, part)) && item->CanBeEquip(m_PlayerIndex);
}

bool SPlayerItemList::CanEquip(const SItemPos& place, int32_t part) const {
    return CanEquip(GetItemFromPlace(place), part);
}

bool SPlayerItemList::CanSetup(const SItem* item) const {
    return GetBelongPlayer() != nullptr && item != nullptr && item->IsValid() &&
           item->GetGenre() == item_stone && item->CanBeSetup(m_PlayerIndex);
}

bool SPlayerItemList::IsEquipFloridArms() const {
    const SItem* florid = GetEquipment(kPartFloridArms);
    return florid != nullptr && florid->IsEnabled() != 0;
}

// Picks between the two slots of a pair, an empty one first. With both taken, the first is
// replaced only if it is no better in colour and in value, so ties go to the first. With pair 20
// and 26, a first item of colour 3, value 500 against a second of colour 3, value 800 gives 20; a
// first of colour 2, value 900 gives 26, because its value is higher. Parts outside the table come
// back unchanged.
int32_t SPlayerItemList::ChooseEquipPart(const SItem& item) const {
    const int32_t part = DetailToEquipPart(item.GetDetailType());
    for (const auto& pair : kPairedParts) {
        if (part != pair[0]) continue;
        SItem* first = GetEquipment(pair[0]);
        SItem* second = GetEquipment(pair[1]);
        if (first == nullptr) return part;
        if (second == nullptr) return pair[1];
        const bool replaceFirst =
            first->GetColor() <= second->GetColor() && first->GetValue() <= second->GetValue();
        return replaceFirst ? pair[0] : pair[1];
    }
    return part;
}

// Moves an item from a room cell into a slot, and whatever was worn there into the freed cell. The
// checks up to the pick-up change nothing, and a failed swap puts the item back, so a false result
// leaves the slot untouched. CanEquip is not asked here.
bool SPlayerItemList::Equip(SItemPos src, int32_t part) {
    SInventory* room = GetRoom(CorePos2coreRoom(src.pos));
    SItem* item = GetItemFromPlace(src);
    SPlayer* player = GetBelongPlayer();
    if (room == nullptr || item == nullptr || item->GetGenre() != item_equip ||
        item->GetEquipSubType() == equip_sub_type_creature || player == nullptr)
        return false;
    if (part == -1) part = ChooseEquipPart(*item);
    const auto entry = m_Items.find(item->GetID());
    if (!IsPart(part) || entry == m_Items.end()) return false;
    const SItemPos listed = entry->second.pos;
    // The new item has to leave its cell first, because the displaced one is placed into that same
    // cell.
    if (!room->PickUpItem(item->GetPoolIndex(), listed.x, listed.y)) return false;
    if (SItem* old = GetEquipment(part)) {
        if (!room->PlaceItem(listed.x, listed.y, old->GetPoolIndex(), m_PlayerIndex)) {
            room->PlaceItem(listed.x, listed.y, item->GetPoolIndex(), m_PlayerIndex);
            return false;
        }
        m_Items[old->GetID()].pos = listed;
        // Only the first displaced item is remembered: while m_DisplacedEquip is set, later swaps
        // do not overwrite it.
        if (item->NeedEquipRestore() && m_DisplacedEquip == 0) m_DisplacedEquip = old->GetID();
    }
    // Binding waits until the swap can no longer fail, so a refused attempt does not bind the
    // item.
    if (item->IsEquipBind() && !item->IsBind()) item->ChgAutoSyncAttr(itemattr_bind, 1);
    // This also disables the item worn before, whose list position already points at the bag cell.
    DoChgEquip(part, item->GetPoolIndex());
    entry->second.pos = {pos_equip, part, 0};
    if (const int32_t buff = SPlayerCommonVar(kPlayerCommonEquipBuff); buff > 0)
        player->AddStatus(uint32_t(buff));
    SendMoveItem(src.pos, src.x, src.y, pos_equip, part, 255);
    SetDirtyFlag();
    // Has to follow DoChgEquip, since the monitors read the slots as they are now.
    OnEquipChanged(1, 1);
    OnBagChanged();
    player->GetTask().OnPlayerEquip(item);
    return true;
}

// Takes the item of a part off into a room cell. The cell's coordinates are checked before
// anything moves, and the list position changes only once the item lies in the room.
bool SPlayerItemList::UnEquip(int32_t part, SItemPos dst) {
    SItem* item = GetEquipment(part);
    SInventory* room = GetRoom(CorePos2coreRoom(dst.pos));
    if (GetBelongPlayer() == nullptr || item == nullptr || room == nullptr ||
        !room->CheckPosValid(dst.x, dst.y))
        return false;
    // An occupied cell turns the request into a swap: taking off part 20 onto another item equips
    // that item at 20 and leaves the old one in its cell. If Equip refuses the item there, nothing
    // is taken off.
    if (GetItemFromPlace(dst) != nullptr) return Equip(dst, part);
    const auto entry = m_Items.find(item->GetID());
    if (entry == m_Items.end()) return false;
    DoChgEquip(part, -1);
    if (!room->PlaceItem(dst.x, dst.y, item->GetPoolIndex(), m_PlayerIndex)) {
        // Restores the slot through DoChgEquip, which enables the item again if it is still valid.
        DoChgEquip(part, item->GetPoolIndex());
        return false;
    }
    entry->second.pos = dst;
    SendMoveItem(pos_equip, part, 0, dst.pos, dst.x, dst.y);
    SetDirtyFlag();
    OnEquipChanged(1, 1);
    OnBagChanged();
    return true;
}

// The pet's counterpart of Equip: the item leaves its room cell for a slot of the active pet,
// while its entry in m_Items stays and only changes position. m_CrtEquipCount follows the number
// of items moved this way.
bool SPlayerItemList::CrtEquip(SItemPos src, int32_t crtPart) {
    SInventory* room = GetRoom(CorePos2coreRoom(src.pos));
    SItem* item = GetItemFromPlace(src);
    SPlayer* player = GetBelongPlayer();
    if (room == nullptr || item == nullptr || item->GetEquipSubType() != equip_sub_type_creature ||
        player == nullptr)
        return false;
    SCreatureList& pets = player->GetCreatureList();
    // Without an active pet no slot would take the item out of its cell; a pet below the
    // equipment level would lose the item when it is loaded again, and a locked one (offered in
    // a trade) would leave with an item its owner's list still holds.
    const SCreature* pet = pets.GetCurGuardCreture(creature_catetype_guard, 0);
    if (pet == nullptr || pet->GetLv() < SCreatureMgr::GetEquipEnableLv() ||
        pet->GetUnaryAttr(creature_ua_lock) > 0)
        return false;
    if (crtPart == -1) crtPart = DetailToCrtEquipPart(item->GetDetailType());
    const auto entry = m_Items.find(item->GetID());
    if (crtPart < 0 || crtPart >= crtequippart_num || entry == m_Items.end()) return false;
    const SItemPos listed = entry->second.pos;
    if (!room->PickUpItem(item->GetPoolIndex(), listed.x, listed.y)) return false;
    if (SItem* old = pets.GetActiveCrtEquipItem(crtPart)) {
        const auto oldEntry = m_Items.find(old->GetID());
        // The old item's entry is looked up before it is placed, so an item this list does not
        // hold is not put into the room. Either failure returns the new item to its cell.
        if (oldEntry == m_Items.end() ||
            !room->PlaceItem(listed.x, listed.y, old->GetPoolIndex(), m_PlayerIndex)) {
            room->PlaceItem(listed.x, listed.y, item->GetPoolIndex(), m_PlayerIndex);
            return false;
        }
        oldEntry->second.pos = listed;
        // A swap leaves the count as it was: with 3 pieces on, it goes to 2 here and back to 3
        // below. Filling an empty slot skips this step and goes from 3 to 4.
        --m_CrtEquipCount;
    }
    if (item->IsEquipBind() && !item->IsBind()) item->ChgAutoSyncAttr(itemattr_bind, 1);
    // The slot is set through the pet list and m_Equips is not touched, so the player's monitors,
    // which read m_Equips, need no update here.
    pets.ActiveCrtDoChgEquip(crtPart, item->GetPoolIndex());
    entry->second.pos = {pos_creature_equip, crtPart, 0};
    ++m_CrtEquipCount;
    SendMoveItem(src.pos, src.x, src.y, pos_creature_equip, crtPart, 255);
    SetDirtyFlag();
    OnBagChanged();
    return true;
}

// Takes an item off the active pet into a room cell. An occupied cell becomes a swap through
// CrtEquip, which then applies its own checks on the pet and keeps the count.
bool SPlayerItemList::CrtUnEquip(int32_t crtPart, SItemPos dst) {
    SPlayer* player = GetBelongPlayer();
    SInventory* room = GetRoom(CorePos2coreRoom(dst.pos));
    if (player == nullptr || crtPart < 0 || crtPart >= crtequippart_num || room == nullptr ||
        !room->CheckPosValid(dst.x, dst.y))
        return false;
    SCreatureList& pets = player->GetCreatureList();
    SItem* item = pets.GetActiveCrtEquipItem(crtPart);
    if (item == nullptr) return false;
    if (GetItemFromPlace(dst) != nullptr) return CrtEquip(dst, crtPart);
    const auto entry = m_Items.find(item->GetID());
    if (entry == m_Items.end()) return false;
    pets.ActiveCrtDoChgEquip(crtPart, -1);
    if (!room->PlaceItem(dst.x, dst.y, item->GetPoolIndex(), m_PlayerIndex)) {
        // The pet gets its item back when the room refuses it; the count has not been lowered yet,
        // so it still matches.
        pets.ActiveCrtDoChgEquip(crtPart, item->GetPoolIndex());
        return false;
    }
    entry->second.pos = dst;
    --m_CrtEquipCount;
    SendMoveItem(pos_creature_equip, crtPart, 0, dst.pos, dst.x, dst.y);
    SetDirtyFlag();
    OnBagChanged();
    return true;
}

// Changes the slot alone: rooms and list positions are the callers' work, as is OnEquipChanged
// afterwards. An item of -1 empties the slot.
void SPlayerItemList::DoChgEquip(int32_t part, int32_t item) {
    if (!IsPart(part) || GetBelongPlayer() == nullptr) return;
    if (SItem* old = GetEquipment(part)) {
        // The old item is disabled while it still sits in its slot, before the slot is cleared.
        if (old->IsEnabled() != 0) old->Enable(0);
    }
    m_Equips[part] = -1;
    // Marks the lights that depend on this part for the next refresh. Part 20, for example, marks
    // the three equipment kinds, while a part below 18 other than the weapon's marks none.
    if (part == Itemdef::itempart_val_atker) {
        for (int32_t kind : {kLightArms, kLightArmsStone, kLightArmsSoul}) MakeLightDirtyFlag(kind);
    } else if (part >= kFirstLightPart) {
        for (int32_t kind : {kLightEquip, kLightEquipStone, kLightEquipSoul}) MakeLightDirtyFlag(kind);
    }
    SItem* enabled = nullptr;
    if (SItem* worn = SGetLiveItem(item)) {
        m_Equips[part] = item;
        worn->SetOwner(m_PlayerIndex);
        // An item that is not valid now is still worn, only disabled; ChkEquips enables it once it
        // becomes valid.
        if (worn->IsValidEquip()) {
            worn->Enable(1);
            enabled = worn;
        }
    }
    // Passing the item just enabled spares it a second switch off and on. If the weapon changes
    // under worn florid arms, the shown item is a different one and is applied again.
    if (part == kPartFloridArms || part == Itemdef::itempart_val_atker) RefreshWeaponLook(enabled);
}

// Brings everything derived from the slots up to date after a change. Without a body the monitors
// still run, with index -1.
void SPlayerItemList::OnEquipChanged(int32_t notifyClient, int32_t refreshFigure) {
    SPlayer* player = GetBelongPlayer();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    const int32_t bodyIndex = body != nullptr ? body->GetIndex() : -1;
    m_BasicMonitor.Update(bodyIndex, m_Equips);
    m_ArmorsetMonitor.Update(bodyIndex, m_Equips);
    if (body != nullptr) {
        body->GetStatusList().OnCommonEvent(kEquipChangedEvent, 0, 0);
        if (refreshFigure != 0) m_Figure = body->GetFigure(2, false);
    }
    m_EquipChgTime = SGetMilliSecondes();
    // Zero means that no change is waiting for ContributeEquipScore, so a clock reading of 0 is
    // stored as 1.
    if (m_EquipChgTime == 0) m_EquipChgTime = 1;
    if (notifyClient != 0 && player != nullptr) SSendClientCall(m_PlayerIndex, "OnEquipChg");
}

// Brings each worn item's enabled flag in line with its validity in both directions. However many
// items flip, OnEquipChanged runs once, after the loop.
void SPlayerItemList::ChkEquips() {
    bool changed = false;
    for (int32_t part = 0; part < itempart_num; ++part) {
        SItem* item = GetEquipment(part);
        if (item == nullptr) continue;
        const bool valid = item->IsValidEquip();
        if (item->IsEnabled() != 0 && !valid) {
            item->Enable(0);
            changed = true;
        } else if (item->IsEnabled() == 0 && valid) {
            item->Enable(1);
            changed = true;
        }
    }
    if (changed) OnEquipChanged(1, 1);
    // Runs even if nothing flipped here, because Equip or UnEquip may have stamped a change
    // earlier.
    ContributeEquipScore();
}

// Sends the total within 3000 ms of the last change and then clears the stamp, so one change is
// reported once. A change at 10000 is sent by a call at 12500; a call at 13500 sends nothing.
void SPlayerItemList::ContributeEquipScore() {
    SPlayer* player = GetBelongPlayer();
    if (m_EquipChgTime == 0 || player == nullptr) return;
    if (SGetMilliSecondes() - m_EquipChgTime > kEquipScoreWindow) return;
    player->GetRankAgent().SetScore(kEquipScoreKind, CalcTotalEquipVal(), -1, 0);
    m_EquipChgTime = 0;
}

// Sums in 64 bits and caps the result: two items worth 1500000000 each make 3000000000, which is
// returned as 2147483647. Disabled items count too.
int32_t SPlayerItemList::CalcTotalEquipVal() const {
    int64_t sum = 0;
    for (int32_t part = 0; part < itempart_num; ++part) {
        if (SItem* item = GetEquipment(part)) sum += item->GetValue();
    }
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// With a setting of 3, hits 3, 6 and 9 wear something. The part is drawn at random, so a draw that
// lands on an empty slot or a worn-out item costs nothing on that hit.
void SPlayerItemList::OnDamaged() {
    ++m_HitCnt;
    int32_t every = SPlayerCommonVar(kPlayerAbradeHitCnt);
    // Also keeps the modulo below from dividing by zero.
    if (every < 1) every = kAbradeHitCntDefault;
    if (m_HitCnt % uint32_t(every) != 0) return;
    SItem* item = GetEquipment(kWearFirstPart + SLogicRand(kWearParts));
    if (item != nullptr && item->GetMaxDurability() > 0 && item->GetDurability() > 0) item->Abrade(1);
}

// Wears one random part of 17..27 by a given amount, independent of the hit counter. Durability
// stops at 0: 5 left and an amount of 8 gives 0. Amounts of 0 or less are refused, so this cannot
// repair.
void SPlayerItemList::Abrade(int32_t /*mode*/, int32_t amount) {
    SItem* item = GetEquipment(kWearFirstPart + SLogicRand(kWearParts));
    if (item == nullptr || item->GetMaxDurability() <= 0 || item->GetDurability() <= 0 || amount <= 0) return;
    const int32_t left = item->GetDurability() - amount;
    item->ChgDurability(left > 0 ? left : 0);
}

// Adds a delta of either sign and clamps to 0..maximum: at 90 of 100, +25 gives 100 and -120 gives
// 0. The 64-bit sum keeps a large delta from overflowing before the clamp.
void SPlayerItemList::ModDurabilityByID(uint32_t id, int32_t delta, int32_t removeAtZero) {
    SItem* item = SearchID(id);
    if (item == nullptr) return;
    const int64_t value = int64_t(item->GetDurability()) + delta;
    item->ChgDurability(
        value > 0 ? int32_t(value > item->GetMaxDurability() ? item->GetMaxDurability() : value) : 0);
    // Removal takes the whole stack, so the item must not be used after this.
    if (item->GetDurability() == 0 && removeAtZero != 0) RemoveCount(id, item->GetItemCount(), 1, -1, 0);
}

// The meaning of x depends on pos: a part for worn equipment, a cell index for the item box. Other
// positions do nothing. Medicine is removed when it reaches 0, other items stay at 0.
void SPlayerItemList::ModDurabilityByPlace(int32_t pos, int32_t x, int32_t delta) {
    SItem* item = nullptr;
    if (pos == pos_equip)
        item = GetEquipment(x);
    else if (pos == pos_room_itembox)
        item = SGetLiveItem(m_Rooms[room_itembox].GetItem(x));
    if (item != nullptr) ModDurabilityByID(item->GetID(), delta, item->GetGenre() == item_medicine ? 1 : 0);
}
