// SCenterRankingMgr: the center's ranking module (database id 12, script global "CRankMgr"). It
// answers a player's recharge ranking query: the query goes to the payment platform through the
// login module, and the platform's purchase ranking goes back to the player's world. Center core
// thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

struct _ZOR_PaymentRoleRankData;

class SCenterRankingMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    // The answer to the player's world: module 12, kind 4, at most kMaxCostRank entries.
    static constexpr uint32_t kCostRankMsgLen = 156;
    static constexpr uint32_t kMaxCostRank = 5;
    static constexpr uint32_t kCostRankEntryLen = 29;
    static constexpr uint8_t kWorldRankModule = 12;
    static constexpr uint8_t kCostRankAnswer = 4;
    static constexpr uint32_t kChargeRankSlot = 6733;

    ~SCenterRankingMgr() override;
    // Publishes the module as the script global "CRankMgr"; false without a script environment.
    bool Init() override;

    // The recharge ranking query of an online player (the worlds' "CRankMgr:RspSrhCostRank").
    void RspSrhCostRank(uint32_t playerId);
    // The game-master operations on the rankings: refresh the statues, refresh one ranking,
    // clear one kind of points, all points, all point rankings. The rankings are held by the
    // ranking database; these keep nothing of their own.
    void RankRefStatue() {}
    void GMRankRefresh(uint32_t /*kind*/) {}
    void GMClearPoint(uint32_t /*kind*/) {}
    void GMClearAllPoint() {}
    void GMClearAllPointRank() {}
    // The recharge ranking's switch (shared slot 6733), read by the worlds' recharge facets.
    void SetChargeRankSwitch(uint32_t on);

    // The platform's purchase ranking for the player: the first kMaxCostRank records to his
    // world; nothing when the player is offline or count promises records that are missing.
    void OnSrhCostRankResult(uint32_t playerId, uint32_t value, const _ZOR_PaymentRoleRankData* records,
                             uint32_t count);
};

// The center core's module; null without a center core. Center thread.
SCenterRankingMgr* SGetCenterRankingMgr();
