// SCenterFriendMgr: the center's friend module (world message id 6, database id 3). Of its
// database results it takes the answer to storing a private message for an offline player,
// which it reports to the sender. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCPlayer;

class SCenterFriendMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterFriendMgr() override;
    void ProcessDbRet(IProcResult* result) override;
};

// The center core's module; null without a center core. Center thread.
SCenterFriendMgr* SGetCenterFriendMgr();

// A friend result code as a system message of the friend type to the player's world.
void SCenterSendFriendMsg(SCPlayer* player, int32_t code);
