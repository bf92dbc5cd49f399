// SPlayerFatigue: the fatigue facet of a world player: its total fatigue. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerFatigue : public SPlayerFacet {
public:
    // The once-a-second step of the player pass.
    void Active() {}
    int32_t GetTotal() const { return m_Total; }
    // The total as loaded with the base record.
    void SetTotal(int32_t total) { m_Total = total; }

private:
    int32_t m_Total = 0;
};
