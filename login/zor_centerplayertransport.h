// SCenterPlayerTransport: the center's player transport. It keeps every default of its interface: ready at
// once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterPlayerTransport : public ICenterLogicModule {
public:
    ~SCenterPlayerTransport() override;
};

// The center core's module; null without a center core. Center thread.
SCenterPlayerTransport* SGetCenterPlayerTransport();
