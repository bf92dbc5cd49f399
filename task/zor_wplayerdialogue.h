// SWPlayerDialogue: the NPC dialogue of a world player, a facet of its player record held by
// value: its owner's pool slot (SPlayerFacet) and the actor the player talks to. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerDialogue : public SPlayerFacet {
public:
    // Records the actor the player talks to (its actor pool index).
    void RegDialogueNpc(int32_t actorIndex) { m_DialogueNpc = actorIndex; }
    int32_t GetDialogueNpc() const { return m_DialogueNpc; }
    // The player moved: an open dialogue stays open.
    void OnMove() {}
    // An NPC dialogue opens: a scripted one, a plain text, or a string-table text with four
    // fill-ins. The facet remembers that one is open.
    void Open(uint32_t /*dialogueId*/, const char* /*text*/) { m_Open = 1; }
    void OpenSay(const char* /*text*/) { m_Open = 1; }
    void OpenSayId(uint32_t /*textId*/, const char* /*a*/, const char* /*b*/, const char* /*c*/,
                   const char* /*d*/) {
        m_Open = 1;
    }
    bool IsOpen() const { return m_Open != 0; }
    // Forgets an open dialogue; unless the next window (next) is a dialogue or a task dialogue, the
    // client closes it (message [127][4]).
    void Close(uint32_t next);

private:
    int32_t m_DialogueNpc = -1;
    uint32_t m_Open = 0;
};
