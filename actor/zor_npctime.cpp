// The actor's periodic steps (20 Hz, and within it 3 Hz and 1 Hz phased by the actor's id)
// and the rule by which persistent actors are saved.
#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "player/zor_player.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint32_t k3FpsPhase = 6;   // 20 Hz steps per 3 Hz step
constexpr uint32_t k1FpsPhase = 20;  // 20 Hz steps per 1 Hz step
constexpr uint32_t kStepMs = 50;
constexpr uint32_t kCreatureDiesWithoutOwner = 0x2;
constexpr uint32_t kNoCountdown = 0xFFFFFFFFu;

}  // namespace

void SNpc::TimeTrigger20FPS() {
    CountStep();
    SyncStrategy();
    m_AI.Active20FPS();
    // An actor with id 13 takes its 3 Hz step when m_StepCount % 6 is 1 and its 1 Hz step when
    // m_StepCount % 20 is 13, which spreads the slower work of many actors over the steps.
    if (m_StepCount % k3FpsPhase == m_Id % k3FpsPhase) TimeTrigger3FPS();
    RefreshDir();
    if (m_StepCount % k1FpsPhase == m_Id % k1FpsPhase) TimeTrigger1FPS();
    m_Action.Active(kStepMs);
    m_SkillList.Active20();
}

void SNpc::TimeTrigger3FPS() {
    SyncDirStrategy(SGetMilliSecondes());
    ChkMinistunRecovery();
    ChkDlyEvents();
}

void SNpc::ChkDlyEvents() {
    if (m_Moved == 0) return;
    if (m_Type == npc_type_player) {
        SPlayer* player = GetPlayer();
        // Leaves m_Moved set, so the move is still reported by a later 3 Hz step once the player
        // is there.
        if (player == nullptr) return;
        player->OnMove();
    }
    m_StatusList.OnMoved();
    m_Moved = 0;
}

void SNpc::TimeTrigger1FPS() {
    ChkFightState();
    ChkLifeManaRecovery();
    ChkDecAITriggerVal();
    TimeTrigger1FPSAttr();
    m_AI.TimeTrigger1FPS();
    m_StatusList.Active1FPS();
    m_SkillList.Active();
    m_DeathPunisher.Active();
    // Counts 1 Hz steps: a value of 3 kills on the third. The counter is switched off before
    // KillSelf, so one countdown fires once.
    if (m_LifeCountdown != kNoCountdown && --m_LifeCountdown == 0) {
        m_LifeCountdown = kNoCountdown;
        KillSelf(nullptr);
    }
    // IsAlive is asked because the countdown above may already have killed the actor.
    if (m_Type == npc_type_creature && (m_CreatureFlags & kCreatureDiesWithoutOwner) != 0 && IsAlive() &&
        GetOwner() == nullptr)
        KillSelf(nullptr);
    ChkFollowers();
    ChkSpecialMinistunRecovery();
}

bool SNpc::IsNeedSave() const {
    // m_ForceSave skips the wait for kNpcSaveInterval; Save clears it and restarts the interval.
    return m_ForceSave != 0 || SUnixTimeStamp() - m_LastSaveTime > kNpcSaveInterval;
}

void SNpc::Save() {
    if (!IsSavable()) return;
    if (SNpcSet* set = SGetNpcSet()) set->SaveNpc(m_Index);
    m_ForceSave = 0;
    m_LastSaveTime = SUnixTimeStamp();
}
