// SCenterVerifyMgr: the center's verification module. It keeps every default of its interface: ready at once,
// nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterVerifyMgr : public ICenterLogicModule {
public:
    ~SCenterVerifyMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterVerifyMgr* SGetCenterVerifyMgr();
