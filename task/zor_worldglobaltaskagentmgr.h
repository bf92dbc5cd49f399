// SWorldGlobalTaskAgentMgr: the world's agent of the global tasks. It publishes itself to the
// world's scripts as the global "GTask", through which they read and change the global task
// values of the shared block; it otherwise keeps every default of its interface: ready at
// once, nothing handled. World core thread only.
#pragma once

#include "server/zor_centershrdata.h"
#include "server/zor_logicmodule.h"

class SWorldGlobalTaskAgentMgr : public IWorldLogicModule, public SGlobalTaskValues {
public:
    ~SWorldGlobalTaskAgentMgr() override;

    bool Init() override;
};

// The calling world core's module; null off the world threads.
SWorldGlobalTaskAgentMgr* SGetWorldGlobalTaskMgr();
