// SWorldPlayerTransport: the world's player transport module (center id 4). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldPlayerTransport : public IWorldLogicModule {
public:
    ~SWorldPlayerTransport() override;
};

// The calling world core's module; null off the world threads.
SWorldPlayerTransport* SGetWorldPlayerTransport();
