// SSkillMgr: the world's skill module (client family 17). It keeps every default of its interface: ready at
// once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SSkillMgr : public IWorldLogicModule {
public:
    ~SSkillMgr() override;
};

// The calling world core's module; null off the world threads.
SSkillMgr* SGetSkillMgr();
