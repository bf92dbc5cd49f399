// SBattleRaceSignTable: the waiting qualify sign-ups of the center, kept in role UUID order (byte
// order) in two parallel flat arrays, the role ids and the sign-ups, so that the matching rule
// scans only the sign-ups. Owned by the center battle race module; center core thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "center/zor_battleracedata.h"

class SBattleRaceSignTable {
public:
    static constexpr size_t kNone = SIZE_MAX;

    // Null for an empty or absent role id, or one not signed up.
    SBattleRaceSignData* Find(const char* roleId);
    // Enters or replaces the sign-up; false for an empty role id.
    bool Set(const char* roleId, const SBattleRaceSignData& data);
    void Remove(const char* roleId);
    void Clear();
    size_t Size() const { return m_Data.size(); }
    // The sign-up at a place of the key order and its role id.
    const char* RoleAt(size_t at) const { return m_Roles[at].data(); }
    SBattleRaceSignData& DataAt(size_t at) { return m_Data[at]; }
    const SBattleRaceSignData& DataAt(size_t at) const { return m_Data[at]; }

    // The place of the partner of the role's sign-up: the first other sign-up in key order with
    // the least score (wins - losses) distance; when that exceeds maxMate (unsigned), the first
    // with the least win distance when it is 10 at most. kNone when the role is not signed up or
    // none fits.
    size_t Match(const char* roleId, uint32_t maxMate) const;

private:
    // The first place not below the role id, and whether it holds the role.
    size_t Lower(const char* roleId, bool& found) const;

    std::vector<std::array<char, kBRRoleIdSize>> m_Roles;
    std::vector<SBattleRaceSignData> m_Data;
};
