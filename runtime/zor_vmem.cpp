#include "runtime/zor_vmem.h"

#include <sys/mman.h>
#include <unistd.h>

void* SReserveMemory(size_t bytes) {
    if (bytes == 0) return nullptr;
    void* p =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void SReleaseMemory(void* p, size_t bytes) {
    if (p != nullptr) munmap(p, bytes);
}

bool SReservedArea::Reserve(size_t bytes) {
    Release();
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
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
