/*
 * Ties a center player to his team and restores that tie after a login. SetTeam keeps the team
 * pointer and the saved UUID in step, and OnLoaded later uses a saved UUID to find the team again
 * or, for some players, to set it up anew. A waiting random instance request belongs to a player
 * without a team, so a change of team withdraws it first. Init has to come before the other calls.
 */
#include "social/zor_cplayerteam.h"

#include <cstdio>

#include "login/zor_cplayer.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"

void SCPlayerTeam::Init(SCPlayer* owner) {
    m_Owner = owner;
    m_Team = nullptr;
    m_Permissions = kTeamPermCreate | kTeamPermJoin;
    m_UUID[0] = 0;
    m_RandomReq.Clear();
}

void SCPlayerTeam::Unit() {
    // Must run before the owner is cleared, because CleanRandomInst does not reach the arranger
    // without one.
    CleanRandomInst();
    m_Owner = nullptr;
}

void SCPlayerTeam::SetTeam(SCTeam* team, uint32_t reason) {
    CleanRandomInst();
    m_Team = team;
    if (team != nullptr)
        SetSavedUUID(team->GetUUID());
    else if (reason == 0)
        m_UUID[0] = 0;
}

void SCPlayerTeam::SetSavedUUID(const char* uuid) {
    std::snprintf(m_UUID, sizeof m_UUID, "%s", uuid != nullptr ? uuid : "");
}

uint32_t SCPlayerTeam::GetTeamId() const {
    return m_Team != nullptr ? m_Team->GetId() : 0;
}

const char* SCPlayerTeam::GetTeamUUID() const {
    return m_Team != nullptr ? m_Team->GetUUID() : "";
}

bool SCPlayerTeam::IsCaptain() const {
    return m_Team != nullptr && m_Team->IsCaptain(m_Owner);
}

void SCPlayerTeam::OnLoaded(const char* uuid, uint32_t saveTime) {
    if (SIsCurSvrDataLimit() || uuid == nullptr || uuid[0] == 0) return;
    // A save exactly 600 seconds old still counts; at 601 the player stays without his team.
    if (SUnixTimeStamp() - saveTime > kTeamRejoinSeconds) return;
    OnDealWithTeam(uuid);
    // Back in the captain's reenterable instance: the member goes to the captain.
    SCPlayer* captain = m_Team != nullptr ? m_Team->GetCaptain() : nullptr;
    SCenterTeamMgr* mgr = SGetCenterTeamMgr();
    if (captain == nullptr || mgr == nullptr || !IsTeamInstance(m_Owner->GetWorldPos().mapTemplateId)) return;
    const SWorldPos& at = captain->GetWorldPos();
    const SCWPlayerShrData* shr = m_Owner->GetShrData();
    // The captain must be in the very instance the member was saved in; the same map with another
    // instance id is not enough.
    if (IsTeamInstance(at.mapTemplateId) &&
        uint32_t(shr->GetWorldShrIData(player_shrw_save_map)) == at.mapTemplateId &&
        uint32_t(shr->GetWorldShrIData(player_shrw_save_inst)) == at.instanceId)
        mgr->ReqTransToCap(m_Owner->GetID(), -1);
}

bool SCPlayerTeam::IsTeamInstance(uint32_t mapTemplateId) {
    // The columns are looked up once, on the first call.
    static const int32_t kInstanceCol = SMapTplCol("map_isinstance");
    static const int32_t kReenterCol = SMapTplCol("map_instance_reenterable");
    const SMapTemplateQueryer row(mapTemplateId);
    return row.IsValid() && row.GetInt(kInstanceCol) != 0 && row.GetInt(kReenterCol) == kReenterWithTeam;
}

void SCPlayerTeam::OnDealWithTeam(const char* uuid) {
    SCenterTeamMgr* mgr = SGetCenterTeamMgr();
    if (mgr == nullptr || m_Owner == nullptr) return;
    if (SCTeam* team = mgr->FindTeam(uuid)) {
        team->Add(m_Owner);
        return;
    }
    // When the team no longer exists, a new one is created only for a player with exchangedHere
    // set.
    if (m_Owner->GetAccount().exchangedHere == 0) return;
    if (const int32_t code = mgr->Create(m_Owner, 0)) mgr->SendResult(m_Owner, code);
    if (m_Team != nullptr) {
        // SetTeam has already saved the new team's generated UUID, so the earlier one is put on
        // the team and then copied back here.
        m_Team->SetUUID(uuid);
        SetSavedUUID(m_Team->GetUUID());
    }
}

int32_t SCPlayerTeam::RandomInst(const int32_t (&values)[SRandomInstReq::kValueNum]) {
    SCenterTeamMgr* mgr = SGetCenterTeamMgr();
    if (mgr == nullptr || m_Owner == nullptr) return kTeamOpFailed;
    if (m_Team != nullptr) return m_Team->RandomInst(m_Owner, values);
    if (const int32_t code = mgr->ChkJoinTeamCond(m_Owner)) return code;
    CleanRandomInst();
    const SRandomInstReq req = SRandomInstReq::FromValues(values);
    // Remembered so that CleanRandomInst can later hand Runaway the same request.
    if (mgr->GetArranger().Wait(m_Owner, req) != 0) m_RandomReq = req;
    return kTeamOpSuccess;
}

void SCPlayerTeam::CleanRandomInst() {
    SCenterTeamMgr* mgr = SGetCenterTeamMgr();
    if (mgr != nullptr && m_Owner != nullptr) mgr->GetArranger().Runaway(m_Owner, m_RandomReq);
    m_RandomReq.Clear();
}
