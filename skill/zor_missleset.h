// SMissleSet: the world logic module that owns the missiles of one world core. It creates them
// from the process-wide pool g_Missles in a map at a position, keeps them by missile id (the id
// clients see; the pool index never leaves the server), runs them every 50 ms in increasing id
// order and destroys those that vanished. It hands out the seeds that make missile ids unique
// and answers a template's revive time for map spawners. World core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/zor_logicvector.h"
#include "server/zor_logicmodule.h"
#include "skill/zor_missle.h"

class SMissleSet : public IWorldLogicModule {
public:
    ~SMissleSet() override;
    bool Init() override;
    // Destroys every missile still alive, giving its pool entry back (core shutdown, tests).
    void Unit() override;

    // A new missile of a template on a valid map at pos with a missile id unique in this core;
    // its pool index, or -1 (bad map, id clash (logged), no template row, full pool, refused
    // placement). No pool entry stays taken on failure.
    int32_t Create(uint32_t templateId, int32_t mapIndex, const SLogicVectorBase& pos, uint32_t missleId);
    // Ends a live missile of this core: off its map (its viewers told), back to the pool.
    void Destroy(int32_t index);
    int32_t FindMissleIdx(uint32_t missleId) const;
    SMissle* FindMissle(uint32_t missleId) const { return SLiveMissle(FindMissleIdx(missleId)); }
    // The live missile of a pool index that belongs to this core, or null.
    SMissle* GetMissle(int32_t index) const;
    // The next seed 1..65535 (0 is skipped), bits 16..31 of the ids a creator makes next.
    uint32_t GenMissleSeed();
    // The template's revive time in 50 ms frames; -1 without a row.
    static int32_t GetMissleReviveFrame(uint32_t templateId);
    int32_t GetCount() const { return int32_t(m_Ids.size()); }
    static int32_t GetCapacity() { return g_Missles.GetCapacity(); }
    // The pool indexes of the missiles of a map that have not vanished, in id order.
    std::vector<int32_t> GetMapMissles(int32_t mapIndex) const;

    // One pass: destroys the vanished, runs the others.
    void TimeTrigger20FPS();
    static void TimeTrigger20FPSInvoker(void* self);

private:
    uint16_t m_Seed = 0;
    std::map<uint32_t, int32_t> m_Ids;  // missile id -> pool index, the live missiles of this core
};

// The calling world core's module; null off the world threads.
SMissleSet* SGetMissleSet();
