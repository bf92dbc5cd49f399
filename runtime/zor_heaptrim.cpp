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
    if (online >= m_High) {
        m_High = online;
        return false;
    }
    const uint32_t left = m_High - online;
    const bool paused = online >= last;
    if (left < kMinLeft || !(paused || left * 4 >= m_High)) return false;
    m_Trim();
    m_High = online;
    return true;
}
