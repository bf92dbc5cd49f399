// SWorldChatMgr: the world's chat module (client family 18, center id 5): the system messages and
// banners shown to the players of a map. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SWorldChatMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldChatMgr() override;

    // Shows a valid player of this world the system message of a string id (chat packet 126/0,
    // four empty arguments, shown 2000 ms, display type 1) with its code, message type and
    // option; nothing for another slot.
    void SysMsgIdTo(int32_t playerIndex, uint32_t stringId, int32_t code, int32_t type, int32_t option);
    // The literal system message (chat packet 126/1, option 0) to the players of the map in pool
    // slot mapIndex; nothing for another slot or a text that is not 1 to 255 characters.
    void SysMsgToMap(int32_t mapIndex, const char* text, uint32_t code, uint32_t type);
    // To the players of the map in pool slot mapIndex: the system message of a string id (chat
    // packet 126/0, four empty arguments, shown 2000 ms, display type 1); a banner (126/7, shown
    // showMs / 1000 seconds) for display type 3, else the system message of the id with code and
    // message type 0; the client call "HideBaner". Nothing for another slot.
    void SysMsgIdToMap(int32_t mapIndex, uint32_t id, uint32_t code, uint32_t type);
    void ShowBannerToMap(int32_t mapIndex, uint32_t id, uint32_t showMs, uint32_t bannerParam,
                         const char* text1, const char* text2, const char* text3, const char* text4,
                         int32_t firstFlag, int32_t display, int32_t option, uint32_t param,
                         int32_t secondFlag);
    void HideBannerToMap(int32_t mapIndex);
    // A message the center announces to every player of the server, of a string id with the
    // texts filled in, its display time, channel and style.
    void GlobalMsg(uint32_t /*stringId*/, uint32_t /*showMs*/, int32_t /*a*/, int32_t /*b*/,
                   const char* /*t1*/, const char* /*t2*/, const char* /*t3*/, const char* /*t4*/,
                   int32_t /*c*/, int32_t /*channel*/, int32_t /*d*/, int32_t /*style*/) {}
};

// The calling world core's module; null off the world threads.
SWorldChatMgr* SGetWorldChatMgr();

// A society result code (0..161) as a system message of type 11 to a valid player.
void SWorldSendSocietyMsg(int32_t playerIndex, int32_t code, int32_t option);
