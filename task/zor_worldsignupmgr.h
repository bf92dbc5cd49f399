// SWorldSignupMgr: the world's sign-up module. It keeps every default of its interface: ready at once,
// nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldSignupMgr : public IWorldLogicModule {
public:
    ~SWorldSignupMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldSignupMgr* SGetWorldSignupMgr();
