// SCenterAucMgr: the center's auction module (world message id 8, database id 5). It keeps every default of
// its interface: ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterAucMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterAucMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterAucMgr* SGetCenterAucMgr();
