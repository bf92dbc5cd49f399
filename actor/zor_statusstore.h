// SStatusStore (the one object g_StatusStore): the process-wide pool of status objects and
// the status id counter. Require, Abandon and the counter are safe from any thread (the pool
// is lock-free, the counter changes by atomic fetch-and-add); Init and Unit run on the main
// thread while no world core runs. The store owns the blocks, the status module the objects.
#pragma once

#include <cstdint>

#include "actor/zor_status.h"
#include "runtime/zor_blocksafealloc.h"

class SStatusStore {
public:
    // The counter's start: the first 1000 ids come before the wrap to 1.
    static constexpr uint32_t kIdStart = 0u - 1000u;

    // The pool of capacity maxPlayers * 320 + 200000; false when it cannot be made.
    bool Init(int32_t maxPlayers);
    // Creates the pool with an exact capacity (rounded up to whole pages) and resets the ids.
    bool InitCapacity(int32_t capacity);
    void Unit();
    // A constructed status and its new id (never 0); null when exhausted, id then untouched.
    SStatus* Require(unsigned int& id);
    void Abandon(SStatus* status);
    // Unit, destruction and Abandon of a status made by Require.
    void Release(SStatus* status);
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    int32_t GetFreeCount() const { return m_Pool.GetFreeCount(); }
    void ResetIds(uint32_t value = kIdStart) { __atomic_store_n(&m_IdCounter, value, __ATOMIC_SEQ_CST); }

private:
    SMiniBlockSafeAlloc m_Pool;
    uint32_t m_IdCounter = kIdStart;  // changed only by atomic add
};

extern SStatusStore g_StatusStore;
