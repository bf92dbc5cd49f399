/*
 * Keeps one record per row of a map template's spawn table and creates actors or missiles until
 * the row's live count reaches its limit. Init builds the records, Active makes the first fill,
 * and the group calls change a record's enabled state and limit before they refill it. These fills
 * go through RefreshSpawn, which decides whether a row may spawn now and hands each object to
 * SpawnNpc or SpawnMissle. Both creators raise the live count only on success; DecSpawnCounter
 * lowers it and restarts the row's delay. Records count from 0 and table rows from 1, so the two
 * indexes must not be mixed.
 */
#include "map/zor_mapspawner.h"

#include <algorithm>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "map/zor_mapspawncfg.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "skill/zor_missleset.h"
#include "skill/zor_missletemplate.h"

namespace {

constexpr int32_t kFramesPerSecond = 20;
// A missile put on the ground is tested from this far above its point.
constexpr int32_t kMissleGroundRaise = 128;
constexpr int32_t kCheckStaticAndDynamic = 3;

// Builds lines such as "Npc:12 Spawn failed", so kind must bring its own colon.
void SpawnFailLog(const char* kind, uint32_t id) {
    const std::string text = kind + std::to_string(id) + " Spawn failed";
    SSysDbgLog(text.c_str(), kSysLogZone, kSysLevelInfo, kSysLogToDb);
}

// The records of one group refill, reused by every call on the thread.
std::vector<int32_t>& GroupScratch() {
    // The next call on the same thread empties this list, so a caller must be done with the
    // reference before anything it calls asks for it again.
    thread_local std::vector<int32_t> scratch;
    scratch.clear();
    return scratch;
}

// Rows with a null or empty name belong to no group. The whole name must match, case included, and
// group must not be null, which the callers check first.
bool InGroup(const SMapSpawnCfg& cfg, uint32_t row, const char* group) {
    const char* name = cfg.GetStrAttr(row, map_spawn_name);
    return name != nullptr && name[0] != '\0' && std::string_view(name) == group;
}

}  // namespace

// Clearing first lets a spawner be set up again for another map. With template 0 or no table it
// stays without records, and the other methods then find nothing to spawn.
void SMapSpawner::Init(int32_t mapIndex, uint32_t templateId) {
    m_Records.clear();
    m_Records.reserve(kReservedRecords);
    m_MapIndex = mapIndex;
    m_TemplateId = templateId;
    const SMapSpawnCfg* cfg = templateId > 0 ? SGetMapSpawnCfg(templateId) : nullptr;
    if (cfg == nullptr) return;
    for (uint32_t row = 1; row <= uint32_t(cfg->GetRowNum()); ++row) {
        SSpawnPointListInfo info;
        info.row = row;
        info.limit = cfg->GetIntAttr(row, map_spawn_count);
        // The column says "disabled at start", so the sense is turned round: 0 gives an enabled
        // record. A disabled one waits for a group call.
        info.enabled = cfg->GetIntAttr(row, map_spawn_initdisable) == 0 ? 1 : 0;
        m_Records.push_back(info);
    }
}

void SMapSpawner::Unit() {
    m_Records.clear();
}

// The map is looked up by index on each call instead of being held by pointer, so a map that is
// gone or no longer valid reads as null.
SMap* SMapSpawner::GetMap() const {
    SMap* map = g_Maps.Get(m_MapIndex);
    return map != nullptr && map->IsValid() ? map : nullptr;
}

const SMapSpawnCfg* SMapSpawner::GetCfg() const {
    return m_TemplateId > 0 ? SGetMapSpawnCfg(m_TemplateId) : nullptr;
}

int32_t SMapSpawner::GetReviveDelay(int32_t record) const {
    const SMapSpawnCfg* cfg = GetCfg();
    if (cfg == nullptr || !HasRecord(record)) return 1;
    const uint32_t row = m_Records[size_t(record)].row;
    const uint32_t tmpl = uint32_t(cfg->GetIntAttr(row, map_spawn_objid));
    int32_t frames = 0;
    if (cfg->GetIntAttr(row, map_spawn_objtype) == 0) {
        const SNpcSet* npcs = SGetNpcSet();
        frames = npcs != nullptr ? npcs->GetNpcReviveFrame(tmpl) : 0;
    } else {
        frames = SMissleSet::GetMissleReviveFrame(tmpl);
    }
    // Frames become whole seconds, rounded down but never below 1: 50 frames give 2 seconds, 10
    // frames give 1. This matches nextTime, which counts in seconds.
    return std::max(frames / kFramesPerSecond, 1);
}

// Two passes over the same records put the scene objects on the map before the other actors and
// the missiles. The -1 level makes RefreshSpawn work the level out from the table.
void SMapSpawner::Active() {
    const SMapSpawnCfg* cfg = GetCfg();
    if (cfg == nullptr) return;
    const int32_t count = int32_t(m_Records.size());
    for (int32_t record = 0; record < count; ++record) {
        if (IsSpawnSceneAF(record)) RefreshSpawn(record, -1, -1);
    }
    for (int32_t record = 0; record < count; ++record) {
        if (!IsSpawnSceneAF(record)) RefreshSpawn(record, -1, -1);
    }
}

// Fills one record up to its limit. Each check before nextTime is set leaves the record untouched,
// so a refused call costs the row no extra delay.
void SMapSpawner::RefreshSpawn(int32_t record, int32_t scale, int32_t level) {
    SMap* map = GetMap();
    const SMapSpawnCfg* cfg = GetCfg();
    if (map == nullptr || cfg == nullptr || map->CanSpawn() == 0) return;
    if (!HasRecord(record) || m_Records[size_t(record)].enabled == 0) return;
    SSpawnPointListInfo& info = m_Records[size_t(record)];
    const int32_t missing = info.limit - info.alive;
    if (missing < 1) return;
    const uint32_t row = info.row;
    const int32_t difficulty = map->GetInstanceLv();
    const int32_t lvMin = cfg->GetIntAttr(row, map_spawn_instance_lv_limit);
    const int32_t lvMax = cfg->GetIntAttr(row, map_spawn_instance_lv_limit_max);
    // A negative bound means no bound on that side. With limits 1 and -1, difficulty 0 is refused
    // while 1 and above pass.
    if ((lvMin >= 0 && lvMin > difficulty) || (lvMax >= 0 && lvMax < difficulty)) return;
    const uint32_t now = SUnixTimeStamp();
    if (now < info.nextTime) return;
    const bool actors = cfg->GetIntAttr(row, map_spawn_objtype) == 0;
    if (actors && cfg->GetIntAttr(row, map_spawn_style) == kStyleNoRefill) return;
    // The delay is set before the objects are created, so a row whose objects fail to appear also
    // waits before its next try.
    info.nextTime = now + uint32_t(GetReviveDelay(record));

    const int32_t range = cfg->GetIntAttr(row, map_spawn_range);
    const bool movie = cfg->GetStrAttr(row, map_spawn_movierolename)[0] != '\0';
    // A positive level from the caller wins over the table. Otherwise half the offset is added per
    // difficulty step, in integer arithmetic: lv 10 with offset 3 gives 11 at difficulty 1 and 13
    // at difficulty 2. The result is at least 1.
    const int32_t spawnLv = level > 0
                                ? level
                                : std::max(1, cfg->GetIntAttr(row, map_spawn_lv) +
                                                  cfg->GetIntAttr(row, map_spawn_lvoffset) * difficulty / 2);
    for (int32_t k = 0; k < missing; ++k) {
        // Both offsets are drawn with r as their bound, which is itself drawn from range, and each
        // then gets its own random sign. Only x and y are scattered; z stays as the table has it.
        const int32_t r = SLogicRand(range);
        int32_t dy = SLogicRand(r);
        int32_t dx = SLogicRand(r);
        if (SLogicRandPercent(50)) dy = -dy;
        if (SLogicRandPercent(50)) dx = -dx;
        const SLogicVectorBase pos = movie ? SLogicVectorBase{cfg->GetIntAttr(row, map_spawn_movie_x) + dx,
                                                              cfg->GetIntAttr(row, map_spawn_movie_y) + dy,
                                                              cfg->GetIntAttr(row, map_spawn_movie_z)}
                                           : SLogicVectorBase{cfg->GetIntAttr(row, map_spawn_x) + dx,
                                                              cfg->GetIntAttr(row, map_spawn_y) + dy,
                                                              cfg->GetIntAttr(row, map_spawn_z)};
        if (actors) {
            SpawnNpc(*map, *cfg, record, missing, spawnLv, scale, pos);
        } else {
            SpawnMissle(*map, *cfg, record, uint32_t(k), pos);
        }
    }
    // A row without autoreborn gets one pass and is then switched off, until a group call enables
    // it again.
    if (cfg->GetIntAttr(row, map_spawn_autoreborn) == 0) m_Records[size_t(record)].enabled = 0;
}

bool SMapSpawner::SpawnNpc(SMap& map, const SMapSpawnCfg& cfg, int32_t record, int32_t missing, int32_t level,
                           int32_t scale, const SLogicVectorBase& pos) {
    SSpawnPointListInfo& info = m_Records[size_t(record)];
    const uint32_t row = info.row;
    const uint32_t tmpl = uint32_t(cfg.GetIntAttr(row, map_spawn_objid));
    const SNpcTemplateQueryer npcRow(tmpl);
    SNpcSet* npcs = SGetNpcSet();
    if (!npcRow.IsValid() || npcs == nullptr) return false;
    // An actor with this flag skips the place search only when a single one is missing or the row
    // has no range. Several actors over a range still go through the search.
    const bool putAsIs = (npcRow.GetInt(kNpcTaSpecialFlag) & kNpcSpecialPutAsIs) != 0 &&
                         (missing == 1 || cfg.GetIntAttr(row, map_spawn_range) == 0);
    SLogicVectorBase at = pos;
    if (!putAsIs) {
        const SLogicVectorBase base{cfg.GetIntAttr(row, map_spawn_x), cfg.GetIntAttr(row, map_spawn_y),
                                    cfg.GetIntAttr(row, map_spawn_z)};
        // When no place is found, nothing is created or counted, and the row stays short until a
        // later refill.
        if (!npcs->FindBestPlaceToPut(tmpl, map.GetIndex(), base, pos, at)) return false;
    }
    const bool movie = cfg.GetStrAttr(row, map_spawn_movierolename)[0] != '\0';
    const int32_t dir = cfg.GetIntAttr(row, movie ? map_spawn_movie_dir : map_spawn_dir);
    const int32_t index = npcs->Create(tmpl, level, map.GetIndex(), at, 0, 0, 1, 1, nullptr, 0, 0, nullptr,
                                       "", 0, std::max(cfg.GetIntAttr(row, map_spawn_flag), 0), dir, scale);
    SNpc* npc = index >= 0 ? g_NpcStore.GetNpc(index) : nullptr;
    if (npc == nullptr) {
        SpawnFailLog("Npc:", tmpl);
        return false;
    }
    info.lastPos = at;
    npc->Turn(dir, 1, 1, 1, 0);
    // Counted only once the actor exists, so a failed creation leaves the gap open for the next
    // refill.
    ++info.alive;
    npc->SetSpawnPos(at);
    // The actor carries its record index, the same kind of number DecSpawnCounter takes, not the
    // table row.
    npc->SetUnaryAttr(npc_unary_spawnid, record);
    npc->SetSpawnGroup(cfg.GetStrAttr(row, map_spawn_name));
    npc->SetUnaryAttr(npc_unary_camp, cfg.GetIntAttr(row, map_spawn_camp));
    return true;
}

bool SMapSpawner::SpawnMissle(SMap& map, const SMapSpawnCfg& cfg, int32_t record, uint32_t k,
                              SLogicVectorBase pos) {
    SMissleSet* missles = SGetMissleSet();
    if (missles == nullptr) return false;
    SSpawnPointListInfo& info = m_Records[size_t(record)];
    const uint32_t row = info.row;
    const uint32_t rowTemplate = uint32_t(cfg.GetIntAttr(row, map_spawn_objid));
    // The exchange may replace the row's template, so the attributes are read again below for the
    // id that was drawn.
    const uint32_t id =
        DrawMissleExchange(SMissleAttrQueryer(rowTemplate), rowTemplate, k, SGetMilliSecondes());
    const SMissleAttrQueryer missle(id);
    if (missle.IsValid() && missle.GetInt(missle_move_style) == 0) {
        pos.z += kMissleGroundRaise;
        int32_t ground = pos.z;
        if (map.GetGeometry().HasNavigation())
            map.GetGeometry().CheckPosBarrier(pos, &ground, nullptr, 0, nullptr, kCheckStaticAndDynamic,
                                              nullptr);
        pos.z = ground;
    }
    // The height is added after the ground step, since that step overwrites z and would lose it.
    if (missle.IsValid()) pos.z += missle.GetInt(missle_hight);
    // Packs three numbers into separate bits: k in bits 5 to 8, the record in bits 11 to 14, the
    // seed from bit 16 up. For k 3, record 18 and seed 5 this is 96 + 4096 + 327680 = 331872.
    // Records 16 apart share the same record bits.
    const uint32_t tag =
        (k % 16) * 32 + (uint32_t(record) % 16) * 2048 + (missles->GenMissleSeed() & 0xFFFF) * 65536;
    SMissle* created = missles->GetMissle(missles->Create(id, map.GetIndex(), pos, tag));
    if (created == nullptr) {
        SpawnFailLog("Missle:", id);
        return false;
    }
    info.lastPos = pos;
    const int32_t dir = cfg.GetIntAttr(row, map_spawn_dir);
    created->SetModeVal(10);
    created->SetDir(SLogicVectorBase{g_MathUtility.AngleCos(dir), g_MathUtility.AngleSin(dir), 0});
    created->ModMoveLineRotation(dir, cfg.GetIntAttr(row, map_spawn_pitch),
                                 cfg.GetIntAttr(row, map_spawn_rol));
    created->DoWait();
    created->SetSpawnIndex(record);
    created->BroadcastAll();
    ++info.alive;
    return true;
}

// Picks the template a missile is really made from. Without a valid row or with the exchange
// switched off, it is the row's own template.
uint32_t SMapSpawner::DrawMissleExchange(const STabRowQueryer& missle, uint32_t rowTemplate, uint32_t k,
                                         uint32_t nowMs) {
    if (!missle.IsValid() || missle.GetInt(missle_exchg_enable) == 0) return rowTemplate;
    uint32_t ids[kMissleExchanges];
    int32_t weights[kMissleExchanges];
    int32_t sum = 0;
    uint32_t named = 0;
    for (int32_t i = 0; i < kMissleExchanges; ++i) {
        // Ids and weights alternate in the columns, so pair i starts at 2 * i and its weight
        // follows directly.
        ids[i] = uint32_t(missle.GetInt(missle_exchg_id_0 + 2 * i));
        // A negative weight of a bad row counts as none.
        weights[i] = std::max(missle.GetInt(missle_exchg_id_0 + 2 * i + 1), 0);
        sum += weights[i];
        if (ids[i] != 0) ++named;
    }
    const int32_t x = SLogicRand(sum);
    int32_t acc = 0;
    for (int32_t i = 0; i < kMissleExchanges; ++i) {
        if (ids[i] == 0) continue;
        // Each id owns a band as wide as its weight. With weights 30 and 70, a draw of 45 misses
        // 0..29 and falls in 30..99, so the second id is taken. An id of weight 0 has an empty
        // band and is never taken here.
        if (acc <= x && x < acc + weights[i]) return ids[i];
        acc += weights[i];
    }
    if (named == 0) return rowTemplate;
    // Reached when no band matched, as when all weights are 0. Time plus k then turns through the
    // ids: with two ids at 1000 ms, k 1 gives index 1 and k 2 gives index 0.
    const uint32_t pick = ids[(nowMs + k) % named];
    return pick != 0 ? pick : rowTemplate;
}

void SMapSpawner::DecSpawnCounter(int32_t record) {
    if (!HasRecord(record) || GetCfg() == nullptr) return;
    SSpawnPointListInfo& info = m_Records[size_t(record)];
    // A report for an object that was never counted must not make the next refill over-spawn.
    if (info.alive > 0) --info.alive;
    // Each loss restarts the delay for the whole row: with a delay of 30 seconds, losses at 100
    // and 110 hold the refill back until 140.
    info.nextTime = SUnixTimeStamp() + uint32_t(GetReviveDelay(record));
}

void SMapSpawner::EnableGroup(const char* group, uint32_t enable, int32_t scale, int32_t level) {
    const SMapSpawnCfg* cfg = GetCfg();
    if (group == nullptr || group[0] == '\0' || cfg == nullptr) return;
    for (int32_t record = 0; record < int32_t(m_Records.size()); ++record) {
        SSpawnPointListInfo& info = m_Records[size_t(record)];
        if (!InGroup(*cfg, info.row, group)) continue;
        info.enabled = int32_t(enable);
        // The limit returns to the table's count because ReSpawnGroupByMaxCnt may have left a
        // smaller one. Clearing nextTime lets the refill go ahead without waiting out an earlier
        // delay. When enable is 0, RefreshSpawn stops at its enabled check, and living objects
        // stay.
        info.limit = cfg->GetIntAttr(info.row, map_spawn_count);
        info.nextTime = 0;
        RefreshSpawn(record, scale, level);
    }
}

// Shares a cap on living objects among the rows of a group; a maxCount of -1 means no cap.
void SMapSpawner::ReSpawnGroupByMaxCnt(const char* group, int32_t maxCount) {
    const SMapSpawnCfg* cfg = GetCfg();
    SMap* map = GetMap();
    if (group == nullptr || group[0] == '\0' || cfg == nullptr || map == nullptr) return;
    int32_t count = map->CalcSpawnCnt(group, 1);
    std::vector<int32_t>& records = GroupScratch();
    for (int32_t record = 0; record < int32_t(m_Records.size()); ++record) {
        const SSpawnPointListInfo& info = m_Records[size_t(record)];
        if (!InGroup(*cfg, info.row, group)) continue;
        records.push_back(record);
        // Living missiles are added here from the records, on top of the count the map gave for
        // the group.
        if (cfg->GetIntAttr(info.row, map_spawn_objtype) != 0) count += info.alive;
    }
    const int32_t n = int32_t(records.size());
    if (n == 0) return;
    // A random first row keeps the cap from always favouring the top of the table. With three
    // empty rows of count 5, a cap of 8 and start 2, the third row is granted 5, the first 3, and
    // the second nothing.
    const int32_t start = SLogicRand(n);
    for (int32_t i = 0; i < n; ++i) {
        if (maxCount != -1 && count >= maxCount) break;
        const int32_t record = records[size_t((start + i) % n)];
        SSpawnPointListInfo& info = m_Records[size_t(record)];
        int32_t need = cfg->GetIntAttr(info.row, map_spawn_count) - info.alive;
        if (maxCount != -1) need = std::min(need, maxCount - count);
        if (need == 0) continue;
        info.enabled = 1;
        // The row keeps what it has plus what it needs, so a partly filled row is topped up too.
        info.limit = info.alive + need;
        RefreshSpawn(record, -1, -1);
        count += need;
    }
}

// Compares with the table's count, not the record's limit, so a group capped lower is not
// finished. An empty name, a missing table or a group without rows counts as finished.
bool SMapSpawner::IsSpawnFinished(const char* group) const {
    const SMapSpawnCfg* cfg = GetCfg();
    if (group == nullptr || group[0] == '\0' || cfg == nullptr) return true;
    for (const SSpawnPointListInfo& info : m_Records) {
        if (InGroup(*cfg, info.row, group) && info.alive < cfg->GetIntAttr(info.row, map_spawn_count))
            return false;
    }
    return true;
}

// Missiles, unknown records and invalid actor templates give false, which puts them in the second
// pass of Active.
bool SMapSpawner::IsSpawnSceneAF(int32_t record) const {
    const SMapSpawnCfg* cfg = GetCfg();
    if (cfg == nullptr || !HasRecord(record)) return false;
    const uint32_t row = m_Records[size_t(record)].row;
    if (cfg->GetIntAttr(row, map_spawn_objtype) != 0) return false;
    const SNpcTemplateQueryer npc(uint32_t(cfg->GetIntAttr(row, map_spawn_objid)));
    return npc.IsValid() && npc.GetInt(kNpcTaType) == kSceneObjType;
}
