#include "actor/zor_npcstore.h"
#include "actor/zor_statusstore.h"
#include "player/zor_player.h"
#include "server/zor_serverinterface.h"

bool SCreateGlobalPools(int32_t maxPlayers) {
    if (maxPlayers < 1) return false;
    g_Players.slots.assign(static_cast<size_t>(maxPlayers), nullptr);
    return g_NpcStore.Init(maxPlayers) && g_StatusStore.Init(maxPlayers);
}

void SReleaseGlobalPools() {
    g_StatusStore.Unit();
    g_NpcStore.Unit();
    g_Players.slots.clear();
    g_Players.slots.shrink_to_fit();
}
