// SPlayerFuncSwitch: what a world player's client knows of the function switches, a facet of
// its player record held by value; it keeps only its owner's pool slot (SPlayerFacet). On
// entering the world it sends "FuncSwitch" with the state of every switch whose table row asks
// for the client to be told (keys the switch number - 1); a change of such a switch is sent as
// "NtyFuncEnable" (the 1-based number). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerFuncSwitch : public SPlayerFacet {
public:
    // The most switches there are (global task values 53..62, 32 each).
    static constexpr uint32_t kMaxSwitch = 320;

    void Online();
    void NotifyFuncEnable(uint32_t id, uint32_t on);
};
