// SActRanking: the center's activity ranking (database id 16). It keeps every default of its interface: ready
// at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SActRanking : public ICenterLogicModule {
public:
    ~SActRanking() override;
};

// The center core's module; null without a center core. Center thread.
SActRanking* SGetActRanking();
