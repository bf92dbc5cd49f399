/*
 * Carries a request to view another player's item or equipment to wherever that player is and
 * sends the view back. The Req methods run on the viewer's facet: they check the viewer, take a
 * time stamp and then look for the owner by id on this world core. An owner found here is asked
 * directly, otherwise CallCenter packs the viewer's id and the request into a script call. The On
 * methods run on the owner's facet, so there m_PlayerIndex is the player being looked at, not the
 * one looking.
 */
#include "item/zor_playeritemviewer.h"

#include <cstring>

#include "item/zor_item.h"
#include "item/zor_itemmsg.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"

namespace {

constexpr int32_t kCenterCallBuffer = 10240;
constexpr int32_t kViewAllParts = 31;
constexpr int32_t kViewHead = 5;  // kind and item id

SPlayer* FindHere(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(playerId) : nullptr;
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Packs the values after the call's header and queues the call to the center.
template <class... Values>
bool CallCenter(const char* name, Values... values) {
    // The header and the values share this buffer, so the packer starts behind the header and gets
    // just the room that is left.
    uint8_t buf[kCenterCallBuffer];
    const int32_t header = SW2CRPCPackHeader(name, buf, kCenterCallBuffer);
    if (header < 0) return false;
    SScriptValPacker packer(buf + header, kCenterCallBuffer - header);
    // The fold pushes from left to right and stops at the first value that fails, so a call with
    // missing values is not sent.
    if (!(packer.PushVal(values) && ...)) return false;
    return SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
}

}  // namespace

void SPlayerItemViewer::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    // Both stamps start at the current time, not at 0, so a first view within the interval after
    // Init is refused as too fast.
    m_LastOpTime = m_LastEquipOpTime = SGetMilliSecondes();
}

bool SPlayerItemViewer::ChkStamp(uint32_t& stamp, uint32_t now) {
    // Unsigned subtraction survives the clock's wrap: stamp 4294967000 and now 2000 give 2296,
    // which passes. Exactly 2000 is still refused. A refusal leaves the stamp alone, so repeated
    // tries don't lengthen the wait.
    if (now - stamp <= kOpIntervalMs) return false;
    stamp = now;
    return true;
}

bool SPlayerItemViewer::ChkOpTime() {
    return ChkStamp(m_LastOpTime, SGetMilliSecondes());
}

bool SPlayerItemViewer::ChkEquipOpTime() {
    return ChkStamp(m_LastEquipOpTime, SGetMilliSecondes());
}

uint32_t SPlayerItemViewer::ViewerId() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player->GetID() : 0;
}

void SPlayerItemViewer::TooFast() const {
    SWorldSendItemMsg(m_PlayerIndex, item_string_op_toofast);
}

int32_t SPlayerItemViewer::PackItemView(const SItem* item, uint8_t* buffer, int32_t capacity) {
    if (item == nullptr || !item->IsValid() || capacity <= kViewHead) return 0;
    // The view data is written behind the space for the head, which is filled in afterwards, once
    // there is data to send. From a buffer of 346 bytes 341 remain for it.
    const int32_t data = item->GetItemViewData(buffer + kViewHead, capacity - kViewHead, kViewAllParts);
    if (data <= 0) return 0;
    SByteWriter(buffer, kViewHead).U8(kS2CItemView).U32(item->GetID());
    return kViewHead + data;
}

void SPlayerItemViewer::SendItemView(uint32_t viewerId, uint32_t itemId, bool direct) {
    SPlayer* owner = g_Players.Get(m_PlayerIndex);
    if (owner == nullptr || !owner->IsValid()) return;
    uint8_t msg[kItemViewBuffer];
    // SearchID may find nothing, for example when the item has gone since it was shown;
    // PackItemView turns null into length 0 and no answer goes out.
    const int32_t length = PackItemView(owner->GetItemList().SearchID(itemId), msg, kItemViewBuffer);
    if (length == 0) return;
    if (!direct) {
        if (SPlayerSet* set = SGetPlayerSet()) set->SendPackToPlayer(viewerId, msg, uint32_t(length), 0);
    } else if (SPlayer* viewer = FindHere(viewerId)) {
        SSendMsgToPlayer(viewer->GetIndex(), msg, uint32_t(length), 1);
    }
}

void SPlayerItemViewer::ReqViewItem(uint32_t ownerId, uint32_t itemId) {
    const uint32_t viewerId = ViewerId();
    if (viewerId == 0) return;
    if (!ChkOpTime()) return TooFast();
    // The stamp is already taken here, so a view that finds no owner or item counts against the
    // interval too. The answer must come from the owner's facet, because SendItemView searches the
    // item list of its own player.
    if (SPlayer* owner = FindHere(ownerId))
        owner->GetItemViewer().SendItemView(viewerId, itemId, true);
    else
        SendViewReqToCenter(ownerId, itemId);
}

void SPlayerItemViewer::OnViewItemReq(uint32_t viewerId, uint32_t itemId) {
    SendItemView(viewerId, itemId, false);
}

void SPlayerItemViewer::ReqViewEquip(uint32_t ownerId, int32_t mask, int32_t tag, int32_t value) {
    const uint32_t viewerId = ViewerId();
    if (viewerId == 0) return;
    if (!ChkEquipOpTime()) return TooFast();
    if (SPlayer* owner = FindHere(ownerId))
        owner->GetItemList().SendEquipViewTo(viewerId, SGetSvrId(), mask, tag, value);
    else
        SendEquipReqToCenter(ownerId, mask, tag, value);
}

void SPlayerItemViewer::ReqViewEquipByName(const char* roleName, uint32_t serverId, int32_t mask, int32_t tag,
                                           int32_t value) {
    const uint32_t viewerId = ViewerId();
    if (viewerId == 0 || roleName == nullptr) return;
    if (!ChkEquipOpTime()) return TooFast();
    // A role name isn't looked up among the players here; the request goes to the center even if
    // its owner is on this world.
    SendEquipReqToCenter(viewerId, roleName, serverId, mask, tag, value);
}

void SPlayerItemViewer::OnViewEquipReq(uint32_t viewerId, uint32_t serverId, int32_t mask, int32_t tag,
                                       int32_t value) {
    SPlayer* owner = g_Players.Get(m_PlayerIndex);
    if (owner != nullptr && owner->IsValid())
        owner->GetItemList().SendEquipViewTo(viewerId, serverId, mask, tag, value);
}

bool SPlayerItemViewer::SendViewReqToCenter(uint32_t ownerId, uint32_t itemId) {
    return CallCenter("CPlayerMgr:ViewItem", ViewerId(), ownerId, itemId);
}

bool SPlayerItemViewer::SendEquipReqToCenter(uint32_t ownerId, int32_t mask, int32_t tag, int32_t value) {
    return CallCenter("CPlayerMgr:ViewEquip", ViewerId(), ownerId, int(mask), int(tag), int(value));
}

bool SPlayerItemViewer::SendEquipReqToCenter(uint32_t viewerId, const char* roleName, uint32_t serverId,
                                             int32_t mask, int32_t tag, int32_t value) {
    return CallCenter("CPlayerMgr:ViewEquipName", viewerId, roleName, serverId, int(mask), int(tag),
                      int(value));
}
