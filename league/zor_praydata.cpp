#include "league/zor_praydata.h"

#include "runtime/zor_bytecodec.h"

namespace {

constexpr int kRecordSize = 4;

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
    SByteWriter out(buffer, size_t(size));
    out.U16(uint16_t(kVersion)).U32(count);
    for (const auto& group : m_Groups) {
        for (uint32_t skill : group.second) out.U16(uint16_t(group.first)).U16(uint16_t(skill));
    }
    return int(out.Pos());
}

int SPrayData::LoadFromBuff(const uint8_t* data, int size) {
    m_Groups.clear();
    SByteReader in(data, size_t(size > 0 ? size : 0));
    if (data == nullptr || size < kHeadSize || in.U16() != kVersion) return 0;
    const uint32_t count = in.U32();
    if (int64_t{count} * kRecordSize > int64_t{size} - kHeadSize) return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t group = in.U16(), skill = in.U16();
        AddPrayable(group, skill);
    }
    return int(in.Pos());
}
