// SFightMgr: the world's fight module. It keeps every default of its interface: ready at once, nothing
// handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SFightMgr : public IWorldLogicModule {
public:
    ~SFightMgr() override;
};

// The calling world core's module; null off the world threads.
SFightMgr* SGetFightMgr();
