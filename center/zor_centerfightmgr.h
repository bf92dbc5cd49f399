// SCenterFightMgr: the center's fight module. It keeps every default of its interface: ready at once, nothing
// handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterFightMgr : public ICenterLogicModule {
public:
    ~SCenterFightMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterFightMgr* SGetCenterFightMgr();
