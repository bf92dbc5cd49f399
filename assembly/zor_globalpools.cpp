/*
 * Creates the process's object pools from one player limit, releases them and reports how full
 * they are. Creation stops at the first pool that fails and leaves the earlier ones standing, so
 * freeing them is left to SReleaseGlobalPools. Release runs nearly in the reverse order of
 * creation.
 */
#include <cstdio>

#include "actor/zor_npcstore.h"
#include "actor/zor_statusstore.h"
#include "item/zor_item.h"
#include "itemlist/zor_globalbuysellmgr.h"
#include "map/zor_logicbarrier.h"
#include "map/zor_map.h"
#include "map/zor_mapblocks.h"
#include "map/zor_navgeometryset.h"
#include "map/zor_obj.h"
#include "map/zor_zone.h"
#include "nav/zor_navinit.h"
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
    // A limit of 2000 players gives 3000 slots and 3000 blocks; both must use the same number. All
    // slots start out null.
    g_Maps.slots.assign(size_t(maps), nullptr);
    // The geometry set is sized by g_WorldNum, which must be set before this call.
    return g_LogicBarrierStore.Init() && InitGeometrySet(g_WorldNum) && SCreateMapBlocks(maps) &&
           g_SkillStore.Init(maxPlayers) && SCreateMisslePool(maxPlayers) && g_CreatureStore.Init(maxPlayers) &&
           g_RideStore.Init(maxPlayers) && g_PowerStore.Init(maxPlayers) && g_GBuysellMgr.Init();
}

void SReleaseGlobalPools() {
    g_PowerStore.Unit();
    g_RideStore.Unit();
    g_CreatureStore.Unit();
    SReleaseMisslePool();
    g_SkillStore.Unit();
    UnitGeometrySet();
    g_LogicBarrierStore.Unit();
    // The slots go before the map blocks, so none is left referring to a released block.
    g_Maps.slots.clear();
    SReleaseMapBlocks();
    SReleaseObjPool();
    g_ZoneStore.Unit();
    SReleaseItemPool();
    g_StatusStore.Unit();
    g_NpcStore.Unit();
    g_Players.Clear();
}

namespace {

void PoolLine(std::string& out, const char* name, int32_t free, int32_t total) {
    char line[96];
    // snprintf cuts an overlong line instead of overrunning the buffer. The fixed text and two
    // numbers take at most 37 characters, so names of up to 58 fit whole, newline included.
    std::snprintf(line, sizeof line, "%s: Free:%d Total:%d\n", name, free, total);
    out += line;
}

}  // namespace

std::string SDescribeGlobalPools() {
    std::string out;
    PoolLine(out, "Maps", g_MapBlocks.GetFreeCount(), g_MapBlocks.GetCapacity());
    PoolLine(out, "Npcs", g_NpcStore.GetFreeCount(), g_NpcStore.GetCapacity());
    PoolLine(out, "Items", g_Items.GetFreeCount(), g_Items.GetCapacity());
    // Geometry has only a total, so it does not go through PoolLine.
    out += "GeoTotal:" + std::to_string(g_GeoRegistry) + "\n";
    PoolLine(out, "Obj", g_Objs.GetFreeCount(), g_Objs.GetCapacity());
    PoolLine(out, "Zone", g_ZoneStore.GetFreeCount(), g_ZoneStore.GetCapacity());
    PoolLine(out, "Status", g_StatusStore.GetFreeCount(), g_StatusStore.GetCapacity());
    PoolLine(out, "SSkill", g_SkillStore.GetFreeCount(), g_SkillStore.GetCapacity());
    PoolLine(out, "Missle", g_Missles.GetFreeCount(), g_Missles.GetCapacity());
    PoolLine(out, "BarrierStore", g_LogicBarrierStore.GetFreeCount(), g_LogicBarrierStore.GetCapacity());
    uint32_t used = 0, free = 0;
    // The call fills used first and free second, while the line prints them the other way round.
    SGetDNavDataMemDesc(used, free);
    out += "NaviFree:" + std::to_string(free) + " Used:" + std::to_string(used) + "\n";
    return out;
}
