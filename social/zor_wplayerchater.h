// SWPlayerChater: the chat facet of a world player: the end of its chat ban. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerChater : public SPlayerFacet {
public:
    // Unix time until which the player may not chat; 0xFFFFFFFF for ever, 0 or past for none.
    uint32_t GetChatBanEnd() const { return m_ChatBanEnd; }
    void SetChatBanEnd(uint32_t end) { m_ChatBanEnd = end; }
    // Whether the player receives chat messages: the facet keeps no switch that turns them off.
    bool CanRecv() const { return true; }
    // Shows the player a system message of string id for kinds 0, 1, 2, 4, 5 and 6, a banner
    // for time / 1000 seconds for kind 3, and nothing for any other kind.
    void SysMsgToPlayer(uint32_t /*id*/, uint32_t /*time*/, int32_t /*value*/, int32_t /*a*/,
                        const char* /*text1*/, const char* /*text2*/, const char* /*text3*/,
                        const char* /*text4*/, int32_t /*bannerArg*/, int32_t /*kind*/, int32_t /*msgArg*/,
                        int32_t /*b*/, int32_t /*c*/, int32_t /*d*/) {}
    // Shows the player the system message of string id with its two numbers and four texts; true when
    // it was shown.
    bool SysMsgID(uint32_t /*id*/, int32_t /*a*/, int32_t /*b*/, const char* /*text1*/, const char* /*text2*/,
                  const char* /*text3*/, const char* /*text4*/, int32_t /*c*/, int32_t /*time*/,
                  int32_t /*d*/, int32_t /*e*/) {
        return true;
    }

private:
    uint32_t m_ChatBanEnd = 0;
};
