// SWorldGameMasterMgr: the world's game-master module (database id 6). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldGameMasterMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldGameMasterMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldGameMasterMgr* SGetGameMasterMgr();
