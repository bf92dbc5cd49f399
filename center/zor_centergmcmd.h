// SCenterGMCmd: the center's game-master command module (database id 15). It writes the log lines that worlds
// and scripts send with GM:SendLog and otherwise keeps every default of its interface.
// Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

struct lua_State;

class SCenterGMCmd : public ICenterLogicModule {
public:
    ~SCenterGMCmd() override;

    // A system-debug line of the center's logger, never into the database.
    void SendLog(int32_t event, const char* text, int32_t level);

    // GM:SendLog(event, text, level) of the center's scripts; argument 1 is the table "GM".
    static int SLAPISendLog(lua_State* L);
};

// The center core's game-master module; null without a center core. Center thread.
SCenterGMCmd* SGetCenterGMCmd();
