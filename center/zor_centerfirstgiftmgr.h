// SCenterFirstGiftMGr: the center's first-gift module. It keeps every default of its interface: ready at
// once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterFirstGiftMGr : public ICenterLogicModule {
public:
    ~SCenterFirstGiftMGr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterFirstGiftMGr* SGetCFirstGiftMgr();
