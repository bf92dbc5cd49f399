// SBattleRaceMgr: the world's battle race module (center id 17, database id 12), the world's end of
// the tournament that lives on the center, published to the world's scripts as "BRMgr" so that the
// center's script calls land in it. It hands the center's calls for a player to that player's
// battle race facet, opens the world side of a finals match hosted here, turns the center's and
// the database's rankings into client messages of family 143, reports the match results of the
// race maps to "CBRMgr" and counts the spectators of each finals match in the shared block. A
// call for a player not on this world, a sub id it does not know and a failed database result
// are dropped, but for a give-back, which goes back to the center. It keeps no state of its own. World core
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class IProcResult;
class SItem;
class SPlayer;

class SBattleRaceMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kBattleRaceMgr;

    // Slots of the center's shared block the module reads and writes.
    static constexpr int32_t kSlotState = 6735;
    static constexpr int32_t kSlotSubState = 6736;
    static constexpr int32_t kSlotWeek = 6738;
    static constexpr int32_t kSlotRound = 6739;
    static constexpr int32_t kSlotQualifyTotal = 6740;
    static constexpr int32_t kSlotWatchers = 6742;  // + 2 x against + watch type
    enum SState : int32_t { kFree = 0, kQualify = 1, kDrawLots = 2, kFinals = 3 };

    ~SBattleRaceMgr() override;
    // Publishes the module as "BRMgr"; false without a script state.
    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // ---- the center's calls for one player, handed to the player's facet
    void ProcSignSuc(uint32_t playerId, int32_t races);
    void ProcPlyOpCost(uint32_t playerId, int32_t round, int32_t against, int32_t group, int32_t type,
                       int32_t count);
    void ProcPlyOpSuc(uint32_t playerId, int32_t round, int32_t against, int32_t group, int32_t kind,
                      int32_t count);
    void ProcWagerCost(uint32_t playerId, int32_t round, int32_t against, int32_t group, int32_t type,
                       int32_t amount);
    void ProcWagerSuc(uint32_t playerId, int32_t round, int32_t against, int32_t group, int32_t currency,
                      int32_t pool);
    void ProcEnterWCost(uint32_t playerId, int32_t against, int32_t type);
    void ProcRecWAward(uint32_t playerId, int32_t vouchers, int32_t bindMoney);
    // The center's give-back for the role roleId (named name) on player playerId. One the world
    // cannot give (the player left meanwhile, or the id is another role's by now) goes back to
    // the center (CBRMgr:RspPayBackFailed), which stores it for the role's next login.
    void ProcPayBack(uint32_t playerId, int32_t kind, int32_t paid, int32_t bound, const char* roleId,
                     const char* name);
    void ProcDLResult(uint32_t playerId, uint32_t value, int32_t result);
    void NtyFinalsEnter(uint32_t playerId, int32_t seconds);

    // ---- the center's calls for the whole world
    // Every player of this world hears the tournament state.
    void ProcBdState(int32_t state);
    // The world hosting the finals instance names its groups and marks its director with the
    // round and the against index; other worlds do nothing.
    void RecvOpenBRMap(uint32_t instanceId, int32_t round, int32_t against, const char* group1,
                       const char* group2);
    // The center's new battle scores for every player of this world: with the season flag the
    // players hear of the season change; with the cross flag the score becomes their cross score
    // (its season stamp refreshed), else their battle score.
    void ArrangeBattleRank(int32_t score, int32_t cross, int32_t season);

    // ---- the race maps' results, reported to "CBRMgr"
    void SetQualifyWinGroup(const char* winner, const char* loser);
    void SetFinalsWinGroup(int32_t round, const char* group1, int32_t wins1, const char* group2,
                           int32_t wins2);
    void SetFinalsCombatVal(const char* group1, int32_t combat1, const char* group2, int32_t combat2);

    // ---- spectator counters of the shared block (against 0..3, watch type 0..1)
    int32_t GetCurEnterMemCnt(uint32_t against, uint32_t type) const;
    void ModCurEnterMemCnt(uint32_t against, uint32_t type, int32_t delta);
    bool IsLimitCurEnterMemCnt(uint32_t against, uint32_t type) const;

    // ---- the settings the facet and the scripts read
    int32_t GetWatchCostIB(uint32_t type) const;
    int32_t GetFinalsWatchMaxCnt(uint32_t type) const;
    int32_t GetLostWagerPro() const;
    int32_t GetWinWagerMinPro() const;
    // The premium price of one flower (type 0) or egg (type 1); 0 otherwise.
    int32_t GetPlayerOpCostIB(uint32_t type) const;
    bool CurIsLastWeek() const;
    // The award item of a finals place 0..7 with its bound flag; null above 7 or for an item
    // text the item manager does not know.
    SItem* GetAwardItem(uint32_t place) const;
    bool ChkShowEffect(int32_t round) const;
    bool ChkFinalsSort() const;

private:
    void ProcessCenterSrhBattleRank(const uint8_t* data, size_t length);
    void ProcessCenterSrhOpRank(const uint8_t* data, size_t length);
    void ProcessCenterSrhFinalsAgainst(const uint8_t* data, size_t length);
    void ProcessCenterSrhFinalsRaceInfo(const uint8_t* data, size_t length);
    void ProcessDbSrhQR(IProcResult* result, SPlayer* player);
    void ProcessDbSrhOPR(IProcResult* result, SPlayer* player);

    using SCenterHandler = void (SBattleRaceMgr::*)(const uint8_t*, size_t);
    static const SCenterHandler m_CenterProtocolProcess[4];
};

// The calling world core's module; null off the world threads.
SBattleRaceMgr* SGetBattleRaceMgr();
