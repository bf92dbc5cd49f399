// What the ini and tab table helpers share: reading a table file whole through the pak
// file handle, the reason a build failed, and the 1 KiB rounding of their memory figures.
// Safe from any thread; the reason is the calling thread's own.
#pragma once

#include <cstdint>
#include <string>

// The whole file at path; false for a file that cannot be opened or read in full, or one
// of 4 GiB or more.
bool SPreloadCfgText(const char* path, std::string& text);

// Why the calling thread's current table build fails (the file that could not be read, the
// text that is not a table), for the manager's failure line: set by the readers, taken and
// cleared by the manager around each build. A later reason replaces an earlier one.
void SSetCfgLoadCause(std::string cause);
std::string STakeCfgLoadCause();

// n rounded up to a multiple of 1024.
inline uint64_t SCfgRoundKiB(uint64_t n) {
    return (n + 1023) & ~uint64_t{1023};
}
