// SCenterMapMgr: the center's map module (world message id 2, database id 7). It keeps every default of its
// interface: ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterMapMgr : public ICenterLogicModule {
public:
    ~SCenterMapMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterMapMgr* SGetCenterMapMgr();
