// SCenterConstellMgr: the center's constellation module. It keeps every default of its interface: ready at
// once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterConstellMgr : public ICenterLogicModule {
public:
    ~SCenterConstellMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterConstellMgr* SGetCenterConstellMgr();
