// A stretch of the calling thread's heap arena, written and then freed, kept off the heap's top
// by the highest of its blocks, which stays: its pages stay resident until the heap is trimmed.
// For tests of the heap trim; used on one thread.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>

#include "runtime/zor_sanitizer.h"

namespace zortest {

// The sanitizers' allocators keep freed blocks to themselves: only the C library's heap gives
// its free pages back to a trim.
#ifdef ZOR_SANITIZER_HEAP
constexpr bool kHeapGivesPagesBack = false;
#else
constexpr bool kHeapGivesPagesBack = true;
#endif

class SHeapHole {
public:
    SHeapHole() {
        void* taken[kBlocks + 1];
        for (void*& block : taken) {
            block = std::malloc(kBlockBytes);
            std::memset(block, 1, kBlockBytes);
        }
        std::sort(std::begin(taken), std::end(taken), std::less<void*>());
        std::copy(taken, taken + kBlocks, m_Blocks);
        m_Pin = taken[kBlocks];
        for (void* block : m_Blocks) std::free(block);
    }
    ~SHeapHole() { std::free(m_Pin); }
    SHeapHole(const SHeapHole&) = delete;
    SHeapHole& operator=(const SHeapHole&) = delete;

    // The pages inside the freed blocks (each block's first page may hold the heap's own links)
    // and how many of them are resident. Only addresses are looked at, never the memory.
    size_t Pages() const { return kBlocks * (kBlockBytes / kPage - 1); }
    size_t Resident() const {
        size_t resident = 0;
        for (void* block : m_Blocks) {
            const uintptr_t start = (reinterpret_cast<uintptr_t>(block) / kPage + 1) * kPage;
            unsigned char in[kBlockBytes / kPage] = {};
            const size_t pages = kBlockBytes / kPage - 1;
            if (mincore(reinterpret_cast<void*>(start), pages * kPage, in) != 0) continue;
            for (size_t i = 0; i < pages; ++i) resident += in[i] & 1;
        }
        return resident;
    }

private:
    static constexpr size_t kPage = 4096, kBlockBytes = 64 * 1024, kBlocks = 32;
    void* m_Blocks[kBlocks] = {};
    void* m_Pin = nullptr;
};

}  // namespace zortest
