// SRideStore (the one object g_RideStore): the process-wide pool of mounts and the mount
// run-time id counter. Require, Abandon and the counter are safe from any thread (the pool is
// lock-free, the counter changes by atomic fetch-and-add only); Init and Unit run on the main
// thread while no world core runs. The store owns the blocks, the mount lists the mounts in them.
#pragma once

#include <cstdint>

#include "pet/zor_ride.h"
#include "runtime/zor_blocksafealloc.h"

class SRideStore {
public:
    static constexpr uint32_t kIdStart = 1;
    static constexpr int32_t kPerPlayer = 60;

    // The pool of maxPlayers * 60 mounts; false when it cannot be made.
    bool Init(int32_t maxPlayers);
    void Unit();
    // A constructed mount in a new block and its new run-time id (never 0: a drawn 0 is
    // skipped); null when the pool is exhausted.
    SRide* Require(uint32_t& id);
    // Destroys the mount and frees its block; nothing for null.
    void Abandon(SRide* ride);
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    void ResetIds(uint32_t value = kIdStart) { __atomic_store_n(&m_IDGen, value, __ATOMIC_SEQ_CST); }

private:
    SMiniBlockSafeAlloc m_Pool;
    uint32_t m_IDGen = kIdStart;  // changed only by atomic fetch-and-add
};

extern SRideStore g_RideStore;
