// SPlayerSet: the world's player module (client family 22, center id 3, database id 1). It
// maps the ids of this world's players to their pool slots, in ascending id order, creates
// and destroys their records in the player pool, runs their message routine on every pass
// and their 10 Hz tick, and spreads the automatic saving of all players over the seconds at
// three rates. World core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "player/zor_wplayerdbmgr.h"
#include "server/zor_efstat.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class IConnection;
class SCWPlayerShrData;
class SPlayer;

class SPlayerSet : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kPlayerSet;

    SPlayerSet();
    ~SPlayerSet() override;

    // Publishes the set as the script global "PlayerSet", runs the player preload script,
    // registers the 1 Hz and 10 Hz ticks and sets up the save cursors and samples.
    bool Init() override;
    // Runs "./scripts/player/preload.lua"; 1 when it ran.
    int32_t ReloadScripts();
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;
    void ProcessDbRet(IProcResult* result) override;

    // A new record in the pool for a role entering this world: 1, or 0 for an id of 0, no
    // name, no connection, an id already here or a full pool.
    int32_t Create(uint32_t playerId, const char* roleName, IConnection* connection, const char* roleUUID,
                   SCWPlayerShrData* shrData);
    // Registers a valid player whose transfer into this world completed, and attaches it.
    void Add(int32_t slotIndex);
    // Unregisters a player (detaching it first); the save cursors on it move on.
    void Remove(int32_t slotIndex);
    // Remove, then the record is destroyed and its slot freed.
    void Destroy(int32_t slotIndex);

    int32_t FindPlayerIdx(uint32_t playerId) const;
    SPlayer* FindPlayer(uint32_t playerId) const;
    SPlayer* FindPlayerByName(const char* roleName) const;
    // One shared cursor: players must not be removed while it walks; -1 at the end.
    int32_t BeginInterator();
    int32_t NextIterator();
    // The pool slots of the registered players, in no order, for walks that need none: a
    // slot leaves by the last one taking its place. Valid until the set changes.
    const std::vector<int32_t>& Slots() const { return m_Slots; }
    int32_t GetCount() const { return int32_t(m_Players.size()); }
    uint32_t GetPlayerNum() const { return uint32_t(m_Players.size()); }

    // Runs a script text on one player of this world (a center command); nothing when the
    // player is elsewhere.
    void PlayerExc(uint32_t playerId, const char* scriptText);
    // Shows a player of this world a server-to-client script call "Rp" (text1, text2, int1,
    // int2, value); nothing for a player elsewhere.
    void Rp(uint32_t toPlayerId, const char* text1, const char* text2, int32_t int1, int32_t int2,
            uint32_t value);
    void SendPlayerInfoTo(uint32_t value, const char* text1, const char* text2, int32_t int1, int32_t int2,
                          int32_t playerIndex);
    // Asks the center's player manager ("CPlayerMgr:Rp") about a text for a player; nothing for
    // no player or an empty text.
    void ReqInfo(SPlayer* player, const char* text);
    void BroadCastAllPlayer(const void* data, uint32_t length);
    // To a player here, or through the center (at most 6144 bytes) to the world holding it.
    void SendPackToPlayer(uint32_t playerId, const void* data, uint32_t length, int32_t flag);

    // The message routine of every player, in id order.
    void MsgRoutine();
    void TimeTrigger10FPS();
    void TimeTrigger1FPS();
    // One second's automatic save at each rate, run in this order: the per-player quota of
    // the rate's cycle.
    void ScheduleAutoSaveHighrate() { ScheduleAutoSave(kSaveHighRate); }
    void ScheduleAutoSaveNormalrate() { ScheduleAutoSave(kSaveNormalRate); }
    void ScheduleAutoSaveLoawrate() { ScheduleAutoSave(kSaveLowRate); }
    // The quota of a rate's pass for n players: n / max(I - 4, 1) + 1, with
    // I = max(k, min(k * maxPlayers / 2000, 3600)) for the rate's PlayerCfg key k.
    static int32_t AutoSaveQuota(int32_t players, int32_t key, int32_t maxPlayers);

    // View requests of one player (viewerId) for another player of this world: each finds the
    // viewed player (target) and hands the rest to that player's viewer facet; nothing for a
    // player elsewhere.
    void ViewItem(uint32_t viewerId, uint32_t target, uint32_t itemId);
    void ViewEquip(uint32_t viewerId, int32_t serverId, uint32_t target, int32_t mask, int32_t tag,
                   int32_t value);
    void ViewRide(uint32_t viewerId, uint32_t target, uint32_t rideId, int32_t c, int32_t d, int32_t e);
    // The last three arguments are not passed on.
    void ViewCreature(uint32_t viewerId, uint32_t target, uint32_t petId, int32_t, int32_t, int32_t);
    void ViewCreatureUUID(uint32_t viewerId, uint32_t target, const char* uuidText, int32_t, int32_t,
                          int32_t);
    void ViewPower(uint32_t viewerId, uint32_t target, int32_t b);
    // The center's answer to an activity-gift draw of a player of this world.
    void ProcessCenterDrawActivityRes(uint32_t playerId, int32_t result);
    // The score of a battle of type 0..3 (1v1, 5v5, practice 1v1, practice 5v5) between
    // scores a and b: ((1000 - rate) * max(k, 0)) / 1000 with k = PlayerCfg key 102 + type and
    // the won or lost rate of |a - b| from the battle predefined-score table; never below 0,
    // and 0 for another type or a difference without rates.
    static int32_t CalcBattleScore(int32_t type, int32_t scoreA, int32_t scoreB, int32_t won);

    // PlayerCfg key 12 + profession for a profession 0..4, else 0; the series is not used.
    static int32_t GetCommonCDTime(int32_t profession, int32_t series);

    // A write that had failed was queued again and the database took it (the player's
    // database manager tells); TimeTrigger1FPS logs the count once no write is failing.
    void NoteRetriedSaveLanded() { ++m_RetriedLanded; }

    // How long one client message of a family took (when center shared slot 6752 is on).
    void ProcClientMsgSample(int32_t family, int32_t slot, int32_t milliseconds) {
        m_Samples.PushData(family, slot, milliseconds);
    }

private:
    // The center's messages to a player of this world, by sub-id: a client message to pass on
    // (0), activity data for the gift facet (1), another player's equipment view (2).
    void ProcessCenterTransMsg(SPlayer& player, const uint8_t* data, int32_t length);
    void ProcessCenterActivityMsg(SPlayer& player, const uint8_t* data, int32_t length);
    void ProcessCenterViewEquipToMsg(SPlayer& player, const uint8_t* data, int32_t length);
    using SRegistry = std::map<uint32_t, int32_t>;

    SPlayer* Valid(int32_t slotIndex) const;
    void InitAutoSave();
    // The walk of one rate's cursor, saving that rate's dirty parts of up to the quota.
    void ScheduleAutoSave(SPlayerSaveRate rate);
    void List(int32_t slotIndex);
    void Unlist(int32_t slotIndex);

    SRegistry m_Players;  // player id -> pool slot
    SRegistry::iterator m_Cursor;
    SRegistry::iterator m_AutoSave[kSaveRateNum];
    std::vector<int32_t> m_Slots;   // the registered players' slots, densely
    std::vector<int32_t> m_SlotAt;  // pool slot -> its place in m_Slots, -1 when not there
    SEfSampleHelper m_Samples;
    uint32_t m_RetriedLanded = 0;  // retried writes taken since the backlog was last logged
};

// The calling world core's module; null off the world threads.
SPlayerSet* SGetPlayerSet();

// Shows a player entry playerStringIndex of the player string table as a system message.
void SWorldSendPlayerMsg(int32_t playerIndex, int32_t playerStringIndex);
