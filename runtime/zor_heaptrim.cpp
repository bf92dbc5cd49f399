#include "runtime/zor_heaptrim.h"

#include "runtime/zor_heaptrimworker.h"
#include "runtime/zor_sanitizer.h"

// The pools' free pages first: the trim's own scratch memory then goes back with the heap's.
bool SHeapTrim::Step(uint32_t& released) {
    released = 0;
    switch (m_Phase) {
        case Phase::kIdle:
            return false;
        case Phase::kPools:
            if (!SMiniBlockSafeAlloc::TrimStep(m_At, kStepPages, released)) m_Phase = Phase::kHeap;
            return true;
        case Phase::kHeap:
            // Under a sanitizer its allocator holds the heap: the C library's trim has nothing
            // to give back, and its arenas, never set up, are not safe to walk from two threads.
#ifdef ZOR_SANITIZER_HEAP
            m_Phase = Phase::kIdle;
#else
            m_Ticket = SHeapTrimWorker::Ask();
            m_Phase = Phase::kHeapWait;
#endif
            return true;
        case Phase::kHeapWait:
            if (SHeapTrimWorker::Done(m_Ticket)) m_Phase = Phase::kIdle;
            return true;
    }
    return false;
}

void SHeapTrimmer::Start() {
    m_Ends = m_Collect != nullptr ? 0 : kCollectEnds;
    m_OwnDue = m_OwnPools != nullptr;
    m_Trim.Start();
}

bool SHeapTrimmer::Step() {
    m_Released = 0;
    if (m_Ends < kCollectEnds) {
        m_Ends += m_Collect() ? 1 : 0;
        return true;
    }
    if (m_OwnDue) {
        m_OwnDue = m_OwnPools(kStepBlocks, m_Released);
        return true;
    }
    return m_Trim.Step(m_Released);
}

bool SHeapTrimmer::Tick(uint32_t online, bool busy) {
    const uint32_t last = m_Last;
    m_Last = online;
    if (online < m_High) {
        const uint32_t left = m_High - online;
        const bool paused = online >= last;
        if (left >= kMinLeft && (paused || left * 4 >= m_High)) {
            Start();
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
    Start();
    return true;
}
