#include "actor/zor_npcset.h"

#include "actor/zor_npcstore.h"
#include "map/zor_map.h"

SNpcSet::~SNpcSet() = default;

int32_t SNpcSet::Create(uint32_t templateId, int32_t level, int32_t difficulty, int32_t b, int32_t c,
                        int32_t playerBody) {
    const bool body = playerBody != 0;
    uint32_t id = 0;
    const int32_t index = g_NpcStore.Require(body, id);
    if (index < 0) return -1;
    SNpc* npc = g_NpcStore.GetNpc(index);
    if (npc == nullptr || !npc->Init(index, id, templateId, level, difficulty, b, c)) {
        if (npc != nullptr) npc->Unit();
        g_NpcStore.Abandon(body, index);
        return -1;
    }
    return index;
}

bool SNpcSet::Add(int32_t npcIndex, int32_t mapIndex, const SLogicVectorBase& pos) {
    SNpc* npc = g_NpcStore.GetNpc(npcIndex);
    SMap* map = g_Maps.Get(mapIndex);
    if (npc == nullptr || !npc->IsValid() || map == nullptr || npc->GetMap() != nullptr) return false;
    int32_t zone = -1;
    if (!map->AddNpc(npcIndex, pos, zone)) return false;
    npc->SetPos(pos);
    npc->SetMapZone(mapIndex, zone);
    if (npc->IsPlayerBody()) map->AddPlayer(npc->GetOwnPlayerIdx(), pos, zone);
    return true;
}

void SNpcSet::Remove(int32_t npcIndex) {
    SNpc* npc = g_NpcStore.GetNpc(npcIndex);
    SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    if (map == nullptr) return;
    map->RemoveNpc(npcIndex, npc->GetZoneIdx());
    if (npc->IsPlayerBody()) map->RemovePlayer(npc->GetOwnPlayerIdx(), npc->GetZoneIdx());
    npc->SetMapZone(-1, -1);
}

void SNpcSet::Destroy(int32_t npcIndex) {
    SNpc* npc = g_NpcStore.GetNpc(npcIndex);
    if (npc == nullptr || !npc->IsValid()) return;
    Remove(npcIndex);
    const bool body = npc->IsPlayerBody();
    npc->Unit();
    g_NpcStore.Abandon(body, npcIndex);
}
