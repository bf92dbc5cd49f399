// What leaves an item: its messages to the owner's client (the whole item, one attribute,
// the inlay data, the rolled and pending batches), the view data shown to other players,
// the packed stone entries of its slots and the two transfer records.
#include <cstring>

#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemproto.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_itempos.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"

namespace {

// Flag bits a record may carry; the rest is masked off on writing. The transfer mask is 126 and
// the creature equipment mask 118, the difference being bit 8. Flags of 11 (1 + 2 + 8) are stored
// as 10 in the first record and as 2 in the second.
constexpr uint32_t kRecordFlagBits = 2 | 4 | 8 | 16 | 32 | 64;
constexpr uint32_t kCrtEquipFlagBits = 2 | 4 | 16 | 32 | 64;
// Pack text in a transfer record stops after 246 characters; the reader puts its terminator at
// index 246.
constexpr int kPackTextChars = 246;
constexpr int kRecordInlayEntries = 7;

// View blocks: bit, size.
constexpr int kViewId = 1, kViewIdSize = 7;
// 34 is the sum of the fields GetItemViewData writes for this block: four of 4 bytes, four of 2
// and ten of 1. Adding or resizing a field means changing this size, the writer and
// SetItemViewData together.
constexpr int kViewBasic = 2, kViewBasicSize = 34;
constexpr int kViewUpgrade = 8, kViewUpgradeSize = 4;
// One byte of slot count, then the packed entries. This block has the lower bit but travels after
// the upgrade block.
constexpr int kViewSlots = 4, kViewSlotsSize = 1 + kItemInlayPackSize;
constexpr int kViewBatches = 16, kViewBatchesSize = kItemBatchPackSize;

// The ItemCreateSlot key of each equipment detail type 16..30; -1 for none.
constexpr int kCreateSlotKey[] = {0, 5, 1, 6, 3, 2, 8, 7, 4, -1, -1, 9, 10, 11, 12};
constexpr int kFirstSlotDetail = 16;

// The gate in front of the messages here: for an index without a player, or with one that is not
// valid, the senders return without sending or reporting anything.
bool ValidPlayer(int32_t index) {
    const SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid();
}

}  // namespace

// Upper limit on the slots this item may have, from the configuration and clamped to
// 0..kItemInlaySlots. Detail type 17 gives i = 1 and so key 5; detail type 25 gives i = 9, whose
// key is -1, so the answer is 0. Items of other genres get 0 as well, which makes UnpackInlyData
// place nothing in them.
int SItem::GetMaxCreateSlot() const {
    if (GetGenre() != item_equip) return 0;
    const int i = GetDetailType() - kFirstSlotDetail;
    if (i < 0 || i >= int(sizeof(kCreateSlotKey) / sizeof(kCreateSlotKey[0])) || kCreateSlotKey[i] < 0)
        return 0;
    const int32_t n = SItemCfgInt(kItemCreateSlot, kCreateSlotKey[i]);
    return n < 0 ? 0 : (n > kItemInlaySlots ? kItemInlaySlots : n);
}

// Writes one fixed-size entry per slot at its own offset, so the position tells the slot and an
// empty slot stays as zeros: a lone stone in slot 2 gives two zero entries, then its own. The slot
// count is capped because out has room for kItemInlaySlots entries. A non-null ids needs that many
// elements too, but is written just up to the slot count.
void SItem::PackInlyData(uint8_t (&out)[kItemInlayPackSize], uint32_t* ids) const {
    memset(out, 0, sizeof out);
    const int slots = m_Slots.GetSlotCount() < kItemInlaySlots ? m_Slots.GetSlotCount() : kItemInlaySlots;
    for (int i = 0; i < slots; ++i) {
        // Cleared before the stone is looked up, so a slot that is empty or whose stone is no
        // longer live reports id 0.
        if (ids != nullptr) ids[i] = 0;
        const SItem* stone = SGetLiveItem(m_Slots.GetInlay(i));
        if (stone == nullptr) continue;
        // An entry: the stone's template, colour, expiry and base value, then its batches'
        // values and ids.
        SByteWriter entry(out + i * kItemInlayEntrySize, kItemInlayEntrySize);
        // The fields up to and including the closing zero byte take 1 + 2 + 2 + 2 + 1 + 4 + 1 + 1
        // = 14 bytes, the offset at which UnpackInlyData looks for the batches.
        entry.U8(uint8_t(stone->GetGenre()))
            .U16(uint16_t(stone->GetDetailType()))
            .U16(uint16_t(stone->GetParticular()))
            .U16(uint16_t(stone->GetLevel()))
            .U8(uint8_t(stone->m_Colour))
            .U32(uint32_t(stone->m_Attrs[itemattr_overdate]))
            .U8(uint8_t(stone->m_BaseRandP))
            .U8(0);
        for (int b = 0; b < kItemBatches; ++b) entry.U8(uint8_t(stone->m_Batches[b].p));
        for (int b = 0; b < kItemBatches; ++b) entry.U16(uint16_t(stone->m_Batches[b].id));
        if (ids != nullptr) ids[i] = stone->GetID();
    }
}

// Rebuilds the stones from packed entries, entry i going to slot i. It creates a real item per
// filled entry and either hands it to the slot or destroys it, so no stone is left without a
// holder. The loop ends at the smaller of entryCount and GetMaxCreateSlot. The slots have to be
// set up by the caller first, as RestoreSlots and SetItemViewData do. With ids null, the stones
// are created with id 0 passed in.
void SItem::UnpackInlyData(const uint8_t* entries, int entryCount, const uint32_t* ids) {
    const int max = GetMaxCreateSlot() < entryCount ? GetMaxCreateSlot() : entryCount;
    int placed = 0;
    for (int i = 0; i < max; ++i) {
        SByteReader in(entries + i * kItemInlayEntrySize, kItemInlayEntrySize);
        SItemTemplateId id;
        id.genre = int32_t(in.U8());
        id.detailType = int32_t(in.U16());
        id.particular = int32_t(in.U16());
        id.level = int32_t(in.U16());
        // An all-zero template is how PackInlyData leaves an empty slot; skipping it keeps later
        // stones at their own index.
        if (id == SItemTemplateId()) continue;
        const int32_t colour = int32_t(in.U8());
        const uint32_t overdate = in.U32();
        const int32_t baseP = int32_t(in.U8());
        const int32_t index = SItemMgr::CreateItem(id, 1, ids != nullptr ? ids[i] : 0, "");
        SItem* stone = SGetLiveItem(index);
        if (stone == nullptr) {
            SItemSysLog(kSysLogItem, "unpack inly data failed create item(%d), tempid=%d,%d,%d,%d\n", index,
                        id.genre, id.detailType, id.particular, id.level);
            continue;
        }
        // The expiry goes in before the test below, so that the test judges the transferred date
        // and not that of a freshly created stone. An expired stone, or one the slot refuses, is
        // destroyed at once.
        stone->m_Attrs[itemattr_overdate] = int32_t(overdate);
        if (stone->IsOverdate() || !m_Slots.SetInlay(i, index)) {
            SItemMgr::DestoryItem(index);
            continue;
        }
        // A stone sitting in a slot comes back bound whatever it was before, since its entry has
        // no bind field.
        stone->m_Attrs[itemattr_bind] = 1;
        stone->SetColor(colour);
        // The reads so far cover 13 bytes; the seek passes the zero byte at offset 13. The values
        // precede the ids in the entry, so they are buffered until the matching id has been read.
        in.Seek(14);  // the batches: their values, then their ids
        uint8_t values[kItemBatches];
        in.Bytes(values, sizeof values);
        for (int b = 0; b < kItemBatches; ++b) stone->m_Batches[b] = {in.U16(), values[b]};
        stone->ChgBaseRandP(baseP);
        ++placed;
    }
    // A single stone can complete an arrangement of one filter, so any placed stone counts.
    if (placed >= 1) RefreshInlayArrange();
}

// Sends the whole item to the given player, who need not be the owner, then follows with the inlay
// message, because the stones are not part of this one. The order and width of the fields are the
// message format.
void SItem::SyncItem(int32_t player, const SItemPos& pos, int32_t flag) {
    if (!ValidPlayer(player)) return;
    const size_t text = strlen(m_PackText);
    uint8_t msg[kItemMsgHead + kItemPackTextSize];
    SByteWriter out(msg, sizeof msg);
    out.U8(kS2CItem)
        .U8(uint32_t(flag))
        .U32(m_ID)
        .U8(uint32_t(GetGenre()))
        .U16(uint32_t(GetDetailType()))
        .U16(uint32_t(GetParticular()))
        .U16(uint32_t(GetLevel()))
        .U8(uint32_t(pos.pos))
        .U16(uint32_t(pos.x))
        .U8(uint32_t(pos.y))
        .I32(m_Attrs[itemattr_maxdurability])
        .I32(m_Attrs[itemattr_durability])
        .U8(uint32_t(m_Attrs[itemattr_bind]))
        .U16(uint32_t(m_Attrs[itemattr_count]))
        .I32(m_Attrs[itemattr_lockcnt])
        .U8(uint32_t(m_Attrs[itemattr_upgrade]))
        .U16(uint32_t(m_Attrs[itemattr_compoundflag]))
        .I32(m_Attrs[itemattr_sellprice])
        .I32(m_Attrs[itemattr_extval])
        .U8(uint32_t(m_Attrs[itemattr_selectattr]))
        .U8(uint32_t(m_Attrs[itemattr_specialflag]))
        .I32(m_Attrs[itemattr_overdate])
        .U8(uint32_t(m_Colour))
        .U8(uint32_t(m_BaseRandP));
    uint8_t batches[kItemBatchPackSize];
    PackRandomData(batches);
    // The rolled batches sit in the middle of the message, between the base value and the
    // per-level upgrade values.
    out.Bytes(batches, sizeof batches);
    for (int a = itemattr_upgradelvp_begin; a <= itemattr_upgradelvp_end; ++a) out.U8(uint32_t(m_Attrs[a]));
    out.I32(m_Attrs[itemattr_suitupgrade])
        .I32(m_Attrs[itemattr_usetimes])
        .I32(m_ActiveElem)
        .U8(uint32_t(m_Attrs[itemattr_suitbasemod]))
        .I32(m_Attrs[itemattr_totalupgradep])
        .I32(m_Attrs[itemattr_lvreq])
        .I32(m_Attrs[itemattr_unbindcnt])
        .I32(m_Attrs[itemattr_fosterlv])
        .I32(m_Attrs[itemattr_fosterparam])
        .Bytes(reinterpret_cast<const uint8_t*>(m_PackText), text + 1);
    // The message has a variable length: the pack text goes last with its terminator, and just the
    // bytes written are sent. An empty text still costs one byte.
    SSendMsgToPlayer(player, msg, out.Pos(), 0);
    SyncItemInlay(player, 0);
}

// Tells the owner one attribute. The value sent is the argument; m_Attrs is neither read nor
// changed here, so the caller keeps the two in step. An attribute number out of range is dropped.
void SItem::SyncAttribute(int attr, int32_t value) {
    if (attr < 0 || attr >= itemattr_num || !ValidPlayer(m_Owner)) return;
    uint8_t msg[kItemAttrMsgSize];
    SByteWriter(msg, sizeof msg).U8(kS2CItemAttr).U32(m_ID).U8(uint32_t(attr)).I32(value);
    SSendMsgToPlayer(m_Owner, msg, sizeof msg, 0);
}

void SItem::SyncItemInlay(int32_t player, uint32_t flag) {
    if (!ValidPlayer(player)) return;
    uint8_t msg[kItemInlayMsgSize];
    uint8_t entries[kItemInlayPackSize];
    // Zeroed because PackInlyData fills ids up to the slot count, while the message below carries
    // all kItemInlaySlots of them.
    uint32_t ids[kItemInlaySlots] = {};
    PackInlyData(entries, ids);
    SByteWriter out(msg, sizeof msg);
    out.U8(kS2CItemInlay)
        .U32(m_ID)
        .U8(uint32_t(m_Slots.GetSlotCount()))
        .U8(flag)
        .Bytes(entries, sizeof entries);
    for (uint32_t id : ids) out.U32(id);
    SSendMsgToPlayer(player, msg, sizeof msg, 1);
}

// Sends the batches now in force, as PackRandomData packs them; the reason is passed through
// unread. The pending ones go out through SyncResetBatchData.
void SItem::SyncReplaceBatchData(int32_t player, int32_t reason) {
    if (!ValidPlayer(player)) return;
    uint8_t msg[kItemBatchMsgSize];
    uint8_t batches[kItemBatchPackSize];
    PackRandomData(batches);
    SByteWriter(msg, sizeof msg).U8(kS2CItemBatches).U32(m_ID).Bytes(batches, sizeof batches).I32(reason);
    SSendMsgToPlayer(player, msg, sizeof msg, 0);
}

// Calls a client function by name for the owner, with the item id ahead of the argument so that
// the client can tell which item is meant.
void SItem::SyncScriptMsg(const char* name, const char* text) const {
    if (ValidPlayer(m_Owner)) SSendClientCall(m_Owner, name, m_ID, text);
}

void SItem::SyncScriptMsg(const char* name, int32_t value) const {
    if (ValidPlayer(m_Owner)) SSendClientCall(m_Owner, name, m_ID, value);
}

// Same layout as the message of SyncReplaceBatchData with an index added at the end, but filled
// from PackResetData and sent under its own message code.
void SItem::SyncResetBatchData(int32_t player, int32_t reason, int32_t index) {
    if (!ValidPlayer(player)) return;
    uint8_t msg[kItemPendingMsgSize];
    uint8_t batches[kItemBatchPackSize];
    PackResetData(batches);
    SByteWriter(msg, sizeof msg)
        .U8(kS2CItemPendingBatches)
        .U32(m_ID)
        .Bytes(batches, sizeof batches)
        .I32(reason)
        .I32(index);
    SSendMsgToPlayer(player, msg, sizeof msg, 0);
}

// Tells whether the item differs from a fresh one of its template, which decides if
// GetItemViewData spends 34 bytes on the basic block. Both the current and the maximum durability
// are compared with the template's column: with 100 there, an item worn to 80 counts as changed.
// So does a stack of two.
bool SItem::ChkBasicInfoChged() const {
    const int32_t durability = Col(kItemAttrDurability);
    return m_Attrs[itemattr_count] >= 2 || m_Attrs[itemattr_durability] != durability ||
           m_Attrs[itemattr_maxdurability] != durability || m_Attrs[itemattr_overdate] != 0 ||
           m_Attrs[itemattr_upgrade] != 0 || m_Attrs[itemattr_compoundflag] != 0 ||
           m_Attrs[itemattr_specialflag] != 0 || m_Attrs[itemattr_selectattr] != 0 ||
           m_Colour != Col(kItemAttrColor) || m_BaseRandP != 0 || m_SkillIdx != 0;
}

// Writes a byte of block bits, then the blocks asked for in mask, and returns the bytes used, or 0
// without a usable buffer. A block that does not fit is left out whole, and its bit stays clear.
// With capacity 30 and mask 1 | 2 | 8, the id takes 7 of the 29 bytes left, the basic block needs
// 34 and is dropped, the upgrade block still fits: the first byte is 9 and the result 12.
int32_t SItem::GetItemViewData(uint8_t* buffer, int32_t capacity, int32_t mask) const {
    if (buffer == nullptr || capacity < 1) return 0;
    uint8_t blocks = 0;
    SByteWriter out(buffer + 1, size_t(capacity - 1));
    auto left = [&] { return int32_t(out.Left()); };
    if ((mask & kViewId) != 0 && left() >= kViewIdSize) {
        out.U8(uint32_t(GetGenre())).U16(uint32_t(GetDetailType())).U16(uint32_t(GetParticular()));
        out.U16(uint32_t(GetLevel()));
        blocks |= kViewId;
    }
    if ((mask & kViewBasic) != 0 && left() >= kViewBasicSize && ChkBasicInfoChged()) {
        out.I32(m_Attrs[itemattr_durability])
            .I32(m_Attrs[itemattr_maxdurability])
            .U16(uint32_t(m_Attrs[itemattr_count]))
            .U8(uint32_t(m_Attrs[itemattr_upgrade]))
            .U16(uint32_t(m_Attrs[itemattr_compoundflag]))
            .I32(m_Attrs[itemattr_overdate])
            .U8(uint32_t(m_Attrs[itemattr_specialflag]))
            .U8(uint32_t(m_Attrs[itemattr_selectattr]))
            .U8(uint32_t(m_Colour))
            .U8(uint32_t(m_BaseRandP))
            .U8(uint32_t(m_SkillIdx))
            .U8(uint32_t(m_ActiveElem))
            .U32(m_ID)
            .U8(uint32_t(m_Attrs[itemattr_bind]))
            .U8(uint32_t(m_Attrs[itemattr_suitupgrade]))
            .U8(uint32_t(m_Attrs[itemattr_suitbasemod]))
            .U16(uint32_t(m_Attrs[itemattr_fosterlv]))
            .U16(uint32_t(m_Attrs[itemattr_fosterparam]));
        blocks |= kViewBasic;
    }
    if ((mask & kViewUpgrade) != 0 && left() >= kViewUpgradeSize) {
        out.I32(m_Attrs[itemattr_totalupgradep]);
        blocks |= kViewUpgrade;
    }
    if ((mask & kViewSlots) != 0 && left() >= kViewSlotsSize && m_Slots.GetSlotCount() > 0) {
        uint8_t entries[kItemInlayPackSize];
        PackInlyData(entries, nullptr);
        out.U8(uint32_t(m_Slots.GetSlotCount())).Bytes(entries, sizeof entries);
        blocks |= kViewSlots;
    }
    if ((mask & kViewBatches) != 0 && left() >= kViewBatchesSize && ChkRandomBatchInfoChged()) {
        uint8_t batches[kItemBatchPackSize];
        PackRandomData(batches);
        out.Bytes(batches, sizeof batches);
        blocks |= kViewBatches;
    }
    // Filled in last, since what was really written is known just now; the writer started one byte
    // in to leave room for it.
    buffer[0] = blocks;
    return 1 + int32_t(out.Pos());
}

// Applies view data to this item and returns the bytes consumed. Blocks must be read in the
// writer's order: id, basic, upgrade, slots, batches. A block announced but cut short sets used to
// -1, which stops the later ones and makes the result 0; blocks already read stay applied.
int32_t SItem::SetItemViewData(const uint8_t* buffer, int32_t length) {
    if (buffer == nullptr || length < 1) return 0;
    const uint32_t blocks = buffer[0];
    SByteReader in(buffer, size_t(length));
    in.Skip(1);
    int32_t used = 1;
    auto take = [&](int bit, int size) {
        if ((blocks & uint32_t(bit)) == 0) return false;
        if (length - used < size) {
            used = -1;
            return false;
        }
        used += size;
        return true;
    };
    // The template id is passed over, so the item must already have been created from the right
    // template.
    if (take(kViewId, kViewIdSize)) in.Skip(kViewIdSize);
    if (used > 0 && take(kViewBasic, kViewBasicSize)) {
        // Durability comes first in the data but is held back until the maximum is set, for the
        // same reason as in SetItemtransfersData.
        const int32_t durability = int32_t(in.U32());
        SetMaxDurability(int32_t(in.U32()));
        SetDurability(durability);
        m_Attrs[itemattr_count] = int32_t(in.U16());
        m_Attrs[itemattr_upgrade] = int32_t(in.U8());
        m_Attrs[itemattr_compoundflag] = int32_t(in.U16());
        m_Attrs[itemattr_overdate] = int32_t(in.U32());
        m_Attrs[itemattr_specialflag] = int32_t(in.U8());
        // The sign is restored here: a selection of -1 travels as byte 255 and becomes -1 again.
        m_Attrs[itemattr_selectattr] = int8_t(in.U8());
        SetColor(int32_t(in.U8()));
        ChgBaseRandP(int32_t(in.U8()));
        m_SkillIdx = int32_t(in.U8());
        m_ActiveElem = int32_t(in.U8());
        in.U32();  // the item id stays the scratch item's
        m_Attrs[itemattr_bind] = int32_t(in.U8());
        m_Attrs[itemattr_suitupgrade] = int32_t(in.U8());
        m_Attrs[itemattr_suitbasemod] = int32_t(in.U8());
        m_Attrs[itemattr_fosterlv] = int32_t(in.U16());
        m_Attrs[itemattr_fosterparam] = int32_t(in.U16());
    }
    if (used > 0 && take(kViewUpgrade, kViewUpgradeSize)) m_Attrs[itemattr_totalupgradep] = int32_t(in.U32());
    if (used > 0 && take(kViewSlots, kViewSlotsSize)) {
        m_Slots.SetSlotCount(int(in.U8()));
        UnpackInlyData(in.Take(kItemInlayPackSize), kItemInlaySlots, nullptr);
    }
    if (used > 0 && take(kViewBatches, kViewBatchesSize)) {
        uint8_t batches[kItemBatchPackSize];
        in.Bytes(batches, sizeof batches);
        UnpackRandomData(batches);
    }
    return used > 0 ? used : 0;
}

// The part shared by both records. The version is left to the caller, because the two records use
// different ones.
void SItem::PutRecordHead(SItemRecordHead& head) const {
    head.genre = uint8_t(GetGenre());
    head.detail = uint16_t(GetDetailType());
    head.particular = uint16_t(GetParticular());
    head.level = uint16_t(GetLevel());
    head.colour = uint8_t(m_Colour);
    head.overdate = uint32_t(m_Attrs[itemattr_overdate]);
    head.baseRandP = uint8_t(m_BaseRandP);
    for (int b = 0; b < kItemBatches; ++b) {
        head.batchP[b] = uint8_t(m_Batches[b].p);
        head.batchId[b] = uint16_t(m_Batches[b].id);
    }
}

// Puts back the batch ids and values and the base value. Both callers run RefreshBatchAttrs right
// after, since the batches are replaced directly here.
void SItem::TakeRecordBatches(const SItemRecordHead& head) {
    for (int b = 0; b < kItemBatches; ++b) m_Batches[b] = {head.batchId[b], head.batchP[b]};
    ChgBaseRandP(head.baseRandP);
}

// Slots are created before the stones are unpacked, as a stone needs a slot to go into. A record
// asking for 5 slots on an item that allows 3 gets 3, and the entries beyond are not read.
void SItem::RestoreSlots(int count, const uint8_t* entries, int entryCount) {
    m_Slots.ClearSlots();
    const int max = GetMaxCreateSlot();
    for (int i = 0; i < count && i < max; ++i) m_Slots.CreateSlot();
    UnpackInlyData(entries, entryCount, nullptr);
}

// Fills the record in one of two shapes: an item with the pack flag stores its text, any other its
// equipment data. SetItemtransfersData chooses by the same flag, so both branches must stay in
// step.
void SItem::GetItemtransfersData(SItemTransferDataV3& record) const {
    record.head.version = kItemRecordVersion;
    PutRecordHead(record.head);
    memcpy(record.uuid, m_UUID, sizeof record.uuid);
    // Ends the text even if the UUID fills the field.
    record.uuid[sizeof record.uuid - 1] = '\0';
    record.durability = m_Attrs[itemattr_durability];
    record.maxDurability = m_Attrs[itemattr_maxdurability];
    record.count = int16_t(m_Attrs[itemattr_count]);
    record.bind = uint8_t(m_Attrs[itemattr_bind]);
    record.specialFlags = uint32_t(m_Attrs[itemattr_specialflag]) & kRecordFlagBits;
    record.suitBaseMod = uint32_t(m_Attrs[itemattr_suitbasemod]);
    record.useTimes = uint32_t(m_Attrs[itemattr_usetimes]);
    record.suitUpgrade = uint32_t(m_Attrs[itemattr_suitupgrade]);
    record.upgrade = uint8_t(m_Attrs[itemattr_upgrade]);
    record.compoundFlag = uint16_t(m_Attrs[itemattr_compoundflag]);
    record.saleTime = uint32_t(m_Attrs[itemattr_extval]);
    record.price = uint32_t(GetSellPrice());
    if (ChkSpecialFlag(item_sflag_pack)) {
        // Zeroed first, so that a shorter text is terminated and no old bytes of the record remain
        // behind it.
        memset(record.packText, 0, sizeof record.packText);
        memcpy(record.packText, m_PackText, strnlen(m_PackText, kPackTextChars));
    } else {
        record.equip.skillIdx = uint8_t(m_SkillIdx);
        record.equip.activeElem = uint8_t(m_ActiveElem);
        record.equip.slotCount = uint8_t(m_Slots.GetSlotCount());
        uint8_t entries[kItemInlayPackSize];
        PackInlyData(entries, nullptr);
        memcpy(record.equip.inlayLow, entries, sizeof record.equip.inlayLow);
        memset(record.equip.inlayHigh, 0, sizeof record.equip.inlayHigh);
        // The entries are split over two arrays. One entry past inlayLow is copied; the rest of
        // inlayHigh stays zero, which reads back as empty slots.
        memcpy(record.equip.inlayHigh, entries + sizeof record.equip.inlayLow, kItemInlayEntrySize);
        for (int l = 0; l < kItemUpgradeLevels; ++l)
            record.equip.upgradeP[l] = uint8_t(m_Attrs[itemattr_upgradelvp_begin + l]);
    }
    record.unbindCnt = uint32_t(m_Attrs[itemattr_unbindcnt]);
    record.fosterLv = uint32_t(m_Attrs[itemattr_fosterlv]);
    record.fosterParam = uint32_t(m_Attrs[itemattr_fosterparam]);
}

// Restores an item already created from the template named in the record head; the template
// numbers there are not applied here. Setters are used where more than a plain store is involved,
// and the derived values are refreshed after their inputs are in place.
void SItem::SetItemtransfersData(const SItemTransferDataV3& record) {
    char uuid[kUUIDTextSize];
    memcpy(uuid, record.uuid, sizeof uuid);
    uuid[sizeof uuid - 1] = '\0';
    SetUUID(uuid);
    // The maximum first, so that a durability within a raised maximum is kept.
    SetMaxDurability(record.maxDurability);
    SetDurability(record.durability);
    m_Attrs[itemattr_count] = record.count;
    m_Attrs[itemattr_bind] = record.bind;
    SetColor(record.head.colour);
    m_Attrs[itemattr_overdate] = int32_t(record.head.overdate);
    // Has to be stored before the pack test below, which decides how the rest of the record is
    // read.
    m_Attrs[itemattr_specialflag] = int32_t(record.specialFlags);
    m_Attrs[itemattr_unbindcnt] = int32_t(record.unbindCnt);
    m_Attrs[itemattr_usetimes] = int32_t(record.useTimes);
    m_Attrs[itemattr_suitupgrade] = int32_t(record.suitUpgrade);
    m_Attrs[itemattr_sellprice] = int32_t(record.price);
    m_Attrs[itemattr_fosterlv] = int32_t(record.fosterLv);
    m_Attrs[itemattr_fosterparam] = int32_t(record.fosterParam);
    m_Attrs[itemattr_compoundflag] = record.compoundFlag;
    if (ChkSpecialFlag(item_sflag_pack)) {
        char text[sizeof record.packText];
        memcpy(text, record.packText, sizeof text);
        text[kPackTextChars] = '\0';
        RepackagedItem(text, 0);
    } else {
        m_Attrs[itemattr_suitbasemod] = int32_t(record.suitBaseMod);
        m_SkillIdx = record.equip.skillIdx;
        m_ActiveElem = record.equip.activeElem;
        if (GetGenre() == item_equip) {
            m_Attrs[itemattr_upgrade] = record.upgrade;
            for (int l = 0; l < kItemUpgradeLevels; ++l)
                m_Attrs[itemattr_upgradelvp_begin + l] = record.equip.upgradeP[l];
            // The total is worked out again from the per-level values just loaded, not copied from
            // the record.
            RefreshTotalUpgradeAttrP();
            uint8_t entries[kRecordInlayEntries * kItemInlayEntrySize];
            // Joins the two arrays into one run, as UnpackInlyData steps through entries at a
            // fixed distance.
            memcpy(entries, record.equip.inlayLow, sizeof record.equip.inlayLow);
            memcpy(entries + sizeof record.equip.inlayLow, record.equip.inlayHigh,
                   sizeof record.equip.inlayHigh);
            RestoreSlots(record.equip.slotCount, entries, kRecordInlayEntries);
        }
        if (RollsRandom()) {
            TakeRecordBatches(record.head);
            RefreshBatchAttrs();
        }
    }
    // Stored after the branches, so the record's value stands whatever they did to this attribute.
    // saleTime is the record's field for itemattr_extval in both directions.
    m_Attrs[itemattr_extval] = int32_t(record.saleTime);
    RefreshLevelRequirement();
}

// The record for equipment worn by a creature. Unlike the transfer record it takes no UUID,
// durability, count, use times or compound flag, and its entries lie in one array, so PackInlyData
// can write straight into it.
void SItem::GetCrtEquipTransferData(SCreatureEquipData& record) const {
    record.head.version = 0;
    PutRecordHead(record.head);
    record.bind = uint8_t(m_Attrs[itemattr_bind]);
    record.unbindCnt = uint32_t(m_Attrs[itemattr_unbindcnt]);
    record.specialFlags = uint32_t(m_Attrs[itemattr_specialflag]) & kCrtEquipFlagBits;
    record.suitBaseMod = uint32_t(m_Attrs[itemattr_suitbasemod]);
    record.suitUpgrade = uint32_t(m_Attrs[itemattr_suitupgrade]);
    record.saleTime = uint32_t(m_Attrs[itemattr_extval]);
    record.price = uint32_t(GetSellPrice());
    record.skillIdx = uint8_t(m_SkillIdx);
    record.activeElem = uint8_t(m_ActiveElem);
    record.upgrade = uint8_t(m_Attrs[itemattr_upgrade]);
    for (int l = 0; l < kItemUpgradeLevels; ++l)
        record.upgradeP[l] = uint8_t(m_Attrs[itemattr_upgradelvp_begin + l]);
    record.slotCount = uint8_t(m_Slots.GetSlotCount());
    PackInlyData(record.inlay, nullptr);
    record.fosterLv = uint32_t(m_Attrs[itemattr_fosterlv]);
    record.fosterParam = uint32_t(m_Attrs[itemattr_fosterparam]);
}

// Restores equipment without checking genre or pack flag, so it expects an item that is equipment
// of the recorded template. What the record does not carry keeps its present value.
void SItem::SetCrtEquipTransferData(const SCreatureEquipData& record) {
    SetColor(record.head.colour);
    m_Attrs[itemattr_overdate] = int32_t(record.head.overdate);
    m_Attrs[itemattr_bind] = record.bind;
    m_Attrs[itemattr_unbindcnt] = int32_t(record.unbindCnt);
    m_Attrs[itemattr_specialflag] = int32_t(record.specialFlags);
    m_Attrs[itemattr_suitbasemod] = int32_t(record.suitBaseMod);
    m_Attrs[itemattr_suitupgrade] = int32_t(record.suitUpgrade);
    m_Attrs[itemattr_extval] = int32_t(record.saleTime);
    m_Attrs[itemattr_sellprice] = int32_t(record.price);
    m_SkillIdx = record.skillIdx;
    m_ActiveElem = record.activeElem;
    SetUpgrade(record.upgrade);
    for (int l = 0; l < kItemUpgradeLevels; ++l) m_Attrs[itemattr_upgradelvp_begin + l] = record.upgradeP[l];
    RefreshTotalUpgradeAttrP();
    RestoreSlots(record.slotCount, record.inlay, kItemInlaySlots);
    TakeRecordBatches(record.head);
    RefreshBatchAttrs();
    m_Attrs[itemattr_fosterlv] = int32_t(record.fosterLv);
    m_Attrs[itemattr_fosterparam] = int32_t(record.fosterParam);
    // Comes last, once upgrade, stones, batches and foster values are all in place.
    RefreshLevelRequirement();
}
