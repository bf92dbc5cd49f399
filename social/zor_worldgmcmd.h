// SWorldGMCmd: the world's game-master command module. It keeps every default of its interface: ready at
// once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldGMCmd : public IWorldLogicModule {
public:
    ~SWorldGMCmd() override;
};

// The calling world core's module; null off the world threads.
SWorldGMCmd* SGetWorldGMCmd();
