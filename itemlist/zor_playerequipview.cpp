// The equipment view of SPlayerItemList (zor_playeritemlist.h): the message 0x73 a viewer gets
// of this player (basic facts, appearance, battle values, element values, pet and mount, the
// worn equipment, each when asked), on this server or through the center.
#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "league/zor_playerleague.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_ride.h"
#include "pet/zor_ridelist.h"
#include "player/zor_player.h"
#include "player/zor_playerexp.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_worldcomm.h"
#include "social/zor_playerconstellation.h"
#include "social/zor_playermarriager.h"
#include "social/zor_wplayerrankagent.h"

namespace {

constexpr int32_t kViewAllParts = 31;
// 1 + 1 + 4 + 4 + 4 bytes; it must match what the relay branch of SendEquipViewTo writes.
constexpr int32_t kRelayHead = 14;  // module 3, sub 3, viewer id, viewer's server id, length
constexpr int32_t kRankScoreKind3 = 3;
constexpr int32_t kRankScoreKind5 = 5;
constexpr uint32_t kBattleAttrA = 14;  // compound attributes of the battle section
constexpr uint32_t kBattleAttrB = 17;
constexpr uint32_t kBattleAttrC = 18;
constexpr uint32_t kCurrent = 3;  // the current member of a compound attribute
constexpr uint32_t kElements = 5;
constexpr uint32_t kElementKinds = 5;
constexpr uint32_t kDebuffs = 6;
constexpr uint32_t kDebuffKinds = 2;

}  // namespace

// Builds the view once, behind room for the relay head, so the same bytes can go straight to a
// local viewer or, with the head filled in, through the center. The sections follow in a fixed
// order, and the present mask records which of them were written. Without a body nothing is sent.
void SPlayerItemList::SendEquipViewTo(uint32_t viewerId, uint32_t viewerServerId, int32_t mask, int32_t tag,
                                      int32_t value) {
    SPlayer* owner = GetBelongPlayer();
    SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    if (body == nullptr) return;
    uint8_t msg[kRelayHead + kEquipViewBuffer] = {};
    uint8_t* view = msg + kRelayHead;
    // This writer covers the head alone and stays in use to the end, when the present mask is
    // filled in.
    SByteWriter head(view, kEquipViewHead);
    head.U8(kS2CEquipView).U32(owner->GetID()).U8(uint8_t(owner->GetProf())).U8(uint8_t(owner->GetSex()));
    head.U8(uint8_t(tag)).I32(value).U8(uint8_t(owner->GetPowerList().IsSystemEnable()));
    int32_t length = kEquipViewHead;
    uint32_t present = 0;
    // A section is written when asked for and when its bytes still fit.
    auto section = [&](uint32_t bit, int32_t size, auto write) {
        // A section that does not fit is left out without its bit, and a later, smaller one may
        // still be written.
        if ((uint32_t(mask) & bit) == 0 || kEquipViewBuffer - length < size) return;
        SByteWriter out(view + length, size_t(size));
        write(out);
        // The length grows by the declared size, whatever the callback wrote, so each size
        // constant must match its fields. Bytes left unwritten stay zero from the buffer's
        // initialisation.
        length += size;
        present |= bit;
    };
    section(kViewBase, kViewBaseSize, [&](SByteWriter& out) {
        out.Text(body->GetName(), kEquipViewNameField);
        out.U8(uint8_t(body->GetLevel())).U32(uint32_t(owner->GetMainTalent()));
        out.U32(uint32_t(owner->GetExp().GetHistroy()));
        out.I32(owner->GetRankAgent().GetScore(kRankScoreKind3)).I32(owner->GetSyncAttr(kSyncPrayRank));
        out.I32(owner->GetConstellation().GetConstellationIdx()).I32(owner->GetRankAgent().GetScore(kRankScoreKind5));
        out.Text(owner->GetLeague().GetLeagueName(), kEquipViewNameField);
        out.Text(owner->GetMarriager().GetSpouseName(), kEquipViewNameField);
    });
    section(kViewAppearance, kViewAppearanceSize, [&](SByteWriter& out) {
        for (uint32_t part = 0; part < kFigureParts; ++part) out.U8(uint8_t(body->GetFigure(part, false)));
        out.U32(uint32_t(body->GetUnaryAttr(SNpcUnaryAttr(kHairColourAttr))));
    });
    // Thirteen 32-bit values, 52 bytes in all; adding one means changing kViewBattleSize too.
    section(kViewBattle, kViewBattleSize, [&](SByteWriter& out) {
        out.I32(body->GetLifeUpLimit(kCurrent)).I32(body->GetManaUpLimit(kCurrent));
        out.I32(body->GetDotDamage(0, 0, kCurrent)).I32(body->GetDotDamage(0, 1, kCurrent));
        out.I32(body->GetDotDamage(1, 0, kCurrent)).I32(body->GetDotDamage(1, 1, kCurrent));
        out.I32(body->GetCompoundAttr(kBattleAttrA, kCurrent));
        out.I32(body->GetDotDefense(0, kCurrent)).I32(body->GetDotDefense(1, kCurrent));
        out.I32(body->GetExplode(kCurrent)).I32(body->GetExplodeRist(kCurrent));
        out.I32(body->GetCompoundAttr(kBattleAttrB, kCurrent)).I32(body->GetCompoundAttr(kBattleAttrC, kCurrent));
    });
    // 5 x 5 element values and 6 x 2 debuff values make 37 numbers, or 148 bytes.
    section(kViewElement, kViewElementSize, [&](SByteWriter& out) {
        for (uint32_t e = 0; e < kElements; ++e)
            for (uint32_t k = 0; k < kElementKinds; ++k) out.I32(body->GetElemAttr(e, k, kCurrent));
        for (uint32_t d = 0; d < kDebuffs; ++d)
            for (uint32_t k = 0; k < kDebuffKinds; ++k) out.I32(body->GetDebuffAttr(d, k, kCurrent));
    });
    section(kViewPetMount, kViewPetMountSize, [&](SByteWriter& out) {
        const SRide* ride = owner->GetRideList().GetCurActivatedRide();
        // A mount id of 0 stands for no active mount.
        out.U32(owner->GetCreatureList().GetActiveCreatureId(0)).U32(ride != nullptr ? ride->GetId() : 0);
    });
    // Too little room at this point only drops the equipment section; the rest of the view is
    // still sent.
    if ((uint32_t(mask) & kViewEquip) != 0 && kEquipViewBuffer - length >= kViewEquipLeast) {
        // Spans the whole view, not just the section, because the part numbers are put at offsets
        // counted from the start of the view.
        SByteWriter out(view, kEquipViewBuffer);
        for (int32_t part = 0; part < itempart_num; ++part) {
            const SItem* item = GetEquipment(part);
            if (item == nullptr) continue;
            // Four bytes are kept for the part number in front of each block. At length 200, a
            // block of 60 bytes puts the part at 200..203 and the data at 204..263, and the length
            // becomes 264.
            const int32_t room = kEquipViewBuffer - length - 4;
            // A block that does not fit cancels the whole view rather than sending it cut.
            const int32_t block = room > 0 ? item->GetItemViewData(view + length + 4, room, kViewAllParts) : 0;
            if (block <= 0) return;
            out.PutAt<int32_t>(size_t(length), part);
            length += 4 + block;
        }
        // The bit is set even if nothing is worn. The section carries no item count, so it has to
        // stay the last one: its end is the end of the message.
        present |= kViewEquip;
    }
    // Can be written only now, when it is known which sections fitted, and must come before either
    // way of sending.
    head.PutAt<uint32_t>(kEquipViewPresentAt, present);
    // A server id of 0 counts as this server.
    if (viewerServerId != 0 && viewerServerId != SGetSvrId()) {
        // The length in the relay head covers the view alone, while the packet sent is 14 bytes
        // longer.
        SByteWriter(msg, kRelayHead).U8(3).U8(3).U32(viewerId).U32(viewerServerId).I32(length);
        SSendMsgToCenter(msg, uint32_t(kRelayHead + length));
    } else if (SPlayerSet* set = SGetPlayerSet()) {
        // Starts at the view, so a local viewer does not receive the relay head.
        set->SendPackToPlayer(viewerId, view, uint32_t(length), 0);
    }
}
