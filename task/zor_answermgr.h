// SAnswerMgr: the world's question-answer module (center id 14). It keeps every default of its interface:
// ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SAnswerMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SAnswerMgr() override;
};

// The calling world core's module; null off the world threads.
SAnswerMgr* SGetAnswerMgr();
