// SWPlayerSvrUIState: the server-side interface state of a world player, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerSvrUIState : public SPlayerFacet {
public:
    // Closes the window the server opened for the player (kind 0: whichever is open); no window
    // is kept open.
    void Close(int32_t /*kind*/) {}
    // Opens the dialogue window with a text of the string table and four texts of its own.
    void OpenSayDialogueId(uint32_t /*textId*/, const char*, const char*, const char*, const char*) {}
};
