/*
 * Converts the stored constellation record to and from the player facet by way of a fixed 55-byte
 * image. Loading enters at the V2 loader, which steps down to V1 and V0 by the version field, and
 * each loader copies just the prefix its version has. LoadConstellData zeroes the image
 * beforehand, so fields that an older record lacks reach the facet as 0. Saving always writes the
 * full version 2 image.
 */
#include "social/zor_constelltransfer.h"

#include <cstring>

#include "runtime/zor_bytecodec.h"
#include "social/zor_playerconstellation.h"

namespace {

using Image = SConstellDbDataV2;

// Nothing is written unless the whole prefix is present. Longer input is accepted and its tail
// ignored, and image bytes past need keep their earlier values.
uint32_t CopyPrefix(const uint8_t* data, uint32_t length, Image* image, size_t need) {
    if (image == nullptr || data == nullptr || length < need) return 0;
    std::memcpy(image->bytes, data, need);
    return uint32_t(need);
}

// Needs at least 4 bytes, which both callers check first.
int32_t VersionOf(const uint8_t* data, uint32_t length) {
    return SByteReader(data, length).At<int32_t>(Image::kVersionAt);
}

}  // namespace

uint32_t SConstellTransHelper::LoadConstellTransferDataV0(const uint8_t* data, uint32_t length,
                                                          Image* image) const {
    return CopyPrefix(data, length, image, Image::kV0Len);
}

uint32_t SConstellTransHelper::LoadConstellTransferDataV1(const uint8_t* data, uint32_t length,
                                                          Image* image) const {
    // Null or short input is passed down too, since CopyPrefix refuses it and returns 0.
    if (data == nullptr || length < 4 || VersionOf(data, length) < 1)
        return LoadConstellTransferDataV0(data, length, image);
    return CopyPrefix(data, length, image, Image::kV1Len);
}

uint32_t SConstellTransHelper::LoadConstellTransferDataV2(const uint8_t* data, uint32_t length,
                                                          Image* image) const {
    if (image == nullptr || data == nullptr || length < 4) return 0;
    // Versions above 2 are read with the version 2 layout. A version 2 record of 50 bytes fails;
    // it does not fall back to the 49-byte loader.
    if (VersionOf(data, length) < Image::kVersion) return LoadConstellTransferDataV1(data, length, image);
    return CopyPrefix(data, length, image, Image::kLen);
}

uint32_t SConstellTransHelper::SaveConstellTransferData(const Image* image, uint8_t* buffer,
                                                        uint32_t capacity) const {
    if (image == nullptr || buffer == nullptr || capacity < Image::kLen) return 0;
    std::memcpy(buffer, image->bytes, Image::kLen);
    return uint32_t(Image::kLen);
}

uint32_t SConstellTransHelper::LoadConstellData(SPlayerConstellation& facet, const uint8_t* data,
                                                uint32_t length) const {
    Image image{};
    if (LoadConstellTransferDataV2(data, length, &image) == 0) return 0;
    SByteReader in(image.bytes, Image::kLen);
    SPlayerConstellation::SStoredState s;
    s.fortune[0] = in.At<uint32_t>(Image::kFortuneAt);
    s.fortune[1] = in.At<uint32_t>(Image::kFortuneAt + 4);
    for (int i = 0; i < 3; ++i) s.match[i] = image.bytes[Image::kMatchAt + size_t(i)];
    s.stampLv = in.At<uint16_t>(Image::kStampLvAt);
    s.stampUsed = in.At<uint16_t>(Image::kStampUsedAt);
    s.stampReserve = in.At<uint16_t>(Image::kStampReserveAt);
    for (int i = 0; i < 12; ++i) s.stamped[i] = image.bytes[Image::kStampCountAt + size_t(i)];
    s.stampEnd = in.At<uint32_t>(Image::kStampEndAt);
    s.stampSign = image.bytes[Image::kStampSignAt];
    s.stampStar = image.bytes[Image::kStampStarAt];
    facet.RestoreStored(s);
    // The whole input is reported as consumed: a 60-byte version 2 record fills 55 image bytes but
    // returns 60.
    return length;
}

uint32_t SConstellTransHelper::SaveConstellData(const SPlayerConstellation& facet, uint8_t* buffer,
                                                uint32_t capacity) const {
    if (capacity < Image::kLen) return 0;
    const SPlayerConstellation::SStoredState s = facet.GetStored();
    // Zeroing gives bytes 4 to 7 and 19 to 30, which no field below writes, a fixed value in the
    // stored record.
    Image image{};
    SByteWriter out(image.bytes, Image::kLen);
    // The argument's type sets how many bytes PutAt writes, so the uint16_t casts keep each of
    // these stamp fields within its 2 bytes; larger values lose their high bits.
    out.PutAt(Image::kVersionAt, Image::kVersion)
        .PutAt(Image::kFortuneAt, s.fortune[0])
        .PutAt(Image::kFortuneAt + 4, s.fortune[1])
        .PutAt(Image::kStampLvAt, uint16_t(s.stampLv))
        .PutAt(Image::kStampUsedAt, uint16_t(s.stampUsed))
        .PutAt(Image::kStampReserveAt, uint16_t(s.stampReserve))
        .PutAt(Image::kStampEndAt, s.stampEnd);
    for (int i = 0; i < 3; ++i) image.bytes[Image::kMatchAt + size_t(i)] = uint8_t(s.match[i]);
    for (int i = 0; i < 12; ++i) image.bytes[Image::kStampCountAt + size_t(i)] = uint8_t(s.stamped[i]);
    image.bytes[Image::kStampSignAt] = uint8_t(s.stampSign);
    image.bytes[Image::kStampStarAt] = uint8_t(s.stampStar);
    return SaveConstellTransferData(&image, buffer, capacity);
}
