// SCenterCrtAtyMgr: the center's pet activity module (database id 13). It keeps every default of its
// interface: ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterCrtAtyMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterCrtAtyMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterCrtAtyMgr* SGetCenterCrtAtyMgr();
