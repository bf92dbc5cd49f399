/*
 * Threads claim flags by compare-exchange, so a claim either succeeds at once or the scan moves
 * on; Open must have succeeded before a flag can be taken.
 */
#include "runtime/zor_multilock.h"

#include <cstring>
#include <new>

#include "runtime/zor_atomic.h"

bool SMultiLock::Open(uint32_t count) {
    Close();
    if (count == 0) return false;
    if (count > kInlineFlags) {
        m_flags = new (std::nothrow) int32_t[count]();
        if (m_flags == nullptr) return false;
    } else {
        std::memset(m_inline, 0, sizeof m_inline);
        m_flags = m_inline;
    }
    m_count = count;
    return true;
}

bool SMultiLock::Take(uint32_t index) {
    return SAtomCompareExchange(&m_flags[index], 1, 0);
}

int32_t SMultiLock::Lock(uint32_t hint) {
    for (uint32_t i = hint; i < m_count; ++i)
        if (Take(i)) return static_cast<int32_t>(i);
    // With 5 flags and hint 3 the order is 3, 4, 0, 1, 2. A hint of 9 skips the first loop, and i
    // < m_count stops this one after flag 4.
    for (uint32_t i = 0; i < hint && i < m_count; ++i)
        if (Take(i)) return static_cast<int32_t>(i);
    return -1;
}

void SMultiLock::Unlock(uint32_t index) {
    if (index < m_count) SAtomCompareExchange(&m_flags[index], 0, 1);
}

void SMultiLock::Close() {
    if (m_flags != m_inline) delete[] m_flags;
    m_flags = nullptr;
    m_count = 0;
}
