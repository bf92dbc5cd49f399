// Segment names for the shared-memory tests. Keys are byte sums, so names collide easily:
// each test takes a name whose key, and the keys of its "_WR" and "_RD" stream names, hold
// no segment now. Keys lie 200 apart in slots chosen from the process id, so that test
// processes running side by side pick different ones.
#pragma once

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "runtime/zor_shm.h"

namespace zortest {

// A name of length characters (1..127 each) whose bytes sum to key.
inline std::string ShmNameWithKey(int32_t key, size_t length) {
    std::string name;
    for (size_t left = length; left > 0; --left) {
        int32_t c = key / static_cast<int32_t>(left);
        name += static_cast<char>(c);
        key -= c;
    }
    return name;
}

inline bool ShmKeyFree(int32_t key) {
    return shmget(key, 0, 0) < 0 && errno == ENOENT;
}

// A fresh name of at least minLength characters (as few as the key allows otherwise, at
// most 130), or an empty text when no slot is free.
inline std::string FreeShmName(size_t minLength = 0) {
    constexpr int32_t kSlots = 75;
    for (int32_t i = 0; i < kSlots; ++i) {
        int32_t key = 1500 + ((static_cast<int32_t>(getpid()) % kSlots) * 31 + i) % kSlots * 200;
        if (ShmKeyFree(key) && ShmKeyFree(key + SShmNameKey("_WR")) && ShmKeyFree(key + SShmNameKey("_RD")))
            return ShmNameWithKey(key, std::max<size_t>(minLength, (key + 126) / 127));
    }
    return "";
}

}  // namespace zortest
