#include "pet/zor_powerstore.h"

#include <new>

SPowerStore g_PowerStore;

bool SPowerStore::Init(int32_t maxPlayers) {
    if (maxPlayers < 1 || maxPlayers > INT32_MAX / kPerPlayer) return false;
    ResetIds();
    return m_Pool.Create(int32_t(sizeof(SPower)), maxPlayers * kPerPlayer);
}

void SPowerStore::Unit() {
    m_Pool.Clear();
}

SPower* SPowerStore::Require(uint32_t& id) {
    uint32_t drawn = __atomic_fetch_add(&m_IDGen, 1u, __ATOMIC_SEQ_CST);
    if (drawn == 0) drawn = __atomic_fetch_add(&m_IDGen, 1u, __ATOMIC_SEQ_CST);
    id = drawn;
    void* block = m_Pool.Alloc();
    return block != nullptr ? new (block) SPower() : nullptr;
}

void SPowerStore::Abandon(SPower* power) {
    if (power == nullptr) return;
    power->~SPower();
    m_Pool.Free(power);
}
