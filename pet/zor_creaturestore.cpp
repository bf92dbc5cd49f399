/*
 * Defines the one pool object that the pet code shares.
 */
#include "pet/zor_creaturestore.h"

SCreatureStore g_CreatureStore;
