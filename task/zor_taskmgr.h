// STaskMgr: the world's task module (client family 19). It keeps every default of its interface: ready at
// once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class STaskMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~STaskMgr() override;
};

// The calling world core's module; null off the world threads.
STaskMgr* SGetTaskMgr();
