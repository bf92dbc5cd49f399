// SBattleRaceSignTable: the waiting qualify sign-ups of the center, kept in role UUID order (byte
// order) in one flat sorted array, and the qualify matching rule over it. Owned by the center
// battle race module; center core thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "center/zor_battleracedata.h"

struct SBattleRaceSignEntry {
    char roleId[kBRRoleIdSize];
    SBattleRaceSignData data;
};

class SBattleRaceSignTable {
public:
    // Null for an empty or absent role id, or one not signed up.
    SBattleRaceSignData* Find(const char* roleId);
    // Enters or replaces the sign-up; false for an empty role id.
    bool Set(const char* roleId, const SBattleRaceSignData& data);
    void Remove(const char* roleId);
    void Clear() { m_Entries.clear(); }
    size_t Size() const { return m_Entries.size(); }
    const std::vector<SBattleRaceSignEntry>& Entries() const { return m_Entries; }
    std::vector<SBattleRaceSignEntry>& Entries() { return m_Entries; }

    // The partner of the role's sign-up: the first other sign-up in key order with the least
    // score (wins - losses) distance; when that exceeds maxMate (unsigned), the first with the
    // least win distance when it is 10 at most. Null when the role is not signed up or none fits.
    const SBattleRaceSignEntry* Match(const char* roleId, uint32_t maxMate) const;

private:
    // The first entry not below the role id.
    std::vector<SBattleRaceSignEntry>::const_iterator Lower(const char* roleId) const;

    std::vector<SBattleRaceSignEntry> m_Entries;
};
