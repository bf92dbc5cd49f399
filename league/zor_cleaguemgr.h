// SCLeagueMgr: the center's league module (database id 10). It keeps every default of its interface: ready at
// once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCLeagueMgr : public ICenterLogicModule {
public:
    ~SCLeagueMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCLeagueMgr* SGetCenterLeagueMgr();
