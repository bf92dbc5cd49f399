// SItemMgr: the world's item module (client families 12..16, center id 16, database id 11). It keeps every
// default of its interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SItemMgr : public IWorldLogicModule {
public:
    ~SItemMgr() override;
};

// The calling world core's module; null off the world threads.
SItemMgr* SGetItemMgr();
