#include "npc/zor_npcaction.h"

#include "actor/zor_npcstore.h"

void SNpcAction::ForceDead(int32_t, int32_t, int32_t, int32_t, int32_t) {
    SNpc* npc = g_NpcStore.GetNpc(m_Actor);
    if (npc == nullptr || !npc->IsValid()) return;
    m_Doing = npc_doing_death;
    npc->ChgGhostState(1);
    npc->OnDeathAction();
    npc->OnDeathComplete();
}

void SNpcAction::ForceRevive() {
    SNpc* npc = g_NpcStore.GetNpc(m_Actor);
    if (npc == nullptr || !npc->IsValid()) return;
    m_Doing = npc_doing_revive;
    npc->BroadcastRevive();
    npc->ChgGhostState(0);
    m_Doing = npc_doing_stand;
    npc->OnReviveAction();
}

void SNpcAction::ForceStand() {
    if (m_Doing != npc_doing_death) m_Doing = npc_doing_stand;
}
