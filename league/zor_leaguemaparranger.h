// SLeagueMapArranger: the league lands of a world's maps, the actors of the league buildings
// that stand on a map under a land's name. This world knows no league lands yet, so loading
// and unloading them places and removes nothing. Held by the world's league module; world
// core thread only.
#pragma once

#include <cstdint>

class SLeagueMapArranger {
public:
    // The actors of the map's land of that name (every land of the map for a null name).
    void LoadNpcs(int32_t /*mapIndex*/, const char* /*name*/) {}
    void UnloadNpcs(int32_t /*mapIndex*/, const char* /*name*/) {}
};
