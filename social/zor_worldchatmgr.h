// SWorldChatMgr: the world's chat module (client family 18, center id 5). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldChatMgr : public IWorldLogicModule {
public:
    ~SWorldChatMgr() override;
};

// The calling world core's module; null off the world threads.
SWorldChatMgr* SGetWorldChatMgr();
