// SCenterAnswerMgr: the center's question-answer module. It keeps every default of its interface: ready at
// once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterAnswerMgr : public ICenterLogicModule {
public:
    ~SCenterAnswerMgr() override;
};

// The center core's module; null without a center core. Center thread.
SCenterAnswerMgr* SGetCenterAnswerMgr();
