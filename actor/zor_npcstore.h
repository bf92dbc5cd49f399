// SNpcStore (the one object g_NpcStore): the process-wide pool of actors, a reserve of
// player bodies built at start-up, and the id counter every actor of the process draws
// from. Require, Abandon, GetNpc, NoteId and the counter are safe from any thread (the pool
// and the reserve are lock-free, the counter changes by atomic fetch-and-add, the slot ids
// are atomics); Init and Unit run on the main thread while no world core runs. The store
// owns the slots; each actor is touched only by the world core that manages it.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_freelock.h"
#include "runtime/zor_vmem.h"

class SNpc;

class SNpcStore {
public:
    static constexpr int32_t kIdStart = -1000;

    // The pool of capacity maxPlayers * 16 + 10000 (reserved, committed as touched) and
    // maxPlayers pre-built bodies; false when the pool or the reserve cannot be created.
    bool Init(int32_t maxPlayers);
    // Destructs the reserved bodies and frees the pool and the reserve.
    void Unit();
    // A slot and its new id: a reserved body for a player, else a fresh actor; -1 when
    // exhausted.
    int32_t Require(bool isPlayer, uint32_t& id);
    // Gives a slot back: a body to the reserve (still constructed), any other actor freed.
    void Abandon(bool isPlayer, int32_t index);
    // The actor of a slot that holds one (live or reserved), else null. Inline: every step of
    // every actor looks its record up by index several times.
    SNpc* GetNpc(int32_t index) const {
        return index >= 0 && index < m_Pool.GetCapacity() ? static_cast<SNpc*>(m_Pool.GetBlock(index))
                                                          : nullptr;
    }
    // The live actor of a slot with that id, else null.
    SNpc* GetNpc(int32_t index, uint32_t id) const;
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    int32_t GetFreeCount() const { return m_Pool.GetFreeCount(); }
    int32_t GetReserveFree() const { return m_Reserve.GetFreeCount(); }

    // Draws the next id: the counter advances by 5001, an id is never 0, and an id still
    // held by a live actor is skipped (once the counter wraps).
    uint32_t DrawId();
    // Records the id the actor of slot index now carries (0 when it is released), for the
    // wrap check of other threads; nothing unless npc is the actor of that slot.
    void NoteId(int32_t index, const SNpc* npc, uint32_t id);
    // Sets the counter and the count of ids already drawn (start-up: the defaults).
    void ResetIds(int32_t value = kIdStart, uint64_t drawn = 0) {
        __atomic_store_n(&m_IdCounter, value, __ATOMIC_SEQ_CST);
        m_Drawn.store(drawn);
    }

private:
    uint32_t DrawRawId();
    bool IsIdLive(uint32_t id) const;

    SMiniBlockSafeAlloc m_Pool;
    SFreeLock m_Reserve;
    int32_t m_IdCounter = kIdStart;  // changed only by SAtomExchangeAdd
    // Ids drawn since start; once the counter has gone round (2^32 / 5001 draws) a drawn id
    // is checked against the slot ids.
    std::atomic<uint64_t> m_Drawn{0};
    // The id of each slot's actor as NoteId recorded it (0 for none): the wrap check reads
    // these, never the actors, which their own cores write without synchronisation.
    // Reserved with the pool, committed as slots are touched.
    SReservedArea m_SlotIdArea;
    std::atomic<uint32_t>* m_SlotIds = nullptr;
    int32_t m_MaxPlayers = 0;
};

extern SNpcStore g_NpcStore;
