#include "npc/zor_npcaction.h"

#include "actor/zor_npcstore.h"
#include "player/zor_player.h"

namespace {

// Milliseconds a jump of one level stays in the air.
constexpr uint32_t kJumpAirMs = 500;

}  // namespace

void SNpcAction::ChgDoing(SNpcDoing doing) {
    if (m_Doing == npc_doing_special) {
        const SNpc* npc = g_NpcStore.GetNpc(m_Actor);
        if (SPlayer* player = npc != nullptr && npc->IsPlayerBody() ? npc->GetPlayer() : nullptr)
            player->GetPrayer().OnInterrupt();
    }
    m_Doing = doing;
}

void SNpcAction::Active(uint32_t ms) {
    if (m_JumpLevel == 0) return;
    m_JumpMs += ms;
    if (m_JumpMs >= kJumpAirMs * uint32_t(m_JumpLevel)) {
        m_JumpLevel = 0;
        m_JumpMs = 0;
        m_JumpX = m_JumpY = m_JumpZ = 0;
    }
}

void SNpcAction::ForceDead(int32_t, int32_t, int32_t, int32_t, int32_t) {
    SNpc* npc = g_NpcStore.GetNpc(m_Actor);
    if (npc == nullptr || !npc->IsValid()) return;
    ChgDoing(npc_doing_death);
    npc->ChgGhostState(1);
    npc->OnDeathAction();
    npc->OnDeathComplete();
}

void SNpcAction::ForceRevive() {
    SNpc* npc = g_NpcStore.GetNpc(m_Actor);
    if (npc == nullptr || !npc->IsValid()) return;
    ChgDoing(npc_doing_revive);
    npc->BroadcastRevive();
    npc->ChgGhostState(0);
    ChgDoing(npc_doing_stand);
    npc->OnReviveAction();
}

void SNpcAction::ForceStand() {
    if (m_Doing == npc_doing_death) return;
    ChgDoing(npc_doing_stand);
    m_SpecialAct = -1;
    m_Dizzy = 0;
}

void SNpcAction::ForceSpecial(int32_t act, int32_t phase, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t, int32_t a8, int32_t) {
    if (!CanActSpecial(act)) return;
    if (phase == 2 && m_Doing == npc_doing_special && act == m_SpecialAct) {
        ForceStand();
        return;
    }
    ChgDoing(npc_doing_special);
    m_SpecialAct = act;
    m_SpecialParam = a8;
}

void SNpcAction::ForceJump(int32_t x, int32_t y, int32_t z, int32_t level, int32_t) {
    if (!CanActJump() || level < 0 || level > 2) return;
    m_JumpLevel = level + 1;
    m_JumpMs = 0;
    m_JumpX = x;
    m_JumpY = y;
    m_JumpZ = z;
}

void SNpcAction::ChgJump(int32_t x, int32_t y) {
    if (!CanChgJumpDir()) return;
    m_JumpX = x;
    m_JumpY = y;
}

void SNpcAction::DoDodge(int32_t, int32_t distType) {
    if (!CanActDodge(distType)) return;
    ChgDoing(npc_doing_dodge);
    m_DodgeKind = distType;
}

void SNpcAction::ForceHurt(int32_t, int32_t hurtType, int32_t dizzy) {
    if (!IsAlive()) return;
    ChgDoing(npc_doing_hurt);
    m_HurtType = hurtType;
    m_Dizzy = dizzy;
}

void SNpcAction::DoCatched(int32_t catcherIndex, int32_t, int32_t) {
    if (!IsAlive()) return;
    m_Catcher = catcherIndex;
}

void SNpcAction::CancelCatched(uint32_t) {
    SNpc* catcher = g_NpcStore.GetNpc(m_Catcher);
    if (catcher != nullptr && catcher->IsValid() && catcher->GetAction().GetCatched() == m_Actor)
        catcher->GetAction().ClearCaught();
    m_Catcher = -1;
}
