// SWorldGlobalTaskAgentMgr: the world's agent of the global tasks. It keeps every default of its interface:
// ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldGlobalTaskAgentMgr : public IWorldLogicModule {
public:
    ~SWorldGlobalTaskAgentMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldGlobalTaskAgentMgr* SGetWorldGlobalTaskMgr();
