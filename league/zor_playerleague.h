// SPlayerLeague: the league membership of a world player on its world, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include "player/zor_playerfacet.h"

class SLeagueObj;

class SPlayerLeague : public SPlayerFacet {
public:
    // The league the player belongs to; null for none.
    SLeagueObj* GetLeagueObj() const { return nullptr; }
};
