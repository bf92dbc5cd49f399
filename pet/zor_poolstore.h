// SPoolStore: a process-wide pool of one kind of object (pets, mounts, powers) and its run-time
// id counter. Require, Abandon and the counter are safe from any thread (the pool is lock-free,
// the counter changes by atomic fetch-and-add only); Init and Unit run on the main thread while
// no world core runs. The store owns the blocks, their owners the objects in them.
#pragma once

#include <cstdint>
#include <new>

#include "runtime/zor_blocksafealloc.h"

template <class T, int32_t PerPlayer, uint32_t IdStart>
class SPoolStore {
public:
    static constexpr uint32_t kIdStart = IdStart;
    static constexpr int32_t kPerPlayer = PerPlayer;

    // The pool of maxPlayers * kPerPlayer objects; false when it cannot be made.
    bool Init(int32_t maxPlayers) {
        if (maxPlayers < 1 || maxPlayers > INT32_MAX / kPerPlayer) return false;
        ResetIds();
        return m_Pool.Create(int32_t(sizeof(T)), maxPlayers * kPerPlayer);
    }
    void Unit() { m_Pool.Clear(); }
    // A constructed object in a new block and its new id (never 0: a drawn 0 is skipped); null
    // when the pool is exhausted, the id being used up all the same.
    T* Require(uint32_t& id) {
        uint32_t drawn = __atomic_fetch_add(&m_IDGen, 1u, __ATOMIC_SEQ_CST);
        if (drawn == 0) drawn = __atomic_fetch_add(&m_IDGen, 1u, __ATOMIC_SEQ_CST);
        id = drawn;
        void* block = m_Pool.Alloc();
        return block != nullptr ? new (block) T() : nullptr;
    }
    // Destroys the object and frees its block; nothing for null.
    void Abandon(T* object) {
        if (object == nullptr) return;
        object->~T();
        m_Pool.Free(object);
    }
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    void ResetIds(uint32_t value = kIdStart) { __atomic_store_n(&m_IDGen, value, __ATOMIC_SEQ_CST); }

private:
    SMiniBlockSafeAlloc m_Pool;
    uint32_t m_IDGen = kIdStart;  // changed only by atomic fetch-and-add
};
