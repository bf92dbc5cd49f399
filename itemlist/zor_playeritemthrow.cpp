// Throwing items away, dropping instance-bound items on a map change, spending one use of an
// item of a category, and the item use paid on the platform: the item list's side
// (zor_playeritemlist.h).
#include <cstdio>
#include <vector>

#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_itemrequestproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_objset.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_rpcpack.h"
#include "server/zor_worldcomm.h"

namespace {

constexpr int32_t kCostReasonThrow = 4;
constexpr int32_t kDestroyReasonThrow = 44;
constexpr int32_t kDestroyReasonMapDrop = 46;
constexpr int32_t kDestroyReasonUse = 43;
constexpr int32_t kCostReasonUse = 1;
constexpr int32_t kSpyThrow = 7;
constexpr int32_t kSpyMapDrop = 19;
constexpr size_t kMapDropMost = 32;
constexpr int32_t kCenterCallRoom = 256;

}  // namespace

void SPlayerItemList::ProcessThrowItem(const uint8_t* data, int32_t length) {
    if (GetBelongPlayer() == nullptr || data == nullptr || length != kThrowRequestLength) return;
    SByteReader in(data, size_t(length));
    in.Skip(1);
    Throw(in.U32());
}

// An item can be thrown from four rooms of the player's own, and from the store only while the
// server's own UI state says that the repository is open.
void SPlayerItemList::Throw(uint32_t itemId) {
    SPlayer* owner = GetBelongPlayer();
    const auto entry = m_Items.find(itemId);
    if (owner == nullptr || entry == m_Items.end()) return;
    const int32_t pos = entry->second.pos.pos;
    const bool fromStore =
        pos == pos_room_store && owner->GetSvrUIState().GetCurUIType() == player_svr_ui_repository;
    if (pos != pos_room_itembox && pos != pos_room_taskbox && pos != pos_room_ride_bag &&
        pos != pos_room_treasure_bag && !fromStore)
        return;
    const int32_t index = entry->second.index;
    SItem* item = SGetLiveItem(index);
    if (item == nullptr || !item->IsValid()) return;
    // Under the password lock an item at or above the configured log level is not thrown; its id
    // is handed to SetThrowItemCallBack instead. Items below that level pass.
    if (IsLocked(kPwdLockThrow) && item->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey)) {
        SetThrowItemCallBack(itemId);
        return;
    }
    // Remove takes the item off the list but leaves it alive, so OnDestroy and the record can
    // still read it. DestoryItem must stay last.
    if (!item->CurDiscardable() || !Remove(itemId, kCostReasonThrow)) return;
    item->OnDestroy(m_PlayerIndex, kDestroyReasonThrow, 0, nullptr);
    owner->GetSpyer().RecordNamedAction(kSpyThrow, kPlayerStrThrow, item->GetName());
    SItemMgr::DestoryItem(index);
}

void SPlayerItemList::ChkMapDrop() {
    SPlayer* owner = GetBelongPlayer();
    SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    if (body == nullptr) return;
    // The ids are collected first, because Remove changes m_Items and would break a loop running
    // over it. One call takes at most 32 items.
    std::vector<uint32_t> ids;
    for (const auto& [id, entry] : m_Items) {
        const SItem* item = SGetLiveItem(entry.index);
        if (item != nullptr && item->NeedChgMapDrop()) ids.push_back(id);
        if (ids.size() == kMapDropMost) break;
    }
    SObjSet* objects = SGetObjSet();
    for (uint32_t id : ids) {
        const int32_t index = m_Items[id].index;
        SItem* item = SGetLiveItem(index);
        const SLogicVectorBase pos = body->GetPos();
        if (item == nullptr || !Remove(id, kCostReasonThrow)) break;
        // An item that still names this player as its owner after the removal is logged and not
        // put on the ground, and the pass ends.
        if (item->GetOwner() == m_PlayerIndex) {
            SItemSysLog(kSysLogItem, "%sMap chg drop failed from %s", item->GetName(), owner->GetName());
            break;
        }
        item->OnDestroy(m_PlayerIndex, kDestroyReasonMapDrop, 0, nullptr);
        owner->GetSpyer().RecordNamedAction(kSpyMapDrop, kPlayerStrMapDrop, item->GetName());
        const int32_t obj = objects != nullptr
                                ? objects->CreateItemObj(index, body->GetMapIdx(), pos, body->GetId(), 0,
                                                         body->IsDead() ? 1 : 0, -1)
                                : -1;
        // A created ground object carries the item on. Without one nothing would hold the item, so
        // it is destroyed here.
        if (obj < 0) SItemMgr::DestoryItem(index);
    }
}

// Spends one use of the matching item with the fewest uses left, so that started items are
// finished first. Returns 1 if a use was spent or none needs to be, otherwise 0.
int32_t SPlayerItemList::CostItemCateTimes(int32_t category, int32_t checkColumn) {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr) return 0;
    uint32_t choice = 0;
    int32_t least = 0;
    bool first = true;
    for (const auto& [id, entry] : m_Items) {
        if (entry.pos.pos != pos_room_itembox) continue;
        const SItem* item = SGetLiveItem(entry.index);
        if (item == nullptr || !item->IsValid() || !item->IsCate(category) || !item->CanBeUse() ||
            item->IsOverdate())
            continue;
        // The first candidate's maximum starts the comparison, so an item that has more uses left
        // than that is not chosen.
        if (first) {
            least = item->GetMaxUseTimes();
            first = false;
        }
        // With checkColumn set, a candidate whose template has negative use times answers 1 at
        // once and nothing is spent.
        if (checkColumn != 0 && item->GetTemplateUseTimes() < 0) return 1;
        const int32_t left = item->GetAutoSyncAttr(itemattr_usetimes);
        // Equal counts go to the later item in the map: with 5, 2 and 2 uses left, the third is
        // taken.
        if (left <= least) {
            least = left;
            choice = id;
        }
    }
    if (choice == 0) return 0;
    const int32_t index = m_Items[choice].index;
    SItem* item = SGetLiveItem(index);
    const bool used = item->DoUse(m_PlayerIndex);
    OnUseTimeChg(item, item->GetAutoSyncAttr(itemattr_usetimes));
    if (item->GetItemCount() <= 0) {
        item->OnDestroy(m_PlayerIndex, kDestroyReasonUse, 0, nullptr);
        // The item is destroyed only if it left the list, so that no entry points at a destroyed
        // item.
        if (Remove(choice, kCostReasonUse)) SItemMgr::DestoryItem(index);
    }
    return used ? 1 : 0;
}

void SPlayerItemList::PaymentUseItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                     int32_t param) {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr) return;
    char text[64];
    // Four numbers of at most 11 characters, three dashes and the closing zero make 48 bytes, so
    // the text fits.
    std::snprintf(text, sizeof text, "%d-%d-%d-%d", genre, detail, particular, level);
    uint8_t buf[kCenterCallRoom];
    const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, kCenterCallRoom, "CPlayerMgr:PaymentUseItem",
                                      owner->GetID(), static_cast<const char*>(text), param);
    // A length of 0 means that the call was not packed, and nothing is sent.
    if (len != 0) SSendMsgToCenter(buf, len);
}
