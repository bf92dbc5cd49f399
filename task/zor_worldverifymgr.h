// SWorldVerifyMgr: the world's verification module (center id 15). It keeps every default of its interface:
// ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldVerifyMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldVerifyMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldVerifyMgr* SGetWorldVerifyMgr();
