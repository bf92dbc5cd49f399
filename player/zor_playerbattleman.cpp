#include "player/zor_playerbattleman.h"

#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_svrglobal.h"
#include "server/zor_worldcomm.h"

namespace {

constexpr uint32_t kCrossSwitch = 39;  // global function switch of the center's cross ranking
constexpr int32_t kGiftScoreEvent = 85;
constexpr int32_t kLeftBattleLogArg = 161;
constexpr uint32_t kSeasonGlobalTask = 16;
constexpr uint32_t kStampGlobalTask = 1;
constexpr int32_t kCrossScoreStart = 1000;
constexpr int kCenterCrossedSlot = 6760;
constexpr int32_t kRankWins[2] = {39, 41};
constexpr int32_t kRankLosses[2] = {40, 42};

SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

int32_t SPlayerBattleMan::GetScore(int32_t kind) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return kind == 0 && player != nullptr ? player->GetRankAgent().GetScore(kScoreSlot) : 0;
}

void SPlayerBattleMan::ModBttleScore(int32_t delta) {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) {
        SWPlayerRankAgent& rank = player->GetRankAgent();
        rank.SetScore(kScoreSlot, int32_t(int64_t(rank.GetScore(kScoreSlot)) + delta), -1, 0);
    }
}

void SPlayerBattleMan::ChgGiftScore(int32_t score, int32_t kind) {
    if (kind != 0) return;
    m_GiftScore = score;
    SSendClientCall(m_PlayerIndex, "BtS", int32_t(0), score);
}

void SPlayerBattleMan::ModGiftScore(int32_t delta, int32_t kind, int32_t logArg) {
    if (kind != 0) return;
    int64_t score = int64_t(m_GiftScore) + delta;
    if (score < 0) score = 0;
    const int32_t cap = SPlayerCommonVar(kKeyScoreMax);
    if (score > cap) score = cap;
    ChgGiftScore(int32_t(score), 0);
    SLogicLogHelper::LogBattleScoreEvent(m_PlayerIndex, 0, delta, kGiftScoreEvent, logArg);
}

int32_t SPlayerBattleMan::GetCrossScore() const {
    const SPlayer* player = LivePlayer(m_PlayerIndex);
    return player != nullptr ? player->GetTask().GetTaskVal(kCrossScoreTask) : 0;
}

void SPlayerBattleMan::ModCrossScore(int32_t delta) {
    if (LivePlayer(m_PlayerIndex) != nullptr) ChgCrossScore(int32_t(int64_t(GetCrossScore()) + delta));
}

void SPlayerBattleMan::ChgCrossScore(int32_t value) {
    if (SPlayer* player = LivePlayer(m_PlayerIndex)) player->GetTask().ChgTaskVal(kCrossScoreTask, value);
}

void SPlayerBattleMan::RefCrossScoreTimestamp() {
    if (SPlayer* player = LivePlayer(m_PlayerIndex))
        player->GetTask().ChgTaskVal(kCrossStampTask, SGetGlobalTaskShrData(kStampGlobalTask));
}

void SPlayerBattleMan::ArrangeCrossScore() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr || player->GetTask().GetTaskValBit(1, kCrossInitBit)) return;
    ChgCrossScore(GetScore(0));
    player->GetTask().ChgTaskValBit(1, kCrossInitBit, 1);
    RefCrossScoreTimestamp();
}

void SPlayerBattleMan::BattleChg(int32_t delta, int32_t kind, int32_t /*logArg*/, int32_t type,
                                 int32_t cross) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    const int32_t unaffected = SPlayerCommonVar(kKeyUnaffectScore);
    if (cross == 1) {
        if (delta > 0 || GetCrossScore() >= unaffected) ModCrossScore(delta);
        ReportCrossScore();
        return;
    }
    if (delta == 0) return;
    SWPlayerRankAgent& rank = player->GetRankAgent();
    const bool counted = type == 0 || type == 1;
    if (delta > 0) {
        if (counted) rank.SetScore(kRankWins[type], rank.GetScore(kRankWins[type]) + 1, -1, 0);
        ModGiftScore(delta, kind, delta);
        ModBttleScore(delta);
        return;
    }
    if (counted) rank.SetScore(kRankLosses[type], rank.GetScore(kRankLosses[type]) + 1, -1, 0);
    if (GetScore(kind) >= unaffected) ModBttleScore(delta);
}

void SPlayerBattleMan::ReportCrossScore() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return;
    const int32_t score = GetCrossScore();
    if (SGetSvrType() != 1 && SIsCrossSvrEnabled() && SIsEnableGlobalFuncSwitch(kCrossSwitch) != 0) {
        uint8_t buf[kClientCallBuffer];
        const int32_t header = SW2CRPCPackHeader("CBRMgr:ChgCrossBattleScore", buf, kClientCallBuffer);
        if (header < 0) return;
        SScriptValPacker packer(buf + header, kClientCallBuffer - header);
        if (packer.PushVal(player->GetName()) && packer.PushVal(int(score)))
            SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
        return;
    }
    uint8_t context[1] = {0};
    SDBSetBattleRaceWinTimes(player->GetName(), 1, score, context, 0, player->GetDataSvr());
}

void SPlayerBattleMan::ProcessBattleResult(IProcResult* result) {
    if (result == nullptr || result->GetExeCode() != 0 || result->GetRowCount() != 1) return;
    int delta = 0;
    int type = 0;
    int cross = 1;
    if (result->GetData(0, 0, delta) == 0) delta = 0;
    if (result->GetData(0, 1, type) == 0) type = 0;
    if (result->GetData(0, 2, cross) == 0) cross = 1;
    if (result->GetRetCode() == 0 || delta == 0) return;
    BattleChg(delta, 0, kLeftBattleLogArg, type, cross);
}

void SPlayerBattleMan::OnEnterGame() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    // Maps keep no battles of their own, so a player on a map is never in one.
    if (player->GetMap() != nullptr) player->GetDBMgr().QueryBattle();
    NotifySeasonChg(SGetGlobalTaskShrData(kSeasonGlobalTask));
    if (!player->IsValid() || SGetCenterComShrData(kCenterCrossedSlot) != 0 || SGetSvrType() != 0 ||
        !player->GetTask().GetTaskValBit(1, kCrossInitBit))
        return;
    const int32_t stamp = SGetGlobalTaskShrData(kStampGlobalTask);
    if (player->GetTask().GetTaskVal(kCrossStampTask) == stamp) return;
    player->GetTask().ChgTaskVal(kCrossStampTask, stamp);
    ChgCrossScore(kCrossScoreStart);
}

void SPlayerBattleMan::NotifySeasonChg(int32_t season) {
    SSendClientCall(m_PlayerIndex, "BSeasonChg", season);
}
