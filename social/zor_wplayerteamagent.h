// SWPlayerTeamAgent: the team of a world player, a facet of its player record held by value; it keeps only
// its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerTeamAgent : public SPlayerFacet {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    // The member's vote on recreating the team's instance: 0 none, 1 yes, 2 no.
    void SetReInstVote(uint32_t vote) { m_ReInstVote = vote; }
    uint32_t GetReInstVote() const { return m_ReInstVote; }

private:
    uint32_t m_ReInstVote = 0;
};
