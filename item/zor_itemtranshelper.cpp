/*
 * Packs a player's item list into one byte blob and unpacks it again. The blob is a 26-byte header
 * followed by one entry per item, a 481-byte record and 5 bytes of place. Loading first reads
 * every entry into memory, where each record loader hands versions below its own to the next older
 * one, and only then creates items, bags before the rest. Items whose place is taken wait until
 * the end for another one, while an item that cannot be created, or is refused for another reason,
 * undoes the whole load.
 */
#include "item/zor_itemtranshelper.h"

#include <cstring>
#include <vector>

#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"

namespace {

// Version 1 ends with packText (134 + 247 = 381) and version 2 with unbindCnt (469 + 4 = 473), so
// both are prefixes of the current struct and can be copied straight over its start.
constexpr uint32_t kRecordV1Size = 381;
constexpr uint32_t kRecordV2Size = 473;
constexpr uint32_t kVersionSize = 2;
// Has to stay above 0: LoadItemHeaderV1 takes a first word of 0 or less for the 22-byte header and
// would start the records 4 bytes early.
constexpr int32_t kHeaderVersion = 1;

// Callers compare length with kVersionSize first, so the two bytes are there.
uint16_t RecordVersion(const uint8_t* data, uint32_t length) {
    return SByteReader(data, length).At<uint16_t>(0);
}

// Bytes 473..480 of a record older than version 4 held other data.
void ClearFosterTail(SItemTransferDataV3* record) {
    record->fosterLv = 0;
    record->fosterParam = 0;
}

// Copies size bytes of a record of its own version; 0 when fewer are there.
uint32_t CopyRecord(const uint8_t* data, uint32_t length, uint32_t size, SItemTransferDataV3* record) {
    // A cut-off record is refused, not partly copied.
    if (length < size) return 0;
    SByteReader(data, length).Bytes(record, size);
    return size;
}

// The same item at another position does not count as a bag and waits for the second pass.
bool IsBag(const SItemTransferDataV3& record, int32_t pos) {
    return record.head.genre == item_task && record.head.level == 1 &&
           (pos == pos_room_itembox_extend || pos == pos_room_store_extend);
}

// The stack count of a record fits its template.
bool CountFits(int32_t count, int32_t stackLimit) {
    // With a limit of 20 the counts 0 to 20 pass; with a limit of 0 or -1 just 0 and 1 do.
    if (count < 0) return false;
    return stackLimit >= 1 ? count <= stackLimit : count <= 1;
}

}  // namespace

uint32_t SItemTransHelper::SaveItemHeader(const SItemDBDataHeaderV1* header, uint8_t* buffer,
                                          uint32_t capacity) const {
    if (header == nullptr || buffer == nullptr || capacity < kItemHeaderSize) return 0;
    SByteWriter(buffer, capacity).Bytes(header, kItemHeaderSize);
    return kItemHeaderSize;
}

uint32_t SItemTransHelper::LoadItemHeaderV0(const uint8_t* data, uint32_t length,
                                            SItemDBDataHeaderV1& header) const {
    if (data == nullptr || length < kItemHeaderV0Size) return 0;
    // Fills the fields up to count. figureMask at offset 22 keeps its value, which is why
    // LoadItemHeaderV1 zeroes it before calling.
    SByteReader(data, length).Bytes(&header, kItemHeaderV0Size);
    return kItemHeaderV0Size;
}

uint32_t SItemTransHelper::LoadItemHeaderV1(const uint8_t* data, uint32_t length,
                                            SItemDBDataHeaderV1& header) const {
    if (data == nullptr || length < sizeof(int32_t)) return 0;
    SByteReader in(data, length);
    if (in.At<int32_t>(0) <= 0) {
        header.figureMask = 0;
        return LoadItemHeaderV0(data, length, header);
    }
    if (length < kItemHeaderSize) return 0;
    in.Bytes(&header, kItemHeaderSize);
    return kItemHeaderSize;
}

uint32_t SItemTransHelper::SaveItemTransferData(const SItemTransferDataV3& record, uint8_t* buffer,
                                                uint32_t capacity) const {
    if (buffer == nullptr || capacity < kItemRecordSize) return 0;
    // The record's version is written as it stands, not set here.
    SByteWriter(buffer, capacity).Bytes(&record, kItemRecordSize);
    return kItemRecordSize;
}

uint32_t SItemTransHelper::LoadItemTransferDataV0(const uint8_t* data, uint32_t length,
                                                  SItemTransferDataV3* record) const {
    if (record == nullptr || data == nullptr || length < kVersionSize) return 0;
    return CopyRecord(data, length, kVersionSize, record);
}

uint32_t SItemTransHelper::LoadItemTransferDataV1(const uint8_t* data, uint32_t length,
                                                  SItemTransferDataV3* record) const {
    if (record == nullptr || data == nullptr || length < kVersionSize) return 0;
    if (RecordVersion(data, length) < 1) return LoadItemTransferDataV0(data, length, record);
    return CopyRecord(data, length, kRecordV1Size, record);
}

uint32_t SItemTransHelper::LoadItemTransferDataV2(const uint8_t* data, uint32_t length,
                                                  SItemTransferDataV3* record) const {
    if (record == nullptr || data == nullptr || length < kVersionSize) return 0;
    if (RecordVersion(data, length) < 2) return LoadItemTransferDataV1(data, length, record);
    return CopyRecord(data, length, kRecordV2Size, record);
}

uint32_t SItemTransHelper::LoadItemTransferDataV3(const uint8_t* data, uint32_t length,
                                                  SItemTransferDataV3* record) const {
    if (record == nullptr || data == nullptr || length < kVersionSize) return 0;
    const uint32_t read = RecordVersion(data, length) < 3 ? LoadItemTransferDataV2(data, length, record)
                                                          : CopyRecord(data, length, kItemRecordSize, record);
    // Has to follow the copy, since a version 3 record brings these bytes in with it.
    ClearFosterTail(record);
    return read;
}

// A version 2 record, for example, falls through to LoadItemTransferDataV2, which copies 473
// bytes, and then gets version 4 here. The result is 473, not 481, because the caller steps
// through the blob by the stored size.
uint32_t SItemTransHelper::LoadItemTransferDataV4(const uint8_t* data, uint32_t length,
                                                  SItemTransferDataV3* record) const {
    if (record == nullptr || data == nullptr || length < kVersionSize) return 0;
    if (RecordVersion(data, length) >= kItemRecordVersion)
        return CopyRecord(data, length, kItemRecordSize, record);
    const uint32_t read = LoadItemTransferDataV3(data, length, record);
    // Set even when the read failed, so only the return value tells whether the record is usable.
    record->head.version = kItemRecordVersion;
    return read;
}

uint32_t SItemTransHelper::SaveAllItemData(SPlayerItemList& list, uint8_t* buffer, uint32_t capacity) const {
    SItemDBDataHeaderV1 header{};
    header.version = kHeaderVersion;
    header.reserved = -1;
    // Has to match the skip of pos_creature_equip in the loop. LoadAllItemData does not use this
    // count; it reads on to the end of the data.
    header.count = uint16_t(list.GetItems().size() - size_t(list.GetCrtEquipCount()));
    header.figureMask = list.GetHideFigureMask();
    uint32_t at = SaveItemHeader(&header, buffer, capacity);
    if (at == 0) return 0;
    for (const auto& [id, entry] : list.GetItems()) {
        if (entry.pos.pos == pos_creature_equip) continue;
        const SItem* item = SGetLiveItem(entry.index);
        // An entry takes 481 + 5 = 486 bytes, so three items need 26 + 3 * 486 = 1484. The
        // subtraction cannot wrap, as at never passes capacity. On failure the bytes already
        // written stay in the buffer.
        if (item == nullptr || capacity - at < kItemRecordSize + kItemPlaceSize) return 0;
        SItemTransferDataV3 record;
        // Fields that GetItemtransfersData leaves alone are thus stored as zero, not as stack
        // contents.
        memset(&record, 0, sizeof record);
        item->GetItemtransfersData(record);
        SByteWriter out(buffer + at, capacity - at);
        // LoadAllItemData reads the place back in this order and with these widths.
        out.Raw(record).U8(uint8_t(entry.pos.pos)).U16(uint16_t(entry.pos.x)).U16(uint16_t(entry.pos.y));
        at += uint32_t(out.Pos());
    }
    return at;
}

uint32_t SItemTransHelper::LoadAllItemData(SPlayerItemList& list, const uint8_t* data,
                                           uint32_t length) const {
    SItemDBDataHeaderV1 header{};
    const uint32_t start = LoadItemHeaderV1(data, length, header);
    if (start == 0) return 0;
    list.LoadHideFigureMask(header.figureMask);
    const SPlayer* owner = list.GetBelongPlayer();
    const char* account = owner != nullptr ? owner->GetAccount() : "";
    const char* role = owner != nullptr ? owner->GetName() : "";
    // The records with their places, read once; the bags are placed before the rest so that
    // their rooms have their size.
    struct SEntry {
        SItemTransferDataV3 record;
        SItemPos pos;
    };
    std::vector<SEntry> entries;
    // An estimate for full-size records. Shorter old ones give more entries and can make the
    // vector grow and move, so no reference into it may be kept across rounds.
    entries.reserve((length - start) / (kItemRecordSize + kItemPlaceSize) + 1);
    for (uint32_t at = start; at < length;) {
        SEntry& entry = entries.emplace_back();
        // Older records fill just their first bytes; the loaders rely on zeros in the rest.
        memset(&entry.record, 0, sizeof entry.record);
        const uint32_t read = LoadItemTransferDataV4(data + at, length - at, &entry.record);
        // No item has been created yet, so a cut-off blob leaves none to destroy.
        if (read == 0 || length - at - read < kItemPlaceSize) return 0;
        if (entry.record.saleTime > SUnixTimeStamp()) entry.record.saleTime = SUnixTimeStamp();
        at += read;
        SByteReader place(data + at, kItemPlaceSize);
        entry.pos.pos = place.U8();
        entry.pos.x = place.U16();
        entry.pos.y = place.U16();
        at += kItemPlaceSize;
    }
    std::vector<int32_t> kept;
    bool equipChanged = false;
    bool failed = false;
    // Pass 0 takes the bags and pass 1 everything else; a failure in pass 0 keeps pass 1 from
    // starting.
    for (int pass = 0; pass < 2 && !failed; ++pass) {
        for (const SEntry& entry : entries) {
            const SItemTransferDataV3& record = entry.record;
            const SItemPos& pos = entry.pos;
            if ((pass == 0) != IsBag(record, pos.pos)) continue;
            const SItemTemplateId id{record.head.genre, record.head.detail, record.head.particular,
                                     record.head.level};
            const SItemTemplate form = SGetItemTemplate(id);
            const int32_t stackLimit = form.IsValid() ? form.GetInt(kItemAttrStack) : 0;
            // A wrong count costs just this one item and the load goes on, unlike the failures
            // below. An unknown template has limit 0, so its record gets past this check with a
            // count of 0 or 1.
            if (!CountFits(record.count, stackLimit)) {
                if (owner != nullptr)
                    SItemSysLog(kSysLogItem, "Role:%s Item data load failed:%s, ItemCount:%d", role,
                                form.IsValid() ? form.GetStr(kItemAttrName) : "", record.count);
                continue;
            }
            char uuid[kUUIDTextSize];
            memcpy(uuid, record.uuid, sizeof uuid);
            // The stored text may fill the whole field, so the last byte is forced to end it.
            uuid[sizeof uuid - 1] = '\0';
            const int32_t index = SItemMgr::CreateItem(id, record.count, 0, uuid);
            SItem* item = SGetLiveItem(index);
            if (item == nullptr) {
                failed = true;
                break;
            }
            item->SetItemtransfersData(record);
            item->ChkItemOverdataByCfg();
            if (list.DoAdd(index, pos, item_gain_type_init, nullptr, 0)) {
                equipChanged = equipChanged || pos.pos == pos_equip;
            } else if (list.IsPlaceTaken(pos)) {
                // When two records name the same place, the first one added gets it and the other
                // waits here. Until it is placed or destroyed, kept is what tracks it.
                kept.push_back(index);
            } else {
                if (owner != nullptr)
                    SItemSysLog(kSysLogItem, "Acc:%s Role:%s Item data load failed:%s", account, role,
                                item->GetName());
                SItemMgr::DestoryItem(index);
                failed = true;
                break;
            }
        }
    }
    if (failed) {
        // The kept items never entered the list, so ClearItems would not reach them.
        for (int32_t index : kept) SItemMgr::DestoryItem(index);
        list.ClearItems();
        return 0;
    }
    // Called once after both passes, however many pieces were put on.
    if (equipChanged) list.OnEquipChanged(0, 1);
    for (int32_t index : kept) {
        // The recorded place is not passed this time. An item that is refused again is logged and
        // destroyed, but the load still succeeds.
        if (list.Add(index, item_gain_type_init, nullptr)) {
            SItemSysLog(kSysLogItem, "%s Item data load pos wrong --> replace:%s", account, role);
            continue;
        }
        const SItem* item = SGetLiveItem(index);
        SItemSysLog(kSysLogItem, "Acc:%s Role:%s Item data load failed:%s", account, role,
                    item != nullptr ? item->GetName() : "");
        SItemMgr::DestoryItem(index);
    }
    // The full length is returned even when single items were skipped or dropped above.
    return length;
}
