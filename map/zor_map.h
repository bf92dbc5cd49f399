// SMap and SZone: a map instance of a world and the square zones it is cut into (4096 units
// an edge), each keeping the players and actors standing in it; the eight zones around one
// are its connected zones, through which actors broadcast. g_Maps is the process-wide pool
// of map slots. A map carries its level-fix settings and the packers of coordinates.
// A map and its zones are touched only on the thread of the world core that owns the map;
// the slot array of g_Maps is sized at start-up on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/zor_logicvector.h"

class SPlayer;
class SLeagueObj;

constexpr int32_t kZoneEdge = 4096;
constexpr int kZoneDirNum = 8;
constexpr int kLvFixParamNum = 28;

// The eight neighbours: 0 west, 1 north-west, 2 north, 3 north-east, 4 east, 5 south-east,
// 6 south, 7 south-west (north is +y).
using SZoneDir = int;

class SZone {
public:
    explicit SZone(int32_t index) : m_Index(index) {}

    int32_t GetIndex() const { return m_Index; }
    // Player indices, in arrival order; entries of players gone are pruned by their readers.
    std::vector<int32_t>& GetPlayers() { return m_Players; }
    const std::vector<int32_t>& GetNpcs() const { return m_Npcs; }
    int32_t GetPlayerCount() const { return int32_t(m_Players.size()); }

    void AddPlayer(int32_t playerIndex) { m_Players.push_back(playerIndex); }
    void RemovePlayer(int32_t playerIndex);
    void AddNpc(int32_t npcIndex) { m_Npcs.push_back(npcIndex); }
    void RemoveNpc(int32_t npcIndex);
    // Iteration over the actors; IterNpc yields their indices, -1 at the end.
    void RestartIterNpc() { m_Iter = 0; }
    int32_t IterNpc() { return m_Iter < m_Npcs.size() ? m_Npcs[m_Iter++] : -1; }

private:
    int32_t m_Index;
    std::vector<int32_t> m_Players;
    std::vector<int32_t> m_Npcs;
    size_t m_Iter = 0;
};

class SMap {
public:
    // A map of width x height zones whose lower corner is the origin.
    SMap(int32_t index, uint32_t templateId, uint32_t instanceId, int32_t width, int32_t height);

    bool IsValid() const { return m_Valid; }
    // Experience the players gained here from kills and instance rewards, reported to the
    // world statistics when the map ends.
    void AddGainedExp(int64_t exp) { m_GainedExp += exp; }
    int64_t GetGainedExp() const { return m_GainedExp; }
    int32_t GetIndex() const { return m_Index; }
    uint32_t GetTemplateId() const { return m_TemplateId; }
    uint32_t GetInstanceId() const { return m_InstanceId; }
    uint32_t GetRuntimeId() const { return m_TemplateId << 16 | (m_InstanceId & 0xFFFF); }
    int32_t GetDifficulty() const { return m_Difficulty; }
    // The map type of the map's template (0, 1 and 5 are safe areas, 2 activities).
    int32_t GetMapType() const { return m_MapType; }
    void SetMapType(int32_t type) { m_MapType = type; }
    void SetDifficulty(int32_t d) { m_Difficulty = d; }
    // Map flags; 0x1 fixes the PK mode of the actors on the map.
    uint32_t GetMapFlags() const { return m_MapFlags; }
    void SetMapFlags(uint32_t flags) { m_MapFlags = flags; }
    // The two creation values of the map (0: its level); 0 for another index.
    int32_t GetCreateVal(int i) const { return i == 0 || i == 1 ? m_CreateVal[i] : 0; }
    void SetCreateVal(int i, int32_t value) {
        if (i == 0 || i == 1) m_CreateVal[i] = value;
    }
    // The league that owns the map (not owned here), null for none.
    const SLeagueObj* GetOwnLeague() const { return m_OwnLeague; }
    void SetOwnLeague(const SLeagueObj* league) { m_OwnLeague = league; }

    // Level fix of the player bodies on the map: method 0 none, 1 scale to reference level
    // (parameter 0), 2 fixed values (parameters 0..27).
    bool NeedLvFix() const { return m_LvFixMethord != 0; }
    int32_t GetLvFixMethord() const { return m_LvFixMethord; }
    int32_t GetLvFixMethordParam(int i) const;
    void SetLvFix(int32_t methord, const int32_t* params, int count);

    // The zone of a position, -1 outside the map.
    bool MapCoordToZoneIdx(const SLogicVectorBase& pos, int32_t& zone) const;
    SZone* GetZone(int32_t zoneIndex);
    // The neighbour in one of the eight directions; null at the edge or for a bad argument.
    SZone* GetConnectedZone(int32_t zoneIndex, SZoneDir dir);

    // The pool index of the live actor with that id standing on the map, or -1.
    int32_t FindNpcIdx(uint32_t actorId) const;
    // Places an actor (by pool index) in the zone of pos; false outside the map.
    bool AddNpc(int32_t npcIndex, const SLogicVectorBase& pos, int32_t& zone);
    void RemoveNpc(int32_t npcIndex, int32_t zone);
    // Places a player in the zone of pos; false outside the map.
    bool AddPlayer(int32_t playerIndex, const SLogicVectorBase& pos, int32_t& zone);
    void RemovePlayer(int32_t playerIndex, int32_t zone);
    // Moves an actor, or a player with its body, from one zone of the map to another.
    void NpcChangeZone(int32_t npcIndex, int32_t oldZone, int32_t newZone);
    void PlayerChangeZone(int32_t playerIndex, int32_t oldZone, int32_t newZone);
    // Whether a player's body (or another actor) may be placed at pos, and where: the map
    // takes any position inside it as it stands.
    bool CanAddPlayer(int32_t playerIndex, const SLogicVectorBase& pos, SLogicVectorBase& adjusted) const;
    bool CanAddNpc(int32_t npcIndex, const SLogicVectorBase& pos, SLogicVectorBase& adjusted) const;

    // What a player's stay asks of the map. Type 0 is an ordinary map; the flag word's bit 4
    // switches the revive option tests off, bit 16 forbids leaving, bit 16384 means no
    // default revive choice; the revive mask allows in-place revive (1) and revive at the
    // revive point (2).
    bool IsInstance() const { return m_MapType != 0 && m_MapType != 4 && m_MapType != 5 && m_MapType != 6; }
    bool IsGamingInstance() const { return IsInstance(); }
    uint32_t GetFlag() const { return m_Flag; }
    uint32_t GetUserReviveMask() const { return m_ReviveMask; }
    bool ForbidUserRevive() const { return m_ForbidUserRevive != 0; }
    void SetRules(int32_t type, uint32_t flag, uint32_t reviveMask, int32_t forbidUserRevive) {
        m_MapType = type;
        m_Flag = flag;
        m_ReviveMask = reviveMask;
        m_ForbidUserRevive = forbidUserRevive;
    }
    // Revive items a revive of a kind costs here: kind 0 template column 197, kind 1 column
    // 198, kinds 2 and 3 nothing, any other kind 2147483647.
    int32_t GetReviveCostItemCnt(int32_t kind) const;
    // The position of a revive point of the map's revive table.
    bool GetRevivePos(int32_t point, SLogicVectorBase& pos) const;
    // A player asks to leave (true: the map lets it) and a player's body died.
    bool OnPlayerReqLeave(const SPlayer* /*player*/) { return (m_Flag & kMapFlagNoLeave) == 0; }
    void OnPlayerDeath(const SPlayer* /*player*/) {}

    static constexpr uint32_t kMapFlagNoReviveTest = 4;
    static constexpr uint32_t kMapFlagNoLeave = 16;
    static constexpr uint32_t kMapFlagNoDefRevive = 16384;

    // Hides / shows an actor to the players around it; the least map keeps no view lists.
    void TranparentNpcInMap(int32_t /*npcIndex*/) {}
    void DistranparentNpcInMap(int32_t /*npcIndex*/) {}

    // x in 17 bits, y in 17 bits, then 6 bits of v, least significant bit first (5 bytes).
    static void PakCoord(int32_t x, int32_t y, uint32_t v, uint8_t out[5]);
    // The same with 14 bits of v (6 bytes).
    static void PakCoordEx(int32_t x, int32_t y, uint32_t v, uint8_t out[6]);

private:
    int32_t m_Index;
    uint32_t m_TemplateId;
    uint32_t m_InstanceId;
    int32_t m_Width;
    int32_t m_Height;
    bool m_Valid = true;
    int64_t m_GainedExp = 0;
    int32_t m_Difficulty = -1;
    int32_t m_MapType = 0;
    uint32_t m_MapFlags = 0;
    int32_t m_CreateVal[2] = {};  // read by the current-map message of players
    uint32_t m_Flag = 0;
    uint32_t m_ReviveMask = 3;
    int32_t m_ForbidUserRevive = 0;
    const SLeagueObj* m_OwnLeague = nullptr;
    int32_t m_LvFixMethord = 0;
    int32_t m_LvFixParams[kLvFixParamNum] = {};
    std::vector<SZone> m_Zones;
};

// The map slots; slot n holds map n or null. The slot array is sized once at start-up, so
// the worlds never move it; each world fills and empties only its own slots.
constexpr size_t kMapPoolSlots = 1024;
struct SMapPool {
    std::vector<SMap*> slots;
    SMap* Get(int32_t index) const {
        return index >= 0 && size_t(index) < slots.size() ? slots[size_t(index)] : nullptr;
    }
};

extern SMapPool g_Maps;
