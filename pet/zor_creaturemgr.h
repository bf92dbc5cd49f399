// SCreatureMgr: the world's pet module (database id 7). It keeps every default of its interface: ready at
// once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCreatureMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SCreatureMgr() override;
};

// The calling world core's module; null off the world threads.
SCreatureMgr* SGetCreatureMgr();
