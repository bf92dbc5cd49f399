// SPlayerFacet: what every facet of a world player keeps of its owner: the owner's slot in the
// player pool, set by Init and -1 after Unit. A facet is a plain member of its player record
// and reaches the player through the pool by this slot when it needs it. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

class SPlayerFacet {
public:
    void Init(int32_t playerIndex) { m_PlayerIndex = playerIndex; }
    void Unit() { m_PlayerIndex = -1; }

protected:
    int32_t m_PlayerIndex = -1;
};
