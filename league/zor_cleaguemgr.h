// SCLeagueMgr: the center's league module (database-result id 10, no world message id). It owns
// every league loaded on the center in a block pool, finds them by id or by name, loads a league
// on demand (for a member at once registered, by name once the row answers), tells every world
// when a league comes and goes, runs each league's one-second work, unloads leagues nobody uses
// once no world holds them any more, deletes leagues whose upkeep ran out one per 20-second pass,
// and routes the league database results. It publishes itself to the center's scripts as
// "CLeagueMgr" and holds the settings its leagues read. Center core thread only.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "league/zor_cleagueibstores.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleaguesettings.h"
#include "league/zor_cleaguesort.h"
#include "league/zor_leaguestatus.h"
#include "league/zor_leaguewar.h"
#include "runtime/zor_blockalloc.h"
#include "runtime/zor_bytecodecfwd.h"
#include "server/zor_efstat.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCPlayer;

class SCLeagueMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCLeagueMgr;

    static constexpr uint32_t kDeletePassMs = 20000;
    enum SDelState : uint32_t { kDelWaiting = 2, kDelIssued = 3, kDelDone = 4 };

    struct SLeagueDelInfo {
        char name[17] = {};
        uint32_t state = kDelWaiting;
    };
    // Registry key: the league id compared as its 50 raw bytes.
    struct SLeagueKey {
        char id[50] = {};
        explicit SLeagueKey(const char* text);
        bool operator<(const SLeagueKey& o) const { return std::memcmp(id, o.id, sizeof id) < 0; }
    };
    using SRegistry = std::map<SLeagueKey, SCLeagueObj*>;

    ~SCLeagueMgr() override;

    bool Init() override;
    void Unit() override;
    void NotifyShutdown() override { m_Activity.NotifyShutdown(); }
    void ProcessDbRet(IProcResult* result) override;

    // ---- lookups
    SCLeagueObj* FindLeague(const char* id) const;
    bool HaveLeague(const char* id) const { return FindLeague(id) != nullptr; }
    SCLeagueObj* FindLeagueByName(const char* name) const;
    SLeagueDelInfo* FindDelLeague(const char* id);
    static int32_t GetLandAreaByMapTmpId(uint32_t mapTmpId);
    static uint32_t GetMapTmpIdByLandArea(int32_t area);
    static int32_t GetScoreIdByScoreIdx(int32_t idx);

    // ---- league life
    SCLeagueObj* RequireLeague(const char* id, const char* name, uint32_t sync, int32_t loadKind,
                               uint32_t playerId, const uint8_t* extra, uint32_t extraLen);
    void AbandonLeague(SCLeagueObj* league);
    void SyncLeagueReg(const char* id, SCLeagueObj* league);
    void PreAbandonLeague(SCLeagueObj* league);
    void DeleteLeague(const char* id, const char* name);
    SCLeagueObj* GetLeagueQueryer(SCPlayer* player, const char* id);

    // ---- league statuses: records of the status pool, ids from the serial (never 0)
    SLeagueStatus* RequireStatus(uint32_t& id);
    void AbandonStatus(SLeagueStatus* status);
    bool ReloadScripts();

    // ---- script requests with logic of their own (zor_cleaguejoin.cpp)
    void RspCrt(uint32_t playerId, const char* leagueName, const char* declaration);
    void GMRspCrt(uint32_t playerId, const char* leagueName);
    // A league not loaded is loaded first; the same checks run when it has loaded.
    void RspApply(uint32_t playerId, const char* leagueName, const char* reason);
    void RspRespond(uint32_t playerId, const char* leagueName);
    void RspReplyInvite(uint32_t playerId, const char* leagueName, const char* inviterName);
    void RspLgActive(uint32_t playerId, const char* leagueName);
    // A player joined a league: his join status now, or at his next login.
    void NotifyJoinLeagueEvent(const char* roleName);
    // Stores the command that gives an offline role a status at its next login (the role's
    // name as an escaped literal).
    static void SaveStatusForLogin(const char* roleName, int32_t status);
    void ModCurProgress(const char* leagueUuid, int32_t delta);
    static constexpr int32_t kApplyInMax = 99;  // more held join applications refuse a new one

    // ---- house moves and game-master answers (zor_cleaguehouse.cpp)
    // A pending move of a member's house to a new land; the league is kept by id, so a move
    // whose league has gone is dropped.
    struct SChgHouseCache {
        char leagueId[50] = {};
        char memberName[17] = {};
        uint32_t mapTmpId = 0, instanceId = 0, landId = 0;
    };
    void PushChgHouseCache(const char* landKey, SCLeagueObj* league, const char* memberName, uint32_t mapTmpId,
                           uint32_t instanceId, uint32_t landId);
    void ExcChgHouse(const char* landKey);
    const std::map<std::string, SChgHouseCache>& GetHouseMoves() const { return houseMoves; }

    // ---- requests handed to the player's facet or league (zor_cleaguerequests.cpp)
    void RspApplyLeader(uint32_t playerId);
    void RspApplyLand(uint32_t playerId, uint32_t landId, int32_t area);
    void RspCancelResp(uint32_t playerId);
    void RspQuit(uint32_t playerId, const char* reason);
    void RspKick(uint32_t playerId, const char* name, int32_t view);
    void RspInvite(uint32_t playerId, const char* name, const char* text);
    void RspInviteRsp(uint32_t playerId, const char* name, const char* text);
    void RspTrfLeader(uint32_t playerId, const char* name, int32_t view);
    void RspResign(uint32_t playerId, int32_t view);
    void RspPromotMem(uint32_t playerId, const char* name, int32_t view);
    void RspDemotMem(uint32_t playerId, const char* name, int32_t view);
    void RspModPosName(uint32_t playerId, const char* text, const char* name0, const char* name1, const char* name2,
                       const char* name3, const char* name4);
    void RspModPosPower(uint32_t playerId, int32_t position, uint32_t mask);
    void RspModBulletin(uint32_t playerId, const char* leagueUuid, const char* text);
    void RspModDeclaration(uint32_t playerId, const char* leagueUuid, const char* text);
    void RspModLgName(uint32_t playerId, const char* leagueUuid, const char* text);
    void RspSetTax(uint32_t playerId, int32_t rate0, int32_t rate3, int32_t rate2);
    void RspWarLimit(uint32_t playerId, int32_t position, int32_t contribution, int32_t level);
    void RspBuild(uint32_t playerId, int32_t type);
    void RspCancelBuild(uint32_t playerId);
    void RspDisSkill(uint32_t playerId, uint32_t skill);
    void RspCalDisSkill(uint32_t playerId);
    // A store the world already took (gold, or premium currency through the platform) for the
    // league leagueUuid of the role roleName. The online player's facet checks and stores it; with
    // the player's record gone it is stored to the league by id all the same, and gold the loaded
    // league cannot take whole goes back to the role by mail. Premium currency is stored whole or
    // not at all: a league not loaded here takes it by its row, and what no league takes goes back
    // to the account accountId.
    void RspStoreIB(uint32_t playerId, int32_t amount, const char* leagueUuid, const char* roleName,
                    uint32_t accountId);
    void RspStoreGold(uint32_t playerId, int32_t amount, const char* leagueUuid, const char* roleName);
    void RspStoreSilver(uint32_t playerId, int32_t amount);
    void RspFetchSilver(uint32_t playerId, int32_t amount);
    void RspRecHouse(uint32_t playerId, const char* name, int32_t view);
    void RspCancelApplyLeader(uint32_t playerId);
    void RspCleanAppLand(uint32_t playerId);
    void RspCleanAppIn(uint32_t playerId);
    void RspReplyApplyLand(uint32_t playerId, uint32_t accept, int32_t operation, const char* applicantName);
    void RspReplyApplyIn(uint32_t playerId, uint32_t accept, int32_t operation, const char* applicantName);
    void RspSrhAppIn(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin, int32_t sortKey,
                     int32_t direction);
    void RspSrhAppLand(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin, int32_t sortKey,
                       int32_t direction);
    void RspSrhLandAppPly(uint32_t playerId, const char* leagueUuid, int32_t landId, int32_t area);
    void RspSrhAppLeader(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin);
    void RspSrhMem(uint32_t playerId, const char* leagueName, uint32_t listKind, uint32_t coreOnly, int32_t count,
                   int32_t begin, int32_t sortKey, int32_t direction);
    void RspSrhQuitMem(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin, int32_t sortKey,
                       int32_t direction);
    void RspSrhStatistic(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin, int32_t sortKey,
                         int32_t direction, int32_t timeType);
    void RspSrhCourse(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin);
    // A league not loaded takes the player to area 0, spot 1 once it has loaded.
    void RspToLgMap(uint32_t playerId, const char* leagueName, int32_t area, uint32_t spot);
    void RspToSelfHouse(uint32_t playerId, const char* leagueUuid, uint32_t spot);
    void ModStatistic(uint32_t playerId, int32_t kind, int32_t delta);
    void ChgSyncAttr(uint32_t playerId, int32_t index, uint32_t value, uint32_t sendToWorld);
    void AddPray(uint32_t playerId, uint32_t group, uint32_t id);
    void RmvPray(uint32_t playerId, uint32_t group, uint32_t id);
    void SetLgUnaryAttr(const char* leagueUuid, int32_t attr, int32_t value);
    void ModLgUnaryAttr(const char* leagueUuid, int32_t attr, int32_t delta);
    void ResetCacheMemName(const char* newName, const char* oldName, const char* leagueUuid);
    void GMDoMaintain(const char* leagueName);
    // A league-wide status by league id: added for persist ms (negative: never ends), or every
    // live one of the template ended.
    void AddStatus(const char* leagueUuid, uint32_t templateId, int32_t persist);
    void RmvStatus(const char* leagueUuid, uint32_t templateId);
    // The league tasks of the player's usable league: the leader publishes and reorders, a
    // member completes.
    void RspPubTask(uint32_t playerId, uint32_t taskId);
    void RspChgTaskPos(uint32_t playerId, uint32_t taskIdA, int32_t taskIdB);
    void RspCompLgTask(uint32_t playerId, uint32_t taskId);

    // ---- the league war (zor_cleaguewar.cpp): players' and scripts' requests, the war server's
    // remote requests (their child taken from the link), rewards and signup money
    void RspSignWar(uint32_t playerId, const char* leagueName, int32_t money, uint32_t isContinue);
    void RemoteRspSignWar(uint32_t srcSvrId, const char* leagueName, const char* leagueUuid, int32_t money,
                          int32_t score, const char* roleName, uint32_t isContinue);
    void ProcRecvWarSignup(const char* leagueUuid, const char* leagueName, int32_t money, int32_t score,
                           const char* roleName, uint32_t srcSvrId, uint32_t isContinue, uint32_t ok);
    void RspToWarMap(uint32_t playerId);
    void RemoteRspToWarMap(uint32_t srcSvrId, const char* leagueName, const char* roleName);
    void RspSrhWarSign(uint32_t playerId, int32_t maxCount, int32_t start);
    void RspSrhWarAgainst(uint32_t playerId, int32_t level, int32_t tag);
    void RspSrhWarRank(uint32_t playerId, int32_t level);
    void SetLgWarWinGroup(const char* leagueName, int32_t winnerValue, int32_t loserValue);
    void WarRewardLeague(const char* leagueName, int32_t warLevel, int32_t rank, uint32_t giveItems,
                         uint32_t giveLeader);
    void WarRewardOfflineLeague(const char* leagueName, int32_t warLevel, int32_t rank, uint32_t giveItems,
                                uint32_t giveLeader);
    void ClearWarSignupMoney(const char* leagueUuid);
    void ReturnWarSignupMoney(const char* leagueUuid, int32_t amount);
    void ClearLeagueWarInfo() { m_Activity.ClearLeagueWarInfo(); }
    void GMSetFixOrderEnable(uint32_t value) { m_Activity.GMSetFixOrderEnable(value); }
    void GMSetFixPassTime(uint32_t time) { m_Activity.CurFixPassTime = time; }
    void GMFixBeginLeagueWar(int32_t series) { m_Activity.GMFixBeginLeagueWar(uint32_t(series)); }
    void GMFixAgainstWarInfo(int32_t series) { m_Activity.GMFixAgainstWarInfo(uint32_t(series)); }
    void GMOutputLeagueWarState() const { m_Activity.GMOutputLeagueWarState(); }
    void GMGetLeagueWarInfo() const { m_Activity.GMGetLeagueWarInfo(); }
    // The signup decision where the war runs: a society code, 0 accepted.
    int32_t DoSignWar(uint32_t srcSvrId, const char* leagueName, const char* leagueUuid, int32_t money,
                      int32_t score, uint32_t isContinue);
    // Whether a member of the league may enter its war map now: a society code, 0 with the
    // instance and the side.
    int32_t ChkFetchWarData(const char* leagueName, uint32_t& instance, int32_t& group) const;
    // A league war message of the war server (the link's kind 5).
    void ProcessLgWarInfo(const uint8_t* data, uint32_t length);
    void OnChangeSeverID(uint32_t oldId, uint32_t newId);
    void OnChildSvrConnect(int32_t child) { m_Activity.OnChildSvrConnect(child); }
    SLeagueActivity& GetActivity() { return m_Activity; }

    // ---- list sorting and paging into the work buffers (overwritten by the next call)
    static constexpr size_t kMemberSortRoom = 200;
    static constexpr size_t kApplySortRoom = 100;
    const std::vector<const SLeagueApplyInInfo*>& GetApplyInSortResult(
        const std::map<int32_t, SLeagueApplyInInfo>& applies, int32_t count, int32_t begin, int32_t sortKey,
        int32_t direction);
    const std::vector<const SLeagueApplyLandInfo*>& GetApplyLandSortResult(
        const std::map<int32_t, SLeagueApplyLandInfo>& applies, int32_t count, int32_t begin, int32_t sortKey,
        int32_t direction);
    // Sorts the list itself with the leader rule, then keeps the page.
    static void GetApplyLeaderSortResult(std::vector<SLeagueApplyLeaderHelpInfo>& list, int32_t count,
                                         int32_t begin);
    const std::vector<const SLeagueMemInfo*>& GetMemSortResult(const std::map<std::string, SLeagueMemInfo>& members,
                                                               uint32_t coreOnly, int32_t count, int32_t begin,
                                                               int32_t sortKey, int32_t direction, int32_t& total,
                                                               int32_t period);
    const std::vector<SLeagueCoreMemInfo>& GetCoreMemSortResult(const std::map<std::string, SLeagueMemInfo>& members);
    // Sorts the list itself (it keeps the new order), then copies the page.
    const std::vector<SLeagueQuitMemInfo>& GetQuitSortResult(std::vector<SLeagueQuitMemInfo>& quit, int32_t count,
                                                             int32_t begin, int32_t sortKey, int32_t direction);

    // ---- the one-second work
    static void TimeTrigger1FPS(void* self);
    void LeagueCircleHandle();
    void DelLeagueCircleHandle();

    // The settings the leagues read, filled from the tables by Init and again by the 1-s pass
    // after a table was replaced; a test may set them after Init.
    SCLeagueSettings& Settings() { return m_Settings; }
    const SCLeagueSettings& Settings() const { return m_Settings; }
    // The millisecond clock of the leagues (null: SGetMilliSecondes).
    void SetClock(SMilliClock clock) { m_Clock = clock; }
    uint32_t NowMs() const;
    const SRegistry& GetLeagues() const { return m_Leagues; }
    uint32_t GetLeagueSerial() const { return leagueSerial; }
    // The funds a gold store of amount adds (whole units of 1000 gold at the settings' rate).
    static int64_t GoldStoreValue(int32_t amount);
    // The part of a gold store of amount the league's funds hold under its coffers' limit: all of
    // it when every unit fits, else the whole units that fit; the rest goes back to the role.
    static int32_t GoldStoreHeld(const SCLeagueObj& league, int32_t amount);
    // The funds a premium store of amount adds.
    static int64_t IBStoreValue(int32_t amount);
    // Adds added to a loaded league's funds when they take it whole under the coffers' limit and
    // the bound; false (nothing changed) otherwise.
    static bool AddToFunds(SCLeagueObj& league, int64_t added);
    // Gives a premium store of amount that no league took back to the account accountId (the
    // role roleName): the account is credited here, the role is told the store was refused, and a
    // world holding the role shows the balance again and takes back the store's contribution.
    void GiveBackIB(uint32_t accountId, const char* roleName, int32_t amount);

private:
    // Asks the row of a league not loaded here to take a premium store whole (its answer gives a
    // store surely not taken back); false when the request cannot be queued.
    bool StoreIBToRow(const char* leagueUuid, int32_t amount, uint32_t accountId, const char* roleName);
    void ProcDBStoreIB(IProcResult* result);
    // Shows the account's player, when online, that the store was refused, and has her world
    // take back the amount given back to her account (none when 0).
    void TellGivenBackIB(uint32_t accountId, int32_t amount);
    void LostStore(const char* leagueUuid, const char* roleName, int32_t amount);
    // The steps the four load completions share (registration, the league's load, its caches):
    // the online player of the context, or null; league null when the load found no league.
    SCPlayer* ProcDBToLoad(IProcResult* result, uint8_t sub, SCLeagueObj*& league);
    void ProcDBToLgMap(IProcResult* result);
    void ProcDBToRspond(IProcResult* result);
    void ProcDBToSrhMem(IProcResult* result);
    void ProcDBToApply(IProcResult* result);
    void ProcDBToDelete(IProcResult* result);
    void ProcDBApplyOflOp(IProcResult* result);
    void ProcDBGMTrfLeader(IProcResult* result);
    void ProcDBRemoveMember(IProcResult* result);
    // The last step of a load to apply: the league's checks, then the player's application.
    void ApplyToLoaded(SCPlayer* player, SCLeagueObj* league, const char* reason);
    // Step 4 of a load by name: the league's member, former-member and history loads; a load for
    // a member query carries the page the player asked for into the member load.
    void QueryCaches(SCLeagueObj* league, uint8_t sub, uint32_t playerId, SByteReader& ctx);
    // The league a load context names when it is still pending here; null otherwise.
    SCLeagueObj* TakePending(const uint8_t* ctx, uint32_t length);
    // Registers a loaded league; one already registered under its id wins and the new one goes.
    SCLeagueObj* Register(SCLeagueObj* league);
    // One league's turn in the pass when its second is not a quiet one.
    void PassLeague(SRegistry::iterator entry);
    bool ChkDeleteOpTime();
    // Loads the settings when the tables they come from are not the ones last loaded.
    void RefreshSettings();
    uint32_t NextSerial();

    SMiniBlockAlloc leaguePool;
    SMiniBlockAlloc statusPool;
    uint32_t statusSerial = 0;
    SRegistry m_Leagues;
    // The registry in its order as the one-second pass walks it, rebuilt after the registry
    // changed; the cursor is the pass's position in it.
    struct SPassTurn {
        SRegistry::iterator entry;
        SCLeagueObj* league;  // entry's league, read without visiting the registry's node
    };
    std::vector<SPassTurn> m_PassOrder;
    bool m_PassStale = true;
    size_t leagueCursor = 0;
    std::map<SLeagueKey, SLeagueDelInfo> deleteQueue;
    std::map<SCLeagueObj*, uint32_t> m_Pending;  // loads by name not answered yet, by object
    uint32_t leagueSerial = 0;
    uint32_t lastDeletePassMs = 0;
    std::vector<const SLeagueMemInfo*> memberSortBuffer;
    std::vector<SLeagueCoreMemInfo> coreMemberResult;
    std::vector<SLeagueQuitMemInfo> quitMemberResult;
    std::vector<const SLeagueApplyInInfo*> applyInSortBuffer;
    std::vector<const SLeagueApplyLandInfo*> applyLandSortBuffer;
    std::map<std::string, SChgHouseCache> houseMoves;  // by land key (the member's role id)
    SCLeagueSettings m_Settings;
    std::array<const void*, 6> m_SettingsFrom{};  // SCLeagueSettings::Sources() at the last Load
    SMilliClock m_Clock = nullptr;
    SLeagueActivity m_Activity;
    SCLeagueIBStores m_IBStores;  // premium stores sent to rows, until their answer
};

// The center core's module; null without a center core. Center thread.
SCLeagueMgr* SGetCenterLeagueMgr();
