// The equipment view of SPlayerItemList (zor_playeritemlist.h): the message 0x73 a viewer gets
// of this player's worn equipment, on this server or through the center.
#include <cstring>

#include "item/zor_item.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_worldcomm.h"

namespace {

constexpr int32_t kEquipViewBuffer = 11024;
constexpr int32_t kEquipViewHead = 17;
constexpr int32_t kEquipViewPresentAt = 13;  // u32 sections present, after a zero byte
constexpr int32_t kSectionEquip = 1 << 4;
constexpr int32_t kViewAllParts = 31;
constexpr int32_t kRelayHead = 14;  // module 3, sub 3, viewer id, viewer's server id, length

}  // namespace

void SPlayerItemList::SendEquipViewTo(uint32_t viewerId, uint32_t viewerServerId, int32_t mask, int32_t tag,
                                      int32_t value) {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr || owner->GetNpc() == nullptr) return;
    uint8_t msg[kRelayHead + kEquipViewBuffer] = {};
    uint8_t* view = msg + kRelayHead;
    SByteWriter head(view, kEquipViewHead);
    head.U8(kS2CEquipView).U32(owner->GetID()).U8(uint8_t(owner->GetProf())).U8(uint8_t(owner->GetSex()));
    head.U8(uint8_t(tag)).I32(value);
    SByteWriter out(view, kEquipViewBuffer);
    int32_t length = kEquipViewHead;
    uint32_t present = 0;
    // The equipment is the one section this view carries: one block per worn slot.
    if ((mask & kSectionEquip) != 0 && kEquipViewBuffer - length >= 5) {
        for (int32_t part = 0; part < itempart_num; ++part) {
            const SItem* item = GetEquipment(part);
            if (item == nullptr) continue;
            const int32_t room = kEquipViewBuffer - length - 4;
            const int32_t block =
                room > 0 ? item->GetItemViewData(view + length + 4, room, kViewAllParts) : 0;
            if (block <= 0) return;
            out.PutAt<int32_t>(size_t(length), part);
            length += 4 + block;
        }
        present |= kSectionEquip;
    }
    head.PutAt<uint32_t>(kEquipViewPresentAt, present);
    if (viewerServerId != 0 && viewerServerId != SGetSvrId()) {
        SByteWriter(msg, kRelayHead).U8(3).U8(3).U32(viewerId).U32(viewerServerId).I32(length);
        SSendMsgToCenter(msg, uint32_t(kRelayHead + length));
    } else if (SPlayerSet* set = SGetPlayerSet()) {
        set->SendPackToPlayer(viewerId, view, uint32_t(length), 0);
    }
}
