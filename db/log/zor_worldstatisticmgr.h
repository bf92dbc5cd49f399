// SWorldStatisticMgr: the world's statistics module. So far it keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldStatisticMgr : public IWorldLogicModule {
public:
    ~SWorldStatisticMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldStatisticMgr* SGetWorldStatistic();
