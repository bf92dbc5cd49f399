// The player's common steps around its item list: items made from templates and added in
// stacks, task rewards and gifts, removals by template, picking up ground objects and
// dropping items beside the body.
#include <cstdint>

#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_map.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "player/zor_statusprobe.h"
#include "server/zor_servercore.h"
#include "task/zor_lvgift.h"

namespace {

constexpr int32_t kAddReasonTask = 8;
constexpr int32_t kStatItemTaskReward = 2;  // the item statistics' source of task rewards
constexpr int32_t kLogReasonTask = 37;
constexpr int32_t kLogReasonPickup = 33;
// Goes to the item's OnDestroy as the reason for a task removal, while the cost reason below goes
// to the item list.
constexpr int32_t kRmvReasonTask = 50;
constexpr int32_t kRmvCostReason = 6;
constexpr int32_t kGiftProtectSeconds = 3600;
// Compared with a squared distance. 0x3FFFF is 262143, one less than 512 * 512, so the object must
// be closer than 512 units.
constexpr int64_t kPickupRangeSq = 0x3FFFF;
constexpr int32_t kDropAroundRange = 200;  // how far from the body a dropped item may land
constexpr int32_t kAddReasonLvGift = 18;
constexpr int32_t kLogReasonLvGift = 163;
// The gift's row is masked to 0..31 to choose the bit.
constexpr uint32_t kTaskLvGifts = 30;  // one bit per gift row

int32_t ItemLogLvMin() {
    return SItemCfgInt(kItemCommonVar, kItemLogLvMinKey);
}

// The stack limit of a template for adding (at least 1); 0 without the template.
int32_t AddStack(const SItemTemplateId& id) {
    const SItemTemplate form = SGetItemTemplate(id);
    if (!form.IsValid()) return 0;
    const int32_t stack = form.GetInt(kItemAttrStack);
    return stack < 1 ? 1 : stack;
}

// Equips an equipment item that lies in one of the list's rooms into part (-1: the item's own
// part); false for other items and refusals.
bool EquipHeld(SPlayerItemList& list, const SItem& item, int32_t part) {
    // The order matters: GetItemPos fills place, which Equip then reads, and neither runs for
    // items of another genre.
    SItemPos place;
    return item.GetGenre() == item_equip && list.GetItemPos(item.GetID(), place, nullptr) &&
           list.Equip(place, part);
}

// count items of a template added in stacks: each rolled with colour, bound when bind is
// non-zero, expiring after expireSeconds when above 0, enhanced to upgradeLv when above 0 (each
// level's percentage rolled), with autoEquip equipped in the part of its detail type, logged from
// the log level on. A stack the bag refuses is destroyed, or with
// dropWhenFull left beside the player; a stack that cannot go either way ends the call with
// false.
bool GiveItems(SPlayer& player, const SItemTemplateId& id, int32_t count, int32_t addReason,
               int32_t logReason, int32_t logParam, int32_t bind, int32_t notifyFull, int32_t colour,
               int32_t upgradeLv, int32_t expireSeconds, bool autoEquip, bool dropWhenFull) {
    const int32_t stack = AddStack(id);
    // A stack of 0 means the template is unknown, and it would also keep the loop below from ever
    // advancing.
    if (stack == 0 || count < 1) return false;
    for (int32_t left = count; left > 0;) {
        // Each pass makes one stack: 25 items with a limit of 10 come as 10, 10 and 5.
        const int32_t n = left < stack ? left : stack;
        const int32_t index = SItemMgr::CreateItem(id, n, 0, "");
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) return false;
        item->SysRandGen(colour);
        // Expiry and binding are set on the fresh item before it goes to the bag, so it enters the
        // list with both in place.
        if (expireSeconds > 0)
            item->SetAttrNoSync(itemattr_overdate, int32_t(SUnixTimeStamp() + uint32_t(expireSeconds)));
        if (bind != 0) item->SetAttrNoSync(itemattr_bind, bind);
        SWorldStatisticMgr* stats = SGetWorldStatistic();
        // Only task rewards enter these statistics. Items of the task genre are left out, and the
        // item's log level must lie above the minimum.
        if (addReason == kAddReasonTask && stats != nullptr && item->GetLogLevel() > ItemLogLvMin() &&
            id.genre != item_task) {
            stats->CommonItemChg(id, n, kStatItemTaskReward);
            stats->CommonTaskItemChg(uint32_t(logParam), id, n);
        }
        SItemAddFeedback feedback;
        // From here on the item is reached through feedback.index, not index: the bag may merge
        // the new stack into one it already holds.
        if (player.GetItemList().Add(index, addReason, &feedback)) {
            SItem* held = SGetLiveItem(feedback.index);
            // Levels are rolled one after another from 1, so upgradeLv 3 makes three calls, for 1,
            // 2 and 3. The -1 passed by callers that want no enhancement makes none.
            for (int32_t lv = 1; held != nullptr && lv <= upgradeLv; ++lv) held->UpgradeLvAttrP(lv);
            if (held != nullptr && autoEquip)
                EquipHeld(player.GetItemList(), *held,
                          SPlayerItemList::DetailToEquipPart(held->GetDetailType()));
            if (held != nullptr && held->GetLogLevel() >= ItemLogLvMin())
                SLogicLogHelper::LogPlayerAddItem(player.GetIndex(), feedback.index, logReason, logParam,
                                                  uint32_t(feedback.merged), n, nullptr);
        } else {
            if (notifyFull != 0)
                player.GetChater().SysMsgID(kMsgBagFull, 0, 0, "", "", "", "", 0, 2000, 1, 0);
            // A stack that lands on the ground counts as delivered and the loop goes on. Otherwise
            // the item is destroyed here, as nothing holds it any more. Stacks added in earlier
            // passes stay with the player, so false does not mean that nothing was given.
            if (!dropWhenFull || !player.DropItemAround(index, 1, kGiftProtectSeconds, -1)) {
                SItemMgr::DestoryItem(index);
                return false;
            }
        }
        left -= n;
    }
    return true;
}

}  // namespace

bool SPlayer::SysAddItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                         int32_t addReason, int32_t logReason, int32_t logParam, int32_t bind,
                         int32_t notifyFull, int32_t autoEquip, int32_t colour, int32_t upgradeLv,
                         int32_t expireSeconds) {
    // The final false means a refused stack is destroyed and not dropped; DoGiftItem passes true
    // there.
    return GiveItems(*this, {genre, detail, particular, level}, count, addReason, logReason, logParam, bind,
                     notifyFull, colour, upgradeLv, expireSeconds, autoEquip != 0, false);
}

bool SPlayer::TaskAddItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                          uint32_t taskId, int32_t bind, int32_t notifyFull, int32_t colour) {
    // In the refusing state task items still come through, and other rewards end with a message
    // before anything is created.
    if (m_Antienthral.GetState() == kAntienthralRefuse && genre != item_task) {
        m_Chater.SysMsgID(kMsgLimitedTaskItem, 0, 0, "", "", "", "", 0, 2000, 1, 0);
        return false;
    }
    // The task id travels as the log parameter, which GiveItems also uses to book the reward under
    // its task. The two -1 values ask for no enhancement and no expiry.
    return SysAddItem(genre, detail, particular, level, count, kAddReasonTask, kLogReasonTask,
                      int32_t(taskId), bind, notifyFull, 0, colour, -1, -1);
}

bool SPlayer::TaskAddItemStr(const char* text, int32_t count, uint32_t taskId, int32_t bind,
                             int32_t notifyFull) {
    SItemTemplateId id;
    // Text that is null or yields no template id gives nothing and sends no message.
    if (text == nullptr || SItemTemplateScanId(text, id) == 0) return false;
    return TaskAddItem(id.genre, id.detailType, id.particular, id.level, count, taskId, bind, notifyFull, -1);
}

bool SPlayer::DoGiftItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                         int32_t logParam, int32_t bind, int32_t notifyFull, int32_t colour,
                         int32_t addReason) {
    return GiveItems(*this, {genre, detail, particular, level}, count, addReason, kLogReasonTask, logParam,
                     bind, notifyFull, colour, -1, -1, false, true);
}

bool SPlayer::SysRmvItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                         int32_t reason, int32_t param) {
    // The total is checked first, so a shortage is refused before the first stack is touched. A
    // count of 0 passes and removes nothing.
    if (m_ItemList.CountItemInAllBox(genre, detail, particular, level, 0) < count) return false;
    for (int32_t needed = count; needed > 0;) {
        // Looked up afresh in each pass, since the stack found before has been removed. The task
        // box is emptied before the item box.
        SItem* item = m_ItemList.FindInTaskBox(genre, detail, particular, level);
        if (item == nullptr) item = m_ItemList.FindInItemBox(genre, detail, particular, level);
        if (item == nullptr) return false;
        // Needing 7 from stacks of 5 and 4, the first stack goes whole and leaves 2 needed; the
        // second is larger than that, so it is only reduced by 2. A stack of exactly the needed
        // size is removed whole.
        if (item->GetItemCount() > needed)
            return m_ItemList.RemoveCount(item->GetID(), needed, kRmvCostReason, -1, 0);
        // The count is read while the item still exists. The order below matters too: the item
        // leaves the list, is told of its destruction, and only then goes back to the pool, after
        // which the pointer must not be used.
        needed -= item->GetItemCount();
        if (!m_ItemList.Remove(item->GetID(), kRmvCostReason)) return false;
        item->OnDestroy(m_Index, reason, param, nullptr);
        SItemMgr::DestoryItem(item->GetPoolIndex());
    }
    return true;
}

bool SPlayer::TaskRmvItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                          uint32_t taskId) {
    // A count of -1 means every item of the template. When none is held this becomes 0 and the
    // removal succeeds without doing anything.
    if (count == -1) count = m_ItemList.CountItemInAllBox(genre, detail, particular, level, 1);
    return SysRmvItem(genre, detail, particular, level, count, kRmvReasonTask, int32_t(taskId));
}

bool SPlayer::ChkPickup(uint32_t objectId, int32_t& objectIndex) {
    // Stays -1 on every refusal; the real index is written only after the last check, so a caller
    // can use it only when the result is true.
    objectIndex = -1;
    SNpc* body = GetNpc();
    SObjSet* objects = SGetObjSet();
    if (body == nullptr || body->IsActionBusy() || body->IsDead() || objects == nullptr) return false;
    const int32_t index = objects->FindByID(objectId);
    SObj* obj = SGetObj(index);
    if (obj == nullptr) return false;
    // Refusals over ownership and over the task below send the player a message; the other checks
    // fail silently.
    if (!MayTake(*obj)) {
        SWorldSendItemMsg(m_Index, kItemMsgPickRefused);
        return false;
    }
    if (obj->m_MapIdx != body->GetMapIdx()) return false;
    // Equipment used on pickup is worn at once in its own part, so it must fit there.
    const SItem* item = obj->m_Kind == objtype_item ? SGetLiveItem(obj->m_ItemIdx) : nullptr;
    if (item != nullptr && item->IsPickupUse() && item->GetGenre() == item_equip &&
        !m_ItemList.CanEquip(item, SPlayerItemList::DetailToEquipPart(item->GetDetailType())))
        return false;
    // An object tied to a task can be taken only while that task is in progress for the player; 0
    // means it is tied to none.
    if (obj->m_TaskId != 0 && !m_Task.IsTaskProc(obj->m_TaskId)) {
        SWorldSendItemMsg(m_Index, kItemMsgPickRefused);
        return false;
    }
    // A status object is tested against its precondition here, so that Pickup can add the status
    // without asking again.
    if (obj->m_Kind == objtype_status &&
        (obj->m_StatusTemplate < 1 || SProbeStatusPrecond(obj->m_StatusTemplate, body) != kProbeMet))
        return false;
    const SLogicVectorBase& a = body->GetPos();
    const SLogicVectorBase& b = obj->m_Pos;
    // The differences are widened to 64 bits because a 32-bit square overflows once a difference
    // reaches 46341.
    const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y, dz = int64_t{a.z} - b.z;
    if (dx * dx + dy * dy + dz * dz > kPickupRangeSq) return false;
    objectIndex = index;
    return true;
}

bool SPlayer::MayTake(const SObj& obj) const {
    // An owner of 0 means that the object belongs to nobody and is free for everyone.
    if (obj.m_OwnerPlayer == 0 || obj.m_OwnerPlayer == m_ID) return true;
    const int32_t team = GetTeamId();
    // The test for team 0 comes first, or a player without a team would match an object whose
    // owner team is 0.
    if (team == 0 || obj.m_OwnerTeam != uint32_t(team)) return false;
    if (obj.m_Kind == objtype_money || obj.m_Kind == objtype_status) return true;
    const SItem* item = obj.m_Kind == objtype_item ? SGetLiveItem(obj.m_ItemIdx) : nullptr;
    // A teammate's item is open to the team only when it could be discarded and is no task item;
    // otherwise it stays with its owner.
    return item != nullptr && item->GetGenre() != item_task && item->CanDiscard();
}

void SPlayer::Pickup(uint32_t objectId) {
    int32_t index = -1;
    // A true result vouches for the object, the object set and the body, which is why the pointers
    // below are used without null checks.
    if (!ChkPickup(objectId, index)) return;
    SObj* obj = SGetObj(index);
    SObjSet* objects = SGetObjSet();
    switch (obj->m_Kind) {
        case objtype_money: {
            // Money type 1 is the unbound kind; any other value is treated as bound.
            const int32_t bound = obj->m_MoneyType == 1 ? 0 : 1;
            const int32_t amount = obj->m_MoneyAmount;
            const bool held = GetTeamId() != 0 ? m_TeamAgent.SharePickupMoney(amount, bound)
                              : bound != 0     ? DropBindEarn(amount)
                                               : DropEarn(amount);
            // Money that could not be credited stays on the ground, since the object is destroyed
            // only at the end of the method.
            if (!held) return;
            if (SMap* map = GetMap())
                map->ModStatCounter(bound != 0 ? SMap::kStatMoneyB : SMap::kStatMoneyA, amount);
            if (bound != 0)
                m_Spyer.RecordAmountAction(kSpyPickGround, kPlayerStrPickBindMoney, amount);
            else
                m_Spyer.RecordAmountAction(kSpyPickGroundMore, kPlayerStrPickMoney, amount);
            break;
        }
        case objtype_item: {
            SItem* item = SGetLiveItem(obj->m_ItemIdx);
            // The object outlived its item, so it is cleared away without being marked as picked.
            if (item == nullptr) {
                objects->Destroy(index);
                return;
            }
            // Item and object must point at each other. An item that names another object is not
            // handed out through this one.
            if (item->GetGroundObj() != index) return;
            // The link is cut before the hand-over, because a full bag makes DoPickupItem place
            // the item in a new object beside the player. If the item goes nowhere, the link is
            // put back below and this object stays as it was.
            item->SetGroundObj(-1);
            // A team shares only items of the sharing colour and above; the picker keeps the rest.
            const bool taken = GetTeamId() != 0 && item->NeedTeamShare()
                                   ? m_TeamAgent.ShareItem(obj->m_ItemIdx, obj->m_PickParam)
                                   : DoPickupItem(obj->m_ItemIdx, nullptr, obj->m_PickParam);
            if (!taken) {
                item->SetGroundObj(index);
                return;
            }
            // The item now lies elsewhere, so the object gives up its index before it is
            // destroyed.
            obj->m_ItemIdx = -1;
            break;
        }
        case objtype_status:
            AddStatus(obj->m_StatusTemplate);
            break;
        default:
            break;
    }
    // Reason and picker are written before Destroy, as the object is not to be touched after it.
    obj->m_RmvReason = kObjRmvPicked;
    obj->m_RmvParam = m_ID;
    objects->Destroy(index);
}

bool SPlayer::DoPickupItem(int32_t itemIndex, SItemAddFeedback* feedback, int32_t owner) {
    SItem* item = SGetLiveItem(itemIndex);
    if (item == nullptr) return false;
    // Read before the item is added, because a merge into a held stack may leave nothing at
    // itemIndex to read it from.
    const int32_t status = item->GetPickupStatus();
    SItemAddFeedback added;
    const bool ok = m_ItemList.Add(itemIndex, item_gain_type_pickup, &added);
    if (feedback != nullptr) *feedback = added;
    // A refused item is dropped beside the player as its own, with the configured protection time.
    // A successful drop also returns true, so Pickup then treats the old object as used up.
    if (!ok) return DropItemAround(itemIndex, 1, -1, owner);
    if (status > 0) AddStatus(uint32_t(status));
    SItem* held = SGetLiveItem(added.index);
    if (held == nullptr) return true;
    // An owner of -1 leaves the binding alone; any other value is written as the item's bind
    // attribute and synced.
    if (owner != -1) held->ChgAutoSyncAttr(itemattr_bind, owner);
    if (held->GetLogLevel() >= ItemLogLvMin()) {
        SLogicLogHelper::LogPlayerAddItem(m_Index, added.index, kLogReasonPickup, 0, uint32_t(added.merged),
                                          held->GetItemCount(), nullptr);
        if (SMap* map = GetMap()) map->ModStatCounter(SMap::kStatPickItems, 1);
    }
    m_Spyer.RecordNamedAction(kSpyPickItem, kPlayerStrPickItem, held->GetName());
    // Comes last because eating may use up the item whose name and count were read above. Whatever
    // is not medicine is tried as equipment in its own part, and EquipHeld turns down the rest.
    if (held->IsPickupUse()) {
        if (held->GetGenre() == item_medicine)
            m_ItemList.EatMecidine(held->GetID(), 0, -1);
        else
            EquipHeld(m_ItemList, *held, -1);
    }
    return true;
}

bool SPlayer::DropItemAround(int32_t itemIndex, int32_t belongToMe, int32_t protectSeconds, int32_t owner) {
    SNpc* body = GetNpc();
    SObjSet* objects = SGetObjSet();
    SLogicVectorBase spot;
    // The item is not destroyed on failure: it remains the caller's, which GiveItems answers by
    // destroying it and Pickup by linking it to its old object again.
    if (body == nullptr || objects == nullptr || SGetLiveItem(itemIndex) == nullptr ||
        !body->FindDropablePos(spot, kDropAroundRange))
        return false;
    const uint32_t dead = body->IsDead() ? 1 : 0;
    int32_t index = objects->CreateItemObj(itemIndex, body->GetMapIdx(), spot, body->GetId(), 0, dead, owner);
    // A spot past the map's edge takes no object: the item lies at the body's feet instead.
    if (index < 0)
        index = objects->CreateItemObj(itemIndex, body->GetMapIdx(), body->GetPos(), body->GetId(), 0, dead,
                                       owner);
    SObj* obj = SGetObj(index);
    // Reached with no object when both the found spot and the body's own position were refused.
    if (obj == nullptr) return false;
    obj->m_PlayerDrop = 1;
    if (belongToMe != 0) {
        obj->SetBelong(m_Index);
        const SNpcCfg* npcCfg = SGetNpcCfg();
        // A value of -1 asks for the configured time, or 0 without the table; any other value is
        // used as given, such as the 3600 seconds of a dropped gift. Without belongToMe neither
        // owner nor protection is set here.
        obj->m_Protection = protectSeconds != -1 ? protectSeconds
                            : npcCfg != nullptr  ? npcCfg->GetInt(kNpcCommonVar, kNpcDropPersistTime)
                                                 : 0;
    }
    return true;
}

bool SPlayer::IsLvUPGiftGained(int32_t level) const {
    const SLGift* gifts = SGetLvGiftCfg();
    const int32_t row = gifts != nullptr ? gifts->GetLvGifts(level) : -1;
    // A level without a gift row also answers false, so false alone does not tell that a gift is
    // waiting.
    return row >= 0 && m_Task.GetTaskValBit(kTaskLvGifts, uint32_t(row) & 31u);
}

void SPlayer::ReqLvUpGift(int32_t level) {
    const SLGift* gifts = SGetLvGiftCfg();
    const int32_t row = gifts != nullptr ? gifts->GetLvGifts(level) : -1;
    // The row is tested before the bit, since a row of -1 would be masked to 31 and read another
    // gift's bit.
    if (GetLevel() < level || row < 0 || m_Task.GetTaskValBit(kTaskLvGifts, uint32_t(row) & 31u)) return;
    if (m_Antienthral.GetState() == kAntienthralRefuse) {
        m_Chater.SysMsgID(kMsgLimitedLvGift, 0, 0, "", "", "", "", 0, 2000, 1, 0);
        return;
    }
    SItemTemplateId ids[kLGiftItemNum];
    bool parsed[kLGiftItemNum] = {};
    // Each readable cell is counted as one empty slot, whatever its item count and even if its
    // items could join a held stack. Three readable cells thus need three empty slots.
    int32_t parsedCount = 0;
    for (int32_t k = 0; k < kLGiftItemNum; ++k) {
        parsed[k] = SItemTemplateStr2Id(gifts->GetItem(row, k), ids[k]);
        parsedCount += parsed[k] ? 1 : 0;
    }
    // Checked before the first item is given, so a bag that is too full leaves the whole gift to
    // be asked for again.
    if (m_ItemList.GetRoomSize(room_itembox, item_roomsize_emptysize) < parsedCount) {
        SWorldSendItemMsg(m_Index, kItemMsgBagFull);
        return;
    }
    for (int32_t k = 0; k < kLGiftItemNum; ++k) {
        const SItemTemplateId& id = ids[k];
        // Unreadable cells and the all-zero template are passed over, so a row may fill fewer
        // cells than the table offers.
        if (!parsed[k] || (id.genre == 0 && id.detailType == 0 && id.particular == 0 && id.level == 0))
            continue;
        SysAddItem(id.genre, id.detailType, id.particular, id.level, gifts->GetItemCnt(row, k),
                   kAddReasonLvGift, kLogReasonLvGift, 0, 1, 0, 0, -1, -1, -1);
    }
    // Set once for the whole row after its items have been handled; from then on the check at the
    // top refuses the same gift.
    m_Task.ChgTaskValBit(kTaskLvGifts, uint32_t(row) & 31u, 1);
}
