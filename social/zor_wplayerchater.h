// SWPlayerChater: the chat facet of a world player: the end of its chat ban. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

class SWPlayerChater {
public:
    void Init(int32_t playerIndex) { m_PlayerIndex = playerIndex; }
    void Unit() { m_PlayerIndex = -1; }
    // Unix time until which the player may not chat; 0xFFFFFFFF for ever, 0 or past for none.
    uint32_t GetChatBanEnd() const { return m_ChatBanEnd; }
    void SetChatBanEnd(uint32_t end) { m_ChatBanEnd = end; }

private:
    int32_t m_PlayerIndex = -1;
    uint32_t m_ChatBanEnd = 0;
};
