// SWorldMailAgentMgr: the world's mail agent (client family 20, center id 8). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldMailAgentMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldMailAgentMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldMailAgentMgr* SGetWorldMailAgentMgr();
