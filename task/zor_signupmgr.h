// SSignupMgr: the world module of the daily sign-in's database results (database id 8): a result
// goes to the sign-in facet of the player its context names; a sign-in whose player has left the
// world before its result came is rewarded by mail. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SSignupMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kSignupMgr;

    ~SSignupMgr() override;
    void ProcessDbRet(IProcResult* result) override;
};

// The calling world core's module; null off the world threads.
SSignupMgr* SGetSignupMgr();
