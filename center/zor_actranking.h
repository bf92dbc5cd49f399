// SActRanking: the center's activity ranking (database id 16). It keeps every default of its interface: ready
// at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SActRanking : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SActRanking() override;
};

// The center core's module; null without a center core. Center thread.
SActRanking* SGetActRanking();
