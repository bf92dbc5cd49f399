// The item list's side of using an item: the client's use request, the use now or after the
// item's use time, the item in use, what is logged, the removal of a spent item, and the
// cooldowns that items of one group share.
#include <cstring>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_itemrequestproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "player/zor_wplayeractiondelayer.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"

namespace {

// The ten bytes are two U8 fields, then the group and the duration at four bytes each. A field
// added to the message has to raise this length as well.
constexpr uint32_t kGroupCoolDownLength = 10;
constexpr uint8_t kGroupCoolDownStarted = 0;
constexpr uint8_t kGroupCoolDownRemoved = 1;
constexpr int32_t kSpyActionUseItem = 3;
constexpr int kComItemEventUse = 54;
constexpr int32_t kCostReasonUse = 1;
constexpr int32_t kDestroyReasonUse = 43;
constexpr int32_t kDelayedUseParam = -1;  // the parameter of a use that waited or a use by condition

}  // namespace

// Splits the request by cost: an item without a premium cost, or with nothing packed inside, goes
// straight to EatMecidine, while a paid pack takes the payment route. The exact length check comes
// first because the reads take 1 + 4 + 4 + 4 = 13 bytes from the client's data.
void SPlayerItemList::ProcessUseItem(const uint8_t* data, int32_t length) {
    if (GetBelongPlayer() == nullptr || data == nullptr || length != kUseRequestLength) return;
    SByteReader in(data, size_t(length));
    in.Skip(1);
    const uint32_t id = in.U32();
    const int32_t target = in.I32();
    const int32_t param = in.I32();
    SItem* item = SearchID(id);
    if (item == nullptr) return;
    const int32_t cost = item->GetUseItemCostIB();
    if (cost <= 0 || item->GetPackItems().empty()) {
        EatMecidine(id, target, param);
        return;
    }
    // A pack opened for premium currency is opened by the payment's answer; one such payment
    // waits at a time.
    if (m_PendingCashOp != kCashOpNone || !item->ChkCanUnPackItem(1)) return;
    // The pending mark is set only when the request was accepted. A refused request leaves
    // m_PendingCashOp as it was, so the player can try again.
    if (GetBelongPlayer()->GetIBAgent().ReqUseItemCostIBOp(cost, id, uint32_t(target), param) != 0)
        m_PendingCashOp = kCashOpUseItem;
}

// Checks the use, then either queues it or carries it out at once. True means the use was started,
// not that the item took effect: the result of the immediate use is not passed on.
bool SPlayerItemList::EatMecidine(uint32_t itemId, int32_t target, int32_t param) {
    SPlayer* owner = GetBelongPlayer();
    SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    const auto entry = m_Items.find(itemId);
    if (body == nullptr || !UsedFrom(entry)) return false;
    SItem* item = SGetLiveItem(entry->second.index);
    if (item == nullptr || ChkUseItem(item, target, param) != item_string_use_sucess) return false;
    // Read before the use, because an immediate use of the last unit destroys the item and
    // OnTakeDrug still needs the value afterwards.
    const int32_t useAct = item->GetUseAct();
    if (item->GetActionTime() >= 1) {
        SPlayerDelayedAction action(m_PlayerIndex, kDelayedUseItem, item->GetActionTime(),
                                    kDelayedShowUseItem);
        // The action carries the item's id rather than a pointer or an iterator, since the item
        // may be moved or destroyed while the action waits.
        action.SetParam(1, int32_t(itemId));
        action.SetParam(2, target);
        action.SetParam(3, kDelayedUseParam);
        owner->GetActionDelayer().NewAction(action, 0);
    } else {
        DirectEatMecidineLocal(entry, target, param);
    }
    body->OnTakeDrug(useAct);
    return true;
}

bool SPlayerItemList::UsedFrom(SItemIndex::const_iterator entry) const {
    return entry != m_Items.end() &&
           (entry->second.pos.pos == pos_room_itembox || entry->second.pos.pos == pos_room_taskbox);
}

bool SPlayerItemList::DirectEatMecidine(uint32_t itemId, int32_t target, int32_t param) {
    return DirectEatMecidineLocal(m_Items.find(itemId), target, param);
}

bool SPlayerItemList::DirectEatMecidineLocal(SItemIndex::iterator entry, int32_t target, int32_t param) {
    SPlayer* owner = GetBelongPlayer();
    // A use that waited may find its item moved meanwhile: it is used only where a use starts.
    if (!UsedFrom(entry) || owner == nullptr) return false;
    // The id, the pool index and the room are copied out here because Use may change the list.
    // Nothing after Use reads the entry again.
    const uint32_t id = entry->first;
    const int32_t index = entry->second.index;
    const bool inItemBox = entry->second.pos.pos == pos_room_itembox;
    SItem* item = SGetLiveItem(index);
    if (item == nullptr || ChkUseItem(item, target, param) != item_string_use_sucess) return false;
    const int32_t weight = item->GetItemWeight();
    if (!BeginUseItem(item)) return false;
    item->Use(m_PlayerIndex, uint32_t(target), param);
    EndUseItem();
    // The room's weight is corrected by the difference the use made: a stack that weighed 50 and
    // now weighs 40 gives ModWeight(-10). Items in the task box leave the item box's weight alone.
    if (inItemBox) m_Rooms[room_itembox].ModWeight(item->GetItemWeight() - weight);
    if (item->GetCDTime() > 0 && item->GetGroup() > 0)
        AddGroupCoolDown(item->GetGroup(), uint32_t(item->GetCDTime()));
    owner->GetSpyer().RecordNamedAction(kSpyActionUseItem, kPlayerStrUseItem, item->GetName());
    if (item->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
        SLogicLogHelper::LogPlayerComItemEvent(m_PlayerIndex, index, kComItemEventUse);
    if (item->GetItemCount() > 0) {
        OnBagChanged();
        return true;
    }
    // No units are left, so the item leaves the list before it is destroyed; otherwise the list
    // would keep the index of a destroyed item. A failed removal still returns true, as the effect
    // has already happened.
    if (!Remove(id, kCostReasonUse)) {
        SItemSysLog(kSysLogItem, "UseItem Del Item Failed!");
        return true;
    }
    item->OnDestroy(m_PlayerIndex, kDestroyReasonUse, 0, nullptr);
    SItemMgr::DestoryItem(index);
    return true;
}

int32_t SPlayerItemList::ChkUseItem(SItem* item, int32_t target, int32_t param) const {
    return item != nullptr && item->IsValid() ? item->ChkUse(m_PlayerIndex, uint32_t(target), param)
                                              : item_string_useitem_wrongrule;
}

// Picks a matching item from the item box and sends it through EatMecidine, so the usual checks
// and use time apply. A nonzero skip turns the call into nothing.
void SPlayerItemList::UseItemInCondition(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                         int32_t target, int32_t skip) {
    if (skip != 0) return;
    if (const SItem* item = FindLeastDurabilityInItemBox(genre, detail, particular, level))
        EatMecidine(item->GetID(), target, kDelayedUseParam);
}

bool SPlayerItemList::ChkCanUnpackItem(uint32_t itemId, uint32_t notify) {
    SItem* item = SearchID(itemId);
    return item != nullptr && item->ChkCanUnPackItem(notify);
}

void SPlayerItemList::UseUnpackItem(uint32_t itemId) {
    if (SItem* item = SearchID(itemId)) item->UnpackItem();
}

// Marks the item as in use by its pool index, with -1 meaning none. A second use is refused while
// the mark stands, which also stops a use started from inside another item's Use.
bool SPlayerItemList::BeginUseItem(const SItem* item) {
    if (item == nullptr || m_InUse != -1) return false;
    m_InUse = item->GetPoolIndex();
    return true;
}

// A group has one entry, so a new cooldown replaces the running one and counts from now; the
// durations are not added up.
void SPlayerItemList::AddGroupCoolDown(int32_t group, uint32_t durationMs) {
    m_GroupCDs[group] = SGroupCoolDown{durationMs, SGetMilliSecondes()};
    SyncGroupCDAdd(group, durationMs);
}

// A cooldown of 3000 ms started at 10000 still holds at 12999, where 2999 is below 3000, and is
// over at 13000. An expired entry counts as over even before LoopGroupCoolDown erases it.
bool SPlayerItemList::IsGroupCoolDown(int32_t group) const {
    const auto found = m_GroupCDs.find(group);
    return found != m_GroupCDs.end() && SGetMilliSecondes() - found->second.start < found->second.duration;
}

void SPlayerItemList::LoopGroupCoolDown() {
    const uint32_t now = SGetMilliSecondes();
    // erase hands back the following entry, so the loop goes on without touching the erased one.
    // No message is sent here; the client was given the duration at the start.
    for (auto it = m_GroupCDs.begin(); it != m_GroupCDs.end();)
        it = now - it->second.start >= it->second.duration ? m_GroupCDs.erase(it) : std::next(it);
}

void SPlayerItemList::SyncGroupCDAdd(int32_t group, uint32_t durationMs) {
    uint8_t msg[kGroupCoolDownLength] = {};
    SByteWriter(msg, sizeof msg).U8(kS2CGroupCoolDown).U8(kGroupCoolDownStarted).I32(group).U32(durationMs);
    SendToOwner(msg, sizeof msg);
}

// Writes six bytes and leaves the duration at the zeros the buffer starts with, so both kinds of
// message have the same length.
void SPlayerItemList::SyncGroupCDDel(int32_t group) {
    uint8_t msg[kGroupCoolDownLength] = {};
    SByteWriter(msg, sizeof msg).U8(kS2CGroupCoolDown).U8(kGroupCoolDownRemoved).I32(group);
    SendToOwner(msg, sizeof msg);
}
