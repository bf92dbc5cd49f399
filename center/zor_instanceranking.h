// SInstanceRanking: the center's instance ranking (database id 11). It keeps every default of its interface:
// ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SInstanceRanking : public ICenterLogicModule {
public:
    ~SInstanceRanking() override;
};

// The center core's module; null without a center core. Center thread.
SInstanceRanking* SGetInstanceRanking();
