// SCenterSignupMgr: the center's signup queues (script global "CSignupMgr"), one SSignupProj per
// activity (a task id), created and destroyed by the center scripts. It keeps the queues and the
// players' membership, answers the players' worlds ("WSignupMgr:RspSig", "WSignupMgr:RspQuit")
// and drives the activity's callbacks of "TaskEnv" (OnSignupAdd, OnSignupDel, OnSignupStop,
// OnSignupTick), which hold the activity's rules. It owns the queues, not the players. Every
// step after a callback looks its queue up again, so a callback may destroy queues or take
// players out. Center core thread only.
#pragma once

#include <cstdint>

#include "center/zor_signupbook.h"
#include "center/zor_signupcall.h"
#include "server/zor_logicmodule.h"

class SCPlayer;
using SSignupProj = SSignupQueue<SCPlayer>;

class SCenterSignupMgr : public ICenterLogicModule {
public:
    // Quit reasons: the player's own request or going offline, the queue destroyed.
    static constexpr int32_t kReasonSelf = 0;
    static constexpr int32_t kReasonStop = 2;

    ~SCenterSignupMgr() override;

    // Publishes "CSignupMgr" and ticks once a second; false without a script state.
    bool Init() override;
    void Unit() override;

    // False when the queue exists.
    bool CreateSignup(uint32_t project);
    // "OnSignupStop", every player out with reason 2 in joining order, the queue removed.
    void DestroySignup(uint32_t project);
    SSignupProj* FindSignup(uint32_t project);

    // The world's requests for an online player (others are dropped).
    void ReqSup(uint32_t playerId, uint32_t project, uint32_t param0, uint32_t param1);
    void ReqQuit(uint32_t playerId);
    void PassiveQuit(uint32_t playerId);
    // The scripts' removal of a player from its current queue.
    void QuitSignup(SCPlayer* player, int32_t reason);
    void OnPlayerOffline(SCPlayer* player);

    // "OnSignupTick" for every queue in ascending project id.
    void TimeTrigger1FPS();

private:
    static void OnTick(void* self) { static_cast<SCenterSignupMgr*>(self)->TimeTrigger1FPS(); }
    // Appends the player to queue project and asks "OnSignupAdd"; false (player outside, no
    // signup) when refused.
    bool Join(SCPlayer* player, uint32_t project, uint32_t param0, uint32_t param1);
    // Takes the player out of queue project: the quit step when the queue holds it, the signup
    // cleared in every case, the captain told for reason 0.
    void QuitFrom(SCPlayer* player, uint32_t project, int32_t reason);
    // "OnSignupDel", the entry removed, the signup cleared, "WSignupMgr:RspQuit" answered.
    void QuitStep(uint32_t project, SCPlayer* player, int32_t reason);
    void TellCaptain(SCPlayer* player, uint32_t project);

    SSignupBook<SCPlayer> m_Queues;
    // The players whose "OnSignupDel" runs: a removal they ask for themselves waits for it.
    signupcall::SLeavingSet m_Leaving;
};

// The center core's module; null without a center core. Center thread.
SCenterSignupMgr* SGetCenterSignupMgr();
