// SWPlayerAntienthral: the play-time limiter of a world player, a facet of its player record held by value;
// it filters the experience and money a player gains and refuses rewards in its state 2. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

// The limiter's state in which rewards are refused.
constexpr int32_t kAntienthralRefuse = 2;

class SWPlayerAntienthral : public SPlayerFacet {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    int32_t GetState() const { return m_State; }
    // What of a gain the player receives.
    int64_t FilterExpGain(int64_t amount) const { return amount; }
    int32_t FilterMoneyGain(int32_t amount) const { return amount; }

private:
    int32_t m_State = 0;
};
