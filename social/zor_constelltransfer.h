// SConstellTransHelper: the stored constellation record, converted between its bytes, the in-memory image
// SConstellDbDataV2 and the player facet. Versions 0 (31 bytes), 1 (49) and 2 (55) are read; version 2 is
// written. Stateless; any thread (the facet calls it on its player's world core thread).
#pragma once

#include <cstddef>
#include <cstdint>

class SPlayerConstellation;

// The 55 bytes of a version 2 record, little-endian, packed; older versions fill a prefix.
struct SConstellDbDataV2 {
    static constexpr size_t kV0Len = 31;
    static constexpr size_t kV1Len = 49;
    static constexpr size_t kLen = 55;
    static constexpr int32_t kVersion = 2;
    // Offsets of the fields.
    static constexpr size_t kVersionAt = 0;
    static constexpr size_t kFortuneAt = 8;
    static constexpr size_t kMatchAt = 16;
    static constexpr size_t kStampLvAt = 31;
    static constexpr size_t kStampUsedAt = 33;
    static constexpr size_t kStampReserveAt = 35;
    static constexpr size_t kStampCountAt = 37;
    static constexpr size_t kStampEndAt = 49;
    static constexpr size_t kStampSignAt = 53;
    static constexpr size_t kStampStarAt = 54;

    uint8_t bytes[kLen];
};

class SConstellTransHelper {
public:
    // Results are the bytes read or written, 0 on failure.
    uint32_t LoadConstellTransferDataV0(const uint8_t* data, uint32_t length, SConstellDbDataV2* image) const;
    uint32_t LoadConstellTransferDataV1(const uint8_t* data, uint32_t length, SConstellDbDataV2* image) const;
    // The entry point of every load: the version field chooses the loader.
    uint32_t LoadConstellTransferDataV2(const uint8_t* data, uint32_t length, SConstellDbDataV2* image) const;
    uint32_t SaveConstellTransferData(const SConstellDbDataV2* image, uint8_t* buffer,
                                      uint32_t capacity) const;
    // The given length when the record was read into the facet, else 0 (the facet unchanged).
    uint32_t LoadConstellData(SPlayerConstellation& facet, const uint8_t* data, uint32_t length) const;
    uint32_t SaveConstellData(const SPlayerConstellation& facet, uint8_t* buffer, uint32_t capacity) const;
};
