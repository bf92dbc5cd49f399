// SPowerStore (the one object g_PowerStore): the process-wide pool of powers and the power id
// counter. Require, Abandon and the counter are safe from any thread (the pool is lock-free,
// the counter changes by atomic fetch-and-add only); Init and Unit run on the main thread while
// no world core runs. The store owns the blocks, the power lists the powers in them.
#pragma once

#include <cstdint>

#include "pet/zor_power.h"
#include "runtime/zor_blocksafealloc.h"

class SPowerStore {
public:
    // The counter's start: 1000 ids come before the wrap past 0 to 1.
    static constexpr uint32_t kIdStart = 0u - 1000u;
    static constexpr int32_t kPerPlayer = 64;

    // The pool of maxPlayers * 64 powers; false when it cannot be made.
    bool Init(int32_t maxPlayers);
    void Unit();
    // A constructed power in a new block and its new id (never 0: a drawn 0 is skipped); null
    // when the pool is exhausted.
    SPower* Require(uint32_t& id);
    // Destroys the power and frees its block; nothing for null.
    void Abandon(SPower* power);
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    void ResetIds(uint32_t value = kIdStart) { __atomic_store_n(&m_IDGen, value, __ATOMIC_SEQ_CST); }

private:
    SMiniBlockSafeAlloc m_Pool;
    uint32_t m_IDGen = kIdStart;  // changed only by atomic fetch-and-add
};

extern SPowerStore g_PowerStore;
