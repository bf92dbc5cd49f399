// SMissleSet: the world's missile module. It keeps every default of its interface: ready at once, nothing
// handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SMissleSet : public IWorldLogicModule {
public:
    ~SMissleSet() override;
};

// The calling world core's module; null off the world threads.
SMissleSet* SGetMissleSet();
