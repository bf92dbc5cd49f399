// SCreatureStore (the one object g_CreatureStore): the process-wide pool of pets, 66 per player;
// its ids start 1000 before the wrap past 0 to 1.
#pragma once

#include "pet/zor_creature.h"
#include "pet/zor_poolstore.h"

class SCreatureStore : public SPoolStore<SCreature, 66, 0u - 1000u> {};

extern SCreatureStore g_CreatureStore;
