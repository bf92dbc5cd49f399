#include "actor/zor_npcstore.h"
#include "actor/zor_statusstore.h"
#include "item/zor_item.h"
#include "itemlist/zor_globalbuysellmgr.h"
#include "map/zor_logicbarrier.h"
#include "map/zor_map.h"
#include "map/zor_mapblocks.h"
#include "map/zor_navgeometryset.h"
#include "map/zor_obj.h"
#include "pet/zor_creaturestore.h"
#include "pet/zor_powerstore.h"
#include "pet/zor_ridestore.h"
#include "player/zor_player.h"
#include "server/zor_serverinterface.h"
#include "server/zor_svrglobal.h"
#include "skill/zor_missle.h"
#include "skill/zor_skillmgr.h"

bool SCreateGlobalPools(int32_t maxPlayers) {
    if (maxPlayers < 1) return false;
    if (!g_Players.Create(maxPlayers) || !g_NpcStore.Init(maxPlayers) || !g_StatusStore.Init(maxPlayers) ||
        !SCreateItemPool(maxPlayers) || !g_ZoneStore.Init(maxPlayers) || !SCreateObjPool(maxPlayers))
        return false;
    // One slot per map block, so every block the center hands out has its slot.
    const int32_t maps = maxPlayers + 1000;
    g_Maps.slots.assign(size_t(maps), nullptr);
    return g_LogicBarrierStore.Init() && SInitGeometrySets(g_WorldNum) && SCreateMapBlocks(maps) &&
           g_SkillStore.Init(maxPlayers) && SCreateMisslePool(maxPlayers) && g_CreatureStore.Init(maxPlayers) &&
           g_RideStore.Init(maxPlayers) && g_PowerStore.Init(maxPlayers) && g_GBuysellMgr.Init();
}

void SReleaseGlobalPools() {
    g_PowerStore.Unit();
    g_RideStore.Unit();
    g_CreatureStore.Unit();
    SReleaseMisslePool();
    g_SkillStore.Unit();
    SUnitGeometrySets();
    g_LogicBarrierStore.Unit();
    g_Maps.slots.clear();
    SReleaseMapBlocks();
    SReleaseObjPool();
    g_ZoneStore.Unit();
    SReleaseItemPool();
    g_StatusStore.Unit();
    g_NpcStore.Unit();
    g_Players.Clear();
}
