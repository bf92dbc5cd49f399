// SLogicBarrier: the 128-byte record of the space an actor's body or a barrier object takes
// up, which its owner keeps inside its own record and attaches to its map's geometry. It
// begins with the navigation's obstacle shape so that it can be entered into an obstacle
// table and named as a mover. SLogicBarrierStore: the process-wide pool of loose barrier
// records (g_LogicBarrierStore), safe from any thread. g_GeoRegistry counts the barriers
// attached to obstacle tables, changed by atomic add from every world core.
#pragma once

#include <cstdint>

#include "nav/zor_navquery.h"
#include "runtime/zor_blocksafealloc.h"

struct SLogicBarrier : SNavCollisionShape {
    // Owner data the actor core fills.
    uint32_t m_OwnerId = 0;
    int32_t m_OwnerRadius = 0;
    int32_t m_OwnerHeight = 0;
    uint32_t m_OwnerKind = 0;
    // A barrier the owner's next query passes through (the one it is leaving); set by the
    // owner, cleared by every flight and by a failed ground step.
    SLogicBarrier* m_ColExcepter = nullptr;
    // 1 while entered in an obstacle table through a map geometry.
    uint32_t m_Attached = 0;
    uint8_t m_Reserve[20] = {};
};
static_assert(sizeof(SLogicBarrier) == 128, "the barrier record is 128 bytes");

extern int32_t g_GeoRegistry;

class SLogicBarrierStore {
public:
    // The pool of 128-byte records; false when it cannot be made.
    bool Init() { return m_Pool.Create(int32_t(sizeof(SLogicBarrier)), 1); }
    void Unit() { m_Pool.Clear(); }
    // A fresh record, null when the pool is exhausted.
    SLogicBarrier* Require();
    void Abandon(SLogicBarrier* barrier);
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    int32_t GetFreeCount() const { return m_Pool.GetFreeCount(); }

private:
    SMiniBlockSafeAlloc m_Pool;
};

extern SLogicBarrierStore g_LogicBarrierStore;
