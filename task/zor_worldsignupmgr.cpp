/*
 * Routes the center's answers by player id to the signup state held by that player. Nothing is
 * queued, so an answer for a player who cannot be found is dropped.
 */
#include "task/zor_worldsignupmgr.h"

#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"

namespace {

// Null also covers a thread that has no player set, so callers need only one test.
SPlayer* Find(uint32_t playerId) {
    SPlayerSet* players = SGetPlayerSet();
    return players != nullptr ? players->FindPlayer(playerId) : nullptr;
}

}  // namespace

SWorldSignupMgr::~SWorldSignupMgr() = default;

bool SWorldSignupMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SWorldSignupMgr"}) &&
           env->SetGlobal("WSignupMgr");
}

void SWorldSignupMgr::RspSig(uint32_t playerId, uint32_t activity) {
    if (SPlayer* player = Find(playerId)) player->GetSignuper().SignupResult(activity);
}

void SWorldSignupMgr::RspQuit(uint32_t playerId, uint32_t ok, int32_t reason) {
    if (SPlayer* player = Find(playerId)) player->GetSignuper().QuitResult(ok, reason);
}
