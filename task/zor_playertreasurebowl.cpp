#include "task/zor_playertreasurebowl.h"

#include "db/zor_dbprocs.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"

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
