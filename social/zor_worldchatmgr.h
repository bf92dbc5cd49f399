// SWorldChatMgr: the world's chat module (client family 18, center id 5): the system messages shown to
// the players of a map. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SWorldChatMgr : public IWorldLogicModule {
public:
    ~SWorldChatMgr() override;

    // Shows a player of this world the system message of a string id on a chat channel.
    void SysMsgIdTo(int32_t /*playerIndex*/, uint32_t /*stringId*/, int32_t /*index*/, int32_t /*channel*/,
                    int32_t /*value*/) {}
    // The literal system message (chat packet 126/1, option 0) to the players of the map in pool
    // slot mapIndex; nothing for another slot or a text that is not 1 to 255 characters.
    void SysMsgToMap(int32_t mapIndex, const char* text, uint32_t code, uint32_t type);
    // A message the center announces to every player of the server, of a string id with the
    // texts filled in, its display time, channel and style.
    void GlobalMsg(uint32_t /*stringId*/, uint32_t /*showMs*/, int32_t /*a*/, int32_t /*b*/,
                   const char* /*t1*/, const char* /*t2*/, const char* /*t3*/, const char* /*t4*/,
                   int32_t /*c*/, int32_t /*channel*/, int32_t /*d*/, int32_t /*style*/) {}
};

// The calling world core's module; null off the world threads.
SWorldChatMgr* SGetWorldChatMgr();
