#include "pet/zor_ridestore.h"

#include <new>

SRideStore g_RideStore;

bool SRideStore::Init(int32_t maxPlayers) {
    if (maxPlayers < 1 || maxPlayers > INT32_MAX / kPerPlayer) return false;
    ResetIds();
    return m_Pool.Create(int32_t(sizeof(SRide)), maxPlayers * kPerPlayer);
}

void SRideStore::Unit() {
    m_Pool.Clear();
}

SRide* SRideStore::Require(uint32_t& id) {
    uint32_t drawn = __atomic_fetch_add(&m_IDGen, 1u, __ATOMIC_SEQ_CST);
    if (drawn == 0) drawn = __atomic_fetch_add(&m_IDGen, 1u, __ATOMIC_SEQ_CST);
    id = drawn;
    void* block = m_Pool.Alloc();
    return block != nullptr ? new (block) SRide() : nullptr;
}

void SRideStore::Abandon(SRide* ride) {
    if (ride == nullptr) return;
    ride->~SRide();
    m_Pool.Free(ride);
}
