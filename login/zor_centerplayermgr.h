// SCenterPlayerMgr: the center module that owns every online player's center record (world
// message id 3, database id 2). It creates a record when a login session enters the game and
// removes it once the player has quit, finds players by id, name, unique id and account,
// chooses the least loaded world, takes the players' position and relay messages from the
// worlds, routes the records' database results, and runs the one-second pass that advances
// every record and spreads the saves over the seconds. Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "login/zor_cplayer.h"
#include "runtime/zor_blockalloc.h"
#include "runtime/zor_heaptrim.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "server/zor_servercore.h"

// Handlers of world message 3.
enum SCPlayerMgrWorldMsg : uint8_t {
    kWMsgSyncData = 0,
    kWMsgSyncPos = 1,
    kWMsgTransPack = 2,
    kWMsgTransViewEquipTo = 3
};
constexpr uint32_t kSyncDataLen = 20;
constexpr uint32_t kSyncPosLen = 24;
constexpr uint32_t kMaxRelayLen = 8191;
// Records visited by one pass of the save schedule.
constexpr uint32_t kSaveStepsPerPass = 20;

// The online players of one game id.
struct SGameRegestry {
    uint32_t online = 0;
};

class SCenterPlayerMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterPlayerMgr;

    ~SCenterPlayerMgr() override;

    // False without worlds or when the pool, the script global "CPlayerMgr" or the
    // one-second task cannot be set up.
    bool Init() override;
    void Unit() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessWorldMsg(uint32_t world, const uint8_t* msg, int32_t len) override;

    // The new record, logged in to the least loaded world; null when the pool is full, the
    // id or the name is already online, or no world takes the player.
    SCPlayer* Add(uint32_t playerId, const SAccountData& account, IConnection* conn, const char* uuid,
                  const char* name, uint32_t roleId, const SWorldPos& pos);
    void Remove(uint32_t playerId);

    SCPlayer* FindPlayer(uint32_t id) const;
    SCPlayer* FindPlayerByName(const char* name) const;
    SCPlayer* FindPlayerByUUID(const char* uuid) const;
    // The first online player in id order whose platform account id is accId; null when none.
    SCPlayer* FindPlayerByAccId(uint32_t accId) const;
    SCPlayer* FindPlayerByAccGame(const char* account, uint32_t gameId) const;
    // The online player of a platform account id and game id; null when none.
    SCPlayer* FindPlayerByPaymentInfo(uint32_t accountId, uint32_t gameId) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Players.size()); }
    // The sums of the per-world counts and of the game registry's counts.
    uint32_t GetInWorldsCount() const;
    uint32_t GetByGameCount() const;
    // Sets the login manager's limit of playing sessions.
    void ChgLgLine(uint32_t maxPlayers);
    // The scripts' exchange requests of an online player (the record's own requests).
    void ReqExchgSvr(uint32_t playerId, uint32_t map, int32_t x, int32_t y, int32_t z, uint32_t instance);
    void ReqExchgBackSvr(uint32_t playerId, uint32_t back);
    // The center scripts' operations on online players (zor_centerplayerscript.cpp): a command
    // run by every player's world, by the world of a player of a role name or UUID text, the
    // premium currency refreshed, a rename allowed ("SetRenameRole"), a twin-task notice to the
    // world, and the platform's activities and item use for the player.
    void GlobalExc(const char* command);
    void PlayerExc(const char* name, const char* command);
    void PlayerExcByUUID(const char* uuid, const char* command);
    void UpdateIB(const char* name);
    void ChgRename(const char* name);
    void NotiTwinTask(uint32_t playerId, uint32_t partnerId, uint32_t task, int32_t reason);
    void AcptActivity(uint32_t playerId, uint32_t activity, const char* text, int32_t n);
    void ReqActivityLs(uint32_t playerId, uint32_t kind);
    void PaymentUseItem(uint32_t playerId, const char* item, int32_t n);
    // The player's world is told the named player's mood text, level, profession and whether
    // that player is online (empty, 0, 0, 0 when not).
    void Rp(uint32_t playerId, const char* targetName);
    // The login manager's system state report.
    void DumpSys() const;
    // A recharge told to the online player of that account and game id as the platform's charge
    // answer tells it ("Me:OnIBRecharge()": the world reads the balance again); the amount is
    // only logged, nothing is credited.
    void TestCharge(const char* account, int32_t gameId, int32_t amount);
    // View requests of a world's player for a player of any world (zor_centerplayerview.cpp):
    // handed to the world holding the viewed player; nothing when it is not online here.
    void ViewItem(uint32_t viewerId, uint32_t ownerId, uint32_t itemId);
    void ViewEquip(uint32_t viewerId, uint32_t ownerId, int32_t mask, int32_t tag, int32_t value);
    void ViewEquipName(uint32_t viewerId, const char* roleName, uint32_t serverId, int32_t mask, int32_t tag,
                       int32_t value);
    // The cross-server road of a view by name: the war server's hand-over of a child's request to
    // the child named by the server id, and that child's delivery to the named player's world.
    void RmtViewEquipName(uint32_t viewerId, uint32_t viewerSvrId, const char* roleName, uint32_t serverId,
                          int32_t mask, int32_t tag, int32_t value);
    void ProcWarViewEquipName(uint32_t viewerId, uint32_t viewerSvrId, const char* roleName, int32_t mask,
                              int32_t tag, int32_t value);
    // Pet, mount and power views, by the target's id or name, forwarded with the target's id.
    void ViewCreature(uint32_t viewerId, uint32_t targetId, uint32_t petId, int32_t a, int32_t b, int32_t c);
    void ViewCreatureName(uint32_t viewerId, const char* targetName, uint32_t petId, int32_t a, int32_t b,
                          int32_t c);
    void ViewCreatureUUID(uint32_t viewerId, const char* targetName, const char* uuid, int32_t a, int32_t b,
                          int32_t c);
    void ViewRide(uint32_t viewerId, uint32_t targetId, uint32_t rideId, int32_t a, int32_t b, int32_t c);
    void ViewRideName(uint32_t viewerId, const char* targetName, uint32_t rideId, int32_t a, int32_t b,
                      int32_t c);
    void ViewEquipPower(uint32_t viewerId, uint32_t targetId, int32_t a);
    void RestartIterPlayer() { m_Iter = m_Players.begin(); }
    SCPlayer* NextIterPlayer();

    // The world (1..n) with the fewest players, the lowest id on ties; 0 without worlds.
    uint32_t FindFreeworld() const;
    uint32_t GetWorldCount(uint32_t world) const;
    void OnPlayerEnterWorld(SCPlayer* player, uint32_t world);
    void OnPlayerLeaveWorld(SCPlayer* player, uint32_t world);

    // The cross-server equipment view relay (zor_centerplayerrelay.cpp): a world's view for a
    // viewer on another server to the war server; on the war server a child's view to the
    // viewer's server; on the viewer's server to the viewer's world. Messages whose length
    // field passes what arrived, or that would not fit their relay, are dropped.
    void TransViewEquipTo(const uint8_t* msg, uint32_t len);
    // A world's message for the target player (u32 id at 2, cache flag at 6, message from 7):
    // relayed to the target's world, or through the target's cache when the flag is 0.
    void TransPack(SCPlayer* target, const uint8_t* msg, uint32_t len);
    // Byte 2 selects the handler; 0, the equipment view, is the only one.
    void ProcessGameSvrMsg(int32_t child, const uint8_t* msg, uint32_t len);
    void ProcessWarSvrMsg(const uint8_t* msg, uint32_t len);
    // War server: a view from a child goes to the viewer's server.
    void ProcessGSViewEquipTo(const uint8_t* msg, uint32_t len);
    // Game server: a view from the war server goes to the viewer's world.
    void ProcessWSViewEquipTo(const uint8_t* msg, uint32_t len);
    // The link to the war server is lost: every record hears it. A child server is lost (war
    // server): the players whose data lives on that child are kicked.
    void OnParentDisconnect();
    void OnChildSvrDisconnect(int32_t child);

    // The one-second pass at the millisecond clock's now: the records, the online-count report,
    // the cash-sale check, the save schedule and, after a large logout, the heap's trim.
    void TimeTrigger1FPS(uint32_t now);
    static void TimeTrigger1FPSInvoker(void* self);
    // A slice of the heap trim under way, on every pass of the fastest level.
    static void HeapTrimStepInvoker(void* self);
    // The save schedule of one pass: at most 20 cursor steps.
    void SaveSchedule();
    // The online count to the database and, with a payment client, the platform; the time of
    // the report is taken only when the platform was there.
    void ReportOnline(uint32_t now);
    // The cash-sale check's answer: each listed role that is online refreshes its premium currency.
    void OnCashCheckRet(IProcResult* result);

private:
    using Index = std::map<uint32_t, SCPlayer*>;

    void Free(SCPlayer* player);

    SMiniBlockAlloc m_Pool;
    uint32_t m_PoolCreated = 0;
    // Also collects the center's script garbage and trims its script allocator's pools.
    SHeapTrimmer m_HeapTrim{SCollectCoreScriptStep, STrimCoreScriptPoolStep};
    Index m_Players;
    Index::iterator m_Iter = m_Players.end();
    Index::iterator m_SaveCursor = m_Players.end();
    std::map<std::string, SCPlayer*> m_Names;
    std::map<std::string, SCPlayer*> m_UUIDs;
    uint32_t m_SaveStagger = 0;
    std::map<uint32_t, SGameRegestry> m_GameRegistry;  // by game id
    std::vector<uint32_t> m_WorldCounts;
    uint32_t m_PayReportTime = 0;  // milliseconds of the last online-count report
    uint32_t m_CashCheckTime = 0;  // milliseconds of the last cash-sale check
};

// The center core's module; null without a center core. Center thread.
SCenterPlayerMgr* SGetCenterPlayerMgr();
