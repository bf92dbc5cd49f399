// SConstellationMgr: the world's constellation module (center id 13, database id 9). It keeps every default
// of its interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SConstellationMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SConstellationMgr() override;
};

// The calling world core's module; null off the world threads.
SConstellationMgr* SGetConstellationMgr();
