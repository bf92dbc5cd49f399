/*
 * Keeps a map from actor id to threat, the actor's handle and the age of its last contribution.
 * Contribute raises or lowers entries, the per-second decay wears them down, and Active advances
 * the age by which a crowded list drops idle ones. The Find queries and CleanUpToNpc share one
 * walk that erases entries whose actor is dead or no longer valid for the owner. Actors are passed
 * in by index but keyed by id.
 */
#include "npc/zor_npcthreat.h"

#include <algorithm>
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_zone.h"
#include "server/zor_logicrand.h"

namespace {

constexpr int64_t kThreatMax = 2147483647;

// Sums arrive in 64 bits, so 2147483647 + 10 is cut back to the maximum instead of overflowing,
// and a negative sum ends at 0.
int32_t ClampThreat(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, 0, kThreatMax));
}

// The actor an entry holds when it is still live for the owner: same id, on the owner's map
// and not dead.
SNpc* LiveFor(const SNpcValidater& handle, int ownerIndex) {
    if (!handle.IsValidToNpc(ownerIndex)) return nullptr;
    SNpc* npc = handle.Get();
    return npc != nullptr && !npc->IsDead() ? npc : nullptr;
}

// Walks the entries in key order, erasing those no longer live for the owner and handing
// the others to visit.
template <class Visit>
void ForEachLive(std::map<uint32_t, SNpcThreat::SNpcThreatRec>& recs, int ownerIndex, Visit visit) {
    for (auto it = recs.begin(); it != recs.end();) {
        SNpc* npc = LiveFor(it->second.npc, ownerIndex);
        if (npc == nullptr) {
            it = recs.erase(it);
            continue;
        }
        visit(it->second, npc);
        ++it;
    }
}

}  // namespace

void SNpcThreat::Init(int capacity, int idleLimit) {
    m_Capacity = uint32_t(capacity);
    m_IdleLimit = uint32_t(idleLimit);
    m_Age = 0;
    m_Recs.clear();
}

void SNpcThreat::Unit() {
    m_Recs.clear();
}

void SNpcThreat::ClearAll() {
    m_Recs.clear();
}

void SNpcThreat::Contribute(int actorIndex, int amount) {
    const SNpc* npc = SLiveNpc(actorIndex);
    if (npc == nullptr) return;
    auto [it, made] = m_Recs.try_emplace(npc->GetId());
    SNpcThreatRec& rec = it->second;
    rec.stamp = m_Age;
    if (made) {
        rec.npc = SNpcValidater(npc->GetId(), actorIndex);
        // A first contribution below 0 still makes an entry, with threat 0.
        rec.threat = std::max(amount, 0);
    } else {
        rec.threat = ClampThreat(int64_t(rec.threat) + amount);
    }
}

int SNpcThreat::GetNpcThreat(int ownerIndex, int actorIndex) {
    const SNpc* npc = SLiveNpc(actorIndex);
    if (npc == nullptr) return -1;
    const auto it = m_Recs.find(npc->GetId());
    // -1 means no usable entry, as distinct from a threat of 0; a stale entry found here stays in
    // the list.
    if (it == m_Recs.end() || !it->second.npc.IsValidToNpc(ownerIndex)) return -1;
    return it->second.threat;
}

void SNpcThreat::ClearNpcThreat(int actorIndex) {
    if (const SNpc* npc = SLiveNpc(actorIndex)) m_Recs.erase(npc->GetId());
}

uint32_t SNpcThreat::GetThreatTotal(int) const {
    uint32_t total = 0;
    for (const auto& [id, rec] : m_Recs) total += uint32_t(rec.threat);
    return total;
}

void SNpcThreat::TimeTrigger1FPS() {
    if (m_Decay == 0) return;
    for (auto it = m_Recs.begin(); it != m_Recs.end();) {
        SNpcThreatRec& rec = it->second;
        // Threat 5 with decay 3 goes to 2 and then, at -1, out of the list; a negative decay
        // raises threat, which is why the cap is applied here.
        rec.threat = int32_t(std::min<int64_t>(int64_t(rec.threat) - m_Decay, kThreatMax));
        it = rec.threat <= 0 ? m_Recs.erase(it) : std::next(it);
    }
}

void SNpcThreat::Active() {
    ++m_Age;
    if (m_Age % 3 != 0) CheckLsFull();
}

void SNpcThreat::CheckLsFull() {
    if (m_Recs.size() <= m_Capacity) return;
    // With an idle limit of 5, an entry stamped at age 10 goes at age 16; when none is that old,
    // the list stays above its capacity.
    std::erase_if(m_Recs, [this](const auto& entry) { return entry.second.stamp + m_IdleLimit < m_Age; });
}

SNpc* SNpcThreat::FindThreatestToNpc(int ownerIndex) {
    SNpc* best = nullptr;
    int32_t most = 0;
    ForEachLive(m_Recs, ownerIndex, [&](const SNpcThreatRec& rec, SNpc* npc) {
        // On equal threat the later entry, the higher actor id, wins.
        if (best == nullptr || rec.threat >= most) {
            best = npc;
            most = rec.threat;
        }
    });
    return best;
}

SNpc* SNpcThreat::FindThreatNpcRank(int ownerIndex, int rank) {
    if (rank == 0) return FindThreatestToNpc(ownerIndex);
    if (rank < 0 || size_t(rank) >= m_Recs.size()) return nullptr;
    std::vector<SNpcThreatSort> ranks;
    ranks.reserve(m_Recs.size());
    ForEachLive(m_Recs, ownerIndex, [&](const SNpcThreatRec& rec, SNpc* npc) {
        ranks.push_back(SNpcThreatSort{npc->GetIndex(), rec.threat});
    });
    // The walk may have erased entries, so the rank is checked again against the live ones.
    if (size_t(rank) >= ranks.size()) return nullptr;
    // Only the element at rank needs its sorted place; equal threats come in no fixed order.
    std::nth_element(ranks.begin(), ranks.begin() + rank, ranks.end(),
                     [](const SNpcThreatSort& a, const SNpcThreatSort& b) { return a.threat > b.threat; });
    return SLiveNpc(ranks[size_t(rank)].index);
}

SNpc* SNpcThreat::FindThreatNpcRand(int ownerIndex) {
    // Cleaning first makes the draw pick among live entries only; their threat plays no part.
    CleanUpToNpc(ownerIndex);
    if (m_Recs.empty()) return nullptr;
    auto it = m_Recs.begin();
    std::advance(it, SLogicRand(int32_t(m_Recs.size())));
    return it->second.npc.Get();
}

void SNpcThreat::CleanUpToNpc(int ownerIndex) {
    ForEachLive(m_Recs, ownerIndex, [](const SNpcThreatRec&, SNpc*) {});
}

void SNpcThreat::CleanUpInMap(int mapIndex) {
    std::erase_if(m_Recs, [mapIndex](const auto& entry) {
        const SNpcValidater& handle = entry.second.npc;
        // The handle is dereferenced only once it has proved valid in the map.
        return !handle.IsValidInMap(mapIndex) || handle.Get()->IsDead();
    });
}
