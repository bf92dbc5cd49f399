/*
 * Publishes the module to scripts and passes a request on to the player's own duel state.
 */
#include "task/zor_fightmgr.h"

#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "task/zor_playerfight.h"

SFightMgr::~SFightMgr() = default;

bool SFightMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SFightMgr"}) && env->SetGlobal("FightMgr");
}

// The request carries only an id, so a player who is not found here or is no longer valid is
// skipped silently.
void SFightMgr::ProcClearState(uint32_t playerId) {
    SPlayerSet* players = SGetPlayerSet();
    SPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    if (player != nullptr && player->IsValid()) player->GetFight().ClearInviteState();
}
