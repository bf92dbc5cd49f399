// SCenterGMCmd: the center's game-master command module (database id 15). It publishes itself
// to the center's scripts as the global "GM" (class SCenterGMCmd), writes the log lines that
// worlds and scripts send with GM:SendLog, stores command texts for roles that run them at their
// next login, mails a role through world 1, and gives a status to an online player; it otherwise keeps every default of its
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
    // Stores a command text for the role (AddGMCmd); true when queued.
    bool Save(const char* roleName, const char* command);
    // The status template on the body of the online player of that name, through its world.
    // Has world 1 run "GM:SendMailToPlayer" with these fifteen values, a system mail to the
    // role; true when sent.
    bool SendMailToPlayer(const char* roleName, const char* title, const char* text, int32_t a1, int32_t a2,
                          int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8, uint32_t b,
                          int32_t c1, int32_t c2, int32_t c3);
    void AddStatusToPlayer(const char* roleName, int32_t status, int32_t a, int32_t b, int32_t c, int32_t d,
                           int32_t e);
};

// The center core's game-master module; null without a center core. Center thread.
SCenterGMCmd* SGetCenterGMCmd();
