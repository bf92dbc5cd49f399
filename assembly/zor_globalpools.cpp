#include "actor/zor_npcstore.h"
#include "actor/zor_statusstore.h"
#include "item/zor_item.h"
#include "player/zor_player.h"
#include "server/zor_serverinterface.h"

bool SCreateGlobalPools(int32_t maxPlayers) {
    if (maxPlayers < 1) return false;
    return g_Players.Create(maxPlayers) && g_NpcStore.Init(maxPlayers) && g_StatusStore.Init(maxPlayers) &&
           SCreateItemPool(maxPlayers);
}

void SReleaseGlobalPools() {
    SReleaseItemPool();
    g_StatusStore.Unit();
    g_NpcStore.Unit();
    g_Players.Clear();
}
