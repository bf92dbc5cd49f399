// SCenterSignupMgr: the center's sign-up module. It keeps every default of its interface: ready at once,
// nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterSignupMgr : public ICenterLogicModule {
public:
    ~SCenterSignupMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterSignupMgr* SGetCenterSignupMgr();
