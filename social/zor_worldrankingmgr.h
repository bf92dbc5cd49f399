// SWorldRankingMgr: the world's ranking module (center id 12, database id 3). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldRankingMgr : public IWorldLogicModule {
public:
    ~SWorldRankingMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldRankingMgr* SGetWorldRankingMgr();
