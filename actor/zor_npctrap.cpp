// The actor's side of the map traps: which trap of its map it stands in, entering and leaving
// them as it moves, and leaving the one it stands in when it leaves the map.
#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_maptraper.h"

namespace {

// Template special flag: an actor (not a gamer) that runs into traps.
constexpr int32_t kNpcSpecialTraps = 0x80000;

}  // namespace

bool SNpc::CanTrap() const {
    return IsGamerType() || (GetSpecialFlags() & kNpcSpecialTraps) != 0;
}

void SNpc::ChkTrap(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t sweep) {
    if (!CanTrap()) return;
    SMap* map = GetMap();
    if (map == nullptr) return;
    const uint32_t trap = map->GetTraper().ChkTrap(from, to, sweep);
    if (trap == m_CurTrap) return;
    const uint32_t old = m_CurTrap;
    m_CurTrap = trap;
    if (old != 0) map->UnDoTrap(m_Index, old);
    // Leaving the old trap may have moved the actor off this map.
    if (trap != 0 && GetMap() == map) map->DoTrap(m_Index, trap);
}

void SNpc::RefreshTrap() {
    SMap* map = GetMap();
    if (map == nullptr || m_CurTrap == 0) return;
    const uint32_t trap = m_CurTrap;
    map->UnDoTrap(m_Index, trap);
    if (GetMap() == map) map->DoTrap(m_Index, trap);
}

void SNpc::LeaveTrap() {
    SMap* map = GetMap();
    const uint32_t trap = m_CurTrap;
    m_CurTrap = 0;
    if (map != nullptr && trap != 0) map->UnDoTrap(m_Index, trap);
}
