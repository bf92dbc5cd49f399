// SFirstGiftMgr: the world's first-gift module. It keeps every default of its interface: ready at once,
// nothing handled. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SFirstGiftMgr : public IWorldLogicModule {
public:
    ~SFirstGiftMgr() override;
    // Whether festival task festival is running: no festival task limits a festival in time
    // while the module keeps none, so every festival runs.
    int32_t ChkActiveFestivalTask(int32_t /*festival*/) const { return 1; }
};

// The calling world core's module; null off the world threads.
SFirstGiftMgr* SGetFirstGiftMgr();
