#include "runtime/zor_heaptrim.h"

#include <malloc.h>

#include "runtime/zor_blocksafealloc.h"

// The pools' free pages first: the pass's own scratch memory then goes back with the heap's.
void STrimHeap() {
    SMiniBlockSafeAlloc::TrimAllPools();
    malloc_trim(0);
}

SHeapTrimmer::SHeapTrimmer(TrimFn trim) : m_Trim(trim != nullptr ? trim : STrimHeap) {}

bool SHeapTrimmer::Tick(uint32_t online, bool busy) {
    const uint32_t last = m_Last;
    m_Last = online;
    if (online < m_High) {
        const uint32_t left = m_High - online;
        const bool paused = online >= last;
        if (left >= kMinLeft && (paused || left * 4 >= m_High)) {
            m_Trim();
            m_High = online;
            m_Due = true;
            m_Quiet = 0;
            return true;
        }
    } else {
        m_High = online;
    }
    if (!m_Due) return false;
    m_Quiet = online == last && !busy ? m_Quiet + 1 : 0;
    if (m_Quiet < kQuietTicks) return false;
    m_Due = false;
    m_Trim();
    return true;
}
