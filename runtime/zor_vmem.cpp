#include "runtime/zor_vmem.h"

#include <sys/mman.h>

void* SReserveMemory(size_t bytes) {
    if (bytes == 0) return nullptr;
    void* p =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void SReleaseMemory(void* p, size_t bytes) {
    if (p != nullptr) munmap(p, bytes);
}
