// SZone: one 4096 x 4096 cell of a map. It lists the players, actors, ground objects and
// missiles that stand in it (by pool index), lets several walkers iterate those lists at once, knows its
// eight neighbours and sends messages and client views to the players of its neighbourhood.
// SZoneStore is the process-wide pool of zones (g_ZoneStore) from which every map takes its
// grid. A zone in use belongs to one map and is touched only on that map's world core
// thread; Require and Abandon of the store are safe from any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "actor/zor_npcplaceepoch.h"
#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_logicvector.h"

class SNpc;
class SMissle;
class SObj;
class SPlayer;

constexpr int32_t kZoneEdge = 4096;
constexpr int kZoneDirNum = 8;

// The eight directions from a zone to a neighbour, indexes into gZonePosDirOffset:
// 0 (0, +1), 1 (-1, +1), 2 (-1, 0), 3 (-1, -1), 4 (0, -1), 5 (+1, -1), 6 (+1, 0), 7 (+1, +1).
using SZoneDir = int;

struct SZonePos {
    int32_t x = -1;
    int32_t y = -1;
};

struct SZoneOffset {
    int32_t dx;
    int32_t dy;
};
extern const SZoneOffset gZonePosDirOffset[kZoneDirNum];

// A listed actor as the missile check's first tests read it: a copy of what places it (position,
// figure, kind, template; g_NpcPlaceEpoch tells when it is current) beside its pool record, half
// a cache line each, so that the many actors a check rejects cost no read of their records.
struct SZoneNpc {
    SLogicVectorBase pos;
    int32_t figure = 0;
    uint32_t templateId = 0;
    uint32_t type = 0;
    SNpc* npc = nullptr;
};

// The valid actor / live player of a pool index, null for any other index: the check every
// member index of a zone passes.
SNpc* SLiveNpc(int32_t index);
SPlayer* SLivePlayer(int32_t index);

class SZone {
public:
    SZone();

    // Binds the zone to its map and grid place; neighbours -1, cursors at the list ends.
    void Init(int32_t mapIndex, const SZonePos& pos, int32_t zoneIndex);
    // Destroys the actors, objects and missiles listed and empties those lists (map release).
    void Unit();
    void ConnectTo(SZoneDir dir, int32_t zoneIndex);
    int32_t GetConnectZone(SZoneDir dir) const;
    SZonePos GetZonePos() const { return m_Pos; }
    // The coordinates one step in a direction, not checked against the map.
    SZonePos GetConenctZonePos(SZoneDir dir) const;
    int32_t GetIndex() const { return m_ZoneIndex; }
    int32_t GetMapIndex() const { return m_MapIndex; }

    // Membership: 1 on success, 0 for an index that is not live (adds) or absent (removes).
    int AddPlayer(int32_t player);
    int RemovePlayer(int32_t player);
    int AddNpc(int32_t npc);
    int RemoveNpc(int32_t npc);
    int AddObj(int32_t obj);
    int RemoveObj(int32_t obj);
    // A missile whose pool slot is in use; removing an absent one does nothing.
    int AddMissle(int32_t missle);
    void RemoveMissle(int32_t missle);
    const std::vector<int32_t>& GetPlayers() const { return m_Players.items; }
    const std::vector<int32_t>& GetNpcs() const { return m_Npcs.items; }
    const std::vector<int32_t>& GetObjs() const { return m_Objs.items; }
    const std::vector<int32_t>& GetMissles() const { return m_Missles.items; }
    int32_t GetPlayerCount() const { return int32_t(m_Players.items.size()); }
    // Listed player bodies and creatures; target searches skip zones where it is 0.
    uint32_t GetSensitiveCount() const { return m_SensitiveCount; }

    // Walks: Restart puts a cursor on the first member, Iter returns the next (null at the
    // end). A member may be removed while a walk stands on it.
    void RestartIterPlayer() { m_Players.cursors[kIterCursor] = 0; }
    SPlayer* IterPlayer() { return NextPlayer(kIterCursor); }
    void RestartSkillIterPlayer() { m_Players.cursors[kSkillCursor] = 0; }
    SPlayer* SkillIterPlayer() { return NextPlayer(kSkillCursor); }
    void RestartIterNpc() { m_Npcs.cursors[kIterCursor] = 0; }
    // Only actors of the spawn group when group is not empty.
    SNpc* IterNpc(const char* group);
    void SkillRestartIterNpc() { m_Npcs.cursors[kSkillCursor] = 0; }
    SNpc* SkillIterNpc() { return NextNpc(kSkillCursor, nullptr); }
    void MissleRestartIterNpc() { m_Npcs.cursors[kMissleCursor] = 0; }
    // The missile check's walk, inline for its cost per actor: the next listed actor that
    // skip (a test of the place alone, changing nothing) does not pass over, with its place
    // copied as it stands now; null at the end. A freed slot is given too; the caller tests
    // SNpc::IsValid. A change to any actor since the copies were taken (a hit may move or
    // remake one) has them taken again first.
    template <class Skip>
    const SZoneNpc* MissleIterNpc(Skip skip) {
        uint32_t& at = m_Npcs.cursors[kMissleCursor];
        const uint32_t n = uint32_t(m_Npcs.npcs.size());
        if (at >= n) return nullptr;
        if (m_Npcs.placeEpoch != g_NpcPlaceEpoch) m_Npcs.TakePlaces();
        const SZoneNpc* list = m_Npcs.npcs.data();
        uint32_t i = at;
        while (i < n && skip(list[i])) ++i;
        at = i < n ? i + 1 : n;
        return i < n ? &list[i] : nullptr;
    }
    void RestartIterObj() { m_Objs.cursors[kIterCursor] = 0; }
    SObj* IterObj();
    // The missile code's walk; an entry whose slot is free ends it.
    void RestartIterMissle() { m_Missles.cursors[kIterCursor] = 0; }
    SMissle* IterMissle();

    void PlayerCallback(void (*fn)(int, void*), void* ctx);
    // Actors of the group other than player bodies.
    void GroupNpcCallback(const char* group, void (*fn)(int, void*), void* ctx);
    int CalcSpawnCnt(const char* group, unsigned excludeSceneObjects) const;
    void FetchSpawns(const char* group, std::vector<int32_t>& out) const;
    int FindNpcByTemplateID(unsigned templateId, const char* group) const;

    // To every listed player but exceptPlayer (-1 = nobody). Flags 1 (chat receivers) and
    // 2 (task holders of taskId, when not 0) name audiences that the players' chat and task
    // facets decide; both apply when both are set.
    static constexpr int kSendChatReceivers = 1;
    static constexpr int kSendTaskHolders = 2;
    void SendMsgToZonePlayer(const unsigned char* data, unsigned len, int exceptPlayer, int flags,
                             unsigned taskId);
    // The same on this zone and each existing neighbour in direction order.
    void BroadCast(const unsigned char* data, unsigned len, int exceptPlayer, int flags, unsigned taskId);

    // One player's client view of the zone.
    void SyncNpcTo(int32_t player);
    void SyncRmvNpcTo(int32_t player);
    void SyncObjsTo(int32_t player);
    void SyncRmvObjTo(int32_t player);
    // Missiles worth showing (SMissle::NeedSync) in full / every missile's removal.
    void SyncMisslesTo(int32_t player);
    void SyncRmvMissleTo(int32_t player);
    // One actor to / from the view of every listed player but the actor's own.
    void NpcEnterZoneSync(int32_t npc);
    void NpcLeaveZoneSync(int32_t npc);
    void NotiNpcRmv(int32_t npc);

    void KickAllPlayer();
    void TransAllPlayerToPos(const SLogicVectorBase& pos);

private:
    static constexpr int kIterCursor = 0;
    static constexpr int kSkillCursor = 1;
    static constexpr int kMissleCursor = 2;  // actors walked by the missile code
    static constexpr int kKickCursor = 3;    // players sent out by KickAllPlayer
    static constexpr int kRemoveCursor = 3;  // actors destroyed by Unit
    static constexpr int kCursorNum = 4;

    // A member list whose cursors stand on an element or at the end; erasing the element a
    // cursor stands on leaves it on the next one.
    struct SList {
        std::vector<int32_t> items;
        uint32_t cursors[kCursorNum] = {};

        void ToEnd();
        // The place the member had, -1 when it was not listed.
        int32_t Erase(int32_t value);
        // The member under a cursor, moving it on; -1 at the end.
        int32_t Next(int cursor);
    };
    // The actor list also keeps each member's pool record, place for place, so that walks
    // (every missile's check runs one per zone around it) skip the pool lookup. A pool slot
    // keeps its address while the pool lives and its id tells a live actor from a freed slot,
    // so a record answers as the lookup of its index would. Beside the record stands the copy
    // of the member's place, current while g_NpcPlaceEpoch equals placeEpoch.
    struct SNpcList : SList {
        std::vector<SZoneNpc> npcs;
        uint64_t placeEpoch = ~uint64_t(0);

        void Add(int32_t index, SNpc* npc);
        int Erase(int32_t index);
        void Clear();
        // Copies every member's place from its record and notes the epoch.
        void TakePlaces();
    };

    SPlayer* NextPlayer(int cursor);
    SNpc* NextNpc(int cursor, const char* group);
    template <class Fn>
    void ForViewers(int32_t npc, Fn fn);

    SList m_Players;
    int32_t m_MapIndex = -1;
    SZonePos m_Pos;
    int32_t m_ZoneIndex = -1;
    int32_t m_Connect[kZoneDirNum];
    SNpcList m_Npcs;
    uint32_t m_SensitiveCount = 0;
    SList m_Objs;
    SList m_Missles;
};

// The pool of every zone of every map. Room for (maxPlayers x 1296) + 1,296,000 zones: the
// most zones a map may have for each of the map pool's maxPlayers + 1000 maps.
class SZoneStore {
public:
    static constexpr int32_t kElementSize = 256;
    static constexpr int32_t kMaxMapZones = 1296;
    static constexpr int32_t kExtraMaps = 1000;

    bool Init(int32_t maxPlayers);
    void Unit();
    // A freshly constructed zone, null when the store is exhausted.
    SZone* Require();
    void Abandon(SZone* zone);
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    int32_t GetFreeCount() const { return m_Pool.GetFreeCount(); }
    uint64_t GetUsedMem() const { return m_Pool.GetUsedMem(); }

private:
    SMiniBlockSafeAlloc m_Pool;
};

extern SZoneStore g_ZoneStore;
