// The packed item record SItemTransferDataV3 (481 bytes, little-endian, no padding: the
// struct is the byte layout), the pet equipment record SCreatureEquipData, the 26-byte header of a player's
// item blob and SItemTransHelper, which reads every record version still in use and writes and reads the
// whole item blob
// ("ItemList") of an item list. The helper holds no data; make one per use on the calling
// player's world core thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "item/zor_itemsizes.h"
#include "runtime/zor_uuid.h"

class SPlayerItemList;

#pragma pack(push, 1)
// The first 46 bytes of both item records: version, template id, colour, expiry time and
// the rolled base percentage and batches.
struct SItemRecordHead {
    uint16_t version;
    uint8_t genre;
    uint16_t detail;
    uint16_t particular;
    uint16_t level;
    uint8_t colour;
    uint32_t overdate;
    uint8_t baseRandP;
    uint8_t unused;
    uint8_t batchP[kItemBatches];
    uint16_t batchId[kItemBatches];
};

struct SItemTransferDataV3 {
    SItemRecordHead head;
    char uuid[kUUIDTextSize];
    int32_t durability;
    int32_t maxDurability;
    int16_t count;
    uint8_t bind;
    uint32_t specialFlags;
    uint32_t suitBaseMod;
    uint32_t useTimes;
    uint32_t suitUpgrade;
    uint8_t upgrade;
    uint16_t compoundFlag;
    uint32_t saleTime;
    uint32_t price;
    // A gift pack (special flag 8) keeps its pack text here instead of the rest.
    union {
        char packText[247];
        struct {
            uint8_t skillIdx;
            uint8_t activeElem;
            uint8_t slotCount;
            uint8_t inlayLow[5 * kItemInlayEntrySize];
            uint8_t upgradeP[kItemUpgradeLevels];
            uint8_t inlayHigh[2 * kItemInlayEntrySize];
        } equip;
    };
    uint32_t unbindCnt;
    uint32_t fosterLv;
    uint32_t fosterParam;
};

// A pet's equipment item as the pet keeps it (415 bytes); no durability and no count.
struct SCreatureEquipData {
    SItemRecordHead head;
    uint8_t bind;
    uint32_t unbindCnt;
    uint32_t specialFlags;
    uint32_t suitBaseMod;
    uint32_t suitUpgrade;
    uint32_t saleTime;
    uint32_t price;
    uint8_t skillIdx;
    uint8_t activeElem;
    uint8_t upgrade;
    uint8_t upgradeP[kItemUpgradeLevels];
    uint8_t slotCount;
    uint8_t inlay[kItemInlayPackSize];
    uint8_t unusedEntry[kItemInlayEntrySize];
    uint32_t fosterLv;
    uint32_t fosterParam;
};

struct SItemDBDataHeaderV1 {
    int32_t version;
    int32_t reserved;
    uint8_t reserved2[12];
    uint16_t count;
    uint32_t figureMask;
};
#pragma pack(pop)

constexpr uint32_t kItemRecordSize = 481;
constexpr uint16_t kItemRecordVersion = 4;
constexpr uint32_t kItemHeaderSize = 26;
constexpr uint32_t kItemHeaderV0Size = 22;
constexpr uint32_t kItemPlaceSize = 5;  // u8 position type, u16 x, u16 y
static_assert(sizeof(SItemTransferDataV3) == kItemRecordSize);
static_assert(offsetof(SItemTransferDataV3, uuid) == 46);
static_assert(offsetof(SItemTransferDataV3, packText) == 134);
static_assert(offsetof(SItemTransferDataV3, unbindCnt) == 469);
static_assert(sizeof(SItemDBDataHeaderV1) == kItemHeaderSize);
static_assert(sizeof(SItemRecordHead) == 46);
static_assert(sizeof(SCreatureEquipData) == 415);
static_assert(offsetof(SCreatureEquipData, inlay) == 99);

class SItemTransHelper {
public:
    // Each answers the bytes written or consumed, 0 on failure.
    uint32_t SaveItemHeader(const SItemDBDataHeaderV1* header, uint8_t* buffer, uint32_t capacity) const;
    uint32_t LoadItemHeaderV0(const uint8_t* data, uint32_t length, SItemDBDataHeaderV1& header) const;
    // A first word of 0 or less is the 22-byte version 0 header (mask 0).
    uint32_t LoadItemHeaderV1(const uint8_t* data, uint32_t length, SItemDBDataHeaderV1& header) const;
    uint32_t SaveItemTransferData(const SItemTransferDataV3& record, uint8_t* buffer,
                                  uint32_t capacity) const;
    // Read a record of its own version or an older one into a record the caller zeroed;
    // an older record comes back as version 4.
    uint32_t LoadItemTransferDataV0(const uint8_t* data, uint32_t length, SItemTransferDataV3* record) const;
    uint32_t LoadItemTransferDataV1(const uint8_t* data, uint32_t length, SItemTransferDataV3* record) const;
    uint32_t LoadItemTransferDataV2(const uint8_t* data, uint32_t length, SItemTransferDataV3* record) const;
    uint32_t LoadItemTransferDataV3(const uint8_t* data, uint32_t length, SItemTransferDataV3* record) const;
    uint32_t LoadItemTransferDataV4(const uint8_t* data, uint32_t length, SItemTransferDataV3* record) const;
    // The whole blob of an item list: header, then each listed item but pet equipment in
    // id order as its record and place. 0 (nothing to store) on a bad item or a full
    // buffer.
    uint32_t SaveAllItemData(SPlayerItemList& list, uint8_t* buffer, uint32_t capacity) const;
    // Places the blob's items into the list, bags first; length on success, 0 on failure.
    uint32_t LoadAllItemData(SPlayerItemList& list, const uint8_t* data, uint32_t length) const;
};
