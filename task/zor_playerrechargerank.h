// SPlayerRechargeRank: the recharge ranking of a world player, a facet of its player record held by value; it
// keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;

class SPlayerRechargeRank : public SPlayerFacet {
public:
    // The ranking module's database results of sub-kinds 7..9 and the center's cost ranking answer
    // (message 12/4): the facet keeps no recharge ranking, so they change nothing.
    void ProcessDbRet(IProcResult* /*result*/) {}
    void ProcessC2WSrhCostResult(const uint8_t* /*data*/, int32_t /*length*/) {}
};
