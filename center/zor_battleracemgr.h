// SBattleRaceMgr: the world's battle race module (center id 17, database id 12), the world's end of
// the tournament that lives on the center. It passes battle ranking pages, from the center and from
// the database, to the asking player's battle record; a player who is not on this world, a sub id
// it does not know and a database result with an error are dropped. It keeps no state of its own.
// World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SBattleRaceMgr : public IWorldLogicModule {
public:
    // Center messages: byte 0 the module id, byte 1 the sub id, bytes 2..5 the player id.
    static constexpr int32_t kCenterHead = 6;
    static constexpr uint8_t kSubSrhBattleRank = 0;
    // List kinds of a ranking page (byte 7): 1 the battle ranking of the battle record.
    static constexpr uint8_t kListBattleRank = 1;
    // Database contexts: byte 0 the module id, byte 1 the sub id, bytes 2..5 the player id.
    static constexpr uint8_t kDbSubSrhBattleRank = 2;

    ~SBattleRaceMgr() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

private:
    void ProcessCenterSrhBattleRank(const uint8_t* data, int32_t length);
};

// The calling world core's module; null off the world threads.
SBattleRaceMgr* SGetBattleRaceMgr();
