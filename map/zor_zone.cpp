/*
 * Holds the members of a map cell as pool indexes and checks them when they are used, because a
 * slot can be freed while it is still listed. Walks step a numbered cursor through a list, and
 * Erase corrects the cursors so that members may go during a walk; the two callback methods run
 * over a copy of the list instead. Actors also have a parallel array of records and copied places,
 * which must change together with the index list. A zone's life runs from Require through Init,
 * which binds it to its map, to Unit, which destroys the contents, and Abandon, which gives the
 * memory back.
 */
#include "map/zor_zone.h"

#include <cstring>
#include <new>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "player/zor_player.h"
#include "server/zor_servercore.h"
#include "skill/zor_missleset.h"

// Opposite directions lie four entries apart: 1 is (-1, +1) and 5 is (+1, -1). The order must stay
// as it is, since the same number also indexes m_Connect.
const SZoneOffset gZonePosDirOffset[kZoneDirNum] = {{0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                                                    {0, -1}, {1, -1}, {1, 0},  {1, 1}};

SZoneStore g_ZoneStore;

SNpc* SLiveNpc(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

SPlayer* SLivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

namespace {

// A null or empty group matches every actor here, while HasGroup lets CalcSpawnCnt and FetchSpawns
// treat the same argument as "no actors".
bool InGroup(const SNpc& npc, const char* group) {
    return group == nullptr || group[0] == '\0' || std::strcmp(npc.GetSpawnGroup(), group) == 0;
}

bool HasGroup(const char* group) {
    return group != nullptr && group[0] != '\0';
}

// The values must follow the field order of SZoneNpc. Template and type are both uint32_t there,
// so swapping them would still compile.
SZoneNpc PlaceOf(SNpc* npc) {
    return {npc->GetPos(), npc->GetCurResId(), npc->GetTemplateId(), npc->GetType(), npc};
}

}  // namespace

// A cursor equal to the list size is at the end. A member appended later lands under such a
// cursor, so Next would then return it.
void SZone::SList::ToEnd() {
    for (uint32_t& cursor : cursors) cursor = uint32_t(items.size());
}

// Removes the first match only and keeps the order of the rest. With items {5, 8, 9}, erasing 8
// moves a cursor at 2 back to 1, still on 9; a cursor at 1 stays and now stands on 9; one at the
// end, 3, becomes 2, the new end.
int32_t SZone::SList::Erase(int32_t value) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] != value) continue;
        items.erase(items.begin() + std::ptrdiff_t(i));
        // A cursor past the erased place moves back with its element; one on it now
        // stands on the next member.
        for (uint32_t& cursor : cursors)
            if (cursor > i) --cursor;
        return int32_t(i);
    }
    return -1;
}

// Both arrays grow together, so place i of items and of npcs is the same actor. The actor is read
// at once and must not be null.
void SZone::SNpcList::Add(int32_t index, SNpc* npc) {
    items.push_back(index);
    npcs.push_back(PlaceOf(npc));
}

// Hides the base Erase, which would shorten items alone and leave the records shifted against the
// indexes. The base call also corrects the cursors.
int SZone::SNpcList::Erase(int32_t index) {
    const int32_t at = SList::Erase(index);
    if (at < 0) return 0;
    npcs.erase(npcs.begin() + at);
    return 1;
}

void SZone::SNpcList::Clear() {
    items.clear();
    npcs.clear();
    // Must come after the clearing, since it takes the cursors from the current size, now 0.
    ToEnd();
}

// Refreshes the whole list at once, because the epoch is one number for all actors and does not
// tell which of them changed.
void SZone::SNpcList::TakePlaces() {
    for (SZoneNpc& member : npcs) member = PlaceOf(member.npc);
    placeEpoch = g_NpcPlaceEpoch;
}

// The cursor moves on before the caller sees the member. If the caller then erases that member,
// Erase pulls the cursor back by one and the following member is not skipped.
int32_t SZone::SList::Next(int cursor) {
    uint32_t& at = cursors[cursor];
    if (at >= items.size()) return -1;
    return items[at++];
}

SZone::SZone() {
    for (int32_t& zone : m_Connect) zone = -1;
}

// Does not empty the member lists; a zone fresh from Require has empty ones.
void SZone::Init(int32_t mapIndex, const SZonePos& pos, int32_t zoneIndex) {
    m_MapIndex = mapIndex;
    m_Pos = pos;
    m_ZoneIndex = zoneIndex;
    for (int32_t& zone : m_Connect) zone = -1;
    m_Players.ToEnd();
    m_Npcs.ToEnd();
    m_Objs.ToEnd();
    m_Missles.ToEnd();
    m_SensitiveCount = 0;
}

void SZone::Unit() {
    const SMap* map = g_Maps.Get(m_MapIndex);
    SNpcList& npcs = m_Npcs;
    // The walk has its own cursor, so an IterNpc or skill walk started while an actor is being
    // destroyed cannot move it.
    npcs.cursors[kRemoveCursor] = 0;
    for (int32_t index = npcs.Next(kRemoveCursor); index >= 0; index = npcs.Next(kRemoveCursor)) {
        SNpc* npc = SLiveNpc(index);
        // A stale index stays in the list for now and goes with the Clear below.
        if (npc == nullptr) continue;
        // A differing map index is only logged; the actor is destroyed all the same.
        if (npc->GetMapIdx() != m_MapIndex) {
            const std::string text =
                "NpcIndex massy Map:" + std::to_string(map != nullptr ? map->GetTemplateId() : 0) +
                " Npc:" + std::to_string(npc->GetTemplateId());
            SSysDbgLog(text.c_str(), kSysLogZone, kSysLevelInfo, kSysLogToDb);
        }
        SNpcSet* set = SGetNpcSet();
        if (set != nullptr) set->Destroy(index);
        // Does nothing if the actor is no longer listed by now. With {4, 7}, Next gives 4 and sets
        // the cursor to 1; erasing 4 sets it back to 0, where 7 now stands.
        npcs.Erase(index);
    }
    SObjSet* objs = SGetObjSet();
    m_Objs.cursors[kIterCursor] = 0;
    for (int32_t index = m_Objs.Next(kIterCursor); index >= 0; index = m_Objs.Next(kIterCursor)) {
        if (objs != nullptr) objs->Destroy(index);
        m_Objs.Erase(index);
    }
    // Destroying a missile takes it out of this list; the cursor has moved on already.
    SMissleSet* missles = SGetMissleSet();
    m_Missles.cursors[kIterCursor] = 0;
    for (int32_t index = m_Missles.Next(kIterCursor); index >= 0; index = m_Missles.Next(kIterCursor)) {
        if (missles != nullptr) missles->Destroy(index);
        m_Missles.Erase(index);
    }
    m_Pos = SZonePos{};
    m_Npcs.Clear();
    m_Objs.items.clear();
    m_Objs.ToEnd();
    m_Missles.items.clear();
    m_Missles.ToEnd();
    m_SensitiveCount = 0;
}

// Sets one side only; the neighbour needs its own call with the opposite direction. An unknown
// direction is ignored.
void SZone::ConnectTo(SZoneDir dir, int32_t zoneIndex) {
    if (dir >= 0 && dir < kZoneDirNum) m_Connect[dir] = zoneIndex;
}

int32_t SZone::GetConnectZone(SZoneDir dir) const {
    return dir >= 0 && dir < kZoneDirNum ? m_Connect[dir] : -1;
}

// From (3, 0), direction 5 gives (4, -1), which lies off the grid. An unknown direction gives (-1,
// -1), but so does direction 3 from (0, 0), so that value alone does not prove a bad argument.
SZonePos SZone::GetConenctZonePos(SZoneDir dir) const {
    if (dir < 0 || dir >= kZoneDirNum) return SZonePos{};
    return SZonePos{m_Pos.x + gZonePosDirOffset[dir].dx, m_Pos.y + gZonePosDirOffset[dir].dy};
}

// Does not look for an existing entry: a player added twice is listed twice and needs two
// removals.
int SZone::AddPlayer(int32_t player) {
    if (SLivePlayer(player) == nullptr) return 0;
    m_Players.items.push_back(player);
    return 1;
}

// Needs no live player, so an index can still be delisted after its slot was freed.
int SZone::RemovePlayer(int32_t player) {
    return m_Players.Erase(player) >= 0 ? 1 : 0;
}

int SZone::AddNpc(int32_t npc) {
    SNpc* actor = SLiveNpc(npc);
    if (actor == nullptr) return 0;
    m_Npcs.Add(npc, actor);
    if (actor->IsNormalAiSensitive()) ++m_SensitiveCount;
    return 1;
}

int SZone::RemoveNpc(int32_t npc) {
    if (m_Npcs.Erase(npc) == 0) return 0;
    const SNpc* actor = SLiveNpc(npc);
    // The count is unsigned; going below 0 would wrap it to 4294967295, and searches that skip
    // zones at 0 would no longer skip this one.
    if (actor != nullptr && actor->IsNormalAiSensitive() && m_SensitiveCount > 0) --m_SensitiveCount;
    return 1;
}

int SZone::AddObj(int32_t obj) {
    if (SGetObj(obj) == nullptr) return 0;
    m_Objs.items.push_back(obj);
    return 1;
}

int SZone::RemoveObj(int32_t obj) {
    return m_Objs.Erase(obj) >= 0 ? 1 : 0;
}

int SZone::AddMissle(int32_t missle) {
    if (SLiveMissle(missle) == nullptr) return 0;
    m_Missles.items.push_back(missle);
    return 1;
}

void SZone::RemoveMissle(int32_t missle) {
    m_Missles.Erase(missle);
}

SPlayer* SZone::NextPlayer(int cursor) {
    const int32_t index = m_Players.Next(cursor);
    return index >= 0 ? SLivePlayer(index) : nullptr;
}

// Reads the record kept beside the index and so needs no pool lookup. The cursor passes rejected
// actors too, so they are not tested again in the same walk.
SNpc* SZone::NextNpc(int cursor, const char* group) {
    uint32_t& at = m_Npcs.cursors[cursor];
    while (at < m_Npcs.npcs.size()) {
        SNpc* npc = m_Npcs.npcs[at++].npc;
        if (npc->IsValid() && InGroup(*npc, group)) return npc;
    }
    return nullptr;
}

SNpc* SZone::IterNpc(const char* group) {
    return NextNpc(kIterCursor, group);
}

// Passes over freed slots, unlike IterMissle, where one ends the walk.
SObj* SZone::IterObj() {
    for (int32_t index = m_Objs.Next(kIterCursor); index >= 0; index = m_Objs.Next(kIterCursor)) {
        if (SObj* obj = SGetObj(index)) return obj;
    }
    return nullptr;
}

SMissle* SZone::IterMissle() {
    const int32_t index = m_Missles.Next(kIterCursor);
    return index >= 0 ? SLiveMissle(index) : nullptr;
}

void SZone::PlayerCallback(void (*fn)(int, void*), void* ctx) {
    // A null ctx means no calls at all, so a callback that needs no context must still be given
    // some non-null pointer.
    if (ctx == nullptr || fn == nullptr) return;
    const std::vector<int32_t> players = m_Players.items;  // the callee may leave the zone
    for (int32_t index : players) fn(index, ctx);
}

void SZone::GroupNpcCallback(const char* group, void (*fn)(int, void*), void* ctx) {
    if (ctx == nullptr || fn == nullptr) return;
    const std::vector<int32_t> npcs = m_Npcs.items;  // the callee may remove the actor
    for (int32_t index : npcs) {
        // Looked up just before the call, since an earlier call may have freed this slot after the
        // copy was made.
        const SNpc* npc = SLiveNpc(index);
        if (npc != nullptr && !npc->IsPlayerBody() && InGroup(*npc, group)) fn(index, ctx);
    }
}

// Counts living actors only, while FetchSpawns also returns dead ones whose slot is still valid.
int SZone::CalcSpawnCnt(const char* group, unsigned excludeSceneObjects) const {
    if (!HasGroup(group)) return 0;
    int count = 0;
    for (int32_t index : m_Npcs.items) {
        const SNpc* npc = SLiveNpc(index);
        if (npc == nullptr || !InGroup(*npc, group) || npc->IsDead()) continue;
        if (excludeSceneObjects != 0 && npc->GetType() == npc_type_sceneobj) continue;
        ++count;
    }
    return count;
}

// Appends to out without clearing it, so results of several zones can be gathered in one vector.
void SZone::FetchSpawns(const char* group, std::vector<int32_t>& out) const {
    if (!HasGroup(group)) return;
    for (int32_t index : m_Npcs.items) {
        const SNpc* npc = SLiveNpc(index);
        if (npc != nullptr && InGroup(*npc, group)) out.push_back(index);
    }
}

// The first match in list order wins, and a dead actor can be that match.
int SZone::FindNpcByTemplateID(unsigned templateId, const char* group) const {
    for (int32_t index : m_Npcs.items) {
        const SNpc* npc = SLiveNpc(index);
        if (npc != nullptr && npc->GetTemplateId() == templateId && InGroup(*npc, group)) return index;
    }
    return -1;
}

void SZone::SendMsgToZonePlayer(const unsigned char* data, unsigned len, int exceptPlayer, int flags,
                                unsigned taskId) {
    for (int32_t index : m_Players.items) {
        SPlayer* player = index != exceptPlayer ? SLivePlayer(index) : nullptr;
        if (player == nullptr) continue;
        if ((flags & kSendChatReceivers) != 0 && !player->GetChater().CanRecv()) continue;
        // A taskId of 0 switches this filter off even when the flag is set.
        if ((flags & kSendTaskHolders) != 0 && taskId != 0 && !player->GetTask().IsTaskProc(taskId)) continue;
        player->SendMsgToClient(data, len, 0);
    }
}

void SZone::BroadCast(const unsigned char* data, unsigned len, int exceptPlayer, int flags, unsigned taskId) {
    SMap* map = g_Maps.Get(m_MapIndex);
    // Without a valid map nobody is sent anything, not even the players of this zone.
    if (map == nullptr || !map->IsValid()) return;
    SendMsgToZonePlayer(data, len, exceptPlayer, flags, taskId);
    for (SZoneDir dir = 0; dir < kZoneDirNum; ++dir) {
        if (SZone* around = map->GetConnectedZone(m_ZoneIndex, dir))
            around->SendMsgToZonePlayer(data, len, exceptPlayer, flags, taskId);
    }
}

void SZone::SyncNpcTo(int32_t player) {
    SPlayer* viewer = SLivePlayer(player);
    if (viewer == nullptr) return;
    for (int32_t index : m_Npcs.items) viewer->GetSyncMgr().AddNpcInClient(index, 0);
}

void SZone::SyncRmvNpcTo(int32_t player) {
    // Takes the pool entry without the IsValid test that SyncNpcTo makes, so actors are also
    // withdrawn from a player who no longer counts as live.
    SPlayer* viewer = g_Players.Get(player);
    if (viewer == nullptr) return;
    for (int32_t index : m_Npcs.items) viewer->GetSyncMgr().RmvNpcInClient(index, 0);
}

void SZone::SyncMisslesTo(int32_t player) {
    for (int32_t index : m_Missles.items) {
        const SMissle* missle = SLiveMissle(index);
        if (missle != nullptr && missle->NeedSync()) missle->SyncAll(player);
    }
}

// NeedSync is not asked here, so a missile shown earlier is withdrawn whatever it would answer
// now.
void SZone::SyncRmvMissleTo(int32_t player) {
    for (int32_t index : m_Missles.items)
        if (const SMissle* missle = SLiveMissle(index)) missle->SyncRmv(player);
}

void SZone::SyncObjsTo(int32_t player) {
    const SPlayer* viewer = g_Players.Get(player);
    if (viewer == nullptr) return;
    for (int32_t index : m_Objs.items) {
        SObj* obj = SGetObj(index);
        // Task objects reach only the holders of the task.
        if (obj != nullptr && (obj->m_TaskId == 0 || viewer->GetTask().IsTaskProc(obj->m_TaskId)))
            obj->SyncAdd(player, 0);
    }
}

// Removal skips the task test of SyncObjsTo, because the player may have lost the task since the
// object was shown.
void SZone::SyncRmvObjTo(int32_t player) {
    for (int32_t index : m_Objs.items) {
        if (SObj* obj = SGetObj(index)) obj->SyncRemove(player);
    }
}

// The actor must still be valid, so the leave and removal notices have to go out before its slot
// is freed; afterwards no viewer is told. The body comparison leaves out the actor's own player.
template <class Fn>
void SZone::ForViewers(int32_t npc, Fn fn) {
    const SNpc* actor = SLiveNpc(npc);
    if (actor == nullptr) return;
    for (int32_t index : m_Players.items) {
        SPlayer* viewer = SLivePlayer(index);
        if (viewer != nullptr && viewer->GetNpc() != actor) fn(*viewer);
    }
}

void SZone::NpcEnterZoneSync(int32_t npc) {
    ForViewers(npc, [npc](SPlayer& viewer) { viewer.GetSyncMgr().AddNpcInClient(npc, 0); });
}

void SZone::NpcLeaveZoneSync(int32_t npc) {
    ForViewers(npc, [npc](SPlayer& viewer) { viewer.GetSyncMgr().RmvNpcInClient(npc, 0); });
}

void SZone::NotiNpcRmv(int32_t npc) {
    ForViewers(npc, [npc](SPlayer& viewer) { viewer.OnNpcLeaveMap(npc); });
}

// Walks the live list with a cursor of its own, so players may drop out of it and other player
// walks may run meanwhile. A dead body is revived before its player is sent out.
void SZone::KickAllPlayer() {
    m_Players.cursors[kKickCursor] = 0;
    for (SPlayer* player = NextPlayer(kKickCursor); player != nullptr; player = NextPlayer(kKickCursor)) {
        const SNpc* body = player->GetNpc();
        if (body != nullptr && body->IsDead()) player->ExcRevive(0, 0);
        player->ChangeOutMap();
    }
}

void SZone::TransAllPlayerToPos(const SLogicVectorBase& pos) {
    const std::vector<int32_t> players = m_Players.items;  // a move may change the zone
    for (int32_t index : players) {
        const SPlayer* player = SLivePlayer(index);
        SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
        if (body != nullptr) body->TransTo(pos, 0, 1);
    }
}

bool SZoneStore::Init(int32_t maxPlayers) {
    if (maxPlayers < 1) return false;
    // Computed in 64 bits because the product can pass INT32_MAX. One player gives 1001 x 1296 =
    // 1297296 zones; the largest maxPlayers that passes the check is 1656008.
    const int64_t count = (int64_t(maxPlayers) + kExtraMaps) * kMaxMapZones;
    if (count > INT32_MAX) return false;
    return m_Pool.Create(kElementSize, int32_t(count));
}

void SZoneStore::Unit() {
    m_Pool.Clear();
}

SZone* SZoneStore::Require() {
    void* block = m_Pool.Alloc();
    return block != nullptr ? new (block) SZone() : nullptr;
}

void SZoneStore::Abandon(SZone* zone) {
    if (zone == nullptr) return;
    // The pool hands out raw blocks, so the destructor must run here, before Free, to release the
    // vectors' own memory. It does not destroy listed actors, objects or missiles; that is the
    // work of Unit.
    zone->~SZone();
    m_Pool.Free(zone);
}

// A new field or cursor that pushes the zone past 256 bytes stops the build here, instead of
// letting Require construct beyond its block.
static_assert(sizeof(SZone) <= SZoneStore::kElementSize, "a zone fits its store element");
