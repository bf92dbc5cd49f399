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

private:
    int32_t m_DialogueNpc = -1;
};
