/*
 * Wraps malloc and free so that a block carries its request size in a header in front of it, which
 * lets Free lower the byte total without being told the size. Freeing leaves the counts alone, so
 * the dump shows demand, not live blocks.
 */
#include "runtime/zor_memprofiler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

void* SMemAllocProfiler::Alloc(size_t n) {
    // Tested before the header is added, so n + kHeader cannot wrap.
    if (n > INT32_MAX) return nullptr;
    auto* block = static_cast<uint8_t*>(std::malloc(n + kHeader));
    if (block == nullptr) return nullptr;
    const int32_t size = static_cast<int32_t>(n);
    std::memcpy(block, &size, sizeof size);
    // Reached after malloc succeeded: failed requests are not counted.
    ++m_counts[size];
    m_bytes += static_cast<uint32_t>(n);
    return block + kHeader;
}

void SMemAllocProfiler::Free(void* p) {
    if (p == nullptr) return;
    uint8_t* block = static_cast<uint8_t*>(p) - kHeader;
    int32_t size;
    std::memcpy(&size, block, sizeof size);
    m_bytes -= static_cast<uint32_t>(size);
    std::free(block);
}

bool SMemAllocProfiler::DumpProfile(const char* path) const {
    FILE* f = path == nullptr ? nullptr : std::fopen(path, "w");
    if (f == nullptr) return false;
    std::vector<SMEM_PROFILE_INFO> rows;
    rows.reserve(m_counts.size());
    for (const auto& [size, count] : m_counts) rows.push_back({size, count});
    // The map yields ascending sizes and the stable sort keeps that order among equal counts.
    std::stable_sort(rows.begin(), rows.end(), [](const SMEM_PROFILE_INFO& a, const SMEM_PROFILE_INFO& b) {
        return a.count < b.count;
    });
    std::fputs("------------------ Mem Profile -----------------------\n", f);
    std::fputs("MemSize\tAllocTimes\n", f);
    for (const SMEM_PROFILE_INFO& row : rows) std::fprintf(f, "%d\t%d\n", row.size, row.count);
    std::fputs("------------------ End -------------------------------\n\n", f);
    return std::fclose(f) == 0;
}
