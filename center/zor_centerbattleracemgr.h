// SCenterBattleRaceMgr: the center's battle race module (database id 14). It keeps every default of its
// interface (ready at once, nothing handled) and takes the game master's tournament operations. Center core
// thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCenterBattleRaceMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterBattleRaceMgr() override;

    // The game master's operations on the tournament, which keeps no state on this center: open
    // and close its weeks, clear its records, refresh the finalists' statues.
    void GMOpenBattleRace(uint32_t /*week*/, uint32_t /*state*/) {}
    void GMCloseBattleRace(uint32_t /*week*/) {}
    void GMClearBattleRace(uint32_t /*a*/, uint32_t /*b*/, uint32_t /*c*/, uint32_t /*d*/) {}
    void RefFinalsPlyStatue() {}
};

// The center core's module; null without a center core. Center thread.
SCenterBattleRaceMgr* SGetCenterBattleRaceMgr();
