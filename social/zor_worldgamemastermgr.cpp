/*
 * Publishes the module to the scripts and routes database results to a player's game-master agent
 * by the id in their context.
 */
#include "social/zor_worldgamemastermgr.h"

#include "db/zor_dbservice.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "social/zor_wplayergmagent.h"

SWorldGameMasterMgr::~SWorldGameMasterMgr() = default;

bool SWorldGameMasterMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldGameMasterMgr"}) || !env->SetGlobal("GMMgr")) {
        SSysDbgLog("SWorldGameMasterMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

void SWorldGameMasterMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    SPlayerSet* set = SGetPlayerSet();
    // Six bytes cover the two in front and the four-byte player id at offset 2, so the read below
    // stays in range.
    if (ctx == nullptr || length < 6 || set == nullptr) return;
    SPlayer* player = set->FindPlayer(SByteReader(ctx, length).At<uint32_t>(2));
    // Being found in the set is not enough; the player must also still be valid.
    if (player != nullptr && player->IsValid()) player->GetGMAgent().ProcessDBRet(result);
}
