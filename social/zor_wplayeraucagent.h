// SWPlayerAucAgent: the auction of a world player, a facet of its player record held by value; it keeps only
// its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include "player/zor_playerfacet.h"

class SWPlayerAucAgent : public SPlayerFacet {};
