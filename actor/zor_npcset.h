// SNpcSet: the world's actor module (client families 3..11, database id 2). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SNpcSet : public IWorldLogicModule {
public:
    ~SNpcSet() override;
};

// The calling world core's module; null off the world threads.
SNpcSet* SGetNpcSet();
