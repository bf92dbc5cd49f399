// SNpcSet: the world's actor module (client families 3..11, database id 2), and the actor
// set's operations on the process-wide actor pool: making an actor from a template, putting
// it into a map and taking it out, and freeing it. World core thread only.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"
#include "server/zor_logicmodule.h"

class SNpcSet : public IWorldLogicModule {
public:
    ~SNpcSet() override;

    // A new actor of a template at a level (difficulty -1 none); playerBody non-zero takes a
    // reserved player body. Its pool index, -1 when the pool is exhausted or the template
    // is unknown.
    static int32_t Create(uint32_t templateId, int32_t level, int32_t difficulty, int32_t b, int32_t c,
                          int32_t playerBody);
    // Puts a valid actor that stands in no map into a map at pos (a body also as its
    // player); false for a bad slot or a position outside the map.
    static bool Add(int32_t npcIndex, int32_t mapIndex, const SLogicVectorBase& pos);
    // Takes the actor out of its map; nothing when it stands in none.
    static void Remove(int32_t npcIndex);
    // Remove, then the actor ends and its slot goes back to the pool.
    static void Destroy(int32_t npcIndex);
};

// The calling world core's module; null off the world threads.
SNpcSet* SGetNpcSet();
