// SCenterGMCmd: the center's game-master command module (database id 15). It publishes itself
// to the center's scripts as the global "GM" (class SCenterGMCmd) and writes the log lines
// that worlds and scripts send with GM:SendLog; it otherwise keeps every default of its
// interface. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCenterGMCmd : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterGMCmd() override;

    bool Init() override;
    // A system-debug line of the center's logger, never into the database.
    void SendLog(int32_t event, const char* text, int32_t level);
};

// The center core's game-master module; null without a center core. Center thread.
SCenterGMCmd* SGetCenterGMCmd();
