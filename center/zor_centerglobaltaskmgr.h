// SCenterGlobalTaskMgr: the center's global tasks (database id 8). It publishes itself to the
// center's scripts as the global "CGTask", through which they read and change the global task
// values of the shared block; it otherwise keeps every default of its interface: ready at
// once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_centershrdata.h"
#include "server/zor_logicmodule.h"

class SCenterGlobalTaskMgr : public ICenterLogicModule, public SGlobalTaskValues {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterGlobalTaskMgr() override;

    bool Init() override;
};

// The center core's module; null without a center core. Center thread.
SCenterGlobalTaskMgr* SGetCenterGlobalTaskMgr();
