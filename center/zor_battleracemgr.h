// SBattleRaceMgr: the world's battle race module (center id 17, database id 12). It keeps every default of
// its interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SBattleRaceMgr : public IWorldLogicModule {
public:
    ~SBattleRaceMgr() override;
};

// The calling world core's module; null off the world threads.
SBattleRaceMgr* SGetBattleRaceMgr();
