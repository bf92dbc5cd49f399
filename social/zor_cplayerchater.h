// SCPlayerChater: the chat facet of a center player, a plain member of its record: the system
// messages shown to that player, sent to the world that hosts him. It keeps its owner, not
// owned. Center core thread only.
#pragma once

#include <cstdint>

class SCPlayer;

class SCPlayerChater {
public:
    static constexpr uint32_t kSysMsgLen = 13;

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

private:
    SCPlayer* m_Owner = nullptr;
};
