// SCenterMailMgr: the center's mail module (world message id 7, database id 6). It keeps every default of its
// interface: ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterMailMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterMailMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterMailMgr* SGetCenterMailMgr();
