// SCenterPlayerMgr: the center's player list (world message id 3, database id 2). It keeps every default of
// its interface: ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterPlayerMgr : public ICenterLogicModule {
public:
    ~SCenterPlayerMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterPlayerMgr* SGetCenterPlayerMgr();
