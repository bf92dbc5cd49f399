/*
 * Runs one map as a grid of square zones borrowed from a shared store and indexed row by row. A
 * position is turned into a zone index, and npcs, players, objects and missiles are lodged in that
 * zone's lists. What a player sees is its own zone and the neighbours around it, so a zone change
 * compares the old and new views and sends npc and player updates just for the zones that differ.
 * Init or InitArea must succeed before the grid is used, and Unit hands the zones back. The player
 * and npc walks keep their cursors in the map, so two walks of the same kind cannot be nested.
 */
#include "map/zor_map.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_obj.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "server/zor_servercore.h"
#include "skill/zor_missle.h"

SMapPool g_Maps;

namespace {

void InitLog(const std::string& text) {
    SSysDbgLog(text.c_str(), kSysLogServer, kSysLevelInfo, kSysLogNoDb);
}

// Keeps the low 17 bits of each value, x in bits 0..16 and y in bits 17..33, so 0..131071 survives
// unchanged. For example x = 3, y = 2 packs to 2 * 131072 + 3 = 262147.
uint64_t PackXY(int32_t x, int32_t y) {
    return (uint64_t(uint32_t(x)) & 0x1FFFF) | (uint64_t(uint32_t(y)) & 0x1FFFF) << 17;
}

}  // namespace

SMap::SMap() = default;

SMap::~SMap() {
    FreeZones();
}

// Returns 1 on success and 0 on failure. The geometry is loaded after InitArea because InitArea
// drops any geometry the map holds; if the load fails, the zones already laid are handed back and
// the template id is zeroed.
int SMap::Init(int32_t index, uint32_t templateId, int32_t instanceLv, int32_t instanceMode) {
    const SMapTemplateQueryer row(templateId);
    if (!row.IsValid()) {
        InitLog("Map:" + std::to_string(templateId) + " Template init failed");
        return 0;
    }
    if (InitArea(index, templateId, row.GetInt(kMapTplWidth), row.GetInt(kMapTplHight), instanceLv,
                 instanceMode) == 0)
        return 0;
    // The template's type and special flags rule the map's play.
    m_MapType = row.GetInt(kMapTplType);
    m_SpecialFlags = uint32_t(row.GetInt(kMapTplFlags));
    if (!m_Geometry.Init(templateId)) {
        InitLog("Map:" + std::to_string(templateId) + " Geometry init failed");
        m_Geometry.Unit();
        FreeZones();
        m_TemplateId = 0;
        return 0;
    }
    return 1;
}

int SMap::InitArea(int32_t index, uint32_t templateId, int32_t width, int32_t height, int32_t instanceLv,
                   int32_t instanceMode) {
    // Lets go of what an earlier use left, so that a second InitArea on the same map does not lose
    // zones borrowed from the store.
    FreeZones();
    m_Geometry.Unit();
    m_Index = index;
    m_TemplateId = templateId;
    m_BarrierChkFlag = SMapTemplateQueryer(templateId).GetInt(kMapTplBarrierStyle);
    m_AILimit = SMapTemplateQueryer(templateId).GetInt(SMapTplCol("map_ef_npcfindlimit"));
    m_LiveSeconds = 0;
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    // Rounds up, so a width of kZoneEdge + 1 gives two columns and the last one reaches past the
    // map's edge. The sum is 64-bit so that a width near the int32 limit cannot overflow.
    m_ZoneCols = int32_t((int64_t(m_Width) + kZoneEdge - 1) / kZoneEdge);
    m_ZoneRows = int32_t((int64_t(m_Height) + kZoneEdge - 1) / kZoneEdge);
    const int64_t total = int64_t(m_ZoneCols) * m_ZoneRows;
    m_CurTotalZone = 0;
    // Tested before any zone is borrowed, so this exit has nothing to hand back, and the slot
    // indices below stay under kMaxMapZones.
    if (total > kMaxMapZones) {
        InitLog("m_CurTotalZone failed uuid");
        m_TemplateId = 0;
        return 0;
    }
    for (int32_t row = 0; row < m_ZoneRows; ++row) {
        for (int32_t col = 0; col < m_ZoneCols; ++col) {
            SZone* zone = g_ZoneStore.Require();
            if (zone == nullptr) {
                FreeZones();
                m_TemplateId = 0;
                return 0;
            }
            const int32_t at = row * m_ZoneCols + col;
            m_Zones[at] = zone;
            // Grows with every slot filled, so that FreeZones after a later failure hands back
            // exactly the zones taken so far.
            m_CurTotalZone = std::max(m_CurTotalZone, at + 1);
            zone->Init(index, SZonePos{col, row}, at);
            for (SZoneDir dir = 0; dir < kZoneDirNum; ++dir) {
                const SZonePos next = zone->GetConenctZonePos(dir);
                const bool inside = next.x >= 0 && next.y >= 0 && next.x < m_ZoneCols && next.y < m_ZoneRows;
                // Links are indices rather than pointers, so a zone can name a neighbour that is
                // not borrowed yet. Beyond the grid the link is -1, which GetZone turns into null,
                // so view walks need no border case.
                zone->ConnectTo(dir, inside ? next.y * m_ZoneCols + next.x : -1);
            }
        }
    }
    m_InstanceId = 0;
    m_PlayerCount = 0;
    m_InstanceLv = instanceLv;
    m_InstanceMode = instanceMode;
    std::fill(std::begin(m_Data), std::end(m_Data), 0);
    m_PlayerIterZone = -1;
    m_NpcIterZone = -1;
    SUUID id;
    if (SUUID::Generate(id) == 0) {
        InitLog("Map Init failed uuid");
        FreeZones();
        m_TemplateId = 0;
        return 0;
    }
    m_MapUUID = SLUUID(id).c_str();
    m_Spawner.Init(index, templateId);
    m_Traper.Init(index);
    m_SyncVal = -1;
    m_MovieId = 0;
    m_MovieStopReqs = 0;
    m_AudioId = 0;
    m_FlagIdGen = 0;
    ResetGameState();
    return 1;
}

// The order matters: the statistics are reported before the state they may draw on is cleared, and
// the zones are shut down before FreeZones returns them and sets the count that the loop runs on
// to 0.
void SMap::Unit() {
    if (IsValid()) ReportStatistics();
    m_Spawner.Unit();
    DestroyAllFlags();
    m_Traper.Unit();
    for (int32_t i = 0; i < m_CurTotalZone; ++i) {
        if (m_Zones[i] != nullptr) m_Zones[i]->Unit();
    }
    std::fill(std::begin(m_Data), std::end(m_Data), 0);
    m_PlayerCount = 0;
    m_Geometry.Unit();
    FreeZones();
    m_TemplateId = 0;
    m_Index = -1;
    m_ShrData = nullptr;
    m_Closing = 0;
    m_Timers.clear();
    m_LocalTeams.clear();
    m_EmptySeconds = 0;
    m_Director = -1;
    m_OwnerPlayer = -1;
    m_InstWrongReported = 0;
    m_LeaveReqCnt = 0;
    m_BattleType = -1;
    m_GameState = 0;
}

void SMap::ToClose() {
    m_Closing = 1;
    KickAllPlayer();
}

// Meant to be polled after ToClose. It kicks again on each call while players remain and returns 1
// once the count is 0; without a close request it returns 0 even on an empty map.
int SMap::ChkClose() {
    if (m_Closing == 0) return 0;
    if (m_PlayerCount != 0) KickAllPlayer();
    return m_PlayerCount == 0 ? 1 : 0;
}

// Can run twice in a row or on a map that was never laid out, since the count is then 0; the
// destructor and InitArea rely on this.
void SMap::FreeZones() {
    for (int32_t i = 0; i < m_CurTotalZone; ++i) {
        if (m_Zones[i] != nullptr) g_ZoneStore.Abandon(m_Zones[i]);
        m_Zones[i] = nullptr;
    }
    m_CurTotalZone = 0;
}

void SMap::MapCoordToZoneCoord(const SLogicVectorBase& pos, SZonePos& zonePos) const {
    if (!IsValid() || pos.x < 0 || pos.y < 0 || pos.z < 0) {
        zonePos = SZonePos{};
        return;
    }
    // The shift divides x by 4096, so x agrees with the grid only while kZoneEdge is 4096 too.
    zonePos = SZonePos{pos.x >> 12, pos.y / kZoneEdge};
}

// Each axis is checked separately, because a column past the right edge would otherwise land in
// the next row. With 3 columns and 2 rows, (2, 1) gives 1 * 3 + 2 = 5, and (3, 0) gives -1 instead
// of 3.
int32_t SMap::FindZone(const SZonePos& zonePos) const {
    if (zonePos.x < 0 || zonePos.y < 0 || zonePos.x >= m_ZoneCols || zonePos.y >= m_ZoneRows) return -1;
    return zonePos.y * m_ZoneCols + zonePos.x;
}

bool SMap::MapCoordToZoneIdx(const SLogicVectorBase& pos, int32_t& zone) const {
    SZonePos zonePos;
    MapCoordToZoneCoord(pos, zonePos);
    zone = FindZone(zonePos);
    return zone >= 0;
}

// Stricter than having a zone: the last column and row may reach past the map's size, so a
// position there has a zone index but is still refused here.
bool SMap::IsValidPos(const SLogicVectorBase& pos) const {
    int32_t zone = -1;
    return pos.x >= 0 && pos.y >= 0 && pos.z >= 0 && pos.x < m_Width && pos.y < m_Height &&
           MapCoordToZoneIdx(pos, zone);
}

// On a 100 by 200 map, (150, -5, -300) becomes (99, 0, -200). A negative z is kept down to minus
// the longer side, so the result can still fail IsValidPos. A map of size 0 yields x = y = 0.
SLogicVectorBase SMap::BoundToMap(const SLogicVectorBase& pos) const {
    const int32_t reach = std::max(m_Width, m_Height);
    return {std::clamp(pos.x, 0, std::max(m_Width - 1, 0)), std::clamp(pos.y, 0, std::max(m_Height - 1, 0)),
            std::clamp(pos.z, -reach, reach)};
}

SZone* SMap::GetZone(int32_t zoneIndex) const {
    return zoneIndex >= 0 && zoneIndex < m_CurTotalZone ? m_Zones[zoneIndex] : nullptr;
}

SZone* SMap::GetConnectedZone(int32_t zoneIndex, SZoneDir dir) const {
    const SZone* zone = GetZone(zoneIndex);
    return zone != nullptr ? GetZone(zone->GetConnectZone(dir)) : nullptr;
}

// Collects the zone of pos first, then side neighbours whose border is nearer than distance, then
// the corners between two such sides, so a small maxCount drops corners first. With a 4096 edge,
// an offset of (400, 100) and distance 500 take the own zone and directions 4, 2 and 3. Neighbours
// off the grid are skipped; a position without a zone returns 0 and leaves out untouched.
int SMap::SearchAroundZone(const SLogicVectorBase& pos, SZone** out, int maxCount, int distance) const {
    int32_t own = -1;
    if (out == nullptr || maxCount < 1 || !MapCoordToZoneIdx(pos, own)) return 0;
    out[0] = GetZone(own);
    int count = 1;
    const int32_t rx = pos.x % kZoneEdge;
    const int32_t ry = pos.y % kZoneEdge;
    const bool up = kZoneEdge - ry < distance;
    const bool down = ry < distance;
    const bool left = rx < distance;
    const bool right = kZoneEdge - rx < distance;
    const struct {
        bool take;
        SZoneDir dir;
    } order[] = {{up, 0},         {down, 4},        {left, 2},         {right, 6},
                 {up && left, 1}, {up && right, 7}, {left && down, 3}, {right && down, 5}};
    for (const auto& step : order) {
        if (count >= maxCount) break;
        if (!step.take) continue;
        if (SZone* zone = GetConnectedZone(own, step.dir)) out[count++] = zone;
    }
    return count;
}

// Scans the npc list of every zone, so its cost grows with the map's population. The id is passed
// along with the index, so that a slot now held by another actor does not match. -1 when none is
// found or the id is 0.
int32_t SMap::FindNpcIdx(uint32_t actorId) const {
    if (actorId == 0) return -1;
    for (int32_t z = 0; z < m_CurTotalZone; ++z) {
        for (int32_t index : m_Zones[z]->GetNpcs()) {
            const SNpc* npc = g_NpcStore.GetNpc(index, actorId);
            if (npc != nullptr && npc->IsValid()) return index;
        }
    }
    return -1;
}

// The actor's zone index is written only after the zone has accepted it, so the list and the
// record stay in step; the actor's map index is left as it was.
int SMap::AddNpc(int32_t npc, int32_t zone) {
    SZone* at = GetZone(zone);
    if (at == nullptr || at->AddNpc(npc) == 0) return 0;
    SNpc* actor = SLiveNpc(npc);
    actor->SetMapZone(actor->GetMapIdx(), zone);
    return 1;
}

void SMap::RemoveNpc(int32_t npc, int32_t zone) {
    SZone* at = GetZone(zone);
    if (at == nullptr || at->RemoveNpc(npc) == 0) return;
    if (SNpc* actor = SLiveNpc(npc)) actor->SetMapZone(actor->GetMapIdx(), -1);
}

// Changes the zone's list only. A player's zone is read from its body npc, as PlayerEnterSync
// does, so there is no index to update here.
int SMap::AddPlayer(int32_t player, int32_t zone) {
    SZone* at = GetZone(zone);
    return at != nullptr ? at->AddPlayer(player) : 0;
}

void SMap::RemovePlayer(int32_t player, int32_t zone) {
    if (SZone* at = GetZone(zone)) at->RemovePlayer(player);
}

int SMap::AddObj(int32_t obj, int32_t zone) {
    SZone* at = GetZone(zone);
    if (at == nullptr || at->AddObj(obj) == 0) return 0;
    SGetObj(obj)->m_ZoneIdx = zone;
    return 1;
}

void SMap::RemoveObj(int32_t obj, int32_t zone) {
    SZone* at = GetZone(zone);
    if (at == nullptr || at->RemoveObj(obj) == 0) return;
    if (SObj* object = SGetObj(obj)) object->m_ZoneIdx = -1;
}

int SMap::AddObj(int32_t obj, const SLogicVectorBase& pos) {
    int32_t zone = -1;
    if (!MapCoordToZoneIdx(pos, zone) || AddObj(obj, zone) == 0) return 0;
    SObj* object = SGetObj(obj);
    object->m_MapIdx = m_Index;
    object->SetPos(pos, 1);
    // Sent last, when the object's zone, map and position are all in place.
    object->BroadcastAdd(-1);
    return 1;
}

void SMap::RemoveObj(int32_t obj) {
    SObj* object = SGetObj(obj);
    if (object == nullptr || GetZone(object->m_ZoneIdx) == nullptr) return;
    // Sent while m_ZoneIdx still names the zone; the removal on the next line sets it to -1.
    object->BroadcastRemove(-1);
    RemoveObj(obj, object->m_ZoneIdx);
    object->m_MapIdx = -1;
    object->SetPos(SLogicVectorBase{-1, -1, -1}, 1);
}

int SMap::AddMissle(int32_t missle, int32_t zone) {
    SZone* at = GetZone(zone);
    if (at == nullptr || at->AddMissle(missle) == 0) return 0;
    SMissle* m = SLiveMissle(missle);
    m->SetMapZone(m->GetMapIdx(), zone);
    return 1;
}

// Unlike the npc and object versions, this resets the missile's zone index even when the zone did
// not hold it.
void SMap::RemoveMissle(int32_t missle, int32_t zone) {
    SZone* at = GetZone(zone);
    if (at == nullptr) return;
    at->RemoveMissle(missle);
    if (SMissle* m = SLiveMissle(missle)) m->SetMapZone(m->GetMapIdx(), -1);
}

int SMap::AddMissle(int32_t missle, const SLogicVectorBase& pos) {
    int32_t zone = -1;
    if (!MapCoordToZoneIdx(pos, zone) || AddMissle(missle, zone) == 0) return 0;
    SMissle* m = SLiveMissle(missle);
    // Needed although AddMissle already stored the zone, because that overload keeps the missile's
    // former map index.
    m->SetMapZone(m_Index, zone);
    m->SetPos(pos);
    return 1;
}

void SMap::RemoveMissle(int32_t missle) {
    SMissle* m = SLiveMissle(missle);
    if (m == nullptr || GetZone(m->GetZoneIdx()) == nullptr) return;
    m->BroadcastRmv();
    RemoveMissle(missle, m->GetZoneIdx());
    m->SetMapZone(-1, -1);
    m->SetPos(SLogicVectorBase{-1, -1, -1});
}

// True for the same zone and for zones touching by side or corner. A zone that does not exist is
// near to nothing.
bool SMap::IsNear(int32_t a, int32_t b) const {
    const SZone* za = GetZone(a);
    const SZone* zb = GetZone(b);
    if (za == nullptr || zb == nullptr) return false;
    return std::abs(za->GetZonePos().x - zb->GetZonePos().x) <= 1 &&
           std::abs(za->GetZonePos().y - zb->GetZonePos().y) <= 1;
}

// Visits the zones in the view of zone that are outside the view of other. For a step from column
// 4 to column 5 inside the map, (to, from) gives the three zones of column 6 and (from, to) the
// three of column 3. The own zone is visited only after a jump of more than one zone.
template <class Fn>
void SMap::ForViewNotNear(int32_t zone, int32_t other, Fn fn) const {
    for (SZoneDir dir = 0; dir < kZoneDirNum; ++dir) {
        SZone* around = GetConnectedZone(zone, dir);
        if (around != nullptr && !IsNear(around->GetIndex(), other)) fn(*around);
    }
    SZone* own = GetZone(zone);
    if (own != nullptr && !IsNear(zone, other)) fn(*own);
}

void SMap::NpcChangeZone(int32_t npc, int32_t from, int32_t to) {
    // Both ends are checked before anything changes, so a bad index leaves the npc where it was.
    if (GetZone(from) == nullptr || GetZone(to) == nullptr) return;
    RemoveNpc(npc, from);
    AddNpc(npc, to);
    ForViewNotNear(to, from, [npc](SZone& zone) { zone.NpcEnterZoneSync(npc); });
    ForViewNotNear(from, to, [npc](SZone& zone) { zone.NpcLeaveZoneSync(npc); });
}

// Moves the body npc first, which tells other viewers, then the player's list entry, and finally
// updates what the player itself sees: the zones dropped from view before the new ones. Without a
// live body the lists and the player's view still change.
void SMap::PlayerChangeZone(int32_t player, int32_t from, int32_t to) {
    if (GetZone(from) == nullptr || GetZone(to) == nullptr) return;
    const SPlayer* owner = SLivePlayer(player);
    const SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    if (body != nullptr) NpcChangeZone(body->GetIndex(), from, to);
    RemovePlayer(player, from);
    AddPlayer(player, to);
    ForViewNotNear(from, to, [player](SZone& zone) {
        zone.SyncRmvMissleTo(player);
        zone.SyncRmvObjTo(player);
        zone.SyncRmvNpcTo(player);
    });
    ForViewNotNear(to, from, [player](SZone& zone) {
        zone.SyncObjsTo(player);
        zone.SyncMisslesTo(player);
        zone.SyncNpcTo(player);
    });
}

void SMap::MissleChangeZone(int32_t missle, int32_t from, int32_t to) {
    const SMissle* m = SLiveMissle(missle);
    if (m == nullptr || GetZone(from) == nullptr || GetZone(to) == nullptr) return;
    // Runs before the move, so the missile's record still names the old zone. Zones that drop out
    // of view get no message, unlike for npcs.
    ForViewNotNear(to, from, [m](SZone& zone) { m->SyncAll(&zone); });
    RemoveMissle(missle, from);
    AddMissle(missle, to);
}

// Moves the object between the zone lists and updates its zone index; no viewer is told here.
void SMap::ObjChangeZone(int32_t obj, int32_t from, int32_t to) {
    if (GetZone(from) == nullptr || GetZone(to) == nullptr) return;
    RemoveObj(obj, from);
    AddObj(obj, to);
}

// Sends the whole view, not a difference, because a player who has just entered has seen nothing
// of this map. The current map goes first and the flags last. The view is centred on the body's
// zone, so without a body nothing is sent.
void SMap::PlayerEnterSync(int32_t player) {
    SPlayer* owner = SLivePlayer(player);
    const SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    if (body == nullptr) return;
    owner->SyncCurMap();
    ForView(body->GetZoneIdx(), [player](SZone& zone) {
        zone.SyncObjsTo(player);
        zone.SyncMisslesTo(player);
        zone.SyncNpcTo(player);
    });
    SyncFlagsTo(player);
}

// Call it while the npc is live and still holds its zone index; with index -1 ForView reaches no
// zone and no viewer is told. A spawn id of -1 means there is no spawn record to notify.
void SMap::OnNpcRmved(int32_t npc) {
    TranparentNpcInMap(npc);
    const SNpc* actor = SLiveNpc(npc);
    if (actor == nullptr) return;
    const int32_t record = actor->GetUnaryAttr(npc_unary_spawnid);
    if (record != -1) OnSpawnVanish(record);
}

void SMap::PlayerLeaveSync(int32_t player) {
    if (SPlayer* owner = g_Players.Get(player)) owner->SyncLeaveMap();
}

// Visits the own zone, then its existing neighbours: nine zones inside the map, four at a corner
// of a larger grid.
template <class Fn>
void SMap::ForView(int32_t zone, Fn fn) const {
    SZone* own = GetZone(zone);
    if (own == nullptr) return;
    fn(*own);
    for (SZoneDir dir = 0; dir < kZoneDirNum; ++dir) {
        if (SZone* around = GetConnectedZone(zone, dir)) fn(*around);
    }
}

void SMap::TranparentNpcInMap(int32_t npc) {
    if (const SNpc* actor = SLiveNpc(npc))
        ForView(actor->GetZoneIdx(), [npc](SZone& zone) { zone.NotiNpcRmv(npc); });
}

// Undoes TranparentNpcInMap for the viewers, with the same message that a zone entry sends.
void SMap::DistranparentNpcInMap(int32_t npc) {
    if (const SNpc* actor = SLiveNpc(npc))
        ForView(actor->GetZoneIdx(), [npc](SZone& zone) { zone.NpcEnterZoneSync(npc); });
}

void SMap::RestartIterPlayer() {
    m_PlayerIterZone = m_CurTotalZone > 0 ? 0 : -1;
    if (SZone* zone = GetZone(m_PlayerIterZone)) zone->RestartIterPlayer();
}

// Returns one player per call. When a zone is used up, the cursor moves on and the next zone's own
// cursor is restarted; past the last zone it returns null until RestartIterPlayer. A player who
// moves to a later zone during the walk can come up again.
SPlayer* SMap::IterPlayer() {
    for (SZone* zone = GetZone(m_PlayerIterZone); zone != nullptr; zone = GetZone(m_PlayerIterZone)) {
        if (SPlayer* player = zone->IterPlayer()) return player;
        ++m_PlayerIterZone;
        if (SZone* next = GetZone(m_PlayerIterZone)) next->RestartIterPlayer();
    }
    return nullptr;
}

void SMap::RestartIterNpc() {
    m_NpcIterZone = m_CurTotalZone > 0 ? 0 : -1;
    if (SZone* zone = GetZone(m_NpcIterZone)) zone->RestartIterNpc();
}

SNpc* SMap::IterNpc(const char* name) {
    for (SZone* zone = GetZone(m_NpcIterZone); zone != nullptr; zone = GetZone(m_NpcIterZone)) {
        if (SNpc* npc = zone->IterNpc(name)) return npc;
        ++m_NpcIterZone;
        if (SZone* next = GetZone(m_NpcIterZone)) next->RestartIterNpc();
    }
    return nullptr;
}

// No null test is needed: InitArea fills the slots in order and counts each one only once it is
// filled.
void SMap::PlayerCallback(void (*fn)(int, void*), void* ctx) {
    for (int32_t z = 0; z < m_CurTotalZone; ++z) m_Zones[z]->PlayerCallback(fn, ctx);
}

void SMap::GroupNpcCallback(const char* group, void (*fn)(int, void*), void* ctx) {
    if (group == nullptr || group[0] == '\0') return;
    for (int32_t z = 0; z < m_CurTotalZone; ++z) m_Zones[z]->GroupNpcCallback(group, fn, ctx);
}

void SMap::MsgBroadCastMap(const unsigned char* data, unsigned len) {
    for (int32_t z = 0; z < m_CurTotalZone; ++z) m_Zones[z]->SendMsgToZonePlayer(data, len, -1, 0, 0);
}

void SMap::KickAllPlayer() {
    for (int32_t z = 0; z < m_CurTotalZone; ++z) m_Zones[z]->KickAllPlayer();
}

// Kinds 0 and 1 read their cost from the template, 2 and 3 are free, and an unknown kind costs
// INT_MAX, so that it is not taken as free.
int32_t SMap::GetReviveCostItemCnt(int32_t kind) const {
    constexpr int kLocalCostColumn = 197;
    constexpr int kRemoteCostColumn = 198;
    if (kind == 0 || kind == 1)
        return SMapTemplateQueryer(m_TemplateId).GetInt(kind == 0 ? kLocalCostColumn : kRemoteCostColumn);
    return kind == 2 || kind == 3 ? 0 : INT_MAX;
}

const char* SMap::GetName() const {
    return SMapTemplateQueryer(m_TemplateId).GetStr(kMapTplName);
}

int32_t SMap::GetType() const {
    return SMapTemplateQueryer(m_TemplateId).GetInt(kMapTplType);
}

int32_t SMap::IsCate(int32_t cate) const {
    const SMapTemplateQueryer row(m_TemplateId);
    return row.IsValid() && row.GetInt(kMapTplCate) == cate ? 1 : 0;
}

// Looks one level up only. A map of template 12 whose parent is 10 matches 12 and 10, but not
// another child of 10. Without a valid row the answer is 0 even for equal ids.
int32_t SMap::IsSameDescent(uint32_t templateId) const {
    const SMapTemplateQueryer row(m_TemplateId);
    return row.IsValid() &&
                   (uint32_t(row.GetInt(kMapTplParentId)) == templateId || m_TemplateId == templateId)
               ? 1
               : 0;
}

void SMap::OnLeagueRmv(const SLUUID& league) {
    constexpr uint32_t kOwnerLeague = 3;
    // Drops the cached league pointer before it can outlive the league; the owner type and name
    // stay.
    if (m_OwnerType == kOwnerLeague && m_Owner == league.c_str()) m_OwnerLeague = nullptr;
}

bool SMap::GetRevivePos(int32_t point, SLogicVectorBase& pos) const {
    return SGetMapRevivePos(m_TemplateId, uint32_t(point), pos);
}

void SMap::PakCoord(int32_t x, int32_t y, int32_t v, uint8_t out[5]) {
    // v takes bits 34..39, which fills the 5 bytes exactly. Only its low 6 bits are kept, so 70 is
    // stored as 6.
    SByteWriter(out, 5).PutUintN(PackXY(x, y) | uint64_t(uint32_t(v) & 0x3F) << 34, 5);
}

void SMap::PakCoordEx(int32_t x, int32_t y, int32_t z, uint8_t out[6]) {
    // z takes bits 34..47, the rest of the 6 bytes, and keeps 0..16383.
    SByteWriter(out, 6).PutUintN(PackXY(x, y) | uint64_t(uint32_t(z) & 0x3FFF) << 34, 6);
}

void SMap::UnPackCoord(const uint8_t in[5], int32_t& x, int32_t& y, int32_t& v) {
    const uint64_t bits = SByteReader(in, 5).UintN(5);
    x = int32_t(bits & 0x1FFFF);
    y = int32_t(bits >> 17 & 0x1FFFF);
    v = int32_t(bits >> 34 & 0x3F);
}

// The fields come back unsigned, with no sign extension: a z packed as -1 reads as 16383.
void SMap::UnPackCoordEx(const uint8_t in[6], int32_t& x, int32_t& y, int32_t& z) {
    const uint64_t bits = SByteReader(in, 6).UintN(6);
    x = int32_t(bits & 0x1FFFF);
    y = int32_t(bits >> 17 & 0x1FFFF);
    z = int32_t(bits >> 34 & 0x3FFF);
}
