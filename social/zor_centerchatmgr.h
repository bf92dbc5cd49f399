// SCenterChatMgr: the center's chat module (world message id 4): the system messages the center shows
// to a team. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCTeam;

class SCenterChatMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterChatMgr() override;
    // The literal system message to each member of the team, sent straight to his world.
    void SysMsgToTeam(SCTeam* team, const char* text, uint32_t code, uint32_t type);
};

// The center core's module; null without a center core. Center thread.
SCenterChatMgr* SGetCenterChatMgr();
