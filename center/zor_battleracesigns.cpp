#include "center/zor_battleracesigns.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kWinMate = 10;

bool Empty(const char* roleId) {
    return roleId == nullptr || roleId[0] == 0;
}

// Byte order of role ids, as the sign-ups are kept.
int Compare(const char* a, const char* b) {
    return std::strncmp(a, b, kBRRoleIdSize);
}

// The first entry with the strictly least distance; stops at a distance of 0.
template <class Distance>
const SBattleRaceSignEntry* Closest(const std::vector<SBattleRaceSignEntry>& entries,
                                    const SBattleRaceSignEntry* self, Distance distance, uint32_t& best) {
    const SBattleRaceSignEntry* chosen = nullptr;
    best = UINT32_MAX;
    for (const SBattleRaceSignEntry& e : entries) {
        if (&e == self) continue;
        const uint32_t d = distance(e.data);
        if (chosen == nullptr || d < best) {
            chosen = &e;
            best = d;
            if (d == 0) break;
        }
    }
    return chosen;
}

uint32_t Distance(int32_t a, int32_t b) {
    const uint32_t d = uint32_t(a) - uint32_t(b);
    return int32_t(d) < 0 ? 0u - d : d;
}

}  // namespace

std::vector<SBattleRaceSignEntry>::const_iterator SBattleRaceSignTable::Lower(const char* roleId) const {
    return std::lower_bound(m_Entries.begin(), m_Entries.end(), roleId,
                            [](const SBattleRaceSignEntry& e, const char* id) { return Compare(e.roleId, id) < 0; });
}

SBattleRaceSignData* SBattleRaceSignTable::Find(const char* roleId) {
    if (Empty(roleId)) return nullptr;
    const auto it = Lower(roleId);
    if (it == m_Entries.end() || Compare(it->roleId, roleId) != 0) return nullptr;
    return &m_Entries[size_t(it - m_Entries.begin())].data;
}

bool SBattleRaceSignTable::Set(const char* roleId, const SBattleRaceSignData& data) {
    if (Empty(roleId)) return false;
    if (SBattleRaceSignData* found = Find(roleId)) {
        *found = data;
        return true;
    }
    SBattleRaceSignEntry entry{};
    std::memcpy(entry.roleId, roleId, strnlen(roleId, kBRRoleIdSize - 1));
    entry.data = data;
    m_Entries.insert(m_Entries.begin() + (Lower(roleId) - m_Entries.begin()), entry);
    return true;
}

void SBattleRaceSignTable::Remove(const char* roleId) {
    if (Empty(roleId)) return;
    const auto it = Lower(roleId);
    if (it != m_Entries.end() && Compare(it->roleId, roleId) == 0) m_Entries.erase(it);
}

const SBattleRaceSignEntry* SBattleRaceSignTable::Match(const char* roleId, uint32_t maxMate) const {
    if (Empty(roleId)) return nullptr;
    const auto it = Lower(roleId);
    if (it == m_Entries.end() || Compare(it->roleId, roleId) != 0) return nullptr;
    const SBattleRaceSignEntry* self = &*it;
    const int32_t score = self->data.wins - self->data.losses;
    uint32_t best = 0;
    const SBattleRaceSignEntry* chosen = Closest(
        m_Entries, self, [score](const SBattleRaceSignData& d) { return Distance(score, d.wins - d.losses); },
        best);
    if (chosen == nullptr || best <= maxMate) return chosen;
    const int32_t wins = self->data.wins;
    chosen = Closest(
        m_Entries, self, [wins](const SBattleRaceSignData& d) { return Distance(wins, d.wins); }, best);
    return chosen != nullptr && best <= kWinMate ? chosen : nullptr;
}
