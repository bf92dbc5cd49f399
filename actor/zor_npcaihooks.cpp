// The actor's calls into AIs that are not part of another step: damage to its owner, a
// cancelled dialogue, interaction events to another actor and threat passed on to the
// friendly AIs around.
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "map/zor_zone.h"

void SNpc::OnOwnerRecvDamage(int32_t attacker, int mana, int life, SSkill* skill) {
    if (m_AI.GetAIType() != 0) m_AI.OnOwnerRecvDamage(attacker, mana, life, skill);
}

void SNpc::OnDialogCancel(SNpc* playerBody) {
    if (playerBody == nullptr || !playerBody->IsPlayerBody() || playerBody->GetPlayer() == nullptr) return;
    m_AI.OnDlgCancel(playerBody->GetOwnPlayerIdx());
}

void SNpc::SendInterActEvent(SNpc* to, int p1, int p2, int p3, int p4, int p5) {
    if (to != nullptr && to->GetAICtrl().GetAIType() != 0)
        to->GetAICtrl().RecvInterActEvent(this, p1, p2, p3, p4, p5);
}

void SNpc::BroadcastThreat(SNpc* target, int range, unsigned skipSelf) {
    const int threat = m_AI.GetNpcThreat(target);
    if (threat == -1) return;
    SZone* zones[9];
    const int32_t count = GetAroundZones(zones);
    const int64_t limit = int64_t{range} * range;
    for (int32_t z = 0; z < count; ++z) {
        // The callbacks may move actors between zones.
        const std::vector<int32_t> npcs = zones[z]->GetNpcs();
        for (int32_t index : npcs) {
            SNpc* npc = g_NpcStore.GetNpc(index);
            if (npc == nullptr || !npc->IsValid() || (skipSelf != 0 && npc == this)) continue;
            if (npc->GetAICtrl().GetAIType() == 0) continue;
            const int64_t dx = int64_t{npc->GetPosX()} - m_Pos.x, dy = int64_t{npc->GetPosY()} - m_Pos.y;
            if (range > 0 && dx * dx + dy * dy > limit) continue;
            if (SNpcSet::GetRelation(this, npc) == npc_relation_friend)
                npc->GetAICtrl().OnRecvThreat(this, target, threat);
        }
    }
}
