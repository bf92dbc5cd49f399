// SNavBlockPool: the navigation's fixed pool of equal blocks (the entry blocks of the
// obstacle shapes), reserved at once and committed page by page as blocks are touched.
// Alloc and Free are safe from any thread; Create and Destroy run while no core runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/zor_freelock.h"

class SNavBlockPool {
public:
    SNavBlockPool() = default;
    ~SNavBlockPool() { Destroy(); }
    SNavBlockPool(const SNavBlockPool&) = delete;
    SNavBlockPool& operator=(const SNavBlockPool&) = delete;

    bool Create(uint32_t count, uint32_t blockSize);
    void Destroy();
    // A block (contents left as the last user left them), null when none is free.
    void* Alloc();
    // Gives a block of this pool back; anything else is ignored.
    void Free(void* block);
    uint32_t GetFreeCount() const { return m_Free.GetFreeCount() > 0 ? uint32_t(m_Free.GetFreeCount()) : 0; }
    uint32_t GetUsedBytes() const { return (m_Count - GetFreeCount()) * m_BlockSize; }
    uint32_t GetCount() const { return m_Count; }

private:
    uint8_t* m_Base = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_BlockSize = 0;
    SFreeLock m_Free;
};
