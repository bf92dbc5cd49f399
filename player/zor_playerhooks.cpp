// The hooks through which the body and other facets tell a world player what happened to it,
// its small operations and the methods only the scripts call (SPlayer, zor_player.h).
#include <cstdio>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_worldplayertransport.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

constexpr int32_t kRankCombatVal = 1;
// Common game event of a change of the new-role guide bits.
constexpr int32_t kNewRoleFlagsEvent = 223;
// Event and level of the state dump in the core's logger.
constexpr int32_t kDumpLogEvent = 1;
constexpr int32_t kDumpLogLevel = 3;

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

void SPlayer::OnJoinTeam() {
    m_TeamAgent.RegInWorld();
    m_Instance.NotifyInstanceCondChged();
}

void SPlayer::OnLeavTeam() {
    m_TeamAgent.UnRegInWorld();
    m_Instance.NotifyInstanceCondChged();
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_team_trap, 0);
}

int32_t SPlayer::GetProf() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetProfession() : 0;
}

int32_t SPlayer::GetSex() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetSex() : 0;
}

int32_t SPlayer::GetTeamId() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetUnaryAttr(npc_unary_teamid) : 0;
}

int32_t SPlayer::GetRltPlayerCnt() const {
    return IsInTeam() != 0 ? m_TeamAgent.GetMembNum() : 1;
}

bool SPlayer::IsUnitCap() const {
    return IsInTeam() == 0 || m_TeamAgent.IsCaptain();
}

void SPlayer::DumpCurState() {
    ILogicLoger* loger = SGetLoger();
    if (loger == nullptr) return;
    const SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    char text[512];
    snprintf(text, sizeof text, "%s CurState:%d Req:%d IsCon:%d CurP:%u CurT:%u\n", GetName(), m_State,
             trans != nullptr ? trans->TransState(m_ID) : 0, m_Messager.IsConnecting() ? 1 : 0,
             m_Messager.GetPacketsThisSecond(), m_Messager.GetLastRecvTime());
    loger->SysDbgLog(text, kDumpLogEvent, kDumpLogLevel, 0);
    const SMap* map = GetMap();
    if (map == nullptr) return;
    const SNpc* body = GetNpc();
    // Maps keep no director actor, so its template, script and state read 0.
    snprintf(text, sizeof text, "%s CurMap:%u lv:%d CurDir:%u CurDirAI:%u CurDirState:%u Pos(%d,%d,%d)\n",
             GetName(), map->GetTemplateId(), map->GetCreateVal(0), 0u, 0u, 0u,
             body != nullptr ? body->GetPosX() : 0, body != nullptr ? body->GetPosY() : 0,
             body != nullptr ? body->GetPosZ() : 0);
    loger->SysDbgLog(text, kDumpLogEvent, kDumpLogLevel, 0);
}

void SPlayer::ChgNewRoleFlags(int32_t bits, int32_t on) {
    const int32_t old = m_SyncAttr[kSyncNewRoleFlags];
    ChgSyncAttr(kSyncNewRoleFlags, on != 0 ? old | bits : old & ~bits, 1);
    if (m_SyncAttr[kSyncNewRoleFlags] == old) return;
    SLogicLogHelper::LogPlayerComEvent(m_Index, kNewRoleFlagsEvent, 0, 0, bits, nullptr);
    m_DBMgr.SetDirtyFlag(kDBExtraAttrData, 1);
}

void SPlayer::ChgNewRoleFlagsEx(int32_t bits, int32_t on) {
    const int32_t old = m_Task.GetTaskVal(kTaskNewRoleFlagsEx);
    m_Task.ChgTaskVal(kTaskNewRoleFlagsEx, on != 0 ? old | bits : old & ~bits);
}

int32_t SPlayer::CanJoinActivity() const {
    if (GetActivityTaskId() != 0 || !IsActionEnabled(kActionJoinActivity)) return 0;
    const SMap* map = GetMap();
    return map != nullptr && map->IsGamingInstance() ? 0 : 1;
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
