// SMapSet: the world's map module (center id 2). It keeps every default of its interface: ready at once,
// nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SMapSet : public IWorldLogicModule {
public:
    ~SMapSet() override;
};

// The calling world core's module; null off the world threads.
SMapSet* SGetMapSet();
