// SPrayData: the prayable skills of a player, grouped by each skill's main series: an ordered map
// from group to the ordered set of its skill ids. Its stored form, the role record "PrayData", is a
// u16 version (1), a u32 record count, then per skill a u16 group and a u16 skill id, in group order
// and within a group in skill order, all little-endian. A plain value; no thread of its own.
#pragma once

#include <cstdint>
#include <map>
#include <set>

class SPrayData {
public:
    static constexpr uint16_t kVersion = 1;
    static constexpr int kHeadSize = 6;

    // True when the skill is in any group.
    bool CanPray(uint32_t skill) const;
    void AddPrayable(uint32_t group, uint32_t skill) { m_Groups[group].insert(skill); }
    // Drops the skill from its group, and the group once empty.
    void RmvPrayable(uint32_t group, uint32_t skill);
    int GetGroupCnt(uint32_t group) const;
    // The bytes written; 0 when the buffer is under the head or too small for every record.
    int SaveToBuff(uint8_t* buffer, int size) const;
    // The bytes read; 0 (and the data empty) for fewer than the head's bytes, another version or a
    // count the bytes do not hold.
    int LoadFromBuff(const uint8_t* data, int size);
    void Clear() { m_Groups.clear(); }

private:
    std::map<uint32_t, std::set<uint32_t>> m_Groups;
};
