// SRoleRecordKeeper and SRoleDataKeeper: the least form of a facet whose saved data is one
// named role-data record: it keeps the record's bytes as loaded and writes them back as
// they stand. SRoleDataKeeper also reads and writes its record itself through GetRoleData
// and SetRoleData on the player's database. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "player/zor_playerfacet.h"

class IProcResult;

// True for the result of a procedure that ran and answered a non-zero value.
bool SProcResultOk(IProcResult* result);
// Queues SetRoleData of a named record of the player in a pool slot on the player's database
// with the caller's context; false without a valid player or when the call could not be
// queued.
bool SQueueSetRoleData(int32_t playerIndex, const char* name, const uint8_t* data, uint32_t bytes,
                       unsigned char* context, uint32_t contextLength);
// Queues GetRoleData of a named record of the player in a pool slot, with the same rules.
bool SQueueGetRoleData(int32_t playerIndex, const char* name, unsigned char* context, uint32_t contextLength);

// The head of a counted record: a 16-bit format number, then the record count, one byte in
// format 1 and 16 bits in format 2 (written since the count outgrew a byte).
struct SCountedHead {
    uint32_t count = 0;
    int32_t size = 0;  // bytes of the head
};
constexpr int32_t kCountedHeadSize = 4;
// Reads the head of a record of length bytes: false when the bytes are too few for it.
bool SReadCountedHead(const uint8_t* data, int32_t length, SCountedHead& head);
// Writes a format 2 head with the count; kCountedHeadSize bytes.
void SWriteCountedHead(uint8_t* out, uint16_t count);

class SRoleRecordKeeper : public SPlayerFacet {
public:
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Data.clear();
    }
    void Unit() {
        SPlayerFacet::Unit();
        m_Data.clear();
    }
    // Copies the record into buffer: its length, or -1 when it does not fit.
    int32_t Save(uint8_t* buffer, int32_t capacity) const;
    // Takes the bytes as the record (an empty one too); false for a negative length or
    // missing bytes.
    bool LoadFromBuff(const uint8_t* data, int32_t length);
    const std::vector<uint8_t>& GetData() const { return m_Data; }

protected:
    std::vector<uint8_t> m_Data;
};

class SRoleDataKeeper : public SRoleRecordKeeper {
public:
    explicit SRoleDataKeeper(const char* recordName) : m_RecordName(recordName) {}
    // Queue GetRoleData / SetRoleData of the record with the caller's context; true when
    // queued (false without a valid player).
    bool Load(unsigned char* context, uint32_t contextLength);
    bool Save(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed procedure; no row is an empty record.
    bool OnLoadRet(IProcResult* result);
    // The record read from column col of the first row of a result, with the same rules.
    bool LoadFromResult(IProcResult* result, uint32_t col);

private:
    const char* m_RecordName;
};
