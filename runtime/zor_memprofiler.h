// SMemAllocProfiler: a counting wrapper of the general heap that records how often each
// request size was asked for and can write that profile to a text file. Single-thread:
// owned by one core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

struct SMEM_PROFILE_INFO {
    int32_t size;
    int32_t count;
};

class SMemAllocProfiler {
public:
    // Null when the heap has no block or n does not fit the profile's sizes.
    void* Alloc(size_t n);
    // Null is ignored. The count of the block's size stays.
    void Free(void* p);
    // Forgets the counts.
    void Clear() { m_counts.clear(); }
    uint32_t GetMemUsed() const { return m_bytes; }
    // Writes the sizes and their counts in ascending order of count; false when the file
    // cannot be written.
    bool DumpProfile(const char* path) const;

private:
    // The size is kept in front of the block; the header keeps the block aligned as the heap aligns.
    static constexpr size_t kHeader = 16;

    std::map<int32_t, int32_t> m_counts;  // request size -> requests
    uint32_t m_bytes = 0;                 // bytes currently allocated
};
