/*
 * Maps, decommits and unmaps anonymous memory through mmap, madvise and munmap. SReservedArea
 * keeps the page-rounded size beside the pointer, so its Release unmaps exactly what its Reserve
 * mapped.
 */
#include "runtime/zor_vmem.h"

#include <sys/mman.h>
#include <unistd.h>

#include "runtime/zor_sanitizer.h"

// Under AddressSanitizer the leak checker reads only the heap, stacks and globals: a
// reservation is registered with it, so that what pooled objects point to is not taken for
// leaked.
#ifdef ZOR_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

void* SReserveMemory(size_t bytes) {
    if (bytes == 0) return nullptr;
    void* p =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#ifdef ZOR_ADDRESS_SANITIZER
    __lsan_register_root_region(p, bytes);
#endif
    return p;
}

void SReleaseMemory(void* p, size_t bytes) {
    if (p == nullptr) return;
#ifdef ZOR_ADDRESS_SANITIZER
    // Unregistered while still mapped, since the leak checker would otherwise scan addresses that
    // are gone.
    __lsan_unregister_root_region(p, bytes);
#endif
    munmap(p, bytes);
}

void SDecommitMemory(void* p, size_t bytes) {
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down, sparing neighbours on shared pages: with 4096-byte
    // pages, offset 100 and 8192 bytes give 4096 to 8192, one page.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) / page * page;
    if (p == nullptr || end <= begin) return;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

bool SReservedArea::Reserve(size_t bytes) {
    // The old mapping goes first, so a failed call leaves the area empty.
    Release();
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Keeps the rounding sum below from wrapping to a tiny size.
    if (bytes == 0 || bytes > SIZE_MAX - page) return false;
    size_t rounded = (bytes + page - 1) / page * page;
    m_base = static_cast<uint8_t*>(SReserveMemory(rounded));
    m_bytes = m_base == nullptr ? 0 : rounded;
    return m_base != nullptr;
}

void SReservedArea::Release() {
    SReleaseMemory(m_base, m_bytes);
    m_base = nullptr;
    m_bytes = 0;
}
