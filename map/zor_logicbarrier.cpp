/*
 * Constructs each loose barrier in place in a pool block, so a reused block starts with
 * SLogicBarrier's own field defaults.
 */
#include "map/zor_logicbarrier.h"

#include <new>

int32_t g_GeoRegistry = 0;
SLogicBarrierStore g_LogicBarrierStore;

SLogicBarrier* SLogicBarrierStore::Require() {
    void* block = m_Pool.Alloc();
    return block != nullptr ? new (block) SLogicBarrier : nullptr;
}

void SLogicBarrierStore::Abandon(SLogicBarrier* barrier) {
    if (barrier != nullptr) m_Pool.Free(barrier);
}
