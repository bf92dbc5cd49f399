// SBattleRaceMgr: the world's battle race module (center id 17, database id 12), the world's end of
// the tournament that lives on the center, published to the world's scripts as "BRMgr" so that the
// center's script calls land in it. It passes battle ranking pages, from the center and from the
// database, to the asking player's battle record (a player who is not on this world, a sub id it
// does not know and a database result with an error are dropped), and a season's battle scores to
// every player of the world. It keeps no state of its own. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SBattleRaceMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    // Center messages: byte 0 the module id, byte 1 the sub id, bytes 2..5 the player id.
    static constexpr int32_t kCenterHead = 6;
    static constexpr uint8_t kSubSrhBattleRank = 0;
    // List kinds of a ranking page (byte 7): 1 the battle ranking of the battle record.
    static constexpr uint8_t kListBattleRank = 1;
    // Database contexts: byte 0 the module id, byte 1 the sub id, bytes 2..5 the player id.
    static constexpr uint8_t kDbSubSrhBattleRank = 2;

    ~SBattleRaceMgr() override;
    // Publishes the module as "BRMgr"; false without a script state.
    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // The center's new battle scores for every player of this world: with the season flag the
    // players hear of the season change; with the cross flag the score becomes their cross score
    // (its season stamp refreshed), else their battle score.
    void ArrangeBattleRank(int32_t score, int32_t cross, int32_t season);

private:
    void ProcessCenterSrhBattleRank(const uint8_t* data, int32_t length);
};

// The calling world core's module; null off the world threads.
SBattleRaceMgr* SGetBattleRaceMgr();
