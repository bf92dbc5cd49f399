#include "runtime/zor_heaptrim.h"

#include <malloc.h>

namespace {

void TrimProcessHeap() {
    malloc_trim(0);
}

}  // namespace

SHeapTrimmer::SHeapTrimmer(TrimFn trim) : m_Trim(trim != nullptr ? trim : TrimProcessHeap) {}

bool SHeapTrimmer::Tick(uint32_t online) {
    const uint32_t last = m_Last;
    m_Last = online;
    if (online < m_High) {
        const uint32_t left = m_High - online;
        const bool paused = online >= last;
        if (left >= kMinLeft && (paused || left * 4 >= m_High)) {
            m_Trim();
            m_High = online;
            m_Settle = kSettleTicks;
            return true;
        }
    } else {
        m_High = online;
    }
    if (m_Settle == 0) return false;
    if (online != last) {
        m_Settle = kSettleTicks;
        return false;
    }
    if (--m_Settle != 0) return false;
    m_Trim();
    return true;
}
