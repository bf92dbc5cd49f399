// SCenterChatMgr: the center's chat module (world message id 4). It keeps every default of its interface:
// ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterChatMgr : public ICenterLogicModule {
public:
    ~SCenterChatMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterChatMgr* SGetCenterChatMgr();
