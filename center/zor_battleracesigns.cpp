/*
 * Keeps race sign-ups in two parallel vectors, sorted role ids and their data at the same index,
 * and picks opponents from them. Lookups and changes go through the binary search in Lower, which
 * works only while the ids stay in strncmp order. A pointer from Find holds until the next Set,
 * Remove or Clear.
 */
#include "center/zor_battleracesigns.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kWinMate = 10;

bool Empty(const char* roleId) {
    return roleId == nullptr || roleId[0] == 0;
}

uint32_t Distance(int32_t a, int32_t b) {
    // Subtracts unsigned, where wrapping is defined: 3 and 8 wrap to a value negative as int32_t,
    // which is negated to 5.
    const uint32_t d = uint32_t(a) - uint32_t(b);
    return int32_t(d) < 0 ? 0u - d : d;
}

// The first place with the strictly least distance, skipping self; stops at a distance of 0.
template <class Distance>
size_t Closest(const std::vector<SBattleRaceSignData>& data, size_t self, Distance distance, uint32_t& best) {
    size_t chosen = SBattleRaceSignTable::kNone;
    best = UINT32_MAX;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i == self) continue;
        const uint32_t d = distance(data[i]);
        // On a tie the earlier entry stays, which is the smaller role id.
        if (chosen == SBattleRaceSignTable::kNone || d < best) {
            chosen = i;
            best = d;
            if (d == 0) break;
        }
    }
    return chosen;
}

}  // namespace

size_t SBattleRaceSignTable::Lower(const char* roleId, bool& found) const {
    const auto it = std::lower_bound(m_Roles.begin(), m_Roles.end(), roleId,
                                     [](const std::array<char, kBRRoleIdSize>& r, const char* id) {
                                         return std::strncmp(r.data(), id, kBRRoleIdSize) < 0;
                                     });
    found = it != m_Roles.end() && std::strncmp(it->data(), roleId, kBRRoleIdSize) == 0;
    // When nothing is found, this is the place where the id has to be inserted to keep the order.
    return size_t(it - m_Roles.begin());
}

SBattleRaceSignData* SBattleRaceSignTable::Find(const char* roleId) {
    if (Empty(roleId)) return nullptr;
    bool found = false;
    const size_t at = Lower(roleId, found);
    return found ? &m_Data[at] : nullptr;
}

bool SBattleRaceSignTable::Set(const char* roleId, const SBattleRaceSignData& data) {
    if (Empty(roleId)) return false;
    bool found = false;
    const size_t at = Lower(roleId, found);
    if (found) {
        m_Data[at] = data;
        return true;
    }
    std::array<char, kBRRoleIdSize> role{};
    // Copies one byte less than the field, so the zeroed array stays terminated.
    std::memcpy(role.data(), roleId, strnlen(roleId, kBRRoleIdSize - 1));
    m_Roles.insert(m_Roles.begin() + ptrdiff_t(at), role);
    m_Data.insert(m_Data.begin() + ptrdiff_t(at), data);
    return true;
}

void SBattleRaceSignTable::Remove(const char* roleId) {
    if (Empty(roleId)) return;
    bool found = false;
    const size_t at = Lower(roleId, found);
    if (!found) return;
    m_Roles.erase(m_Roles.begin() + ptrdiff_t(at));
    m_Data.erase(m_Data.begin() + ptrdiff_t(at));
}

void SBattleRaceSignTable::Clear() {
    m_Roles.clear();
    m_Data.clear();
}

size_t SBattleRaceSignTable::Match(const char* roleId, uint32_t maxMate) const {
    if (Empty(roleId)) return kNone;
    bool found = false;
    const size_t self = Lower(roleId, found);
    if (!found) return kNone;
    const int32_t score = m_Data[self].wins - m_Data[self].losses;
    uint32_t best = 0;
    size_t chosen = Closest(
        m_Data, self, [score](const SBattleRaceSignData& d) { return Distance(score, d.wins - d.losses); },
        best);
    // No other entry ends the search too. Otherwise wins alone decide: for a 12-2 role with
    // maxMate 3, a lone 5-0 entry is 5 apart by score but 7 by wins, within kWinMate, and is
    // chosen.
    if (chosen == kNone || best <= maxMate) return chosen;
    const int32_t wins = m_Data[self].wins;
    chosen = Closest(
        m_Data, self, [wins](const SBattleRaceSignData& d) { return Distance(wins, d.wins); }, best);
    return chosen != kNone && best <= kWinMate ? chosen : kNone;
}
