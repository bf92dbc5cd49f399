// SCPlayerChater: the chat facet of a center player, a plain member of its record: the system
// messages shown to that player, sent to the world that hosts him. It keeps its owner, not
// owned. Center core thread only.
#pragma once

#include <cstdint>

class SCPlayer;

class SCPlayerChater {
public:
    static constexpr uint32_t kSysMsgLen = 13;
    static constexpr uint32_t kSysTextMax = 255;

    bool Init(SCPlayer* owner) {
        m_Owner = owner;
        return true;
    }
    void Unit() { m_Owner = nullptr; }
    // The system message of string id with its code, message type and option for the owner:
    // through the player's path (held while he moves between worlds) when viaPlayer is set, else
    // straight to his world. False without an owner, a string id or a player id, or when it
    // cannot be handed on.
    bool SysMsgID(uint32_t id, int32_t code, int32_t type, uint32_t viaPlayer, int32_t option);
    // The same with a literal text of 1 to 255 characters; false for another length.
    bool SysMsg(const char* text, uint32_t code, uint32_t type, uint32_t viaPlayer, int32_t option);

private:
    // Sends the Sys message msg of len bytes, whose header is filled here.
    bool Send(uint8_t* msg, uint32_t len, uint32_t id, int32_t code, int32_t type, uint32_t viaPlayer,
              int32_t option);

    SCPlayer* m_Owner = nullptr;
};
