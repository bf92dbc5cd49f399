// The action machine's casts, specials, hurts, deaths, revives and catches: a cast holds its
// doing until something else starts or the actor stands; a special plays its act once and
// stands (a looping one, or one without an act, holds); a death runs the actor's death processing and its
// completion at once; a revive tells the players around and ends in the revive processing.
#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "npc/zor_npcaction.h"
#include "runtime/zor_time.h"
#include "skill/zor_skilltemplate.h"

namespace {

// The first cast parameter of a cast toward an actor and of a cast along a direction.
constexpr int32_t kCastTargetParam = -1;
constexpr int32_t kCastDirParam = -2;

}  // namespace

// ---- casts

int32_t SNpcAction::ForceCastSkill(uint32_t skill, int32_t a, int32_t b, int32_t c, int32_t) {
    if (skill == 0 || IsActionBusy()) return 1;
    ChgDoing(npc_doing_cast, 0, int32_t(skill), a, b, c);
    m_PursuitDir = -1;
    m_Env = SEnvChange();
    return 0;
}

int32_t SNpcAction::ChkCanActSkill(uint32_t) const {
    return IsActionBusy() ? 1 : 0;
}

bool SNpcAction::CanCancelSkill() const {
    if (m_Cur.kind != npc_doing_cast) return false;
    const SSkillAttrQueryer row(uint32_t(m_Cur.p[0]));
    if (!row.IsValid() || row.GetInt(skill_attr_casttype) != 1) return false;
    return (row.GetInt(skill_attr_conticancel_cond) & 1) == 0 || m_Motion.GetLoopKeyIndex() >= 0;
}

void SNpcAction::ChkCancelCurSkill() {
    if (!CanCancelSkill()) return;
    if (SNpc* npc = Owner()) npc->SyncCastResult(1, 1, 1);
    ForceStand();
}

void SNpcAction::UpdateCastDir(int32_t yaw, int32_t pitch, int32_t pursuit) {
    if (m_Cur.kind != npc_doing_cast) return;
    const SSkillAttrQueryer row(uint32_t(m_Cur.p[0]));
    if (row.IsValid() && row.GetInt(skill_attr_pitch_af) == 0) pitch = 0;
    if (m_Cur.p[1] == kCastDirParam) {
        m_Cur.p[2] = yaw;
        m_Cur.p[3] = pitch;
    } else if (m_Cur.p[1] == kCastTargetParam) {
        m_Cur.p[3] = int32_t((uint32_t(pitch) & 0xFFFFu) | uint32_t(yaw) << 16);
    }
    if (pursuit != -1) m_PursuitDir = pursuit;
}

void SNpcAction::ChkChgSkillEnv(const SLogicVectorBase& velocity, const SLogicVectorBase& accel,
                                int32_t limit) {
    if (m_Cur.kind != npc_doing_cast) return;
    m_Env.velocity = velocity;
    m_Env.accel = accel;
    m_Env.limit = limit;
    ++m_Env.count;
    m_Env.pending = true;
}

// ---- specials

void SNpcAction::ForceSpecial(int32_t act, int32_t phase, int32_t loops, int32_t, int32_t dir, int32_t,
                              int32_t, int32_t speed, int32_t a8, int32_t) {
    if (!CanActSpecial(act)) return;
    if (phase == 2 && m_Cur.kind == npc_doing_special && act == m_State.specialAct) {
        ForceStand();
        return;
    }
    SNpc* npc = Owner();
    ChgDoing(npc_doing_special, 1, act, 0, 0, 0);
    m_State = SDoingState{};
    m_State.specialAct = act;
    m_State.specialParam = a8;
    if (npc != nullptr && dir != -1) npc->Turn(dir, 0, 1, 1, 0);
    m_State.specialLasts = loops != 0 || !HasAct(act) ? 1 : 0;
    if (HasAct(act)) m_Motion.PlayAct(act, float(speed) / 100.0f, 0, 0, 0);
}

void SNpcAction::OnSpecialAction() {
    if (m_State.specialLasts == 0 && m_Motion.IsActDone() != 0) DoStand();
}

// ---- hurts

void SNpcAction::ForceHurt(int32_t, int32_t hurtType, int32_t dizzy) {
    if (m_Cur.kind == npc_doing_death) return;
    ChgDoing(npc_doing_hurt, 0, 0, 0, 0, 0);
    m_State = SDoingState{};
    m_State.hurtType = hurtType;
    m_State.dizzy = dizzy;
}

// ---- deaths and revives

void SNpcAction::ForceDead(int32_t, int32_t, int32_t, int32_t, int32_t) {
    SNpc* npc = Owner();
    if (npc == nullptr || m_DeathProcessing != 0) return;
    ChgDoing(npc_doing_death, 0, 0, 0, 0, 0);
    m_DeathProcessing = 1;
    m_DeadMs = SGetMilliSecondes();
    m_DeathPos = npc->GetPos();
    npc->ChgGhostState(1);
    npc->OnDeathAction();
    npc->OnDeathComplete();
}

void SNpcAction::ForceRevive() {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    ChgDoing(npc_doing_revive, 0, 0, 0, 0, 0);
    npc->BroadcastRevive();
    npc->ChgGhostState(0);
    DoStand();
    npc->OnReviveAction();
}

// ---- catches

void SNpcAction::DoCatched(int32_t catcherIndex, int32_t, int32_t) {
    if (m_Cur.kind == npc_doing_death) return;
    m_Catcher = catcherIndex;
}

void SNpcAction::CancelCatched(uint32_t) {
    SNpc* catcher = g_NpcStore.GetNpc(m_Catcher);
    if (catcher != nullptr && catcher->IsValid() && catcher->GetAction().GetCatched() == m_Owner)
        catcher->GetAction().ClearCaught();
    m_Catcher = -1;
}
