// Reserved memory: zero-filled anonymous mappings whose pages are committed by the
// kernel only when first touched, so a large reservation costs address space, not
// resident memory. Safe from any thread.
#pragma once

#include <cstddef>

// Null when bytes is 0 or the address space cannot be reserved.
void* SReserveMemory(size_t bytes);
// Gives back a reservation made by SReserveMemory with the same byte count; null is ignored.
void SReleaseMemory(void* p, size_t bytes);
