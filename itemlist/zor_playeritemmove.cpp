// Moving, swapping, merging and splitting items between the cells, rooms and equipment of
// one item list, with the bag rules that grow and shrink the item box and the store, and the
// client requests of families 13 (move) and 14 (split).
#include <cstring>

#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_itemrequestproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr int32_t kSplitLogReason = 38;
// Pairs of equipment parts: DefaultEquipPart falls back to the second number when the first part
// is taken.
constexpr int32_t kDetailPairs[][2] = {{20, 26}, {24, 25}, {29, 30}};

// The two equipment places are addressed by part number in x alone. Other places are treated as
// rooms with x and y cells and must pass the room checks of ExchangePrecheck.
bool IsRoomPos(int32_t pos) {
    return pos != pos_equip && pos != pos_creature_equip;
}

bool IsStore(int32_t pos) {
    return pos == pos_room_store || pos == pos_room_store_extend;
}

}  // namespace

// The reads below use 11 bytes: the skipped first one, then for each end a place (1), x (2) and y
// (2). The coordinates are signed, so a client can send -1 as the destination x to leave the
// equipment part open.
void SPlayerItemList::ProcessMoveItem(const uint8_t* data, int32_t length) {
    if (data == nullptr || length != kMoveRequestLength) return;
    SByteReader in(data, size_t(length));
    in.Skip(1);
    const uint8_t srcPos = in.U8();
    const int16_t srcX = in.I16(), srcY = in.I16();
    const uint8_t dstPos = in.U8();
    const int16_t dstX = in.I16(), dstY = in.I16();
    // Limits the places a client may name. Exchange does not repeat this test, so code that calls
    // it directly must choose its places itself.
    if (!IsPlaceMaualable(srcPos) || !IsPlaceMaualable(dstPos)) return;
    Exchange(srcPos, srcX, srcY, dstPos, dstX, dstY);
}

void SPlayerItemList::ProcessSplitItem(const uint8_t* data, int32_t length) {
    if (data == nullptr || length != kSplitRequestLength) return;
    SByteReader in(data, size_t(length));
    in.Skip(1);
    const uint8_t srcPos = in.U8();
    const int16_t srcX = in.I16(), srcY = in.I16();
    const uint8_t dstPos = in.U8();
    const int16_t dstX = in.I16(), dstY = in.I16();
    // Taken as sent, sign included; DoSplitItem refuses zero, negative counts and anything not
    // below the size of the stack.
    const int32_t count = in.I32();
    if (!IsPlaceMaualable(srcPos) || !IsPlaceMaualable(dstPos)) return;
    Split(srcPos, srcX, srcY, dstPos, dstX, dstY, count);
}

void SPlayerItemList::Exchange(int32_t srcPos, int32_t srcX, int32_t srcY, int32_t dstPos, int32_t dstX,
                               int32_t dstY) {
    ExchangeItem({srcPos, srcX, srcY}, {dstPos, dstX, dstY});
}

// Works in three stages: ExchangePrecheck only tests, the case of the source place picks the
// permitted destinations and moves, and OnExchangeDone follows up only after success. A pair of
// places that the switch does not list does nothing.
void SPlayerItemList::ExchangeItem(SItemPos src, SItemPos dst) {
    if ((src.pos == dst.pos && src.x == dst.x && src.y == dst.y) || src.pos >= pos_room_num || src.pos < 0)
        return;
    if (!ExchangePrecheck(src, dst)) return;
    const int32_t dstRoom = CorePos2coreRoom(dst.pos);
    bool done = false;
    switch (src.pos) {
        // For worn equipment src.x is the part, not a column.
        case pos_equip:
            done = (dst.pos == pos_room_itembox || dst.pos == pos_room_store) && UnEquip(src.x, dst);
            break;
        case pos_room_itembox:
            // Here dst.x is a part number. ExchangePrecheck resolves -1 to a default part for its
            // own test only, so Equip still receives the -1.
            if (dst.pos == pos_equip)
                done = Equip(src, dst.x);
            else if (dst.pos == pos_creature_equip)
                done = CrtEquip(src, dst.x);
            else if (dst.pos == pos_room_itembox || dst.pos == pos_room_store || dst.pos == pos_room_trade ||
                     dst.pos == pos_room_itembox_extend || dst.pos == pos_room_store_extend ||
                     dst.pos == pos_room_ride_bag)
                done = DoExchangeItem(room_itembox, src, dstRoom, dst);
            break;
        case pos_room_store:
            if (dst.pos == pos_equip)
                done = Equip(src, dst.x);
            else if (dst.pos == pos_creature_equip)
                done = CrtEquip(src, dst.x);
            else if (dst.pos == pos_room_itembox || dst.pos == pos_room_store ||
                     dst.pos == pos_room_store_extend)
                done = DoExchangeItem(room_store, src, dstRoom, dst);
            break;
        // An offered item can go only to the item box or to another cell of the offer; reaching
        // the store takes a second move.
        case pos_room_trade:
            if (dst.pos == pos_room_itembox || dst.pos == pos_room_trade)
                done = DoExchangeItem(room_trade, src, dstRoom, dst);
            break;
        case pos_room_itembox_extend:
            if (dst.pos == pos_room_itembox || dst.pos == pos_room_itembox_extend)
                done = DoExchangeItem(room_itembox_extend, src, dstRoom, dst);
            break;
        case pos_room_store_extend:
            if (dst.pos == pos_room_store || dst.pos == pos_room_store_extend)
                done = DoExchangeItem(room_store_extend, src, dstRoom, dst);
            break;
        case pos_room_taskbox:
            if (dst.pos == pos_room_taskbox) done = DoExchangeItem(room_taskbox, src, room_taskbox, dst);
            break;
        case pos_room_ride_bag:
            if (dst.pos == pos_room_itembox || dst.pos == pos_room_ride_bag)
                done = DoExchangeItem(room_ride_bag, src, dstRoom, dst);
            break;
        // The item box case does not list this bag as a destination, so a move between the two has
        // to start here.
        case pos_room_treasure_bag:
            if (dst.pos == pos_room_itembox || dst.pos == pos_room_treasure_bag)
                done = DoExchangeItem(room_treasure_bag, src, dstRoom, dst);
            break;
        case pos_creature_equip:
            done = (dst.pos == pos_room_itembox || dst.pos == pos_room_store) && CrtUnEquip(src.x, dst);
            break;
        default:
            break;
    }
    if (done) OnExchangeDone(src, dst);
}

// Requires the room cell and m_Items to agree. An item that lies in the cell but is listed
// elsewhere, or not at all, counts as absent, and ExchangePrecheck then refuses the move.
const SItem* SPlayerItemList::ListedItemAt(const SItemPos& place) const {
    const SItem* item = GetItemFromPlace(place);
    if (item == nullptr) return nullptr;
    const auto entry = m_Items.find(item->GetID());
    if (entry == m_Items.end()) return nullptr;
    const SItemPos& listed = entry->second.pos;
    return listed.pos == place.pos && listed.x == place.x && listed.y == place.y ? item : nullptr;
}

// For an item of part 20 the answer is 20 while that part is free and 26 once it is taken, even if
// 26 is taken too; the move then swaps with what is worn there. Creature equipment bypasses the
// pairs.
int32_t SPlayerItemList::DefaultEquipPart(const SItem& item) const {
    const int32_t part = item.GetEquipPartType();
    if (item.GetEquipSubType() == equip_sub_type_creature) return part;
    for (const auto& pair : kDetailPairs) {
        if (part == pair[0] && IsEquipHaveItem(pair[0])) return pair[1];
    }
    return part;
}

// Decides before anything moves whether the room can take the change of size that OnExchangeDone
// applies afterwards. Moves that involve no bag slot, or stay between slots of one kind, pass.
bool SPlayerItemList::BagMoveAllowed(const SItemPos& src, const SItemPos& dst) const {
    const SItem* moving = GetItemFromPlace(src);
    const SItem* there = GetItemFromPlace(dst);
    // Growing needs no test. Shrinking by n cells needs the last n to be empty, or their items
    // would end up outside the active size.
    const auto tailFree = [&](int32_t room, int32_t delta) {
        return delta >= 0 || m_Rooms[room].IsTailEmpty(-delta);
    };
    // Into a bag slot: the bag must serve the room; the room must keep its tail free.
    const auto intoSlot = [&](int32_t room, int32_t slotRoom, bool checkCapacity) {
        const int32_t cells = BagExtend(moving, slotRoom);
        // An item that adds no cells for this slot is no bag here, so it cannot enter the slot.
        if (cells < 1) return false;
        if (checkCapacity && m_Rooms[room].GetActiveSize() + cells > m_Rooms[room].GetCapacity())
            return false;
        // Replacing a 20-cell bag with a 12-cell one gives 12 - 20 = -8, so the last 8 cells must
        // be empty. A bag coming from that same room still lies in its cell now, so it may not be
        // in those 8 either; the old bag will land there.
        return tailFree(room, cells - BagExtend(there, slotRoom));
    };
    // Out of a bag slot into the room it serves: only a bag may come back in exchange.
    const auto outOfSlot = [&](int32_t room, int32_t slotRoom) {
        if (there != nullptr && BagExtend(there, slotRoom) < 1) return false;
        const int32_t delta = BagExtend(there, slotRoom) - BagExtend(moving, slotRoom);
        if (delta >= 0) return true;
        // The removed bag needs a cell that survives the shrinking. With width 10, 60 active cells
        // and a 20-cell bag leaving, 40 remain: (9,3) is cell 39 and passes, (3,4) is cell 43 and
        // is refused.
        const int32_t cell = dst.y * m_Rooms[room].GetWidth() + dst.x;
        return tailFree(room, delta) && cell < m_Rooms[room].GetActiveSize() + delta;
    };
    if (src.pos == pos_room_itembox && dst.pos == pos_room_itembox_extend)
        return intoSlot(room_itembox, room_itembox_extend, true);
    if (src.pos == pos_room_itembox_extend && dst.pos == pos_room_itembox)
        return outOfSlot(room_itembox, room_itembox_extend);
    // A bag for the store may come straight from the item box, but the room that changes size is
    // the store in both cases.
    if ((src.pos == pos_room_store || src.pos == pos_room_itembox) && dst.pos == pos_room_store_extend)
        return intoSlot(room_store, room_store_extend, false);
    if (src.pos == pos_room_store_extend && dst.pos == pos_room_store)
        return outOfSlot(room_store, room_store_extend);
    return true;
}

// Changes nothing, so ExchangeItem can stop at any failed test without having to undo a step.
bool SPlayerItemList::ExchangePrecheck(SItemPos src, SItemPos dst) const {
    SPlayer* player = GetBelongPlayer();
    if (player == nullptr) return false;
    // Equipment sources have no room cell to look up; they are tested further down.
    if (IsRoomPos(src.pos) && (GetRoom(CorePos2coreRoom(src.pos)) == nullptr || ListedItemAt(src) == nullptr))
        return false;
    if (IsRoomPos(dst.pos)) {
        const SInventory* room = GetRoom(CorePos2coreRoom(dst.pos));
        if (room == nullptr || !room->CheckPosValid(dst.x, dst.y)) return false;
        // DoExchangeItem writes a new position into m_Items for a swapped occupant, so one that is
        // not listed at this cell is refused.
        if (GetItemFromPlace(dst) != nullptr && ListedItemAt(dst) == nullptr) return false;
    }
    // The offer changes while the trade is open; an item is taken out of it also while no trade
    // runs, so that one a cancelled trade left there is never stuck.
    if (src.pos == pos_room_trade || dst.pos == pos_room_trade) {
        const int32_t state = player->GetTrade().GetState();
        if (dst.pos == pos_room_trade) {
            const SItem* moving = GetItemFromPlace(src);
            if (state != SPlayerTrade::kOpen || moving == nullptr || !moving->CurCanExchange()) return false;
        } else if (state != SPlayerTrade::kOpen && state != SPlayerTrade::kIdle) {
            return false;
        }
        // Taking an item out onto an occupied cell can swap the occupant into the offer, so the
        // occupant must be tradable as well.
        const SItem* lying = src.pos == pos_room_trade ? GetItemFromPlace(dst) : nullptr;
        if (lying != nullptr && !lying->CurCanExchange()) return false;
    }
    if (IsStore(src.pos) || IsStore(dst.pos)) {
        if (player->GetSvrUIState().GetCurUIType() != player_svr_ui_repository) return false;
        if (IsStore(dst.pos)) {
            // Worn equipment is looked up by its part, everything else by place. An item that is
            // locked itself stays out of the store, which is separate from the password lock.
            const SItem* moving = src.pos == pos_equip ? GetEquipment(src.x) : GetItemFromPlace(src);
            if (moving == nullptr || moving->IsLocked()) return false;
        }
    }
    if (!BagMoveAllowed(src, dst)) return false;
    if ((src.pos == pos_room_itembox || src.pos == pos_room_store) &&
        (dst.pos == pos_equip || dst.pos == pos_creature_equip)) {
        const SItem* item = GetItemFromPlace(src);
        if (item == nullptr || item->GetGenre() != item_equip) return false;
        const int32_t part = dst.x == -1 ? DefaultEquipPart(*item) : dst.x;
        if (!CanEquip(item, part)) return false;
    }
    if ((src.pos == pos_equip || src.pos == pos_creature_equip) &&
        (dst.pos == pos_room_itembox || dst.pos == pos_room_store)) {
        // The conditional spans the whole test: for worn equipment the part must hold an item,
        // while for creature equipment only the range of the part number is checked.
        if (src.pos == pos_equip ? GetEquipment(src.x) == nullptr : src.x < 0 || src.x >= crtequippart_num)
            return false;
        const SItem* there = GetItemFromPlace(dst);
        // Taking a piece off onto an occupied cell puts the occupant on in exchange, so it must
        // fit the part being vacated.
        if (there != nullptr && !CanEquip(there, src.x)) return false;
    }
    if ((src.pos == pos_room_itembox || src.pos == pos_room_store) && dst.pos == pos_room_stone) return false;
    return true;
}

// After a true result source may already be destroyed, so a caller must not use it again. When the
// target cannot stack, nothing is changed and false is returned.
bool SPlayerItemList::MergeStacks(int32_t srcRoom, SItem& source, int32_t dstRoom, SItem& target) {
    const int32_t limit = target.GetMaxStackCount();
    if (limit < 2) return false;
    const int32_t sourceWeight = source.GetItemWeight();
    const int32_t targetWeight = target.GetItemWeight();
    // Added in 64 bits so that two large counts cannot overflow before the comparison with the
    // limit.
    const int64_t sum = int64_t(source.GetItemCount()) + target.GetItemCount();
    if (sum <= limit) {
        target.ChgAutoSyncAttr(itemattr_count, int32_t(sum));
        m_Rooms[dstRoom].ModWeight(target.GetItemWeight() - targetWeight);
        // The id is copied because source no longer exists after DestoryItem, yet the client
        // message needs it. The item leaves the list before it is destroyed, so no entry refers to
        // a dead item.
        const uint32_t id = source.GetID();
        ExchangeRmv(id);
        SItemMgr::DestoryItem(source.GetPoolIndex());
        SendRemoveItem(id, 0);
        return true;
    }
    // With a limit of 20, moving 15 onto 12 gives a sum of 27 and a rest of 7: the target becomes
    // 20 and the source keeps 7.
    const int32_t rest = int32_t(sum - limit);
    // A full target would make that rule change nothing, so the counts trade places instead: 5
    // moved onto 20 leaves 20 at the source and 5 at the target.
    if (target.GetItemCount() >= limit) {
        source.ChgAutoSyncAttr(itemattr_count, limit);
        target.ChgAutoSyncAttr(itemattr_count, rest);
    } else {
        target.ChgAutoSyncAttr(itemattr_count, limit);
        source.ChgAutoSyncAttr(itemattr_count, rest);
    }
    // The old weights were read before the counts changed, so just the difference is booked to
    // each room.
    m_Rooms[srcRoom].ModWeight(source.GetItemWeight() - sourceWeight);
    m_Rooms[dstRoom].ModWeight(target.GetItemWeight() - targetWeight);
    return true;
}

// What lies at the destination picks one of three ways: a stack that combines is merged, another
// item is swapped, and an empty cell takes a plain move. A false result comes before the client
// message and the dirty flag.
bool SPlayerItemList::DoExchangeItem(int32_t srcRoom, SItemPos src, int32_t dstRoom, SItemPos dst) {
    SInventory* from = GetRoom(srcRoom);
    SInventory* to = GetRoom(dstRoom);
    SItem* source = GetItemFromPlace(src);
    if (from == nullptr || to == nullptr || source == nullptr) return false;
    const int32_t sourceIndex = source->GetPoolIndex();
    SItem* target = GetItemFromPlace(dst);
    if (target != nullptr && target->CanCombine(*source)) {
        if (!MergeStacks(srcRoom, *source, dstRoom, *target)) return false;
    } else if (target != nullptr) {
        const int32_t targetIndex = target->GetPoolIndex();
        // Both cells are cleared before either item is placed, so that neither item blocks the
        // other, which matters most when both lie in the same room.
        from->PickUpItem(sourceIndex, src.x, src.y);
        to->PickUpItem(targetIndex, dst.x, dst.y);
        if (!to->PlaceItem(dst.x, dst.y, sourceIndex, m_PlayerIndex) ||
            !from->PlaceItem(src.x, src.y, targetIndex, m_PlayerIndex)) {
            // Either placement may be the one that failed, so both items are lifted again before
            // each goes back to its old cell.
            to->PickUpItem(sourceIndex, dst.x, dst.y);
            from->PickUpItem(targetIndex, src.x, src.y);
            from->PlaceItem(src.x, src.y, sourceIndex, m_PlayerIndex);
            to->PlaceItem(dst.x, dst.y, targetIndex, m_PlayerIndex);
            return false;
        }
        // The list is updated only after both placements succeeded. Until then a rollback needs to
        // restore just the cells, and ListedItemAt keeps finding both items.
        m_Items[source->GetID()].pos = dst;
        m_Items[target->GetID()].pos = src;
    } else {
        from->PickUpItem(sourceIndex, src.x, src.y);
        if (!to->PlaceItem(dst.x, dst.y, sourceIndex, m_PlayerIndex)) {
            from->PlaceItem(src.x, src.y, sourceIndex, m_PlayerIndex);
            return false;
        }
        m_Items[source->GetID()].pos = dst;
    }
    SendMoveItem(src.pos, src.x, src.y, dst.pos, dst.x, dst.y);
    SetDirtyFlag();
    const auto bagRoom = [](int32_t room) { return room == room_itembox || room == room_taskbox; };
    // Moves within one room skip OnBagChanged, and so do moves that touch neither the item box nor
    // the task box: item box to store calls it, store to store extension does not.
    if (srcRoom != dstRoom && (bagRoom(srcRoom) || bagRoom(dstRoom))) OnBagChanged();
    return true;
}

// Runs after the move, so dst holds the moved item and src holds whatever came back in exchange,
// if anything did.
void SPlayerItemList::OnExchangeDone(SItemPos src, SItemPos dst) {
    // Two separate tests, because a move inside the offer changes two cells and both have to be
    // synced.
    if (src.pos == pos_room_trade) SyncTradeOppositeItem(src);
    if (dst.pos == pos_room_trade) SyncTradeOppositeItem(dst);
    if (src.pos == pos_room_trade || dst.pos == pos_room_trade)
        if (SPlayer* player = GetBelongPlayer()) player->GetTrade().UnlockOpsite();
    // These names fit moves into a bag slot. For moves out of one, inSlot is what lies in the room
    // cell and inRoom what now sits in the slot, hence the reversed subtraction in those branches.
    // The result is new minus old: a 20-cell bag replacing a 12-cell one grows the room by 8.
    const SItem* inSlot = GetItemFromPlace(dst);
    const SItem* inRoom = GetItemFromPlace(src);
    if (src.pos == pos_room_itembox && dst.pos == pos_room_itembox_extend)
        ModRoomSize(room_itembox, BagExtend(inSlot, room_itembox) - BagExtend(inRoom, room_itembox));
    else if (src.pos == pos_room_itembox_extend && dst.pos == pos_room_itembox)
        ModRoomSize(room_itembox, BagExtend(inRoom, room_itembox) - BagExtend(inSlot, room_itembox));
    else if ((src.pos == pos_room_store || src.pos == pos_room_itembox) && dst.pos == pos_room_store_extend)
        ModRoomSize(room_store, BagExtend(inSlot, room_store) - BagExtend(inRoom, room_store));
    else if (src.pos == pos_room_store_extend && dst.pos == pos_room_store)
        ModRoomSize(room_store, BagExtend(inRoom, room_store) - BagExtend(inSlot, room_store));
}

void SPlayerItemList::Split(int32_t srcPos, int32_t srcX, int32_t srcY, int32_t dstPos, int32_t dstX,
                            int32_t dstY, int32_t count) {
    SplitItem({srcPos, srcX, srcY}, {dstPos, dstX, dstY}, count);
}

void SPlayerItemList::SplitItem(SItemPos src, SItemPos dst, int32_t count) {
    // Comparing x and y without the place is enough, since both branches below stay inside one
    // room.
    if (src.x == dst.x && src.y == dst.y) return;
    if (src.pos == pos_room_itembox && dst.pos == pos_room_itembox)
        DoSplitItem(room_itembox, src, room_itembox, dst, count);
    else if (src.pos == pos_room_taskbox && dst.pos == pos_room_taskbox)
        DoSplitItem(room_taskbox, src, room_taskbox, dst, count);
}

// Tops up a stack already lying at the destination, or creates a second item for an empty cell.
// Only the second way needs a rollback, because there the source is reduced before the new item
// has found its place.
bool SPlayerItemList::DoSplitItem(int32_t srcRoom, SItemPos src, int32_t dstRoom, SItemPos dst,
                                  int32_t count) {
    if (GetBelongPlayer() == nullptr) return false;
    SInventory* from = GetRoom(srcRoom);
    SInventory* to = GetRoom(dstRoom);
    // ListedItemAt returns a const item, so it serves as the test and GetItemFromPlace supplies
    // the one that can be changed.
    SItem* source = ListedItemAt(src) != nullptr ? GetItemFromPlace(src) : nullptr;
    // At least one piece must stay behind: a stack of 10 can be split by 1 to 9, and taking all 10
    // is left to a move.
    if (from == nullptr || to == nullptr || !to->CheckPosValid(dst.x, dst.y) || source == nullptr ||
        count <= 0 || count >= source->GetItemCount())
        return false;
    const int32_t sourceWeight = source->GetItemWeight();
    if (SItem* target = GetItemFromPlace(dst)) {
        if (!target->IsSameParitcularItem(*source) || !target->CanCombine(*source)) return false;
        // Here room is the free space in the target stack. With a limit of 20, a target of 15 and
        // a count of 8, only 5 are moved and the other 3 stay in the source; a full target ends
        // the split.
        const int32_t room = target->GetMaxStackCount() - target->GetItemCount();
        const int32_t moved = count < room ? count : room;
        if (moved <= 0) return false;
        const int32_t targetWeight = target->GetItemWeight();
        source->ChgAutoSyncAttr(itemattr_count, source->GetItemCount() - moved);
        target->ChgAutoSyncAttr(itemattr_count, target->GetItemCount() + moved);
        from->ModWeight(source->GetItemWeight() - sourceWeight);
        to->ModWeight(target->GetItemWeight() - targetWeight);
        SetDirtyFlag();
        OnBagChanged();
        return true;
    }
    const int32_t index = SItemMgr::CreateItem(source->GetTemplateId(), count, 0, "");
    SItem* made = SGetLiveItem(index);
    if (made == nullptr) return false;
    SItemTransferDataV3 record;
    // The record is read before the source's use times are raised below, so it shows the source as
    // it was. The UUID and the count are set after the record is applied, replacing whatever it
    // carries for them.
    source->GetItemtransfersData(record);
    made->SetItemtransfersData(record);
    made->RegenUUID();
    made->SetAttrNoSync(itemattr_count, count);
    // Kept for the rollback, because the next line overwrites the source's use times with the
    // maximum.
    const int32_t sourceUses = source->GetAutoSyncAttr(itemattr_usetimes);
    source->ChgAutoSyncAttr(itemattr_usetimes, source->GetMaxUseTimes());
    source->ChgAutoSyncAttr(itemattr_count, source->GetItemCount() - count);
    // The source gives up its pieces and their weight before DoAdd, so the room does not carry
    // them twice while the new item is being added.
    from->ModWeight(source->GetItemWeight() - sourceWeight);
    SItemAddFeedback feedback;
    if (!DoAdd(index, {CoreRoom2corePos(dstRoom), dst.x, dst.y}, item_gain_type_split, &feedback, 1)) {
        // Undoes the split: the new item is destroyed, and the source gets back its count, its use
        // times and its weight.
        SItemMgr::DestoryItem(index);
        source->ChgAutoSyncAttr(itemattr_count, source->GetItemCount() + count);
        source->ChgAutoSyncAttr(itemattr_usetimes, sourceUses);
        from->ModWeight(source->GetItemWeight() - sourceWeight);
        return false;
    }
    if (made->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
        SLogicLogHelper::LogPlayerAddItem(m_PlayerIndex, feedback.index, kSplitLogReason, feedback.merged, 0,
                                          count, nullptr);
    SetDirtyFlag();
    OnBagChanged();
    return true;
}

// The message is 1 byte of type, then place (1), x (2) and y (1) for each end, 9 bytes in all.
// Here y has one byte, whereas the requests carry it in two.
void SPlayerItemList::SendMoveItem(int32_t srcPos, int32_t srcX, int32_t srcY, int32_t dstPos, int32_t dstX,
                                   int32_t dstY) {
    uint8_t msg[9];
    SByteWriter(msg, sizeof msg)
        .U8(kS2CMoveItem)
        .U8(uint32_t(srcPos))
        .U16(uint32_t(srcX))
        .U8(uint32_t(srcY))
        .U8(uint32_t(dstPos))
        .U16(uint32_t(dstX))
        .U8(uint32_t(dstY));
    SendToOwner(msg, sizeof msg);
}
