// SWorldFriendAgentMgr: the world's friend agent (center id 7, database id 10). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldFriendAgentMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldFriendAgentMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldFriendAgentMgr* SGetWorldFriendAgentMgr();
