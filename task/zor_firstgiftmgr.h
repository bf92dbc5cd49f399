// SFirstGiftMgr: the world's first-gift module. It keeps every default of its interface: ready at once,
// nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SFirstGiftMgr : public IWorldLogicModule {
public:
    ~SFirstGiftMgr() override;
};

// The calling world core's module; null off the world threads.
SFirstGiftMgr* SGetFirstGiftMgr();
