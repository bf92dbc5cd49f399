// The hooks through which the body and other facets tell a world player what happened to it,
// its small operations and the methods only the scripts call (SPlayer, zor_player.h).
#include "actor/zor_npc.h"
#include "db/zor_dbprocs.h"
#include "player/zor_player.h"

namespace {

constexpr int32_t kRankCombatVal = 1;

}  // namespace

void SPlayer::OnCombatValChged(int32_t value) {
    m_CombatVal = value;
    if (m_ShrData != nullptr && m_ShrData->GetWorldShrIData(player_shrw_combat_val) == value) return;
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_combat_val, value);
    m_RankAgent.SetScore(kRankCombatVal, value, -1, 0);
}

void SPlayer::OnMove() {
    m_ActionDelayer.OnEvent(kDelayedEventMove, nullptr);
    m_SvrUIState.OnMove();
    m_Prayer.OnMove();
    m_PosDirty = 1;
}

void SPlayer::OnHurt() {
    m_RideList.OnRideStateChg();
    ClearHitCnt();
}

void SPlayer::OnLifeChged(int32_t percent) {
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_life_pct, percent);
}

void SPlayer::OnManaChged(int32_t percent) {
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_mana_pct, percent);
}

void SPlayer::ReqSwitchFightState() {
    SNpc* body = GetNpc();
    if (body == nullptr) return;
    const bool fighting = (body->GetUnaryAttr(npc_unary_stateflag) & kNpcStateFight) != 0;
    body->SetFightState(fighting ? 0 : 1, 1);
}

void SPlayer::ChgSex(int32_t sex) {
    SNpc* body = GetNpc();
    if (sex < 0 || sex > 1 || body == nullptr) return;
    body->ChgSex(sex);
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_sex, sex);
    SDBSetRoleSex(m_UUID, uint32_t(sex), nullptr, 0, -1);
}

int32_t SPlayer::GetClientType() const {
    return m_ShrData != nullptr ? m_ShrData->GetCenterShrIData(player_shrc_client_type) : 0;
}

int32_t SPlayer::GetActivityTaskId() const {
    return m_ShrData != nullptr ? m_ShrData->GetWorldShrIData(player_shrw_activity_task) : 0;
}

void SPlayer::ChgActivityTaskId(int32_t id) {
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_activity_task, id);
    ChgSyncAttr(kSyncActivityTask, id, 1);
}
