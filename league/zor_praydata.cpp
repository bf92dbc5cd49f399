/*
 * Keeps prayable ids in sets by group, answers lookups over them and turns them into bytes and
 * back. A load replaces the groups held before once the version is accepted. Groups without ids
 * write no record, so they are gone after a save and load.
 */
#include "league/zor_praydata.h"

#include "runtime/zor_bytecodec.h"

bool SPrayData::CanPray(uint32_t id) const {
    for (const auto& group : m_Groups) {
        if (group.second.count(id) != 0) return true;
    }
    return false;
}

const SPrayData::SIdSet* SPrayData::FindGroup(uint32_t group) const {
    const auto found = m_Groups.find(group);
    return found != m_Groups.end() ? &found->second : nullptr;
}

int SPrayData::GetGroupCnt(uint32_t group) const {
    const SIdSet* ids = FindGroup(group);
    return ids != nullptr ? int(ids->size()) : 0;
}

void SPrayData::ChgPrayable(uint32_t group, uint32_t id, uint32_t on) {
    if (on != 0) {
        AddPrayable(group, id);
    } else {
        RmvPrayable(group, id);
    }
}

int SPrayData::SaveToBuff(uint8_t* buffer, int size) const {
    if (buffer == nullptr || size < kHeadSize) return 0;
    SByteWriter out(buffer, size_t(size));
    out.U16(kVersion).I32(0);
    int32_t count = 0;
    int left = size - kHeadSize;
    for (const auto& group : m_Groups) {
        for (uint32_t id : group.second) {
            if (left < kRecordSize) return 0;
            out.U16(uint16_t(group.first)).U16(uint16_t(id));
            ++count;
            left -= kRecordSize;
            // Offset 2 is the count, just after the u16 version. Updating it with each record
            // keeps a partial list consistent when the next one does not fit.
            out.PutAt(2, count);
        }
    }
    return size - left;
}

int SPrayData::LoadFromBuff(const uint8_t* data, int size) {
    if (data == nullptr || size < kHeadSize) return 0;
    SByteReader in(data, size_t(size));
    if (in.U16() != kVersion) return 0;
    m_Groups.clear();
    const int32_t count = in.I32();
    // Multiplied in 64 bits so a huge count cannot overflow; 2 records need 6 + 8 = 14 bytes.
    if (int64_t{size} - kHeadSize < int64_t{count} * kRecordSize) return 0;
    if (count <= 0) return kHeadSize;
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t group = in.U16(), id = in.U16();
        AddPrayable(group, id);
    }
    return kHeadSize + count * kRecordSize;
}
