// SInstanceRanking: the center's instance ranking (database id 11). It keeps every default of its interface:
// ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SInstanceRanking : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SInstanceRanking() override;

    // The game master's clearing of every instance ranking, which the ranking database holds.
    void GMClearAllInstRank() {}
};

// The center core's module; null without a center core. Center thread.
SInstanceRanking* SGetInstanceRanking();
