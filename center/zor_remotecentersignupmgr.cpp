/*
 * Carries a cross-server signup between a player's world, the game server's center and the war
 * server. ReqSup and ReqQuit pass a request up; on the war server RspSup creates a record and Join
 * queues it, while quits, offline players and dropped links end in QuitFrom. The answers go back
 * down to RspSig and the three-argument RspQuit on the game server, which update the player's
 * remote flag and tell the world. Script callbacks can change queues and records while Join or
 * QuitFrom is running, so both look them up again afterwards.
 */
#include "center/zor_remotecentersignupmgr.h"

#include <string>

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_cwplayershrdata.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "social/zor_cteam.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;
constexpr const char* kProjType = "SRemoteSignupProj";
constexpr const char* kRecordType = "SRemotePlayerData";

SCPlayer* Online(uint32_t playerId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(playerId) : nullptr;
}

SCPlayer* OnlineByName(const char* name) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr && name != nullptr && name[0] != '\0' ? players->FindPlayerByName(name)
                                                                    : nullptr;
}

bool IsWar() {
    const SGCrossSvr* cross = SGetCrossSvr();
    return cross != nullptr && cross->IsWarServer();
}

}  // namespace

SRemoteCenterSignupMgr::~SRemoteCenterSignupMgr() = default;

bool SRemoteCenterSignupMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The tick is registered last, so it can only start once the pool is ready and the script
    // global is set.
    return m_Players.Init() && env != nullptr &&
           env->PushVal(SSCRIPTOBJARG{this, "SRemoteCenterSignupMgr"}) && env->SetGlobal("CCrossSignupMgr") &&
           SRegTimeTask(kLevel1FPS, OnTick, this);
}

void SRemoteCenterSignupMgr::Unit() {
    // The queues refer to the records by pointer, so they are emptied before the pool that holds
    // the records is released.
    m_Queues.Clear();
    m_Players.Release();
}

bool SRemoteCenterSignupMgr::CreateSignup(uint32_t project) {
    return m_Queues.Create(project);
}

SRemoteSignupProj* SRemoteCenterSignupMgr::FindSignup(uint32_t project) {
    return m_Queues.Find(project);
}

void SRemoteCenterSignupMgr::DestroySignup(uint32_t project) {
    m_Queues.Destroy(project, "OnRemoteSignupStop", kProjType,
                     [&](SRemotePlayerData* record) { QuitFrom(record, kReasonStop); });
}

int32_t SRemoteCenterSignupMgr::CallingChild() {
    return IsWar() ? SGetCrossCallChild() : -1;
}

SRemotePlayerData* SRemoteCenterSignupMgr::OwnRecord(const char* roleName, int32_t child) {
    SRemotePlayerData* record = m_Players.Find(roleName);
    // The child >= 0 test is needed because a record can itself carry slot -1, which would
    // otherwise match a caller that is no child.
    return record != nullptr && child >= 0 && record->m_ConIdx == child ? record : nullptr;
}

void SRemoteCenterSignupMgr::ReqSup(uint32_t playerId, uint32_t project, uint32_t param0, uint32_t param1) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return;
    const SCPlayerSignuper* signuper = player->GetSignuper();
    // A player already in a local or remote signup is not forwarded and gets the refusal below.
    if (signuper->GetCurProject() == 0 && !signuper->IsRemoteSignuping()) {
        const SCTeam* team = player->GetTeam();
        if (SCrossCallParent<signupcall::kRoom>(
                "CCrossSignupMgr:RspSup", player->GetRoleName(), SGetSvrId(), int(player->GetLevel()),
                int(player->GetShrData()->GetWorldShrIData(player_shrw_combat_val)), project, param0, param1,
                team != nullptr ? team->GetUUID() : ""))
            return;
    }
    // Reached when the player is busy or the call could not be sent. Project 0 stands for a
    // refused signup.
    player->CallPlayerWorld("WSignupMgr:RspSig", playerId, 0u);
}

void SRemoteCenterSignupMgr::ReqQuit(uint32_t playerId) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return;
    if (!SCrossCallParent<signupcall::kRoom>("CCrossSignupMgr:RspQuit", player->GetRoleName(), SGetSvrId()))
        player->CallPlayerWorld("WSignupMgr:RspQuit", playerId, 0u, 0);
}

void SRemoteCenterSignupMgr::RspSig(const char* roleName, uint32_t project) {
    SCPlayer* player = IsWar() ? nullptr : OnlineByName(roleName);
    if (player == nullptr) return;
    // Only a nonzero project marks the player as signed up remotely; a refusal is relayed with the
    // flag left as it was.
    if (project != 0) player->GetSignuper()->RemoteSignup();
    player->CallPlayerWorld("WSignupMgr:RspSig", player->GetID(), project);
}

void SRemoteCenterSignupMgr::RspQuit(const char* roleName, uint32_t result, int32_t reason) {
    SCPlayer* player = IsWar() ? nullptr : OnlineByName(roleName);
    if (player == nullptr) return;
    // A result of 0 means that no quit took place on the war server, so the remote flag stays and
    // only the answer is passed on.
    if (result != 0) player->GetSignuper()->QuitRemote();
    player->CallPlayerWorld("WSignupMgr:RspQuit", player->GetID(), result, int(reason));
}

void SRemoteCenterSignupMgr::RspSup(const char* roleName, uint32_t, int32_t level, int32_t battleScore,
                                    uint32_t project, uint32_t param0, uint32_t param1,
                                    const char* teamUUID) {
    const int32_t child = CallingChild();
    // A name that already has a record is dropped without an answer, and the first signup stands.
    if (child < 0 || roleName == nullptr || roleName[0] == '\0' || m_Players.Find(roleName) != nullptr)
        return;
    // The server id is the one of the slot the call came on, whatever the call says.
    const SGCrossSvr* cross = SGetCrossSvr();
    SRemotePlayerData* record =
        m_Players.Add(roleName, uint32_t(cross->GetChildSvrId(child)), level, battleScore, teamUUID);
    if (record == nullptr) {
        SCrossCallChild<signupcall::kRoom>(child, "CCrossSignupMgr:RspSig", roleName, 0u);
        return;
    }
    // Replaces the slot that Add looked up from the server id, so that answers return on the
    // calling link and OwnRecord accepts later calls from it.
    record->m_ConIdx = child;
    // The record's own name: a longer one was cut to its field.
    const std::string name = record->m_Name;
    // A false from Join means the signup was refused and not yet answered, so the child gets
    // project 0 and the record is removed, provided it still exists.
    if (Join(record, project, param0, param1) || m_Players.Find(name.c_str()) != record) return;
    SCrossCallChild<signupcall::kRoom>(child, "CCrossSignupMgr:RspSig", name.c_str(), 0u);
    m_Players.Rmv(name.c_str());
}

// Returns true when nothing is left for the caller to do, which covers a record that vanished
// during the callback as well as a successful signup. On false the record is in no queue through
// this call and the caller must answer.
bool SRemoteCenterSignupMgr::Join(SRemotePlayerData* record, uint32_t project, uint32_t param0,
                                  uint32_t param1) {
    SRemoteSignupProj* queue = FindSignup(project);
    // Refuses an unknown project, a queue that is being stopped and a record already queued;
    // LastPos is what Find returns for a record it does not hold.
    if (queue == nullptr || queue->stopping || queue->Find(record) != queue->LastPos()) return false;
    // The record is queued and its key and parameters are set before the callback, so the script
    // sees the complete signup and can already remove it with QuitSignup.
    queue->Add(record);
    record->m_SignupKey = project;
    record->SetSignupParam(0, param0);
    record->SetSignupParam(1, param1);
    const std::string name = record->m_Name;
    STaskEnvCall add("OnRemoteSignupAdd");
    const uint32_t keep =
        signupcall::Decide(add.Arg(project).Object(queue, kProjType).Object(record, kRecordType))
            .value_or(0);
    // The callback may have destroyed the queue or taken the record out (and freed it).
    if (m_Players.Find(name.c_str()) != record) return true;
    // The earlier queue pointer may be stale after the callback, so the queue is looked up again
    // by project id.
    queue = FindSignup(project);
    const bool held = queue != nullptr && queue->Find(record) != queue->LastPos();
    if (keep == 0 || !held) {
        if (queue != nullptr) queue->Del(queue->Find(record));
        record->ClearSignup();
        return false;
    }
    SCrossCallChild<signupcall::kRoom>(record->m_ConIdx, "CCrossSignupMgr:RspSig", name.c_str(), project);
    return true;
}

void SRemoteCenterSignupMgr::RspQuit(const char* roleName, uint32_t) {
    const int32_t child = CallingChild();
    if (child < 0) return;
    // A record of another child is treated like an unknown name: the caller gets result 0 with
    // reason 2, and the record is not touched.
    if (SRemotePlayerData* record = OwnRecord(roleName, child))
        QuitFrom(record, kReasonSelf);
    else
        SCrossCallChild<signupcall::kRoom>(child, "CCrossSignupMgr:RspQuit",
                                           roleName != nullptr ? roleName : "", 0u, int(kReasonStop));
}

void SRemoteCenterSignupMgr::OnPlayerOffline(const char* roleName) {
    if (SRemotePlayerData* record = OwnRecord(roleName, CallingChild())) QuitFrom(record, kReasonSelf);
}

void SRemoteCenterSignupMgr::QuitSignup(SRemotePlayerData* record, int32_t reason) {
    if (record != nullptr) QuitFrom(record, reason);
}

// The order matters: the script is told while the record is still queued, then it leaves the
// queue, the child is answered through the record's slot, and the record is freed last. Callers
// must not use the record after this returns.
void SRemoteCenterSignupMgr::QuitFrom(SRemotePlayerData* record, int32_t reason) {
    const uint32_t project = record->m_SignupKey;
    SRemoteSignupProj* queue = FindSignup(project);
    if (queue == nullptr || queue->Find(record) == queue->LastPos()) {
        record->ClearSignup();
        return;
    }
    // The delete callback may ask for the same record to quit again. That nested call stops here,
    // so the callback runs once, one answer is sent and the outer call frees the record.
    if (m_Leaving.Has(record)) return;
    const std::string name = record->m_Name;
    {
        const signupcall::SLeaving leaving(m_Leaving, record);
        STaskEnvCall del("OnRemoteSignupDel");
        signupcall::Notify(del.Arg(project).Object(queue, kProjType).Object(record, kRecordType));
    }
    // The callback may have destroyed the queue, so it is fetched again before the record is taken
    // out.
    if ((queue = FindSignup(project)) != nullptr) queue->Del(queue->Find(record));
    record->ClearSignup();
    SCrossCallChild<signupcall::kRoom>(record->m_ConIdx, "CCrossSignupMgr:RspQuit", name.c_str(), 1u,
                                       int(reason));
    m_Players.Rmv(name.c_str());
}

void SRemoteCenterSignupMgr::OnChildDisconnect(int32_t child) {
    if (child < 0) return;
    // The manager has a single walk position, so nothing called from this loop may restart the
    // walk.
    m_Players.RestartIter();
    while (SRemotePlayerData* record = m_Players.NextIter()) {
        if (record->m_ConIdx != child) continue;
        SRemoteSignupProj* queue = FindSignup(record->m_SignupKey);
        // QuitFrom keeps a record that is in no queue and only clears its signup, so such a record
        // is removed directly. Either way the walk continues, because NextIter has already stepped
        // past the record and Rmv moves the position on if it must.
        if (queue != nullptr && queue->Find(record) != queue->LastPos())
            QuitFrom(record, kReasonStop);
        else
            m_Players.Rmv(record->m_Name);
    }
}

void SRemoteCenterSignupMgr::TimeTrigger1FPS() {
    m_Queues.Tick("OnRemoteSignupTick", kProjType);
}
