// SLeagueMapArranger: the stateless operations that put the houses of a league's members onto a
// league land map at their "l%d" spots and take them off again, and that tell an actor's land
// number. Held by the world's league module; world core thread only.
#pragma once

#include <cstdint>

class IProcResult;

class SLeagueMapArranger {
public:
    // Asks the map's league to load its members' house actors; a map whose league cannot ask
    // is closed.
    void LoadNpcs(int32_t mapIdx, const char* leagueUuid);
    // The house actor rows of one land map: each placed at the spawn entry of its "l%d" spot.
    void OnNpcsLoaded(IProcResult* result, int32_t mapIdx);
    // Takes the owner's actors off the map: player houses are saved first, the others killed.
    void UnloadNpcs(int32_t mapIdx, const char* ownerUuid);
    // The land number of an actor: "l%d" of a house's spawn group, "r%d" of a land marker's.
    int32_t GetLeagueLandPos(int32_t npcIdx) const;
    // The pool index of the house spot ("l%d") or the land marker ("r%d") of the actor's land
    // near it; -1 for none.
    int32_t FindLand(int32_t npcIdx) const;
    int32_t FindLicense(int32_t npcIdx) const;

private:
    int32_t FindGroup(int32_t npcIdx, const char* pattern) const;
};
