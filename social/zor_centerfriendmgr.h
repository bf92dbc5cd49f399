// SCenterFriendMgr: the center's friend module (world message id 6, database id 3). It keeps every default of
// its interface: ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterFriendMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterFriendMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterFriendMgr* SGetCenterFriendMgr();
