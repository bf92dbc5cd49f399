// SCenterItemMgr: the center's item module (world message id 9). It keeps every default of its interface:
// ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterItemMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterItemMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterItemMgr* SGetCenterItemMgr();
