#include "league/zor_praydata.h"

namespace {

constexpr int kRecordSize = 4;

void PutU16(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

uint32_t GetU16(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8;
}

}  // namespace

bool SPrayData::CanPray(uint32_t skill) const {
    for (const auto& group : m_Groups) {
        if (group.second.count(skill) != 0) return true;
    }
    return false;
}

void SPrayData::RmvPrayable(uint32_t group, uint32_t skill) {
    const auto found = m_Groups.find(group);
    if (found == m_Groups.end()) return;
    found->second.erase(skill);
    if (found->second.empty()) m_Groups.erase(found);
}

int SPrayData::GetGroupCnt(uint32_t group) const {
    const auto found = m_Groups.find(group);
    return found != m_Groups.end() ? int(found->second.size()) : 0;
}

int SPrayData::SaveToBuff(uint8_t* buffer, int size) const {
    uint32_t count = 0;
    for (const auto& group : m_Groups) count += uint32_t(group.second.size());
    if (buffer == nullptr || size < kHeadSize || int64_t{size} < kHeadSize + int64_t{count} * kRecordSize)
        return 0;
    PutU16(buffer, kVersion);
    PutU16(buffer + 2, count);
    PutU16(buffer + 4, count >> 16);
    uint8_t* at = buffer + kHeadSize;
    for (const auto& group : m_Groups) {
        for (uint32_t skill : group.second) {
            PutU16(at, group.first);
            PutU16(at + 2, skill);
            at += kRecordSize;
        }
    }
    return int(at - buffer);
}

int SPrayData::LoadFromBuff(const uint8_t* data, int size) {
    m_Groups.clear();
    if (data == nullptr || size < kHeadSize || GetU16(data) != kVersion) return 0;
    const uint32_t count = GetU16(data + 2) | GetU16(data + 4) << 16;
    if (int64_t{count} * kRecordSize > int64_t{size} - kHeadSize) return 0;
    const uint8_t* at = data + kHeadSize;
    for (uint32_t i = 0; i < count; ++i, at += kRecordSize) AddPrayable(GetU16(at), GetU16(at + 2));
    return int(at - data);
}
