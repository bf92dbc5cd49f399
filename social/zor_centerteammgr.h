// SCenterTeamMgr: the center's team module (world message id 5). It keeps every default of its interface:
// ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterTeamMgr : public ICenterLogicModule {
public:
    ~SCenterTeamMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterTeamMgr* SGetCenterTeamMgr();
