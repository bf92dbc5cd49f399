#include "center/zor_battleracemgr.h"

#include <cstring>

#include "db/zor_dbservice.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

constexpr int32_t kListKindAt = 7;
constexpr uint32_t kDbContextHead = 6;
constexpr uint32_t kSeasonGlobalTask = 16;

SPlayer* FindPlayer(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    return set != nullptr ? set->FindPlayer(playerId) : nullptr;
}

}  // namespace

SBattleRaceMgr::~SBattleRaceMgr() = default;

bool SBattleRaceMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SBattleRaceMgr"}) || !env->SetGlobal("BRMgr")) {
        if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog("SBattleRaceMgr Init failed", 1, 3, 0);
        return false;
    }
    return true;
}

void SBattleRaceMgr::ArrangeBattleRank(int32_t score, int32_t cross, int32_t season) {
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr) return;
    for (int32_t i = set->BeginInterator(); i >= 0; i = set->NextIterator()) {
        SPlayer* player = g_Players.Get(i);
        if (player == nullptr) continue;
        SPlayerBattleMan& battle = player->GetBattleMan();
        if (season != 0) battle.NotifySeasonChg(SGetGlobalTaskShrData(kSeasonGlobalTask));
        if (cross != 0) {
            battle.ChgCrossScore(score);
            battle.RefCrossScoreTimestamp();
        } else {
            player->GetRankAgent().SetScore(SPlayerBattleMan::kScoreSlot, score, -1, 0);
        }
    }
}

void SBattleRaceMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr || result->GetExeCode() != 0 || result->GetRetCode() == -1) return;
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (context == nullptr || length < kDbContextHead || context[1] != kDbSubSrhBattleRank) return;
    if (SPlayer* player = FindPlayer(SByteReader(context, length).At<uint32_t>(2)))
        player->GetBattleMan().ProcDbSrhBattleRank(result);
}

void SBattleRaceMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < kCenterHead) return;
    if (data[1] == kSubSrhBattleRank) ProcessCenterSrhBattleRank(data, length);
}

void SBattleRaceMgr::ProcessCenterSrhBattleRank(const uint8_t* data, int32_t length) {
    if (length <= kListKindAt || data[kListKindAt] != kListBattleRank) return;
    if (SPlayer* player = FindPlayer(SByteReader(data, size_t(length)).At<uint32_t>(2)))
        player->GetBattleMan().ProcessSrhBattleRank(data, length);
}
