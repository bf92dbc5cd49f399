// The fuzz targets that the runner of the normal build holds: each target's entry point under
// its own name (the table is written by the build from the list of targets).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorfuzz {

struct SFuzzTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

extern const SFuzzTarget kFuzzTargets[];
extern const size_t kFuzzTargetCount;

}  // namespace zorfuzz
