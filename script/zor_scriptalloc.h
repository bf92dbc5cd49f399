// SScriptAlloc: the allocation function behind a script state. Serves requests from a
// pooled multi-size allocator with ten block sizes, or, in profile mode, from a counting
// heap allocator whose profile can be dumped. Owned by its script environment; called on
// the environment's thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/zor_memalloc.h"
#include "runtime/zor_memprofiler.h"

class SScriptAlloc {
public:
    SScriptAlloc();
    // In profile mode the profile is dumped to "<number>.log" first.
    ~SScriptAlloc();
    SScriptAlloc(const SScriptAlloc&) = delete;
    SScriptAlloc& operator=(const SScriptAlloc&) = delete;

    // The state's realloc: newSize 0 frees; a failed allocation returns null and leaves
    // the old block valid.
    void* Realloc(void* block, size_t oldSize, size_t newSize);
    uint32_t GetCurUsedMemory() const;
    // One step of the pool's trim (SMiniMemAlloc::TrimStep); false in profile mode, whose
    // blocks are the heap's.
    bool TrimStep(uint32_t maxBlocks, uint32_t& released) {
        return m_Profile == 0 && m_Pool.TrimStep(maxBlocks, released);
    }
    // Must be switched before the first allocation: blocks cannot move between allocators.
    void EnableProfile(uint32_t flag) { m_Profile = flag; }
    bool DumpProfile(const char* path) const { return m_Profiler.DumpProfile(path); }

private:
    SMemAllocProfiler m_Profiler;
    SMiniMemAlloc m_Pool;
    uint32_t m_Profile = 0;
};

// The lua_Alloc function: forwards to ud, an SScriptAlloc.
void* SLuaAlloc(void* ud, void* block, size_t oldSize, size_t newSize);
