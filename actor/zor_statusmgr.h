// SStatusMgr: the world's status module. It keeps every default of its interface: ready at once, nothing
// handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SStatusMgr : public IWorldLogicModule {
public:
    ~SStatusMgr() override;
};

// The calling world core's module; null off the world threads.
SStatusMgr* SGetStatusMgr();
