// SWorldDialogueMgr: the world's dialogue module. It keeps every default of its interface: ready at once,
// nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldDialogueMgr : public IWorldLogicModule {
public:
    ~SWorldDialogueMgr() override;
};
