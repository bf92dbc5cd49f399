// SObjSet: the world's scene object module. It keeps every default of its interface: ready at once, nothing
// handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SObjSet : public IWorldLogicModule {
public:
    ~SObjSet() override;
};

// The calling world core's module; null off the world threads.
SObjSet* SGetObjSet();
