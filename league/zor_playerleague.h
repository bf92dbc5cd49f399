// SPlayerLeague: the league membership of a world player on its world, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SLeagueObj;

class SPlayerLeague : public SPlayerFacet {
public:
    // The league the player belongs to; null for none.
    SLeagueObj* GetLeagueObj() const { return nullptr; }
    // The league's completion of a payment into its store: the player belongs to no league, so
    // nothing is stored.
    void StoreIBCallback(int32_t /*amount*/, uint32_t /*success*/) {}
    // The land applications and war limits of the player's league: without a league there are none
    // to send.
    void RspOpenApplyLand(int32_t /*a*/, int32_t /*b*/) {}
    void RspOpenWarLimit() {}
};
