// Segment names for the shared-memory tests: each test takes a name of this process of its
// own whose key, and the keys of its "_WR" and "_RD" stream names, hold no segment now.
#pragma once

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "runtime/zor_shm.h"

namespace zortest {

inline bool ShmKeyFree(int32_t key) {
    return shmget(key, 0, 0) < 0 && errno == ENOENT;
}

// The key of a stream segment's name: name and suffix cut as the stream cuts them.
inline int32_t ShmSegmentKey(const std::string& name, const char* suffix) {
    return SShmNameKey((name.substr(0, 255) + suffix).substr(0, 255).c_str());
}

// A fresh name of at least minLength characters, or an empty text when none is free.
inline std::string FreeShmName(size_t minLength = 0) {
    static uint32_t next = 0;
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = "zshm-" + std::to_string(getpid()) + "-" + std::to_string(++next);
        if (name.size() < minLength) name.append(minLength - name.size(), 'x');
        if (ShmKeyFree(SShmNameKey(name.c_str())) && ShmKeyFree(ShmSegmentKey(name, "_WR")) &&
            ShmKeyFree(ShmSegmentKey(name, "_RD")))
            return name;
    }
    return "";
}

}  // namespace zortest
