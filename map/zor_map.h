// SMap: one running map of a world core (a channel or an instance) in a slot of the map
// pool g_Maps. It owns a grid of zones taken from g_ZoneStore, places actors, players and
// ground objects in them and keeps every client's view of the zone around its body up to
// date when something crosses a zone border. It also carries the rules of play that the
// player's stay reads, its script data slots and the packers of coordinates.
// A map and its zones are touched only on the thread of the world core that owns the map;
// the slot array of g_Maps is sized at start-up on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "map/zor_mapgeometry.h"
#include "map/zor_mapspawner.h"
#include "map/zor_maptraper.h"
#include "map/zor_zone.h"
#include "runtime/zor_logicvector.h"

class SNpc;
class SPlayer;
class SItem;
class SLeagueObj;
class SCenterInstanceShrData;
class SLUUID;
class SMapFlagTracker;

constexpr int kLvFixParamNum = 28;
constexpr int32_t kMaxMapZones = SZoneStore::kMaxMapZones;
constexpr int kMapDataSlots = 4;

class SMap {
public:
    // What the map knows of a team with members on it: how many of them it counts.
    struct SMapTeamInfo {
        int32_t members = 0;
    };
    // Defined out of line, so that a map built in a pool block is not zeroed whole first.
    SMap();
    ~SMap();
    SMap(const SMap&) = delete;
    SMap& operator=(const SMap&) = delete;

    // Opens the map in pool slot index over the extent of its template's row with the
    // template's geometry; 0 when the template has no row, its zones are too many, the store
    // runs dry or the template has no navigation.
    int Init(int32_t index, uint32_t templateId, int32_t instanceLv, int32_t instanceMode);
    // The zones alone over a given extent in logic units, for maps whose size is not a row's:
    // such a map has no geometry, and every position inside its zones is free ground.
    int InitArea(int32_t index, uint32_t templateId, int32_t width, int32_t height, int32_t instanceLv,
                 int32_t instanceMode);
    // Destroys what stands on the map and returns its zones to the store.
    void Unit();
    void SetInstanceId(uint32_t id) { m_InstanceId = id; }

    bool IsValid() const { return m_TemplateId != 0; }
    // Experience the players gained here from kills and instance rewards, reported to the
    // world statistics when the map ends.
    void AddGainedExp(int64_t exp) { m_GainedExp += exp; }
    int64_t GetGainedExp() const { return m_GainedExp; }
    // Money, items and drop value taken or spent here by players.
    int32_t GetIndex() const { return m_Index; }
    uint32_t GetTemplateId() const { return m_TemplateId; }
    uint32_t GetInstanceId() const { return m_InstanceId; }
    int32_t GetRuntimeId() const { return m_Index + 1; }
    int32_t GetInstanceLv() const { return m_InstanceLv; }
    int32_t GetInstanceMode() const { return m_InstanceMode; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetZoneCols() const { return m_ZoneCols; }
    int32_t GetTotalZone() const { return m_CurTotalZone; }
    uint32_t GetPlayerCount() const { return m_PlayerCount; }
    const std::string& GetUUID() const { return m_MapUUID; }
    SMapGeometry& GetGeometry() { return m_Geometry; }
    // The collision mask of placements and moves here: the template's map_barrier_style, read
    // when the map opens (every move of every actor asks for it); 0 once the map is closed.
    int32_t GetBarrierChkFlag() const { return m_TemplateId != 0 ? m_BarrierChkFlag : 0; }
    // The map type of the map's template (0, 1 and 5 are safe areas, 2 activities).
    int32_t GetMapType() const { return m_MapType; }
    void SetMapType(int32_t type) { m_MapType = type; }
    // Rules of the map's template row; 0 or an empty text without a row. The descent of a map
    // is its template and the template's parent (map_parent_id).
    const char* GetName() const;
    int32_t GetType() const;
    int32_t IsCate(int32_t cate) const;
    int32_t IsSameDescent(uint32_t templateId) const;
    // A player used an item on the map: category 6 counts as medicine, others as other items.
    void OnPlayerUseMedicine(SPlayer* player, SItem* item);
    // The two creation values of the map (0: its level); 0 for another index.
    int32_t GetCreateVal(int i) const { return i == 0 || i == 1 ? m_CreateVal[i] : 0; }
    void SetCreateVal(int i, int32_t value) {
        if (i == 0 || i == 1) m_CreateVal[i] = value;
    }
    // The league that owns the map (not owned here), null for none.
    SLeagueObj* GetOwnLeague() const { return m_OwnerLeague; }
    SLeagueObj* GetOwnerLeague() const { return m_OwnerLeague; }
    void SetOwnLeague(SLeagueObj* league) { m_OwnerLeague = league; }
    // A removed league no longer owns the map it owned (by its unique id).
    void OnLeagueRmv(const SLUUID& league);

    // Script data slots 0..3; other indexes read 0 and change nothing.
    int32_t GetData(int i) const { return i >= 0 && i < kMapDataSlots ? m_Data[i] : 0; }
    void SetData(int i, int32_t v) {
        if (i >= 0 && i < kMapDataSlots) m_Data[i] = v;
    }
    void ModData(int i, int32_t delta) {
        if (i >= 0 && i < kMapDataSlots) m_Data[i] += delta;
    }

    // Level fix of the player bodies on the map, from the template's level balance columns:
    // method 0 none, 1 scale to reference level (parameter 0), 2 fixed values (parameters
    // 0..27). A synced value 0 that is set (not -1) stands for the method.
    bool NeedLvFix() const { return GetLvFixMethord() != 0; }
    int32_t GetLvFixMethord() const;
    // map_lvbalance_param<i> for i in 0..27; 0 for another i or without a row.
    int32_t GetLvFixMethordParam(int i) const;

    // Zone coordinates (x >> 12, y / 4096) of a position; (-1, -1) for a negative
    // coordinate or a map not in use.
    void MapCoordToZoneCoord(const SLogicVectorBase& pos, SZonePos& zonePos) const;
    // The zone index of a position (row x columns + column); false and -1 outside the grid.
    bool MapCoordToZoneIdx(const SLogicVectorBase& pos, int32_t& zone) const;
    int32_t FindZone(const SZonePos& zonePos) const;
    bool IsValidPos(const SLogicVectorBase& pos) const;
    // A point of outside origin (a client's) brought to the map: x and y into its area, z no
    // further from 0 than its longer side. Differences of two such points, and their squares
    // summed, then fit the 64-bit arithmetic of distances.
    SLogicVectorBase BoundToMap(const SLogicVectorBase& pos) const;
    SZone* GetZone(int32_t zoneIndex) const;
    // The neighbour in one of the eight directions; null at the edge or for a bad argument.
    SZone* GetConnectedZone(int32_t zoneIndex, SZoneDir dir) const;
    // The zone of pos, then the neighbours whose border lies closer than distance, at most
    // maxCount of them; the count written to out.
    int SearchAroundZone(const SLogicVectorBase& pos, SZone** out, int maxCount, int distance) const;

    // The pool index of the live actor with that id standing on the map, or -1.
    int32_t FindNpcIdx(uint32_t actorId) const;

    // Zone-level links; 0 (or nothing) for a bad index or zone. An actor's and an object's
    // zone index follow.
    int AddNpc(int32_t npc, int32_t zone);
    void RemoveNpc(int32_t npc, int32_t zone);
    int AddPlayer(int32_t player, int32_t zone);
    void RemovePlayer(int32_t player, int32_t zone);
    int AddObj(int32_t obj, int32_t zone);
    void RemoveObj(int32_t obj, int32_t zone);
    int AddMissle(int32_t missle, int32_t zone);
    void RemoveMissle(int32_t missle, int32_t zone);
    // An object placed at pos and shown (message 124) / taken off and hidden (message 125).
    int AddObj(int32_t obj, const SLogicVectorBase& pos);
    void RemoveObj(int32_t obj);
    // A missile placed at pos (its creator shows it) / taken off, its viewers told.
    int AddMissle(int32_t missle, const SLogicVectorBase& pos);
    void RemoveMissle(int32_t missle);

    // Zone changes; nothing unless both zones are valid. The viewers of zones that come into
    // view get the actor, those of zones that leave it drop it; a player's client also gets
    // and drops what those zones hold.
    void NpcChangeZone(int32_t npc, int32_t from, int32_t to);
    void PlayerChangeZone(int32_t player, int32_t from, int32_t to);
    void ObjChangeZone(int32_t obj, int32_t from, int32_t to);
    // A missile is shown to the zones that come into view; those that leave it are not told.
    void MissleChangeZone(int32_t missle, int32_t from, int32_t to);
    // A client's first view: the map (message 11), then the zones around its body and the map's
    // flags; when it leaves, the client forgets the map (message 13).
    void PlayerEnterSync(int32_t player);
    void PlayerLeaveSync(int32_t player);
    // ---- placement and removal (zor_mapplace.cpp)
    // Places an actor at pos on its ground after the checks of CanAddNpc: linked, shown to the
    // viewers of its zone, its barrier entered and, for a persistent actor, its place recorded.
    // 0 when refused.
    int AddNpc(int32_t npc, const SLogicVectorBase& pos);
    // Takes an actor off: its own leave steps (OnNpcLeave), then DoRemoveNpc.
    void RemoveNpc(int32_t npc);
    // SNpc::OnChgMap of the actor (binders, traps, flags, followers, statuses, its save).
    void OnNpcLeave(SNpc* npc);
    // Unlinks an actor of this map, hidden from its viewers, its barrier taken out, its map
    // and position cleared.
    void DoRemoveNpc(int32_t npc);
    // A player and his body enter the map at pos after CanAddPlayer: counted, given the map's
    // view and taken through the entry steps (OnPlayerEnter). 0 when refused.
    int AddPlayer(int32_t player, const SLogicVectorBase& pos);
    // A player and his body leave: the body's leave steps, the exit steps (OnPlayerLeave), and,
    // when the scripts left him here, the count, the unlinking and the client's clean-up.
    void RemovePlayer(int32_t player);
    // Whether an actor may stand at pos: out = pos raised by 100, then the ground height
    // found below it; nonzero when the point is blocked. own is the actor's barrier (null: a
    // point), checkFlags the collision mask.
    int ChkBarrier(const SLogicVectorBase& pos, SLogicVectorBase& out, SLogicBarrier* own, int32_t moveFilter,
                   SLogicBarrier** hit, int32_t checkFlags);
    // Whether a player's body (or another actor) may be placed at pos, and where (pos on its
    // ground): a map that is not closing, a non-negative position inside a zone that the
    // geometry leaves free; actors whose template has special flag 2 stand anywhere. A refused
    // player is logged with " ChgMap failed! To:" and the reason.
    bool CanAddPlayer(int32_t playerIndex, const SLogicVectorBase& pos, SLogicVectorBase& adjusted);
    // 0 when the player may enter, else the reason: 1 no template; on an instance the map
    // set's basic check, then as the mask asks: 0x80 the template's player limit reached
    // (128), 0x100 the player is not the owner (256), 0x200 "MapEnv".ChkEnterCond refuses
    // (512). Channel maps admit everyone.
    int ChkEnterCondition(SPlayer* player, uint32_t mask);
    static constexpr uint32_t kEnterChkPlayerLimit = 0x80;
    static constexpr uint32_t kEnterChkOwner = 0x100;
    static constexpr uint32_t kEnterChkScript = 0x200;
    // The checks of a placement: everything but the owner.
    static constexpr uint32_t kEnterChkPlace = 0x2FF;
    // The players whose placement on the map completed.
    void OnPlayerPlaced();
    void OnPlayerRemoved();
    // The copy's block shared with the center (null for a map hosted without an order); the map
    // keeps its player count in slot 0.
    void SetShrData(SCenterInstanceShrData* block) { m_ShrData = block; }
    SCenterInstanceShrData* GetShrData() const { return m_ShrData; }
    // Marks the map closing and kicks every player; the flag holds until Unit.
    void ToClose();
    bool IsClosing() const { return m_Closing != 0; }
    // 1 when the map is closing and empty; a closing map that still holds players kicks them
    // again first.
    int ChkClose();
    // ---- clock, timers, lifetime and channel recycling (zor_mapclock.cpp)
    // The once-a-second pass: live time, timers, recycling, empty and lifetime closing.
    void TimeTrigger1FPS();
    uint32_t GetLiveSeconds() const { return m_LiveSeconds; }
    // Named timers, one per name; a shown timer is announced to clients ("AddMT", "RmvMT").
    uint32_t GenTimerId();
    void RestartTimer(const char* name, uint32_t intervalMs, uint32_t shown, int32_t param);
    void StopTimer(const char* name);
    // Milliseconds until the timer fires, never below 0; 0 for an unknown name.
    int32_t GetTimerLeft(const char* name) const;
    bool HasTimer(const char* name) const { return name != nullptr && m_Timers.count(name) != 0; }
    // Erases stopped timers and fires those whose time has come, once each.
    void ProcessTimer();
    // Sends a player entering the map the shown timers still running.
    void SendTimersTo(int32_t playerIndex) const;
    void InstanceActive();
    // 1 unless the map is player-owned and its owner is not on it.
    int InstanceOwnerChk();
    void InstanceCloseNotify(uint32_t seconds);
    // Moves the players of a channel the center wants emptied to its other channels.
    void ProcessChnlRcycle();
    void ModNoRecycleCnt(int32_t delta);
    void ChgActivityData(int32_t ignored, int32_t value);
    void InstanceRecycleNotify(uint32_t value);
    // ---- entry, exit, director, traps and map scripts (zor_mapscript.cpp)
    // The player-side steps after a player was placed here and before he is taken off.
    void OnPlayerEnter(SPlayer* player);
    void OnPlayerLeave(SPlayer* player);
    // 1 when the player may leave by his own request, 0 when the map refuses.
    int OnPlayerReqLeave(SPlayer* player);
    void KickPlayer(SPlayer* player);
    void TransAllPlayerTo(uint32_t reviveId);
    // Members of each team counted on this map; an entry lives while its count is 1 or more.
    void OnLocalTeamMembChg(uint32_t team, int32_t delta);
    bool IsTeamIn(uint32_t team) const { return m_LocalTeams.count(team) != 0; }
    int32_t GetLocalTeamMembCnt(uint32_t team) const {
        const auto it = m_LocalTeams.find(team);
        return it != m_LocalTeams.end() ? std::max(it->second.members, 0) : 0;
    }
    // The invisible actor of the map's template (map_instance_director_npc_id).
    void InitDirector();
    void UnitDirector();
    SNpc* GetDirector() const;
    // The director's AI switched to a type, told a map timer fired or a watched value of a player
    // changed; nothing without a director.
    void ChgDirectorAI(int32_t type);
    void OnMapTimerTrigger(const char* name);
    void OnPlayerMonitorDataChged(SPlayer* player, int32_t value);
    void OnMapOpen();
    void OnMapClose();
    void Arrange();
    // Runs a script text with the global "Me" bound to the map.
    void ExcScript(const char* text);
    void Trigger(const char* text);
    // An actor entered or left a trap of the map's trap table.
    void DoTrap(int32_t npc, uint32_t trapId);
    void UnDoTrap(int32_t npc, uint32_t trapId);
    // The consistency check; logs at most one fault per map.
    void ChkValidMap();
    void AddLeaveReq() { ++m_LeaveReqCnt; }
    uint32_t GetLeaveReqCnt() const { return m_LeaveReqCnt; }
    int32_t GetOwnerPlayer() const { return m_OwnerPlayer; }
    // The battle of the map: type (-1 none), the battle score kind it reads and changes, and
    // the game state (0 not begun, 1 begun, 2 ended).
    void SetBattleType(int32_t type, int32_t scoreKind) {
        m_BattleType = type;
        m_BattleScoreKind = scoreKind;
    }
    int32_t GetBattleType() const { return m_BattleType; }
    void SetGameState(int32_t state) { m_GameState = state; }
    int32_t GetGameState() const { return m_GameState; }
    // The instance's owner: type 0 none, 1 a player (by unique id), 2 a team, 3 a league.
    void SetOwnerType(uint32_t type) { m_OwnerType = type; }
    uint32_t GetOwnerType() const { return m_OwnerType; }
    uint32_t GetOwnTeam() const { return m_OwnTeam; }
    void SetOwner(const char* uuid) { m_Owner = uuid != nullptr ? uuid : ""; }
    void SetOwnTeam(uint32_t team) { m_OwnTeam = team; }
    bool CanAddNpc(int32_t npcIndex, const SLogicVectorBase& pos, SLogicVectorBase& adjusted);

    // Walks zone by zone in index order with one cursor per kind; null at the end or for a
    // walk not restarted.
    void RestartIterPlayer();
    SPlayer* IterPlayer();
    void RestartIterNpc();
    SNpc* IterNpc(const char* name);
    void PlayerCallback(void (*fn)(int, void*), void* ctx);
    void GroupNpcCallback(const char* group, void (*fn)(int, void*), void* ctx);
    void MsgBroadCastMap(const unsigned char* data, unsigned len);
    void KickAllPlayer();

    // What a player's stay asks of the map. The special flags' bit 4 forbids a player's own
    // revive and switches the revive option tests off, bit 16 forbids leaving, bit 16384 means
    // no default revive choice; the revive mask allows in-place revive (1) and revive at the
    // revive point (2).
    // An instance map: the template's map_isinstance is 1; a game instance is one of type 1.
    bool IsInstance() const;
    bool IsGamingInstance() const;
    // The special flags, from the template's map_flags and changed by scripts; 0x1 fixes the PK
    // mode of the actors on the map.
    uint32_t GetSpecialFlags() const { return m_SpecialFlags; }
    // The template's map_user_revive_detail; 0 without a row.
    uint32_t GetUserReviveMask() const;
    // A PVP map of type 3, or special flag 0x4.
    bool ForbidUserRevive() const;
    // Revive items a revive of a kind costs here: kind 0 template column 197, kind 1 column
    // 198, kinds 2 and 3 nothing, any other kind 2147483647.
    int32_t GetReviveCostItemCnt(int32_t kind) const;
    // The position of a revive point of the map's revive table.
    bool GetRevivePos(int32_t point, SLogicVectorBase& pos) const;
    // A player's body died (counted in the map's statistics).
    void OnPlayerDeath(const SPlayer* player);

    static constexpr uint32_t kMapFlagNoReviveTest = 4;
    static constexpr uint32_t kMapFlagNoLeave = 16;
    static constexpr uint32_t kMapFlagNoDefRevive = 16384;

    // Hides / shows an actor to the clients that see its zone.
    void TranparentNpcInMap(int32_t npc);
    void DistranparentNpcInMap(int32_t npc);

    // x in 17 bits, y in 17 bits, then 6 bits of v, least significant bit first (5 bytes).
    static void PakCoord(int32_t x, int32_t y, int32_t v, uint8_t out[5]);
    // The same with 14 bits of z (6 bytes).
    static void PakCoordEx(int32_t x, int32_t y, int32_t z, uint8_t out[6]);
    static void UnPackCoord(const uint8_t in[5], int32_t& x, int32_t& y, int32_t& v);
    static void UnPackCoordEx(const uint8_t in[6], int32_t& x, int32_t& y, int32_t& z);

    // ---- spawns, traps and flag trackers (zor_mapspawner.cpp, zor_mapservices.cpp)
    SMapSpawner& GetSpawner() { return m_Spawner; }
    const SMapSpawner& GetSpawner() const { return m_Spawner; }
    SMapTraper& GetTraper() { return m_Traper; }
    // 1 unless the map is a game instance whose game has ended.
    int CanSpawn() const;
    // The spawner's group commands, as scripts reach them.
    int IsSpawnFinished(const char* group) const { return m_Spawner.IsSpawnFinished(group) ? 1 : 0; }
    void EnableSpawn(const char* group, uint32_t enable, int32_t scale, int32_t level) {
        m_Spawner.EnableGroup(group, enable, scale, level);
    }
    void ReSpawnGroupByMaxCnt(const char* group, int32_t maxCount) {
        m_Spawner.ReSpawnGroupByMaxCnt(group, maxCount);
    }
    // The living actors of a spawn group over the zones, scene objects left out when asked; 0
    // for an empty name.
    int CalcSpawnCnt(const char* group, uint32_t excludeSceneObjects = 0) const;
    // Appends the actor indexes of a group, zone by zone.
    void FetchSpawns(const char* group, std::vector<int32_t>& out) const;
    // The first percent (clamped to 100; a negative one does nothing) of a group's actors kill
    // themselves.
    void DecSpawnByP(const char* group, int32_t percent);
    // A spawned actor or missile of spawn record `record` has gone.
    void OnSpawnVanish(int32_t record) { m_Spawner.DecSpawnCounter(record); }
    // An actor is taken off: its viewers stop seeing it and its spawn record counts it gone.
    void OnNpcRmved(int32_t npc);
    // The first actor of the map's actor walk whose spawn id (record + 1) is id; null for none.
    SNpc* FindNpcBySpawnId(uint32_t id);
    // The first valid actor of a template (and name, when not empty) in zone order; null for none.
    SNpc* FindNpcByTemplateId(uint32_t templateId, const char* name) const;
    // A new flag tracker under a fresh id (never 0); null when the pool is dry or the id is taken.
    SMapFlagTracker* CreateFlag();
    // The tracker of that id on the map; null for none.
    SMapFlagTracker* FindFlag(uint32_t id) const;
    // Removes the flag from the clients and returns the tracker to the pool.
    void DestroyFlag(SMapFlagTracker* tracker);
    // Every tracker to one player (who enters), and the once-a-second publication of changes.
    void SyncFlagsTo(int32_t playerIndex) const;
    void ActiveFlags();
    // Destroys every tracker (the map is released).
    void DestroyAllFlags();
    size_t GetFlagCount() const { return m_Flags.size(); }

    // ---- presentation to clients (zor_mappresent.cpp); script calls broadcast to the map
    void ShowGameBillboard(uint32_t a, int32_t b, const char* t1, const char* t2, const char* t3,
                           const char* t4, const char* t5, const char* t6, const char* t7, const char* t8,
                           const char* t9, const char* t10, const char* t11, const char* t12, const char* t13,
                           const char* t14, const char* t15, const char* t16, const char* t17,
                           const char* t18, const char* t19, const char* t20);
    void ShowGameVS(uint32_t a, const char* s1, const char* s2, int32_t first, int32_t second, const char* s3,
                    const char* s4);
    void HideGameVS();
    // Banners and system messages of the chat module to the map's players: string id, show time
    // in ms, banner parameter, four texts, first flag, display type (3 a banner), option,
    // parameter, second flag.
    void ShowBanner(uint32_t id, uint32_t showMs, uint32_t bannerParam, const char* t1, const char* t2,
                    const char* t3, const char* t4, int32_t firstFlag, int32_t display, int32_t option,
                    uint32_t param, int32_t secondFlag);
    void HideBanner();
    void SysMsg(const char* text, uint32_t code, uint32_t type);
    void SysMsgId(uint32_t id, uint32_t code, uint32_t type);
    void ShowGameStartCounter(uint32_t n);
    // Synced value 0 (-1: not set); a value equal to the current one is sent again only when forced.
    void SetSyncVal(int32_t index, int32_t value, uint32_t force);
    int32_t GetSyncVal(int32_t index) const;
    // The special flags; a change is told to the map's clients.
    void SetSpecialFlags(int32_t flags);
    void SetSpecialFlagBit(int32_t bits, uint32_t on);
    void SetForbidPlyExit(uint32_t on) { SetSpecialFlagBit(int32_t(kMapFlagNoLeave), on); }
    int32_t HaveSpecialFlagBit(uint32_t bits) const { return (m_SpecialFlags & bits) != 0 ? 1 : 0; }
    // Every player's body casts the effect.
    void EFBroadCastMap(uint32_t effect);
    void PlayAudio(uint32_t id, uint32_t b);
    // Track 0 stops the map's current track.
    void StopAudio(uint32_t id);
    uint32_t GetAudioId() const { return m_AudioId; }
    // A scene movie for every player, who may be moved to its end position; it stops when every
    // player has asked to skip it.
    void PlaySceneMovie(uint32_t id);
    void StopSceneMovie();
    void RefreshMovieState();
    void OnPlayerReqStopMovie();
    int32_t IsPlayingMovie() const { return m_MovieId != 0 ? 1 : 0; }
    int32_t GetMovieStopReqs() const { return m_MovieStopReqs; }
    // The team agent's searches: one page of the map's teams (32 a page) or players (10 a page)
    // to the asker; nothing for a null asker or a page below 1.
    static constexpr int32_t kTeamsPerPage = 32;
    static constexpr int32_t kPlayersPerPage = 10;
    void SearchLocalTeamTo(SPlayer* asker, const char* pattern, int32_t page);
    void SearchLocalPlayerTo(SPlayer* asker, const char* namePattern, int32_t prof, int32_t minLv,
                             int32_t maxLv, const char* leaguePattern, int32_t sortKey, int32_t descending,
                             int32_t page);

    // ---- rules of the template row (zor_maprules.cpp); 0 or an empty text without a row
    const char* GetResName() const;
    int32_t IsPVP() const;
    int32_t IsFightMap() const;
    // map_parent_id, or the map's own template when that is 0; map statistics are kept under it.
    uint32_t GetParentTemplateId() const;
    uint32_t GetLogTemplateId() const { return GetParentTemplateId(); }
    // The template's map_ef_npcfindlimit, read when the map opens (every AI search asks for
    // it); 0 once the map is closed.
    int32_t AILimit() const { return m_TemplateId != 0 ? m_AILimit : 0; }
    int32_t NeedPvpBalance() const;
    int32_t GetMapActivityId() const;
    int32_t GetRandomTaskGroup() const;
    // Limit categories 0..4; 0 for another index.
    int32_t GetSkillLimitCate(int32_t i) const;
    // Item category i of the template that may not be used here; 0 or below none.
    int32_t GetItemLimitCate(int32_t i) const;
    // -1 without a revive mask, else 1 when its bit 0 is clear, 0 when it is set.
    int32_t UserReviveCostType() const;
    const char* GetQuitPrompt() const;
    int32_t CanRide() const;
    int32_t GetAreaType(const SLogicVectorBase& pos) const;
    // The centre of the first trap of that name (1), or 0; a trap row's direction, 0 outside the table.
    int32_t GetTrapPos(const char* name, SLogicVectorBase& out) const;
    int32_t GetTrapDir(uint32_t trapId) const;
    // The fatigue a player pays for entering: the template's map_instance_fatigue_<level>, of
    // which a team member pays the percentage set for his team's size; 0 above level 2.
    uint32_t GetCostFatigue(SPlayer* player) const;
    // The players' average level (integer division), 0 without players.
    int32_t CalcPlayerAvgLv();
    // Dead actors of an actor type (any type above 4), the director excepted, finish dying at once.
    void ClearDeadNpc(int32_t type);

    // ---- missiles around a point (zor_mapmissles.cpp); a negative count or radius does nothing
    // count missiles of a template spread within radius of pos, waiting, launched by launcher.
    void CreateMissleAround(const SLogicVectorBase& pos, uint32_t missleTemplate, int32_t count,
                            int32_t radius, SNpc* target, SNpc* launcher, int32_t zAdd);
    void CreateMissleArroundPos(uint32_t reviveId, uint32_t missleTemplate, int32_t count, int32_t radius,
                                SNpc* target = nullptr, SNpc* launcher = nullptr);
    // The missiles within range of pos (of the template, 0 any) vanish; with an actor, mode picks
    // the tests on their launcher: 1 launched by it, 2 and 4 unlaunched or its attack target
    // (kinds 20 and 10).
    void FadeMissleAround(const SLogicVectorBase& pos, uint32_t missleTemplate, int32_t range, int32_t mode,
                          SNpc* npc);
    void FadeMissleAroundPos(uint32_t reviveId, uint32_t missleTemplate, int32_t range, int32_t mode = 0,
                             SNpc* npc = nullptr);
    // Every missile of the map vanishes; with spareOwn those launched by no actor stay.
    void FadeAllMissle(uint32_t spareOwn);

    // ---- league lands (zor_mapservices.cpp); nothing for an empty name
    void CreateLeagueLand(const char* name);
    // With notify, the center's league manager hears of the change ("CLeagueMgr:ExcChgHouse").
    void DestroyLeagueLand(const char* name, uint32_t notify);

    // ---- ground objects and positions (zor_mapservices.cpp)
    // Every ground object of that object template is destroyed.
    void DestroyObj(uint32_t objTemplate);
    // A status object at a revive row's position; its object index, or 0 without the position.
    int32_t CreateStatusObj(uint32_t statusTemplate, uint32_t objTemplate, uint32_t reviveId);
    // The first player body within range of a revive row's position, in the zones around it;
    // null for row 0, a row past the table or nobody in range.
    SNpc* FindNpcByPos(uint32_t reviveId, int32_t range);

    // ---- battles (zor_mapbattle.cpp); data slots 0 and 1 hold the points that change hands
    // when camp 1 or camp 2 wins, slot 2 is 1 for a cross-server battle, slot 3 nonzero lets a
    // cross-server battle of type 0 compute its points. Battlers are keyed by the player's name.
    struct SBattlerData {
        int32_t m_Prof = 0;
        int32_t m_KillCnt = 0;
        int32_t m_Score = 0;
        int32_t m_Side = 0;  // 1 camp 1 (body camp 1), 2 every other player
    };
    // The status a battle's end puts on its players: level 0 a win, 1 a loss, 2 a draw.
    static constexpr uint32_t kBattleResultStatus = 2678;
    static constexpr int32_t kBattleDraw = 2;
    void FormatForBattle(int32_t type, int32_t scoreKind) { SetBattleType(type, scoreKind); }
    void FormatForLeague() {}
    void BeginBattle();
    // 1 camp 1 won, 2 a draw, any other value camp 2 won.
    void EndBattle(int32_t result);
    // The battler entry of the player takes the kill count of his instance state.
    void RefreshPlayerBattle(int32_t playerIndex);
    static void BattlerRefresh(SBattlerData& entry, int32_t kills) { entry.m_KillCnt = kills; }
    const std::map<std::string, SBattlerData>& GetBattlers() const { return m_Battlers; }
    // The announcement of a battle's end: winners, string 2475, losers, string 2476, at most
    // 1023 characters.
    static std::string BattleAnnounceText(const std::string& winners, const std::string& losers);
    // ---- games, activities and statistics (zor_mapbattlegame.cpp)
    void BeginGame();
    void EndGame();
    // Lays out both sides' gift lists from the map's reward table.
    void GenGift();
    static constexpr int32_t kGiftSides = 2;
    static constexpr int32_t kGiftColors = 12;
    // The center's shared slots of the gift counters: kGiftCounterBase + (template - 1) x 3 + level,
    // so that templates 1..512 stay below the slots above kGiftCounterLast.
    static constexpr int32_t kGiftCounterBase = 5127;
    static constexpr int32_t kGiftCounterLast = 6662;
    uint32_t GetGiftColor(int32_t side, int32_t i) const;
    int32_t GetGiftStart(int32_t side) const { return side == 0 || side == 1 ? m_GiftStart[side] : 0; }
    // Every actor but gamers, dialogue actors, scene objects, the dead and the director dies
    // (without loot when noDrop is set, else credited to the first player); launcherless and
    // director missiles vanish.
    void GameEndKill(uint32_t noDrop);
    int32_t IsPlayerReadyGame() const;
    int32_t CanReplay() const;
    // The parent template's reward table, parameter and coin of the instance level; 0 on a map
    // that is not a game instance, from level 3 on or without the parent row.
    int32_t GetRwdMethordId() const;
    int32_t GetRwdParam() const;
    int32_t GetRwdCoin() const;
    void BeginActivity();
    void EndActivity();
    uint32_t GetGameBeginTime() const { return m_GameBeginTime; }
    uint32_t GetGameEndTime() const { return m_GameEndTime; }
    // Seconds from the game's begin to its end.
    int32_t GetGameProcInterval() const { return int32_t(m_GameEndTime - m_GameBeginTime); }
    void OnBossDead(SNpc* boss);
    const char* GetBossName() const { return m_BossName.c_str(); }
    uint32_t GetBossLifeSeconds() const { return m_BossKillSeconds; }
    // The statistics kept under the log template: the counters that players' actions raise
    // (money kind A is picked-up money, kind B picked-up bound money). 64-bit, so that many large
    // pick-ups never wrap; reported clamped to 32 bits.
    enum SMapStatCounter : int {
        kStatMoneyA = 0,
        kStatDropVal,
        kStatPickItems,
        kStatMoneyB,
        kStatDeaths,
        kStatMedicine,
        kStatOtherItems,
        kMapStatNum
    };
    void ModStatCounter(SMapStatCounter counter, int64_t delta) {
        if (counter >= 0 && counter < kMapStatNum) m_StatCounters[counter] += delta;
    }
    int64_t GetStatCounter(SMapStatCounter counter) const {
        return counter >= 0 && counter < kMapStatNum ? m_StatCounters[counter] : 0;
    }
    // The counters to the world statistics (the map is released).
    void ReportStatistics() const;

private:
    // The zones of V(z), direction order then z itself, that are not near other.
    template <class Fn>
    void ForViewNotNear(int32_t zone, int32_t other, Fn fn) const;
    // The zone and its existing neighbours in direction order.
    template <class Fn>
    void ForView(int32_t zone, Fn fn) const;
    bool IsNear(int32_t a, int32_t b) const;
    void FreeZones();

    int32_t m_Index = -1;
    uint32_t m_TemplateId = 0;
    uint32_t m_InstanceId = 0;
    uint32_t m_LiveSeconds = 0;
    int32_t m_InstanceLv = -1;
    int32_t m_InstanceMode = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_ZoneCols = 0;
    int32_t m_ZoneRows = 0;
    int32_t m_CurTotalZone = 0;
    uint32_t m_PlayerCount = 0;
    int32_t m_Data[kMapDataSlots] = {};
    int32_t m_PlayerIterZone = -1;  // zone of the map's player walk
    int32_t m_NpcIterZone = -1;     // zone of the map's actor walk
    std::string m_MapUUID;
    int64_t m_GainedExp = 0;
    int32_t m_MapType = 0;
    int32_t m_CreateVal[2] = {};  // read by the current-map message of players
    uint32_t m_SpecialFlags = 0;
    SLeagueObj* m_OwnerLeague = nullptr;
    // Only the entries below m_CurTotalZone are set and read: a new map block is not cleared.
    SZone* m_Zones[kMaxMapZones];
    SMapGeometry m_Geometry;  // without navigation on a map opened over an extent
    // One named timer; a stopped entry is erased at the next pass.
    struct SMapTimer {
        uint32_t m_Id = 0;
        uint32_t m_StartMs = 0;
        uint32_t m_IntervalMs = 0;
        uint32_t m_Shown = 0;
        uint32_t m_Fired = 0;
        int32_t m_Param = 0;
        uint32_t m_Stopped = 0;
    };
    void BroadcastTimer(const char* call, const SMapTimer& timer, uint32_t ms);
    // Sends the player (and his team on this world) to the channel with the most room: the
    // number of players sent, -1 when no channel has room.
    int32_t RecyclePlayer(SPlayer* player, int32_t (&room)[64]);
    // False (and the step logged) when the player no longer stands on this map.
    bool StillHere(const SPlayer* player, const char* step) const;
    std::map<std::string, SMapTimer> m_Timers;
    uint32_t m_TimerIdGen = 0;
    uint32_t m_EmptySeconds = 0;
    std::map<uint32_t, SMapTeamInfo> m_LocalTeams;
    int32_t m_Director = -1;
    int32_t m_OwnerPlayer = -1;
    uint32_t m_InstWrongReported = 0;
    uint32_t m_LeaveReqCnt = 0;
    int32_t m_BattleType = -1;
    int32_t m_BattleScoreKind = 0;
    int32_t m_GameState = 0;
    uint32_t m_OwnerType = 0;
    std::string m_Owner;  // unique id of the owning player or league
    uint32_t m_OwnTeam = 0;
    SCenterInstanceShrData* m_ShrData = nullptr;  // owned by the center's registration
    uint32_t m_Closing = 0;
    SMapSpawner m_Spawner;
    SMapTraper m_Traper;
    uint32_t m_FlagIdGen = 0;                      // last flag tracker id handed out
    std::map<uint32_t, SMapFlagTracker*> m_Flags;  // trackers of the world's pool, by id
    template <class... Values>
    void BroadcastCall(const char* name, Values... values);
    int32_t m_SyncVal = -1;
    uint32_t m_MovieId = 0;  // scene movie playing; 0 none
    int32_t m_MovieStopReqs = 0;
    uint32_t m_AudioId = 0;
    // Battles and games: the battlers by name, both sides' gift lists, the game's clock, the
    // boss's end and the statistics counters; reset at Init.
    void ResetGameState();
    // The live players of the map in zone order, taken before a walk that may change the zones.
    std::vector<SPlayer*> SnapPlayers() const;
    std::map<std::string, SBattlerData> m_Battlers;
    int32_t m_GiftStart[kGiftSides] = {};
    uint32_t m_GiftColor[kGiftSides][kGiftColors] = {};
    uint32_t m_GameBeginTime = 0;
    uint32_t m_GameEndTime = 0;
    uint32_t m_BossKillSeconds = 0;
    std::string m_BossName;
    int64_t m_StatCounters[kMapStatNum] = {};
    int32_t m_BarrierChkFlag = 0;  // the template's barrier style, read when the map opens
    int32_t m_AILimit = 0;         // the template's AI search limit, read when the map opens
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
