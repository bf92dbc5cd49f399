// SLeagueMgr: the world's league module (center id 11, database id 5). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SLeagueMgr : public IWorldLogicModule {
public:
    ~SLeagueMgr() override;
};

// The calling world core's module; null off the world threads.
SLeagueMgr* SGetLeagueMgr();
