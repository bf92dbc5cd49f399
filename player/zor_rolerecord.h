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
