// The moves of SPlayerItemList (zor_playeritemlist.h) that fill and empty the trade offer: client
// family 13 between the item box and the trade offer, and within the offer. An item may be taken
// out of the offer while no trade runs, so that one left there by a cancelled trade is never
// stuck.
#include <cstring>

#include "actor/zor_npcpacker.h"
#include "item/zor_item.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"

namespace {

constexpr int32_t kMoveLength = 11;
constexpr uint8_t kS2CMoveItem = 0x6C;

int16_t ReadI16(const uint8_t* at) {
    int16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

}  // namespace

void SPlayerItemList::ProcessMoveItem(const uint8_t* data, int32_t length) {
    if (data == nullptr || length != kMoveLength) return;
    Exchange(data[1], ReadI16(data + 2), ReadI16(data + 4), data[6], ReadI16(data + 7), ReadI16(data + 9));
}

void SPlayerItemList::Exchange(int32_t srcPos, int32_t srcX, int32_t srcY, int32_t dstPos, int32_t dstX,
                               int32_t dstY) {
    ExchangeItem({srcPos, srcX, srcY}, {dstPos, dstX, dstY});
}

bool SPlayerItemList::ExchangeItem(const SItemPos& src, const SItemPos& dst) {
    if (src.pos == dst.pos && src.x == dst.x && src.y == dst.y) return false;
    const bool routed =
        (src.pos == pos_room_itembox && dst.pos == pos_room_trade) ||
        (src.pos == pos_room_trade && (dst.pos == pos_room_itembox || dst.pos == pos_room_trade));
    if (!routed || !IsPlaceMaualable(src.pos) || !IsPlaceMaualable(dst.pos)) return false;
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr) return false;
    SInventory& from = m_Rooms[CorePos2coreRoom(src.pos)];
    SInventory& to = m_Rooms[CorePos2coreRoom(dst.pos)];
    if (!from.CheckPosValid(src.x, src.y) || !to.CheckPosValid(dst.x, dst.y)) return false;
    SItem* moving = SGetLiveItem(from.FindItem(src.x, src.y));
    SItem* lying = SGetLiveItem(to.FindItem(dst.x, dst.y));
    if (moving == nullptr) return false;
    // Into the offer only while the trade is open, and only what may change hands; out of it
    // also while no trade runs.
    const int32_t state = owner->GetTrade().GetState();
    const bool fromOffer = src.pos == pos_room_trade;
    const bool toOffer = dst.pos == pos_room_trade;
    if (toOffer && (state != SPlayerTrade::kOpen || !moving->CurCanExchange())) return false;
    if (fromOffer && !toOffer && state != SPlayerTrade::kOpen && state != SPlayerTrade::kIdle) return false;
    if (fromOffer && lying != nullptr && !lying->CurCanExchange()) return false;
    const int32_t movingIndex = moving->GetPoolIndex();
    const int32_t lyingIndex = lying != nullptr ? lying->GetPoolIndex() : -1;
    from.PickUpItem(movingIndex, src.x, src.y);
    if (lying != nullptr) to.PickUpItem(lyingIndex, dst.x, dst.y);
    const bool placed = to.PlaceItem(dst.x, dst.y, movingIndex, m_PlayerIndex) &&
                        (lying == nullptr || from.PlaceItem(src.x, src.y, lyingIndex, m_PlayerIndex));
    if (!placed) {
        to.PickUpItem(movingIndex, dst.x, dst.y);
        from.PlaceItem(src.x, src.y, movingIndex, m_PlayerIndex);
        if (lying != nullptr) to.PlaceItem(dst.x, dst.y, lyingIndex, m_PlayerIndex);
        return false;
    }
    m_Items[moving->GetID()].pos = dst;
    if (lying != nullptr) m_Items[lying->GetID()].pos = src;
    SendMoveItem(src.pos, src.x, src.y, dst.pos, dst.x, dst.y);
    SetDirtyFlag();
    OnBagChanged();
    if (fromOffer) SyncTradeOppositeItem(src);
    if (toOffer) SyncTradeOppositeItem(dst);
    owner->GetTrade().UnlockOpsite();
    return true;
}

void SPlayerItemList::SendMoveItem(int32_t srcPos, int32_t srcX, int32_t srcY, int32_t dstPos, int32_t dstX,
                                   int32_t dstY) {
    uint8_t msg[9];
    SPacker(msg)
        .U8(kS2CMoveItem)
        .U8(uint32_t(srcPos))
        .U16(uint32_t(srcX))
        .U8(uint32_t(srcY))
        .U8(uint32_t(dstPos))
        .U16(uint32_t(dstX))
        .U8(uint32_t(dstY));
    SendToOwner(msg, sizeof msg);
}
