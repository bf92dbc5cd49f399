// SRemoteCenterSignupMgr: the cross-server signup (script global "CCrossSignupMgr"), on both kinds
// of server. On a game server it forwards its players' signup and quit requests to the war server
// and relays the answers to the players' worlds, mirroring the membership in each player's remote
// flag. On the war server it keeps the cross-server queues (SRemoteSignupProj) of the children's
// players, known as SRemotePlayerData records, and drives the remote callbacks of "TaskEnv"
// (OnRemoteSignupAdd, OnRemoteSignupDel, OnRemoteSignupStop, OnRemoteSignupTick). A child's calls
// are taken from the link slot they came on: its server id is the slot's, its answers go there and
// it reaches only its own players. It owns the queues and the records. Center core thread only.
#pragma once

#include <cstdint>

#include "center/zor_remoteplayermgr.h"
#include "center/zor_signupbook.h"
#include "center/zor_signupcall.h"
#include "server/zor_logicmodule.h"

using SRemoteSignupProj = SSignupQueue<SRemotePlayerData>;

class SRemoteCenterSignupMgr : public ICenterLogicModule {
public:
    static constexpr int32_t kReasonSelf = 0;
    static constexpr int32_t kReasonStop = 2;

    ~SRemoteCenterSignupMgr() override;

    // The record pool, "CCrossSignupMgr" and the once-a-second tick; false when a step fails.
    bool Init() override;
    void Unit() override;

    // War server: the remote queues, as the local ones; destroying one removes its records.
    bool CreateSignup(uint32_t project);
    void DestroySignup(uint32_t project);
    SRemoteSignupProj* FindSignup(uint32_t project);

    // Game server: the world's requests for an online player, forwarded to the war server, and the
    // war server's answers for a player of this server.
    void ReqSup(uint32_t playerId, uint32_t project, uint32_t param0, uint32_t param1);
    void ReqQuit(uint32_t playerId);
    void RspSig(const char* roleName, uint32_t project);
    void RspQuit(const char* roleName, uint32_t result, int32_t reason);

    // War server: a child's signup, quit and offline player.
    void RspSup(const char* roleName, uint32_t svrId, int32_t level, int32_t battleScore, uint32_t project,
                uint32_t param0, uint32_t param1, const char* teamUUID);
    void RspQuit(const char* roleName, uint32_t svrId);
    void OnPlayerOffline(const char* roleName);
    // The scripts' removal of a record from the queue of its signup key.
    void QuitSignup(SRemotePlayerData* record, int32_t reason);
    // The link to a child dropped: its players leave their queues with reason 2 and its records go.
    void OnChildDisconnect(int32_t child);

    // "OnRemoteSignupTick" for every queue in ascending project id.
    void TimeTrigger1FPS();

    SRemotePlayerMgr& GetPlayers() { return m_Players; }

private:
    static void OnTick(void* self) { static_cast<SRemoteCenterSignupMgr*>(self)->TimeTrigger1FPS(); }
    // The link slot of the child whose call runs on a war server; -1 for any other caller.
    static int32_t CallingChild();
    // The caller's own record of that name; null when unknown or another child's.
    SRemotePlayerData* OwnRecord(const char* roleName, int32_t child);
    bool Join(SRemotePlayerData* record, uint32_t project, uint32_t param0, uint32_t param1);
    // Out of the record's queue with the reason: answered and the record removed when the queue
    // held it; else only its signup cleared.
    void QuitFrom(SRemotePlayerData* record, int32_t reason);

    SSignupBook<SRemotePlayerData> m_Queues;
    SRemotePlayerMgr m_Players;
    signupcall::SLeavingSet m_Leaving;
};

// The center core's module; null without a center core. Center thread.
SRemoteCenterSignupMgr* SRemoteGetCenterSignupMgr();
