#include "task/zor_playertreasurebowl.h"

#include "db/zor_dbprocs.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"

bool SPlayerTreasureBowl::Load(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() &&
           SDBGetTreasureHis(player->GetName(), player->GetName(), 0, kHistoryRows, context, contextLength,
                             player->GetDataSvr()) != 0;
}

bool SPlayerTreasureBowl::OnLoadRet(IProcResult* result) {
    return SProcResultOk(result);
}

void SPlayerTreasureBowl::CleanTBowlInfoByDay() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    player->GetTask().ChgTaskVal(kTaskValDay, 0);
    SSendClientCall(m_PlayerIndex, "TBClear");
}

int32_t SPlayerTreasureBowl::GetTBowlCntLmt() const {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerTreasureBowl, kPlayerTreasureSelfLimitDo) : 0;
}

int32_t SPlayerTreasureBowl::GetTBowlToFrdGains() const {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerTreasureBowl, kPlayerTreasureBindMoneyEarn) : 0;
}

void SPlayerTreasureBowl::OnFriendFed(const char* helper, int32_t count) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || helper == nullptr || helper[0] == '\0' || m_Count >= GetTBowlCntLmt()) return;
    m_Count = count;
    if (player->GetShrData() != nullptr) player->GetShrData()->ChgWorldShrIData(player_shrw_tbowl_cnt, count);
    SSendClientCall(m_PlayerIndex, "AddTBRecord", helper, SUnixTimeStamp(), count);
}

void SPlayerTreasureBowl::OnFedFriend(const char* friendName) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || friendName == nullptr || friendName[0] == '\0') return;
    m_FriendsFed.insert(friendName);
    const int32_t gains = GetTBowlToFrdGains();
    player->BindEarn(player->GetAntienthral().FilterMoneyGain(gains), kMoneyReasonFedFriend, 0, 0);
    SSendClientCall(m_PlayerIndex, "TBToFrd", friendName);
    player->AddStatus(uint32_t(SPlayerCommonVar(kPlayerCommonTreasureBowl)));
}

void SPlayerTreasureBowl::RefFrdTBowl(const char* friendName, int32_t count) {
    if (friendName == nullptr || friendName[0] == '\0') return;
    SSendClientCall(m_PlayerIndex, "RefFrdTB", friendName, count);
}
