// SNpcAI's target searches: an attackable actor around the own actor (the first or the nearest)
// and a friendly AI around it that can take over a fight.
#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "map/zor_zone.h"
#include "npc/zor_npcai.h"
#include "npc/zor_npcaiground.h"
#include "player/zor_player.h"

namespace {

constexpr int kZoneRoom = 9;
constexpr uint32_t kHostileFilter = kNpcAtkNpcEnemy | kNpcAtkBodyEnemy;

// Calls visit(actor) for every live actor of the zones around npc within range, in zone order
// and then list order, until it answers true: the players' bodies only with playersOnly.
template <class Visit>
void ForEachInRange(SNpc& npc, int range, bool playersOnly, bool sensitiveZonesOnly, Visit visit) {
    SMap* map = npc.GetMap();
    if (map == nullptr) return;
    SZone* zones[kZoneRoom] = {};
    const int count = map->SearchAroundZone(npc.GetPos(), zones, kZoneRoom, range);
    // Squared distances avoid a root, and 64 bits are needed: a range of 50000 already gives
    // 2500000000, too much for an int32_t.
    const int64_t limit = int64_t(range) * range;
    const auto consider = [&](SNpc* other) {
        // The order matters: null is ruled out before anything is read, and visit sees only live
        // actors in range other than npc itself. A true result ends the whole search, not just the
        // current zone.
        return other != nullptr && other != &npc && other->IsValid() &&
               SNpcAIPlaneDist2(npc.GetPos(), other->GetPos()) <= limit && visit(other);
    };
    for (int z = 0; z < count; ++z) {
        SZone* zone = zones[z];
        if (zone == nullptr || (sensitiveZonesOnly && zone->GetSensitiveCount() == 0)) continue;
        if (playersOnly) {
            for (int32_t index : zone->GetPlayers()) {
                SPlayer* player = SLivePlayer(index);
                if (consider(player != nullptr ? player->GetNpc() : nullptr)) return;
            }
        } else {
            for (int32_t index : zone->GetNpcs())
                if (consider(SLiveNpc(index))) return;
        }
    }
}

}  // namespace

// Returns the first match, or with nearest set the closest one, and null if there is none.
SNpc* SNpcAI::FindAtkable(int range, unsigned skipSceneObjects, unsigned nearest) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || npc->GetMap() == nullptr) return nullptr;
    // On a map with an AI limit, an actor that is not of gamer type looks at players only, which
    // spares it the longer lists of all actors.
    const bool playersOnly = !npc->IsGamerType() && npc->GetMap()->AILimit() != 0;
    // A normal actor skips zones with a sensitive count of 0 and accepts only player bodies and
    // creatures.
    const bool normal = npc->IsNormal();
    SNpc* best = nullptr;
    int64_t bestDist = 0;
    ForEachInRange(*npc, range, playersOnly, normal, [&](SNpc* other) {
        if (skipSceneObjects != 0 && other->GetType() == npc_type_sceneobj) return false;
        if (normal && !other->IsPlayerBody() && !other->IsCreature()) return false;
        if (!npc->IsAttackTarget(other->GetIndex(), kHostileFilter)) return false;
        const int64_t d2 = SNpcAIPlaneDist2(npc->GetPos(), other->GetPos());
        // The strict comparison lets the earlier of two equally distant actors win.
        if (best == nullptr || d2 < bestDist) {
            best = other;
            bestDist = d2;
        }
        // Without nearest, true stops the search at the first match; otherwise all the candidates
        // are compared.
        return nearest == 0;
    });
    return best;
}

// Returns the first suitable actor in search order, not the nearest. It must have an AI, be
// friendly and not be in a fight state.
SNpc* SNpcAI::FindHelper(int range, int threat) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || range < 1) return nullptr;
    // -1 asks for the own highest threat as the measure, or 0 if there is no such actor.
    if (threat == -1) {
        SNpc* most = GetMostThreat();
        threat = most != nullptr ? GetNpcThreat(most) : 0;
    }
    SNpc* found = nullptr;
    ForEachInRange(*npc, range, false, false, [&](SNpc* other) {
        SNpcAI& ai = other->GetAICtrl();
        if (ai.GetAIType() == 0 || other->IsFightState() ||
            (SNpcSet::GetRelation(npc, other) & npc_relation_friend) == 0)
            return false;
        // A helper with threats of its own qualifies only if its highest lies below the measure:
        // for 100, 99 passes and 100 does not. One with an empty list passes whatever the measure.
        if (ai.GetThreatInUse().GetCount() != 0) {
            SNpc* held = ai.GetMostThreat();
            if ((held != nullptr ? ai.GetNpcThreat(held) : 0) >= threat) return false;
        }
        found = other;
        return true;
    });
    return found;
}
