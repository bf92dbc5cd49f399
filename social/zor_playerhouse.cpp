#include "social/zor_playerhouse.h"

#include "db/zor_dbprocs.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "server/zor_worldcore.h"

bool SPlayerHouse::Load(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() &&
           SDBGetRoleHouse(player->GetName(), SGetCurWorldId(), context, contextLength,
                           player->GetDataSvr()) != 0;
}

bool SPlayerHouse::OnLoadRet(IProcResult* result) {
    return SProcResultOk(result);
}
