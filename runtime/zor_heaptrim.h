// SHeapTrim: one trim of the process heap in bounded steps: the free pages of the pools of
// small elements a window of pages at a time, then the general heap's free pages, given back
// by the process's trim thread (SHeapTrimWorker) while the owner goes on, its later steps
// looking whether that trim has ended; so that no step holds its caller long. One per
// trimming owner, used on its thread; the steps themselves are safe beside the pools' users
// and other owners' trims on any thread.
// SHeapTrimmer: runs such a trim, after a slice-by-slice collection of its owner's script
// garbage and the stepped trim of its owner's own pools (the core's script allocator, which
// the collection fills with free blocks), one bounded slice a loop pass, so that resident
// memory follows what is in use.
// The center starts it after a large logout: its owner feeds it, once a second, the online
// count and whether logouts are still under way (players quitting, database calls not yet
// answered). It starts a trim when the count has fallen by a good part since the last trim
// and the fall has paused (or is a quarter of the count the trim started from), at most once
// a tick; and once more after that, when the count has held still and nothing was under way
// for a few ticks, for what the logouts free last (the final saves, the world cores'
// clean-up). A world core starts it itself after destroying closed maps. Owned by one core
// and called on its thread.
#pragma once

#include <cstdint>

#include "runtime/zor_blocksafealloc.h"

class SHeapTrim {
public:
    // The system pages of a pool one step looks at.
    static constexpr uint32_t kStepPages = 256;
    // What the next step does: walk the pools, hand the general heap to the trim thread, or
    // look whether that trim has ended.
    enum class Phase { kIdle, kPools, kHeap, kHeapWait };

    // Begins the trim afresh, from the first pool; a heap trim handed off before is left to
    // the trim thread, and this trim asks for its own.
    void Start() {
        m_At = {};
        m_Phase = Phase::kPools;
    }
    bool Running() const { return m_Phase != Phase::kIdle; }
    Phase NextPhase() const { return m_Phase; }
    // One step; false when the trim is over (or was never started). The pages of the pools
    // the step gave back go to released.
    bool Step(uint32_t& released);

private:
    Phase m_Phase = Phase::kIdle;
    SMiniBlockSafeAlloc::STrimCursor m_At;
    uint64_t m_Ticket = 0;  // the trim thread's ticket of the heap trim handed off
};

class SHeapTrimmer {
public:
    // Players that must have left since the last trim before another.
    static constexpr uint32_t kMinLeft = 64;
    // Quiet ticks (the count still, nothing under way) before the follow-up trim.
    static constexpr uint32_t kQuietTicks = 2;
    // Ends of the owner's collection cycles before the heap's steps: the second ends a cycle
    // that ran whole after the trim began.
    static constexpr uint32_t kCollectEnds = 2;

    // One bounded slice of the owner's own incremental collection (the core's script garbage),
    // run before the heap's steps; true when the slice ended a collection cycle. None by default.
    using CollectFn = bool (*)();
    // One step of the trim of the owner's own single-thread pools, of at most maxBlocks of
    // their blocks, run after the collection and before the heap's steps, whose general heap
    // takes the pages it gives back (to released); false once every pool has been passed.
    // None by default.
    using PoolTrimFn = bool (*)(uint32_t maxBlocks, uint32_t& released);
    // The blocks of its own pools a step looks at.
    static constexpr uint32_t kStepBlocks = 8192;
    explicit SHeapTrimmer(CollectFn collect = nullptr, PoolTrimFn ownPools = nullptr)
        : m_Collect(collect), m_OwnPools(ownPools) {}

    // The online count of this tick and whether logouts are still under way; true when it
    // started a trim.
    bool Tick(uint32_t online, bool busy);
    // Starts a trim now; a trim still running starts again from its beginning.
    void Start();
    // One bounded slice of the trim under way, once a loop pass; false when none is.
    bool Step();
    bool Trimming() const { return m_Ends < kCollectEnds || m_OwnDue || m_Trim.Running(); }
    // Whether the next step is a slice of the collection, or else a step of the owner's
    // pools; otherwise the heap trim's phase says what it is.
    bool Collecting() const { return m_Ends < kCollectEnds; }
    bool TrimmingOwnPools() const { return !Collecting() && m_OwnDue; }
    SHeapTrim::Phase NextHeapPhase() const { return m_Trim.NextPhase(); }
    // The pages of the pools the last step gave back.
    uint32_t LastReleased() const { return m_Released; }

private:
    CollectFn m_Collect;
    PoolTrimFn m_OwnPools;
    bool m_OwnDue = false;  // the owner's pools not all passed in this trim
    SHeapTrim m_Trim;
    uint32_t m_Ends = kCollectEnds;  // cycle ends of the collection seen in this trim
    uint32_t m_Released = 0;
    uint32_t m_High = 0;   // the most online since the last trim
    uint32_t m_Last = 0;   // the count of the previous tick
    bool m_Due = false;    // a follow-up trim waits for the quiet
    uint32_t m_Quiet = 0;  // quiet ticks in a row while one is due
};
