/*
 * Loads and unloads the house actors of a league land map. LoadNpcs asks the map's league for the
 * rows, and OnNpcsLoaded places them when the database result arrives; the map may be gone by
 * then, so it is looked up again by index. The spawn group names tie the parts together: "l7" is
 * the house spot and "r7" the land marker of land 7. UnloadNpcs uses that tie to reach a house's
 * marker before the house is saved and removed.
 */
#include "league/zor_leaguemaparranger.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "db/zor_dbservice.h"
#include "league/zor_leagueobj.h"
#include "map/zor_map.h"
#include "map/zor_mapspawncfg.h"
#include "server/zor_servercore.h"

namespace {

SNpc* Live(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

constexpr uint32_t kHouseTemplate = 659;  // the player house's actor template
constexpr uint32_t kLandMarkerTemplate = 661;
constexpr uint32_t kLandStatus = 731;
constexpr uint32_t kLandNumberCol = 16;
constexpr uint32_t kStatusCol = 7;
constexpr int32_t kSearchRange = 4096;

void Log(const char* text, SSysDbgLogEvent category) {
    SSysDbgLog(text, category, kSysLevelInfo, kSysLogToDb);
}

// The number of a group name read with "l%d" or "r%d"; 0 when it does not match.
int32_t LandOf(const char* group, const char* pattern) {
    // sscanf needs the letter and a number: "l7" read with "l%d" gives 7 and with "r%d" gives 0,
    // which doubles as no land.
    int number = 0;
    return group != nullptr && std::sscanf(group, pattern, &number) == 1 ? number : 0;
}

}  // namespace

void SLeagueMapArranger::LoadNpcs(int32_t mapIdx, const char* leagueUuid) {
    SMap* map = g_Maps.Get(mapIdx);
    if (map == nullptr)
        return Log("Load league house npc failed, because nMapIdx is invalid!", kSysLogLeague);
    const SLeagueObj* league = map->GetOwnLeague();
    if (league == nullptr)
        return Log("Load league house npc failed, because pLeague is SNULL!", kSysLogLeague);
    if (league->LoadMembNpcs(mapIdx, leagueUuid, map->GetTemplateId(), map->GetInstanceId(),
                             GetLandAreaByMapTmpId(map->GetTemplateId())) == 0)
        map->ToClose();
}

void SLeagueMapArranger::OnNpcsLoaded(IProcResult* result, int32_t mapIdx) {
    SMap* map = g_Maps.Get(mapIdx);
    if (map == nullptr || result == nullptr)
        return Log("Load league house npc failed, because MySql callback nMapIdx is invalid!", kSysLogLeague);
    const SMapSpawnCfg* spawns = SGetMapSpawnCfg(map->GetTemplateId());
    if (spawns == nullptr)
        return Log("Load league house npc failed, because MySql callback MapSpawnCfg is invalid!",
                   kSysLogLeague);
    SNpcSet* npcs = SGetNpcSet();
    if (npcs == nullptr) return;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        int land = 0;
        result->GetData(row, kLandNumberCol, land);
        char group[16];
        std::snprintf(group, sizeof group, "l%d", land);
        const unsigned int entry = spawns->FindGroupSpawnId(group);
        // A row whose land has no spawn entry on this map is skipped.
        if (entry == 0) continue;
        const SLogicVectorBase pos{spawns->GetIntAttr(entry, map_spawn_x), spawns->GetIntAttr(entry, map_spawn_y),
                                   spawns->GetIntAttr(entry, map_spawn_z)};
        SNpc* npc = npcs->OnLoadedSingle(result, row, mapIdx, &pos, 0, 0, 0);
        if (npc == nullptr) continue;
        npc->Turn(spawns->GetIntAttr(entry, map_spawn_dir), 1, 1, 1, 0);
        npc->SetSpawnPos(pos);
        // FindGroupSpawnId answers 0 for no entry, so entries count from 1, while the spawn
        // attribute holds the number less one: entry 5 is stored as 4.
        npc->SetUnaryAttr(npc_unary_spawnid, int32_t(entry) - 1);
        npc->SetSpawnGroup(spawns->GetStrAttr(entry, map_spawn_name));
        unsigned char* blob = nullptr;
        const uint32_t n = result->GetData(row, kStatusCol, blob);
        if (n > 0 && blob != nullptr && !npc->GetStatusList().LoadFromBuff(blob, int(n)))
            Log((std::string("Npc status load errer:") + npc->GetName()).c_str(), kSysLogStatus);
        npc->OnReviveAction();
    }
}

void SLeagueMapArranger::UnloadNpcs(int32_t mapIdx, const char* ownerUuid) {
    SMap* map = g_Maps.Get(mapIdx);
    if (map == nullptr || ownerUuid == nullptr) return;
    map->RestartIterNpc();
    while (SNpc* npc = map->IterNpc(nullptr)) {
        if (std::strncmp(npc->GetMasterUUIDStr(), ownerUuid, leagueproto::kIdSize) != 0) continue;
        if (npc->GetTemplateId() != kHouseTemplate) {
            npc->KillSelf(nullptr);
            continue;
        }
        // The order matters: the marker is found and told while the house still has its spawn
        // group, the land status is removed before Save, and the house is marked for removal last.
        if (SNpc* marker = Live(FindLicense(npc->GetIndex())))
            npc->SendInterActEvent(marker, 0, -1, 0, 0, 0);
        npc->GetStatusList().RmvStatusByTemplateID(kLandStatus, 1);
        npc->Save();
        npc->SetDestroyPending();
    }
}

int32_t SLeagueMapArranger::GetLeagueLandPos(int32_t npcIdx) const {
    const SNpc* npc = Live(npcIdx);
    // An actor that is gone, dead, outside a spawn group or of another template has land 0.
    if (npc == nullptr || !npc->IsAlive() || npc->GetSpawnGroupName()[0] == '\0') return 0;
    if (npc->GetTemplateId() == kHouseTemplate) return LandOf(npc->GetSpawnGroupName(), "l%d");
    if (npc->GetTemplateId() == kLandMarkerTemplate) return LandOf(npc->GetSpawnGroupName(), "r%d");
    return 0;
}

// Turns the actor's land number into a group name: for the house in "l7" the pattern "r%d"
// searches the surroundings for "r7". Without a land it answers -1 before searching.
int32_t SLeagueMapArranger::FindGroup(int32_t npcIdx, const char* pattern) const {
    const int32_t land = GetLeagueLandPos(npcIdx);
    SNpc* npc = Live(npcIdx);
    if (land == 0 || npc == nullptr) return -1;
    char group[16];
    std::snprintf(group, sizeof group, pattern, int(land));
    const SNpc* found = npc->FindAroundNpcGroup(group, kSearchRange);
    return found != nullptr ? found->GetIndex() : -1;
}

int32_t SLeagueMapArranger::FindLand(int32_t npcIdx) const {
    return FindGroup(npcIdx, "l%d");
}

int32_t SLeagueMapArranger::FindLicense(int32_t npcIdx) const {
    return FindGroup(npcIdx, "r%d");
}
