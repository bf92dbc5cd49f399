// Names and status words of the streamed navigation files of a mesh: the main file, the
// tile file and the cube files of its streamed-file list. Plain helpers, any thread.
#pragma once

#include <cstdint>

constexpr uint32_t kNavFileNameSize = 256;
constexpr uint32_t kNavNeedTileFile = 1;   // FindNeedLoadFile: the tile file
constexpr uint32_t kNavNeedCubeFiles = 2;  // FindNeedLoadFile: the cube files of the region
constexpr uint32_t kNavStatusPending = 0;  // kinds of a status record
constexpr uint32_t kNavStatusLoaded = 1;
constexpr uint32_t kNavStatusPending2 = 2;
constexpr uint32_t kNavCubeIndexLimit = 100;  // cube-file indices are two decimal digits

struct STileFileName {
    char name[kNavFileNameSize];
};

enum class SNavFileKind { kMain, kTile, kCube };

// The word of a status record (three words) that holds kind 0, 1 or 2.
inline uint32_t& SNavStatusWord(uint32_t* record, uint32_t kind) {
    static constexpr uint32_t kSlot[3] = {0, 2, 1};
    return record[kSlot[kind]];
}

// Cube-file key of block indices (x, height, depth) and back; the decoding keeps the low
// 7 bits of each field.
inline uint32_t SNavCubeFileKey(uint32_t x, uint32_t h, uint32_t d) {
    return x | (h << 10) | (d << 20);
}
inline void SNavCubeFileIndices(uint32_t key, uint32_t* out) {
    out[0] = key & 0x7F;
    out[1] = (key >> 10) & 0x7F;
    out[2] = (key >> 20) & 0x7F;
}
