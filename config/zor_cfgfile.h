// What the ini and tab table helpers share: reading a table file whole through the pak
// file handle, and the 1 KiB rounding of their memory figures. Safe from any thread.
#pragma once

#include <cstdint>
#include <string>

// The whole file at path; false for a file that cannot be opened or read in full, or one
// of 4 GiB or more.
bool SPreloadCfgText(const char* path, std::string& text);

// n rounded up to a multiple of 1024.
inline uint64_t SCfgRoundKiB(uint64_t n) {
    return (n + 1023) & ~uint64_t{1023};
}
