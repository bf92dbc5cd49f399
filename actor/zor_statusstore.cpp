/*
 * Hands out pool blocks with a status constructed in place and a process-wide id, and takes them
 * back.
 */
#include "actor/zor_statusstore.h"

#include <new>

SStatusStore g_StatusStore;

namespace {
constexpr int32_t kPerPlayer = 320;
constexpr int32_t kBase = 200000;
}  // namespace

bool SStatusStore::Init(int32_t maxPlayers) {
    // Keeps the sum within int32: 6710261 players give 2147483520, one more would overflow.
    if (maxPlayers < 0 || maxPlayers > (INT32_MAX - kBase) / kPerPlayer) return false;
    return InitCapacity(maxPlayers * kPerPlayer + kBase);
}

bool SStatusStore::InitCapacity(int32_t capacity) {
    ResetIds();
    return m_Pool.Create(int32_t(sizeof(SStatus)), capacity);
}

void SStatusStore::Unit() {
    m_Pool.Clear();
}

SStatus* SStatusStore::Require(unsigned int& id) {
    void* block = m_Pool.Alloc();
    if (block == nullptr) return nullptr;
    SStatus* status = new (block) SStatus();
    uint32_t drawn = __atomic_fetch_add(&m_IdCounter, 1u, __ATOMIC_SEQ_CST);
    // The counter wraps from 0xFFFFFFFF to 0, which CreateStatus takes as "no id given", so a
    // second draw skips it.
    if (drawn == 0) drawn = __atomic_fetch_add(&m_IdCounter, 1u, __ATOMIC_SEQ_CST);
    id = drawn;
    return status;
}

void SStatusStore::Abandon(SStatus* status) {
    if (status != nullptr) m_Pool.Free(status);
}

void SStatusStore::Release(SStatus* status) {
    if (status == nullptr) return;
    status->Unit();
    status->~SStatus();
    Abandon(status);
}
