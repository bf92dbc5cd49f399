/*
 * Moves players in and out of this world by tracking each departure as an entry in one of two
 * maps, keyed by player id. Center messages and script calls create or update the entries, and the
 * timed task carries them forward: confirmed transfers first, then logouts, which normally run one
 * final save at a time. A player stands in at most one map, since a logout drops the transfer and
 * a transfer is refused during a logout. Answers to the center go out as script calls packed by
 * SendCall.
 */
#include "player/zor_worldplayertransport.h"

#include <cstdio>
#include <cstring>

#include "map/zor_worldpos.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"

namespace {

constexpr uint32_t kTaskLevel10ms = 0;
constexpr uint32_t kTaskPeriodMs = 30;
// The logouts past their deadline one pass ends: each leaves the game, queues its final save
// and is destroyed at once, and a mass logout whose saves queued one at a time outlived the
// deadline together would otherwise end them all in one pass and hold the world's loop for
// seconds. The rest wait for the next pass, 30 ms on.
constexpr uint32_t kOutOfTimePerPass = 8;
constexpr int32_t kRpcBuffer = 10240;

void Log(SSysDbgLogEvent event, const char* text) {
    SSysDbgLog(text, event, kSysLevelImportant, kSysLogNoDb);
}

void LogName(SSysDbgLogEvent event, const SPlayer* player, const char* text) {
    char line[128];
    std::snprintf(line, sizeof line, "%s%s", player != nullptr ? player->GetName() : "", text);
    Log(event, line);
}

void Task(void* self) {
    static_cast<SWorldPlayerTransport*>(self)->PrcocessTask(false);
}

// A world-to-center script call of unsigned and signed 32-bit arguments.
template <class... Args>
bool SendCall(const char* name, Args... args) {
    uint8_t buf[kRpcBuffer];
    const int32_t header = SW2CRPCPackHeader(name, buf, kRpcBuffer);
    if (header < 0) return false;
    SScriptValPacker packer(buf + header, kRpcBuffer - header);
    // The fold stops at the first argument that does not fit, and a call packed in part is not
    // sent.
    if (!(packer.PushVal(args) && ...)) return false;
    return SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
}

SPlayer* Valid(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->GetID() != 0 ? player : nullptr;
}

}  // namespace

SWorldPlayerTransport::~SWorldPlayerTransport() = default;

bool SWorldPlayerTransport::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldPlayerTransport"}) ||
        !env->SetGlobal("Trans")) {
        Log(kSysLogUpdate, "SWorldPlayerTransport Init failed");
        return false;
    }
    m_LogoutLoad = 0;
    m_LastRun = 0;
    // The task is registered last, so a failed publication leaves no task behind that points at
    // this module.
    return SRegTimeTask(kTaskLevel10ms, Task, this);
}

void SWorldPlayerTransport::Unit() {
    if (!m_TransOut.empty() || !m_Logouts.empty())
        Log(kSysLogPlayer, "SWorldPlayerTransport player trans failed..");
    m_TransOut.clear();
    m_Logouts.clear();
}

void SWorldPlayerTransport::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data != nullptr && length >= 2 && data[1] == 0) ProcessLoginTrans(data, length);
}

int32_t SWorldPlayerTransport::ProcessLoginTrans(double, int32_t) const {
    return 0;
}

int32_t SWorldPlayerTransport::ProcessLoginTrans(const uint8_t* data, int32_t length) {
    // The message carries pointers, so a short one is refused before anything is read.
    SLoginTransMsg msg;
    if (!SLoginTransMsg::Read(data, length, msg)) return 0;
    const uint32_t playerId = msg.playerId;
    const char* name = msg.name;
    SPlayerSet* set = SGetPlayerSet();
    if (set != nullptr && set->Create(playerId, name, msg.connection, msg.uuid, msg.shr) != 0) {
        const int32_t index = set->FindPlayerIdx(playerId);
        SPlayer* player = Valid(index);
        player->SetAccount(msg.account);
        if (msg.pos.IsUsable()) player->ResetEnterPos(msg.pos);
        if (player->Online()) return 1;
        set->Destroy(index);
    }
    // Both failures end here, a refused Create and an Online that failed after its player was
    // destroyed, and the center is told to log the player out with reason 0.
    if (!SendReqLogout(playerId, 0)) {
        char line[64];
        std::snprintf(line, sizeof line, "%s Login failed due to buffer overflow!", name);
        Log(kSysLogPlayer, line);
    }
    return 0;
}

bool SWorldPlayerTransport::ReqTransToMap(int32_t playerIndex, uint32_t mapTemplateId, uint32_t instanceId) {
    const SPlayer* player = Valid(playerIndex);
    if (player == nullptr) return false;
    const uint32_t id = player->GetID();
    if (m_TransOut.count(id) != 0 || m_Logouts.count(id) != 0) return false;
    // The entry is recorded only once the request is sent, so a failed send leaves the player free
    // to ask again.
    if (!SendBeginTrans(id, mapTemplateId, instanceId)) return false;
    m_TransOut[id] = SWPlayerTransOutRoutine{id, playerIndex, mapTemplateId, instanceId, 0};
    return true;
}

void SWorldPlayerTransport::BeginRet(uint32_t playerId, uint32_t ok) {
    auto it = m_TransOut.find(playerId);
    if (it == m_TransOut.end()) return;
    if (ok != 0) {
        // Consent just marks the entry; TransOutPass makes the move when the player is ready.
        it->second.state = 1;
        return;
    }
    // Erased before the player hears of it, so TransState no longer answers 1 inside
    // OnTransReqFailed.
    m_TransOut.erase(it);
    if (SPlayerSet* set = SGetPlayerSet()) {
        if (SPlayer* player = set->FindPlayer(playerId)) player->OnTransReqFailed();
    }
}

void SWorldPlayerTransport::Trans(int32_t playerIndex, uint32_t instanceId) {
    SPlayer* player = Valid(playerIndex);
    if (player == nullptr) return;
    if (instanceId != 0) player->RechoiceExchgInstID(instanceId);
    if (SPlayerSet* set = SGetPlayerSet()) set->Add(playerIndex);
}

void SWorldPlayerTransport::NotiTransDone(uint32_t playerId) {
    if (!SendEndTrans(playerId)) Log(kSysLogPlayer, "Trans failed due to buffover flow!");
}

void SWorldPlayerTransport::ReqLogout(uint32_t playerId) {
    m_TransOut.erase(playerId);
    m_Logouts[playerId] = SWPlayerLogoutRoutine{playerId, 0, SUnixTimeStamp() + kLogoutDeadline};
}

int32_t SWorldPlayerTransport::TransState(uint32_t playerId) const {
    if (m_TransOut.count(playerId) != 0) return 1;
    return m_Logouts.count(playerId) != 0 ? 2 : 0;
}

void SWorldPlayerTransport::PrcocessTask(bool force) {
    const uint32_t now = SGetMilliSecondes();
    // The unsigned difference holds across the clock's wrap: with m_LastRun 4294967290 and now 10
    // it is 16, still under 30.
    if (!force && !IsWorldShutdownPreparing() && now - m_LastRun < kTaskPeriodMs) return;
    m_LastRun = now;
    if (TransOutPass()) return;
    LogoutPass(SUnixTimeStamp());
}

bool SWorldPlayerTransport::TransOutPass() {
    SPlayerSet* set = SGetPlayerSet();
    for (auto it = m_TransOut.begin(); it != m_TransOut.end();) {
        SWPlayerTransOutRoutine& entry = it->second;
        if (entry.state == 0) {
            ++it;
            continue;
        }
        SPlayer* player = set != nullptr ? set->FindPlayer(entry.playerId) : nullptr;
        if (player == nullptr) {
            // Ends the whole task run, so the logouts wait for the next one.
            m_TransOut.erase(it);
            return true;
        }
        if (!player->CanExcTrans()) {
            ++it;
            continue;
        }
        // The player leaves this world's set before the center is asked to carry on; the call
        // names the pool index, the same kind of handle by which Trans adds a player to a set.
        set->Remove(entry.playerIndex);
        if (!SendExcTrans(entry.playerId, entry.playerIndex, entry.mapTemplateId, entry.instanceId))
            LogName(kSysLogPlayer, player, " Trans failed due to  buffover flow!");
        it = m_TransOut.erase(it);
    }
    return false;
}

// An entry in state 0 waits its turn; one in state 1 has passed the start gate and is counted in
// m_LogoutLoad. Each visit either keeps the entry for a later pass or reports the logout to the
// center and erases it.
void SWorldPlayerTransport::LogoutPass(uint32_t now) {
    SPlayerSet* set = SGetPlayerSet();
    uint32_t outOfTime = 0;
    for (auto it = m_Logouts.begin(); it != m_Logouts.end();) {
        SWPlayerLogoutRoutine& entry = it->second;
        // Overdue entries above the cap are skipped whole, while those still in time go on being
        // served: 20 overdue at once end as 8, 8 and 4 over three passes.
        if (now > entry.deadline && outOfTime == kOutOfTimePerPass) {
            ++it;
            continue;
        }
        SPlayer* player = set != nullptr ? set->FindPlayer(entry.playerId) : nullptr;
        if (now > entry.deadline) {
            ++outOfTime;
            if (player != nullptr) {
                char line[96];
                std::snprintf(line, sizeof line, "%s Logout outoftime %u", player->GetName(),
                              now - entry.deadline);
                Log(kSysLogServer, line);
                // An entry whose final save already runs is not saved a second time.
                if (entry.state == 0) player->Offline();
                set->Destroy(player->GetIndex());
            } else {
                Log(kSysLogServer, "Someone logout outoftime");
            }
            if (!SendReqLogout(entry.playerId, 0)) Log(kSysLogPlayer, " PlayerTrans failed,buffer overflow!");
            // Only an entry in state 1 was counted, so only it gives its place back; without this
            // the gate below would stay shut.
            if (entry.state == 1) --m_LogoutLoad;
            it = m_Logouts.erase(it);
            continue;
        }
        if (entry.state == 0) {
            // A save starts only when none is counted as running. The test is <= 0 because
            // CleanLoad may zero the count while a save runs, and that save's end then takes it to
            // -1. A player already gone passes at once. Otherwise CanExcLogout must agree before
            // Offline is called, and an Offline that answers false still passes when the player is
            // not in the world.
            if (m_LogoutLoad <= 0 && (player == nullptr || (player->CanExcLogout() &&
                                                            (player->Offline() || !player->IsInWorld())))) {
                entry.state = 1;
                ++m_LogoutLoad;
            }
            ++it;
            continue;
        }
        // Kept until the player allows removal; the deadline above bounds the wait.
        if (player != nullptr && !player->CanExcRemved()) {
            ++it;
            continue;
        }
        uint32_t type = 0;
        if (player != nullptr) {
            // Read before Destroy, after which the player must not be touched; a player already
            // gone reports 0.
            type = player->GetLogoutType();
            set->Destroy(player->GetIndex());
        }
        if (!SendReqLogout(entry.playerId, int32_t(type)))
            Log(kSysLogPlayer, "PlayerTrans failed due to buff overflow!");
        // Frees the place at once, so an entry further along the map can start its save in this
        // same pass.
        --m_LogoutLoad;
        it = m_Logouts.erase(it);
    }
}

bool SWorldPlayerTransport::SendBeginTrans(uint32_t playerId, uint32_t mapTemplateId, uint32_t instanceId) {
    return SendCall("Trans:BeginTrans", playerId, SGetCurWorldId(), mapTemplateId, instanceId);
}

bool SWorldPlayerTransport::SendExcTrans(uint32_t playerId, int32_t playerIndex, uint32_t mapTemplateId,
                                         uint32_t instanceId) {
    return SendCall("Trans:ExcTrans", playerId, playerIndex, mapTemplateId, instanceId);
}

bool SWorldPlayerTransport::SendEndTrans(uint32_t playerId) {
    return SendCall("Trans:EndTrans", playerId, SGetCurWorldId());
}

bool SWorldPlayerTransport::SendReqLogout(uint32_t playerId, int32_t reason) {
    return SendCall("Trans:ReqLogout", playerId, reason);
}
