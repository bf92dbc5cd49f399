#include "pet/zor_creaturestore.h"

#include <new>

SCreatureStore g_CreatureStore;

bool SCreatureStore::Init(int32_t maxPlayers) {
    if (maxPlayers < 1 || maxPlayers > INT32_MAX / kPerPlayer) return false;
    ResetIds();
    return m_Pool.Create(int32_t(sizeof(SCreature)), maxPlayers * kPerPlayer);
}

void SCreatureStore::Unit() {
    m_Pool.Clear();
}

SCreature* SCreatureStore::Require(uint32_t& id) {
    uint32_t drawn = __atomic_fetch_add(&m_IDGen, 1u, __ATOMIC_SEQ_CST);
    if (drawn == 0) drawn = __atomic_fetch_add(&m_IDGen, 1u, __ATOMIC_SEQ_CST);
    id = drawn;
    void* block = m_Pool.Alloc();
    return block != nullptr ? new (block) SCreature() : nullptr;
}

void SCreatureStore::Abandon(SCreature* pet) {
    if (pet == nullptr) return;
    pet->~SCreature();
    m_Pool.Free(pet);
}
