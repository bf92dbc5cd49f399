// SWorldIBShopMgr: the world's cash shop module (center id 10, database id 4). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldIBShopMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldIBShopMgr() override;
};
