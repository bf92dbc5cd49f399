// SPrayData: prayable skills by group (a league's or a player's): an ordered map from group number
// to the ordered set of its ids; a group may stay with no ids. Its byte form, kept by the league
// and in the role record "PrayData", is a u16 version (1), an i32 record count, then per id a u16
// group and a u16 id (their low 16 bits), in group order and within a group in id order, all
// little-endian. A plain value owned by its container; no thread of its own.
#pragma once

#include <cstdint>
#include <map>
#include <set>

class SPrayData {
public:
    static constexpr uint16_t kVersion = 1;
    static constexpr int kHeadSize = 6;
    static constexpr int kRecordSize = 4;

    using SIdSet = std::set<uint32_t>;

    // Both remove every group.
    void Init() { m_Groups.clear(); }
    void Unit() { m_Groups.clear(); }
    // True when the id is in any group.
    bool CanPray(uint32_t id) const;
    // The group's ids, or null when the group does not exist.
    const SIdSet* FindGroup(uint32_t group) const;
    int GetGroupCnt(uint32_t group) const;
    void AddPrayable(uint32_t group, uint32_t id) { m_Groups[group].insert(id); }
    // Removes the id; a missing group is created and stays, empty.
    void RmvPrayable(uint32_t group, uint32_t id) { m_Groups[group].erase(id); }
    void ChgPrayable(uint32_t group, uint32_t id, uint32_t on);
    // The bytes written (6 + 4n); 0 when the buffer is under the head or too small for one more
    // record (then it holds a partial list).
    int SaveToBuff(uint8_t* buffer, int size) const;
    // The bytes read (6 + 4n); 0 for a short buffer or another version (the data unchanged), or
    // for a count the bytes do not hold (the data then empty).
    int LoadFromBuff(const uint8_t* data, int size);

private:
    std::map<uint32_t, SIdSet> m_Groups;
};
