// SCreatureStore (the one object g_CreatureStore): the process-wide pool of pets and the pet
// run-time id counter. Require, Abandon and the counter are safe from any thread (the pool is
// lock-free, the counter changes by atomic fetch-and-add only); Init and Unit run on the main
// thread while no world core runs. The store owns the blocks, the pet module the pets in them.
#pragma once

#include <cstdint>

#include "pet/zor_creature.h"
#include "runtime/zor_blocksafealloc.h"

class SCreatureStore {
public:
    // The counter's start: 1000 ids come before the wrap past 0 to 1.
    static constexpr uint32_t kIdStart = 0u - 1000u;
    static constexpr int32_t kPerPlayer = 66;

    // The pool of maxPlayers * 66 pets; false when it cannot be made.
    bool Init(int32_t maxPlayers);
    void Unit();
    // A constructed pet in a new block and its new run-time id (never 0: a drawn 0 is skipped);
    // null when the pool is exhausted, the id being used up all the same.
    SCreature* Require(uint32_t& id);
    // Destroys the pet and frees its block; nothing for null.
    void Abandon(SCreature* pet);
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    void ResetIds(uint32_t value = kIdStart) { __atomic_store_n(&m_IDGen, value, __ATOMIC_SEQ_CST); }

private:
    SMiniBlockSafeAlloc m_Pool;
    uint32_t m_IDGen = kIdStart;  // changed only by atomic fetch-and-add
};

extern SCreatureStore g_CreatureStore;
