// SCenterGlobalTaskMgr: the center's global tasks (database id 8). It keeps every default of its interface:
// ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterGlobalTaskMgr : public ICenterLogicModule {
public:
    ~SCenterGlobalTaskMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterGlobalTaskMgr* SGetCenterGlobalTaskMgr();
