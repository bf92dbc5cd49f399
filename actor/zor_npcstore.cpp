#include "actor/zor_npcstore.h"

#include <new>

#include "actor/zor_npc.h"
#include "runtime/zor_atomic.h"

SNpcStore g_NpcStore;

namespace {
constexpr int32_t kPoolPerPlayer = 16;
constexpr int32_t kPoolExtra = 10000;
constexpr int32_t kIdStride = 4999;
constexpr uint64_t kDrawsPerRound = (uint64_t{1} << 32) / 5001;
// The pool's block for one actor: the record padded so that a slot (header and element) is
// whole cache lines. Every actor then starts at the same offset in its line, and the head of
// the record, which the 20 Hz pass reads, always spans the fewest lines.
constexpr size_t kCacheLine = 64;
constexpr size_t kNpcSlot =
    (SMiniBlockSafeAlloc::kHeader + sizeof(SNpc) + kCacheLine - 1) / kCacheLine * kCacheLine;
constexpr int32_t kNpcBlock = int32_t(kNpcSlot - SMiniBlockSafeAlloc::kHeader);
}  // namespace

bool SNpcStore::Init(int32_t maxPlayers) {
    if (maxPlayers < 0) return false;
    const int32_t capacity = maxPlayers * kPoolPerPlayer + kPoolExtra;
    if (!m_Pool.Create(kNpcBlock, capacity)) return false;
    const size_t idBytes = size_t(m_Pool.GetCapacity()) * sizeof(std::atomic<uint32_t>);
    if (!m_Reserve.Create(m_Pool.GetCapacity(), false) || !m_SlotIdArea.Reserve(idBytes)) {
        m_Reserve.Clear();
        m_Pool.Clear();
        return false;
    }
    m_SlotIds = reinterpret_cast<std::atomic<uint32_t>*>(m_SlotIdArea.Get());
    m_MaxPlayers = maxPlayers;
    for (int32_t i = 0; i < maxPlayers; ++i) {
        const int32_t index = m_Pool.AllocIdx();
        if (index < 0) break;
        new (m_Pool.GetBlock(index)) SNpc;
        m_Reserve.Push(index);
    }
    ResetIds();
    return true;
}

void SNpcStore::Unit() {
    for (int32_t index = m_Reserve.Pop(); index >= 0; index = m_Reserve.Pop()) {
        static_cast<SNpc*>(m_Pool.GetBlock(index))->~SNpc();
        m_Pool.FreeIdx(index);
    }
    m_Reserve.Clear();
    m_Pool.Clear();
    m_SlotIds = nullptr;
    m_SlotIdArea.Release();
    m_MaxPlayers = 0;
}

int32_t SNpcStore::Require(bool isPlayer, uint32_t& id) {
    int32_t index;
    if (isPlayer) {
        index = m_Reserve.Pop();
    } else {
        index = m_Pool.AllocIdx();
        if (index >= 0) new (m_Pool.GetBlock(index)) SNpc;
    }
    if (index < 0) return -1;
    id = DrawId();
    return index;
}

void SNpcStore::Abandon(bool isPlayer, int32_t index) {
    SNpc* npc = GetNpc(index);
    if (npc == nullptr) return;
    if (isPlayer) {
        m_Reserve.Push(index);
        return;
    }
    npc->~SNpc();
    m_Pool.FreeIdx(index);
}

SNpc* SNpcStore::GetNpc(int32_t index, uint32_t id) const {
    SNpc* npc = GetNpc(index);
    return npc != nullptr && id != 0 && npc->GetId() == id ? npc : nullptr;
}

uint32_t SNpcStore::DrawRawId() {
    int32_t* counter = &m_IdCounter;
    if (SAtomExchangeAdd(counter, 1) != 0) {
        SAtomExchangeAdd(counter, kIdStride);
        const uint32_t id = uint32_t(SAtomExchangeAdd(counter, 1));
        if (id != 0) return id;
    }
    return uint32_t(SAtomExchangeAdd(counter, 1));
}

uint32_t SNpcStore::DrawId() {
    for (;;) {
        const uint32_t id = DrawRawId();
        if (m_Drawn.fetch_add(1) < kDrawsPerRound || !IsIdLive(id)) return id;
    }
}

// Relaxed loads and stores suffice: a slot id needs only to be read whole, and the same id
// comes round again only 2^32 / 5001 draws after it was handed out.
void SNpcStore::NoteId(int32_t index, const SNpc* npc, uint32_t id) {
    if (npc != nullptr && GetNpc(index) == npc) m_SlotIds[index].store(id, std::memory_order_relaxed);
}

bool SNpcStore::IsIdLive(uint32_t id) const {
    for (int32_t i = 0; i < m_Pool.GetCapacity(); ++i) {
        if (m_SlotIds[i].load(std::memory_order_relaxed) == id) return true;
    }
    return false;
}
