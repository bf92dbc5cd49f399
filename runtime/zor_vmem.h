// Reserved memory: zero-filled anonymous mappings whose pages are committed by the
// kernel only when first touched, so a large reservation costs address space, not
// resident memory. SReservedArea owns one such mapping. Safe from any thread (an
// SReservedArea belongs to its owner like any other member).
#pragma once

#include <cstddef>
#include <cstdint>

// Null when bytes is 0 or the address space cannot be reserved.
void* SReserveMemory(size_t bytes);
// Gives back a reservation made by SReserveMemory with the same byte count; null is ignored.
void SReleaseMemory(void* p, size_t bytes);
// Hands the whole pages inside [p, p + bytes) of a reservation back to the kernel: they stop
// counting as resident and read zero until touched again. Part pages at either end stay.
void SDecommitMemory(void* p, size_t bytes);

// One reservation, released when its owner ends or reserves again. Buffers taken here read
// zero without being written, so a ring bound to one with SRingBuffer::InitZeroed commits
// only the pages its traffic reaches.
class SReservedArea {
public:
    SReservedArea() = default;
    ~SReservedArea() { Release(); }
    SReservedArea(const SReservedArea&) = delete;
    SReservedArea& operator=(const SReservedArea&) = delete;

    // A fresh mapping of bytes (rounded up to whole pages); false (owning nothing) on failure.
    bool Reserve(size_t bytes);
    void Release();

    uint8_t* Get() const { return m_base; }
    size_t Bytes() const { return m_bytes; }

private:
    uint8_t* m_base = nullptr;
    size_t m_bytes = 0;
};
