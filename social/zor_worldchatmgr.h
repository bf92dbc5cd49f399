// SWorldChatMgr: the world's chat module (client family 18, center id 5). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SWorldChatMgr : public IWorldLogicModule {
public:
    ~SWorldChatMgr() override;

    // Shows a player of this world the system message of a string id on a chat channel.
    void SysMsgIdTo(int32_t /*playerIndex*/, uint32_t /*stringId*/, int32_t /*index*/, int32_t /*channel*/,
                    int32_t /*value*/) {}
};

// The calling world core's module; null off the world threads.
SWorldChatMgr* SGetWorldChatMgr();
