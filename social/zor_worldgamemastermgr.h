// SWorldGameMasterMgr: the world's module of the players' questions to the game masters (database-result
// id 6), published to the world's scripts as "GMMgr". It hands each database result to the game-master
// facet of the player named in its context; results for players who left are dropped. World core thread
// only.
#pragma once

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SWorldGameMasterMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldGameMasterMgr;

    ~SWorldGameMasterMgr() override;

    // The global "GMMgr"; false without a script environment to take it.
    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;
};

// The calling world core's module; null off the world threads.
SWorldGameMasterMgr* SGetGameMasterMgr();
