// SCreatureTransferDataV4: the 1844-byte saved record of one pet, used in the "Creature" blob and
// wherever one pet travels (views, trades, mixes); SCreatureDBDataHeaderV2: the 26-byte head of the
// blob. SCreatureTransHelper, without state, reads every older record and header version (each a
// prefix of the newest) and writes and reads the whole blob of a pet list: the head, one record per
// pet and the 11-byte cards. Every field goes through the byte codec; each operation returns the
// bytes written or consumed, 0 on failure. Make one per use on the owner's world core thread.
#pragma once

#include <cstdint>

#include "pet/zor_creatureproto.h"

class SCreatureList;

struct SCreatureTransferDataV4 {
    uint8_t bytes[kCrtRecordSize] = {};
};

// Zeroed as a reader starts: the fields an older header lacks read 0.
struct SCreatureDBDataHeaderV2 {
    uint16_t version = 0;
    uint16_t count = 0;
    int16_t guardIdx = 0;  // category 0's active pet, -1 none
    uint8_t guardState = 0;
    uint8_t extendNum = 0;
    uint32_t spiritStatus = 0;
    uint32_t skillCDEnd = 0;
    uint8_t soulIdx = 0;  // category 1's active pet, 255 none
    uint8_t soulState = 0;
    uint16_t cardCount = 0;
};

class SCreatureTransHelper {
public:
    uint32_t LoadCreatureHeaderV0(const uint8_t* data, uint32_t len, SCreatureDBDataHeaderV2* header) const;
    uint32_t LoadCreatureHeaderV1(const uint8_t* data, uint32_t len, SCreatureDBDataHeaderV2* header) const;
    uint32_t LoadCreatureHeaderV2(const uint8_t* data, uint32_t len, SCreatureDBDataHeaderV2* header) const;
    uint32_t SaveCreatureHeader(const SCreatureDBDataHeaderV2& header, uint8_t* buffer, uint32_t len) const;

    // Each reads a record of its version or newer into a zeroed record, an older one through
    // the reader below it, filling the fields it lacks.
    uint32_t LoadCreatureTransferDataV0(const uint8_t* data, uint32_t len,
                                        SCreatureTransferDataV4* record) const;
    uint32_t LoadCreatureTransferDataV1(const uint8_t* data, uint32_t len,
                                        SCreatureTransferDataV4* record) const;
    uint32_t LoadCreatureTransferDataV2(const uint8_t* data, uint32_t len,
                                        SCreatureTransferDataV4* record) const;
    uint32_t LoadCreatureTransferDataV3(const uint8_t* data, uint32_t len,
                                        SCreatureTransferDataV4* record) const;
    uint32_t LoadCreatureTransferDataV4(const uint8_t* data, uint32_t len,
                                        SCreatureTransferDataV4* record) const;
    uint32_t SaveCreatureTransferData(const SCreatureTransferDataV4& record, uint8_t* buffer,
                                      uint32_t len) const;

    // The whole blob: its size for the list's pets and cards, the writer and the reader.
    static uint32_t CalcAllCreatureDataSize(const SCreatureList& list);
    uint32_t SaveAllCreatureData(SCreatureList& list, uint8_t* buffer, uint32_t len) const;
    uint32_t LoadAllCreatureData(SCreatureList& list, const uint8_t* data, uint32_t len) const;
};

// The version at offset 0 of a record; 0 for fewer than two bytes.
uint16_t SCrtRecordVersion(const uint8_t* data, uint32_t len);
