// The map's services to actors and scripts: spawn groups, actor look-ups, flag trackers, league
// lands and ground objects.
#include <algorithm>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "league/zor_leaguemgr.h"
#include "map/zor_map.h"
#include "map/zor_mapflagtracker.h"
#include "map/zor_mapset.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcomm.h"

namespace {

constexpr int32_t kCenterCallBuffer = 10240;

bool HasName(const char* name) {
    return name != nullptr && name[0] != '\0';
}

}  // namespace

// Spawning stops only in a gaming instance whose game state is 2, the value the map's scripted
// side treats as ended. Other maps get 1 whatever their state.
int SMap::CanSpawn() const {
    return !IsGamingInstance() || m_GameState != 2 ? 1 : 0;
}

int SMap::CalcSpawnCnt(const char* group, uint32_t excludeSceneObjects) const {
    if (group == nullptr || group[0] == '\0') return 0;
    int count = 0;
    for (int32_t z = 0; z < m_CurTotalZone; ++z)
        count += m_Zones[z]->CalcSpawnCnt(group, excludeSceneObjects);
    return count;
}

void SMap::FetchSpawns(const char* group, std::vector<int32_t>& out) const {
    for (int32_t z = 0; z < m_CurTotalZone; ++z) m_Zones[z]->FetchSpawns(group, out);
}

// Kills a share of a group, rounded down: 50 percent of 7 actors is 350 / 100, so 3 die, and 99
// percent of a single actor kills none. Values above 100 count as 100, and negative ones do
// nothing. The victims are the first in zone order, not a random pick.
void SMap::DecSpawnByP(const char* group, int32_t percent) {
    if (percent < 0) return;
    std::vector<int32_t> actors;
    // The indices are gathered before the first kill because a death can change the zones' lists.
    // Each index is looked up again below, since one kill may already have removed a later actor.
    FetchSpawns(group, actors);
    const size_t kills = actors.size() * size_t(std::min(percent, 100)) / 100;
    for (size_t i = 0; i < kills; ++i) {
        if (SNpc* npc = SLiveNpc(actors[i])) npc->KillSelf(nullptr);
    }
}

// The id is the stored spawn attribute plus one, so id 5 finds the actor that holds 4.
SNpc* SMap::FindNpcBySpawnId(uint32_t id) {
    // This restarts the map's own actor iteration, so do not call the method from inside a loop
    // over IterNpc.
    RestartIterNpc();
    for (SNpc* npc = IterNpc(""); npc != nullptr; npc = IterNpc("")) {
        if (uint32_t(npc->GetUnaryAttr(npc_unary_spawnid) + 1) == id) return npc;
    }
    return nullptr;
}

// Returns the first match in zone order. A zone whose answer is no longer a live actor does not
// end the search; the next zone is asked.
SNpc* SMap::FindNpcByTemplateId(uint32_t templateId, const char* name) const {
    for (int32_t z = 0; z < m_CurTotalZone; ++z) {
        if (SNpc* npc = SLiveNpc(m_Zones[z]->FindNpcByTemplateID(templateId, name != nullptr ? name : "")))
            return npc;
    }
    return nullptr;
}

SMapFlagTracker* SMap::CreateFlag() {
    SMapSet* maps = SGetMapSet();
    if (maps == nullptr) return nullptr;
    SMapFlagTrackerPool& pool = maps->GetFlagTrackerPool();
    SMapFlagTracker* tracker = pool.Take();
    if (tracker == nullptr) return nullptr;
    // Ids run upwards and go from UINT32_MAX back to 1, so 0 is not handed out. If the new id is
    // still in use, the tracker returns to the pool and the call fails; the next call tries the
    // following id.
    m_FlagIdGen = m_FlagIdGen == UINT32_MAX ? 1 : m_FlagIdGen + 1;
    if (m_Flags.count(m_FlagIdGen) != 0) {
        pool.Give(tracker);
        return nullptr;
    }
    tracker->Reinit(m_Index, m_FlagIdGen);
    m_Flags[m_FlagIdGen] = tracker;
    return tracker;
}

SMapFlagTracker* SMap::FindFlag(uint32_t id) const {
    const auto it = m_Flags.find(id);
    return it != m_Flags.end() ? it->second : nullptr;
}

// Takes the tracker out of the map's table by its id before Unit clears it, then returns it to the
// pool. The caller must not use the pointer afterwards.
void SMap::DestroyFlag(SMapFlagTracker* tracker) {
    if (tracker == nullptr) return;
    m_Flags.erase(tracker->GetFlagId());
    tracker->Unit();
    // Trackers come only from the world's module, so it exists while any is in use.
    if (SMapSet* maps = SGetMapSet()) maps->GetFlagTrackerPool().Give(tracker);
}

void SMap::SyncFlagsTo(int32_t playerIndex) const {
    for (const auto& [id, tracker] : m_Flags) tracker->Sync(playerIndex);
}

void SMap::ActiveFlags() {
    for (const auto& [id, tracker] : m_Flags) tracker->Active();
}

// DestroyFlag erases from the table, so the loop takes the first entry anew each time instead of
// holding an iterator.
void SMap::DestroyAllFlags() {
    while (!m_Flags.empty()) DestroyFlag(m_Flags.begin()->second);
}

void SMap::DestroyObj(uint32_t objTemplate) {
    SObjSet* objs = SGetObjSet();
    if (objs == nullptr) return;
    // Collected first and destroyed afterwards, because destroying an object can change the zone
    // lists being walked.
    std::vector<int32_t> doomed;
    for (int32_t z = 0; z < m_CurTotalZone; ++z) {
        for (int32_t obj : m_Zones[z]->GetObjs()) {
            const SObj* object = SGetObj(obj);
            if (object != nullptr && object->m_TemplateId == objTemplate) doomed.push_back(obj);
        }
    }
    for (int32_t obj : doomed) objs->Destroy(obj);
}

int32_t SMap::CreateStatusObj(uint32_t statusTemplate, uint32_t objTemplate, uint32_t reviveId) {
    SObjSet* objs = SGetObjSet();
    SLogicVectorBase pos;
    if (objs == nullptr || !GetRevivePos(int32_t(reviveId), pos)) return 0;
    return objs->CreateStatusObj(statusTemplate, objTemplate, m_Index, pos, 0, 0, 0);
}

// Finds a player's body within range of a revive point. The first hit in zone order is returned,
// which need not be the nearest, and at most nine zones are searched.
SNpc* SMap::FindNpcByPos(uint32_t reviveId, int32_t range) {
    SLogicVectorBase pos;
    if (reviveId == 0 || range < 0 || !GetRevivePos(int32_t(reviveId), pos)) return nullptr;
    SZone* zones[9];
    const int count = SearchAroundZone(pos, zones, 9, range);
    for (int i = 0; i < count; ++i) {
        for (int32_t index : zones[i]->GetNpcs()) {
            SNpc* npc = SLiveNpc(index);
            if (npc == nullptr || !npc->IsPlayerBody()) continue;
            // Squared distances are compared in 64 bits, since a range of 100000 squared no longer
            // fits into 32. With range 100, an offset of 60, 80, 0 gives 3600 + 6400 = 10000 and
            // still counts as inside.
            const int64_t dx = int64_t(npc->GetPos().x) - pos.x;
            const int64_t dy = int64_t(npc->GetPos().y) - pos.y;
            const int64_t dz = int64_t(npc->GetPos().z) - pos.z;
            if (dx * dx + dy * dy + dz * dz <= int64_t(range) * range) return npc;
        }
    }
    return nullptr;
}

void SMap::CreateLeagueLand(const char* name) {
    SLeagueMgr* leagues = SGetLeagueMgr();
    if (HasName(name) && leagues != nullptr) leagues->GetMapArranger().LoadNpcs(m_Index, name);
}

// Unloads the land's actors on this map and, if notify is set, passes the name on to the center.
// When packing fails, no message goes out, but the local unloading stands.
void SMap::DestroyLeagueLand(const char* name, uint32_t notify) {
    if (!HasName(name)) return;
    if (SLeagueMgr* leagues = SGetLeagueMgr()) leagues->GetMapArranger().UnloadNpcs(m_Index, name);
    if (notify == 0) return;
    uint8_t buf[kCenterCallBuffer];
    const int32_t header = SW2CRPCPackHeader("CLeagueMgr:ExcChgHouse", buf, kCenterCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kCenterCallBuffer - header);
    if (packer.PushVal(name)) SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
}
