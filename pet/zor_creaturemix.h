// SCreatureMix: the pet mixing of a world player, a facet of its player record held by value; it
// keeps only its owner's pool slot (SPlayerFacet). It starts no mix, so there is no twin mix to
// cancel and no mix count to take. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;

class SCreatureMix : public SPlayerFacet {
public:
    bool Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        return true;
    }
    void CancelTwinMix() {}
    void ProcessDbGetCrtNum(IProcResult* /*result*/) {}
    // The single and twin mix windows: no mix counts to ask for.
    void OpenSingleMix() {}
    void OpenTwinMix() {}
};
