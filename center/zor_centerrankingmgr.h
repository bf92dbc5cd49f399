// SCenterRankingMgr: the center's point ranking module (database id 12, script global "CRankMgr"). The
// database computes and keeps the point rankings; this module drives them from one place: one ranking of
// the point-rank table rebuilt per 20-second step (the worlds then reload it), one point type cleaned an
// hour, the weekly ranking rewards mailed (progress in global task values 1 and 2), the rank statues
// refreshed, the battle score season renewed (values 15 and 16), a nightly snapshot of the
// server-opening rankings written to the game log, and a player's recharge ranking query relayed to the
// payment platform. It keeps only the refresh versions, which start again at a restart. Center core
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

struct _ZOR_PaymentRoleRankData;

// The refresh state of one rank type: its version (1 at the first refresh, +1 at every later
// refresh or clear, sent to the worlds with it) and the moment of its last refresh.
struct SCCacheRankRefTime {
    uint16_t version;
    uint32_t lastRefresh;
};

class SCenterRankingMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterRankingMgr;

    // The recharge ranking answer to the player's world: module 12, kind 4, at most kMaxCostRank
    // entries.
    static constexpr uint32_t kCostRankMsgLen = 156;
    static constexpr uint32_t kMaxCostRank = 5;
    static constexpr uint32_t kCostRankEntryLen = 29;
    static constexpr uint8_t kWorldRankModule = uint8_t(zormodule::kWorldRankingMgr.centerId);
    static constexpr uint8_t kCostRankAnswer = 4;
    // The shared recharge-ranking slot the scripts write; the switch reaches the database only
    // while it is non-zero.
    static constexpr uint32_t kChargeRankSlot = 6733;
    // Global task values: the last completed weekly gains, the next rank list of the running gains,
    // the last season arrangement and the season counter.
    static constexpr uint32_t kGainsDoneVal = 1;
    static constexpr uint32_t kGainsListVal = 2;
    static constexpr uint32_t kSeasonDoneVal = 15;
    static constexpr uint32_t kSeasonCountVal = 16;
    // The global function switch of the server-opening snapshot.
    static constexpr uint32_t kSnapshotSwitch = 42;
    // The recharge ranking's rank type, refreshed by its own procedure.
    static constexpr uint32_t kChargeRankType = 3;
    // The seconds of the hourly point clean and the default of GMRefreshPoint.
    static constexpr int32_t kCleanSeconds = 604800;

    // Database result kinds (context byte 1).
    enum SDbKind : uint8_t { kDbStatue = 0, kDbGains = 1, kDbRefresh = 2, kDbClearAll = 3, kDbSnapshot = 4 };
    static constexpr uint32_t kStatueCtxLen = 6;
    static constexpr uint32_t kGainsCtxLen = 44;
    static constexpr uint32_t kRefreshCtxLen = 8;
    static constexpr uint32_t kSnapshotCtxLen = 23;

    ~SCenterRankingMgr() override;
    // Clears the counters and cursors, publishes "CRankMgr" and registers the once-a-second tick;
    // false when either fails.
    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;

    // Script methods of "CRankMgr".
    // Asks for the first places of the statue score types (58, 4, 39, 55).
    void RankRefStatue();
    // Lets the weekly gains run again in this week's gains hour.
    void GMRankGains();
    // Cleans the points of row `row` (1-based; row 1 outside the table) older than seconds.
    void GMRefreshPoint(int32_t row, int32_t seconds);
    // Passes the recharge ranking switch to the database while the shared slot allows it; whether
    // it was queued.
    bool SetChargeRankSwitch(uint32_t on);
    // The recharge ranking query of an online player (the worlds' "CRankMgr:RspSrhCostRank").
    void RspSrhCostRank(uint32_t playerId);
    // Renews the battle score season: once a calendar month unless forced.
    void ArrangeBattleRank(int32_t force, int32_t notify);

    // The game-master operations on the rankings.
    void GMClearAllPoint();
    void GMClearAllPointRank();
    void GMClearPoint(int32_t n);
    // Refreshes row n (1-based) of the point-rank table at once.
    void GMRankRefresh(int32_t n);

    // The platform's purchase ranking for the player: the first kMaxCostRank records to his
    // world; nothing when the player is offline or count promises records that are missing.
    void OnSrhCostRankResult(uint32_t playerId, uint32_t value, const _ZOR_PaymentRoleRankData* records,
                             uint32_t count);

    // The once-a-second tick (gains, statues, clean, refresh, snapshot).
    void TimeTrigger1FPS();
    // The refresh state of a rank type, null when not refreshed since the start.
    const SCCacheRankRefTime* GetRefreshState(uint32_t rankType) const;

private:
    void StepGains();
    void StepRefresh();
    void CleanRow(int32_t row, int32_t seconds);
    void StepSnapshot();
    // Queues the gains request of a score type when its reward row pays; whether it asked.
    bool AskGains(int32_t scoreType, int32_t gainsId, const char* listName, const char* label);
    void OnStatue(IProcResult* result);
    void OnGains(IProcResult* result);
    void OnRefresh(IProcResult* result);
    void OnClearAll();
    void OnSnapshot(IProcResult* result);

    int32_t m_Seconds = 0;
    int32_t m_RefreshRow = 0;
    int32_t m_CleanRow = 0;
    int32_t m_SnapshotDay = 0;
    std::set<int32_t> m_GainedTypes;
    std::map<uint32_t, SCCacheRankRefTime> m_RefreshCache;
};

// The center core's module; null without a center core. Center thread.
SCenterRankingMgr* SGetCenterRankingMgr();
