// SCenterBattleRaceMgr: the center's battle race module (database id 14). It keeps every default of its
// interface: ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterBattleRaceMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterBattleRaceMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterBattleRaceMgr* SGetCenterBattleRaceMgr();
