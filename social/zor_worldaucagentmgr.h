// SWorldAucAgentMgr: the world's auction agent (client family 21, center id 9). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldAucAgentMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldAucAgentMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldAucAgentMgr* SGetWorldAucAgentMgr();
