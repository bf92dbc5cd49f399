// SCenterRankingMgr: the center's ranking module (database id 12). It keeps every default of its interface:
// ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterRankingMgr : public ICenterLogicModule {
public:
    ~SCenterRankingMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterRankingMgr* SGetCenterRankingMgr();
