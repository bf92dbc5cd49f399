// SSignupMgr: the world's sign-up records (database id 8). It keeps every default of its interface: ready at
// once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SSignupMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SSignupMgr() override;
};

// The calling world core's module; null off the world threads.
SSignupMgr* SGetSignupMgr();
