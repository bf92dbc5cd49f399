// The record versions still read and the blob header forms.
#include "item/zor_itemtranshelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The buffer starts with at least two bytes so that the copy of the version fits, and is then cut
// to the asked length. Record(4, 1) therefore holds just the first byte of the version.
std::vector<uint8_t> Record(uint16_t version, size_t length) {
    std::vector<uint8_t> bytes(length < 2 ? 2 : length, 0xAB);
    memcpy(bytes.data(), &version, 2);
    bytes.resize(length);
    return bytes;
}

TEST(ItemTransHelperTest, OlderRecordsReadAsVersionFour) {
    const struct {
        uint16_t version;
        size_t length;
        uint32_t read;
        // True also for version 3: it is as long as version 4, 481 bytes, yet its last eight bytes
        // are not taken over.
        bool tailCleared;  // bytes 473..480 zero
    } cases[] = {
        {4, 481, 481, false}, {7, 481, 481, false}, {3, 481, 481, true}, {2, 473, 473, true},
        {1, 381, 381, true},  {1, 380, 0, true},    {0, 2, 2, true},     {4, 480, 0, true},
    };
    const SItemTransHelper helper;
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = Record(c.version, c.length);
        // Zeroed afresh for each case, because the check beyond the copied part relies on these
        // zeros.
        SItemTransferDataV3 record{};
        EXPECT_EQ(helper.LoadItemTransferDataV4(bytes.data(), uint32_t(bytes.size()), &record), c.read)
            << c.version << "/" << c.length;
        if (c.read == 0) continue;
        const auto* out = reinterpret_cast<const uint8_t*>(&record);
        EXPECT_EQ(record.head.version, c.version >= 4 ? c.version : 4);
        if (c.read > 2) {
            // Looks at the last copied byte before the tail: index 472 for 481 or 473 bytes read,
            // 380 for 381. Version 0 is left out, since its two bytes are the version itself.
            EXPECT_EQ(out[c.read > 473 ? 472 : c.read - 1], 0xAB) << "copied";
        }
        EXPECT_EQ(record.fosterLv == 0 && record.fosterParam == 0, c.tailCleared) << c.version;
        if (c.read < kItemRecordSize) {
            EXPECT_EQ(out[c.read], 0) << "beyond the copied part the caller's zeros";
        }
    }
    SItemTransferDataV3 record{};
    uint8_t out[kItemRecordSize];
    // A buffer one byte short is refused with 0 instead of being partly filled.
    EXPECT_EQ(helper.SaveItemTransferData(record, out, kItemRecordSize - 1), 0u);
    EXPECT_EQ(helper.SaveItemTransferData(record, out, kItemRecordSize), kItemRecordSize);
    EXPECT_EQ(helper.LoadItemTransferDataV4(Record(4, 1).data(), 1, &record), 0u);
    EXPECT_EQ(helper.LoadItemTransferDataV4(Record(4, 481).data(), 481, nullptr), 0u);
}

TEST(ItemTransHelperTest, HeadersOfVersionZeroAndOne) {
    const SItemTransHelper helper;
    SItemDBDataHeaderV1 header{};
    header.version = 1;
    header.reserved = -1;
    header.count = 3;
    header.figureMask = 0x55;
    uint8_t buffer[32];
    EXPECT_EQ(helper.SaveItemHeader(&header, buffer, 25), 0u);
    // Fatal on failure, because the loads below read what this call wrote.
    ASSERT_EQ(helper.SaveItemHeader(&header, buffer, sizeof buffer), 26u);
    SItemDBDataHeaderV1 back{};
    EXPECT_EQ(helper.LoadItemHeaderV1(buffer, 26, back), 26u);
    // The packed field as a copy: an assertion binds a reference, which its address may not suit.
    EXPECT_EQ(uint32_t{back.figureMask}, 0x55u);
    EXPECT_EQ(helper.LoadItemHeaderV1(buffer, 25, back), 0u);
    memset(buffer, 0, 4);  // a 0 header: 22 bytes, no mask
    // A leftover value, so that the 0 expected below proves the loader clears the mask when the
    // blob carries none.
    back.figureMask = 9;
    EXPECT_EQ(helper.LoadItemHeaderV1(buffer, 22, back), 22u);
    EXPECT_EQ(uint32_t{back.figureMask}, 0u);
    EXPECT_EQ(helper.LoadItemHeaderV1(buffer, 21, back), 0u);
}

}  // namespace
