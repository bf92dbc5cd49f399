// SPowerMgr: the world's power module (client family 23). It keeps every default of its interface: ready at
// once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SPowerMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SPowerMgr() override;
};

// The calling world core's module; null off the world threads.
SPowerMgr* SGetPowerMgr();
