/*
 * Hands out equal blocks by number: m_Free keeps the numbers of the free ones, Alloc turns a
 * popped number into an address and Free turns the address back. With 64-byte blocks, number 3
 * lies at offset 192.
 */
#include "nav/zor_navblockpool.h"

#include "runtime/zor_vmem.h"

bool SNavBlockPool::Create(uint32_t count, uint32_t blockSize) {
    Destroy();
    // A count of zero succeeds and leaves an empty pool, whose Alloc returns null.
    if (count == 0 || blockSize == 0 || count > 0x7FFFFFFF) return count == 0;
    m_Base = static_cast<uint8_t*>(SReserveMemory(size_t{count} * blockSize));
    // Set before the check, because Destroy computes the size to release from both.
    m_Count = count;
    m_BlockSize = blockSize;
    if (!m_Base || !m_Free.Create(static_cast<int32_t>(count), true)) {
        Destroy();
        return false;
    }
    return true;
}

void SNavBlockPool::Destroy() {
    if (m_Base) SReleaseMemory(m_Base, size_t{m_Count} * m_BlockSize);
    m_Base = nullptr;
    m_Count = 0;
    m_BlockSize = 0;
    m_Free.Clear();
}

void* SNavBlockPool::Alloc() {
    if (!m_Base) return nullptr;
    const int32_t i = m_Free.Pop();
    return i < 0 ? nullptr : m_Base + size_t(i) * m_BlockSize;
}

void SNavBlockPool::Free(void* block) {
    uint8_t* p = static_cast<uint8_t*>(block);
    if (!m_Base || p < m_Base || p >= m_Base + size_t{m_Count} * m_BlockSize) return;
    const size_t offset = size_t(p - m_Base);
    if (offset % m_BlockSize != 0) return;
    m_Free.Push(static_cast<int32_t>(offset / m_BlockSize));
}
