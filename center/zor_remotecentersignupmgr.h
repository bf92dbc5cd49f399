// SRemoteCenterSignupMgr: the center's cross-server sign-up. It keeps every default of its interface: ready
// at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SRemoteCenterSignupMgr : public ICenterLogicModule {
public:
    ~SRemoteCenterSignupMgr() override;
};

// The center core's module; null without a center core. Center thread.
SRemoteCenterSignupMgr* SRemoteGetCenterSignupMgr();
