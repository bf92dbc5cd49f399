// SWorldTeamAgentMgr: the world's team agent (center id 6). It keeps every default of its interface: ready at
// once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldTeamAgentMgr : public IWorldLogicModule {
public:
    ~SWorldTeamAgentMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldTeamAgentMgr* SGetWorldTeamAgentMgr();
