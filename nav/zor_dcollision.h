// SDCollision: a dynamic collision object, a small brick grid of its own (local frame,
// y up) whose bricks carry collision flags in layers, stored as plain bitmaps, with
// lookup lists of its flagged bricks. SDCollisionHeader is its 444-byte record in a
// shape file; SLoadDCollision reads such a file into the process-wide registry of
// SDTNavMesh. Objects and the registry are set up before the cores run and only read
// while they run, so any thread may read them then.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nav/zor_navmesh.h"

// One brick of a lookup list: its indices along local x, y and z and a zero byte.
struct SCompressDCol {
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t z = 0;
    uint8_t extra = 0;
};
static_assert(sizeof(SCompressDCol) == 4, "four-byte cell records");

constexpr int kDColMaxLayers = 32;
constexpr int kDColAllBricks = 32;  // lookup list of every flagged brick
constexpr int kDColColumns = 33;    // one flagged brick per distinct (x, z) column
constexpr int kDColLists = 34;
constexpr int kDColNameSize = 256;
constexpr int32_t kDColMaxDim = 256;  // brick indices are bytes

struct SDCollisionHeader {
    int32_t dataSize;     // brick data bytes
    uint32_t brickCount;  // bricks per layer, a multiple of 32
    int32_t brickSize;
    int32_t brickShift;
    int32_t dim[3];
    uint32_t layerMask;
    uint32_t layerFlags[kDColMaxLayers];
    uint32_t layerCount;
    int32_t boxMin[3];
    int32_t boxMax[3];  // inclusive
    char name[kDColNameSize];

    SDCollisionHeader();
};
static_assert(sizeof(SDCollisionHeader) == 444, "stored as 444 bytes");

struct SDCollision {
    uint32_t* bitmap = nullptr;  // layerCount x brickCount bits, owned
    uint32_t brickCount = 0;     // bricks of one layer
    int32_t brickSize = 0;
    int32_t brickShift = 0;
    int32_t dim[3] = {0, 0, 0};  // bricks along local x, y, z
    uint32_t layerMask = 0;
    uint32_t layerFlags[kDColMaxLayers] = {};
    uint32_t layerCount = 0;
    // Lists 0..31 the bricks of each layer, then kDColAllBricks and kDColColumns.
    std::vector<SCompressDCol> fastFind[kDColLists];
    int32_t boxMin[3] = {0, 0, 0};
    int32_t boxMax[3] = {0, 0, 0};  // inclusive
    char name[kDColNameSize] = {};
    std::string path;  // the shape file it came from

    SDCollision() = default;
    ~SDCollision() { delete[] bitmap; }
    SDCollision(const SDCollision&) = delete;
    SDCollision& operator=(const SDCollision&) = delete;

    // Flags of the brick holding the local point; 0 outside the box (bounds inclusive).
    uint32_t GetFlag(int32_t x, int32_t y, int32_t z) const;
    // Sets (clear 0) or clears the brick's bit in the layer of exactly this flag, adding a
    // layer for a flag that shares no bit with the others; byIndex: x, y, z are brick
    // indices, else a local point inside the box.
    void SetFlag(int32_t x, int32_t y, int32_t z, uint32_t flag, int32_t clear, int32_t byIndex);
    void BuildFastFindData();
    // Bytes of the bitmap in whole words; 0 without one.
    uint32_t GetBrickDataCount() const;
    // Whole 32-bit words that layers x brickCount bits take.
    static uint64_t BitmapWords(uint64_t layers, uint64_t brickCount) {
        return (layers * brickCount + 31) / 32;
    }

    // A logic point relative to an object placed at position and turned by angle (65536
    // steps a turn), turned back into the object's frame; the local brick point of the
    // result v is (v.x, v.z, -v.y).
    static SLogicVectorBase TransWorldToLocal(int32_t x, int32_t y, int32_t z,
                                              const SLogicVectorBase& position, int32_t angle);
    static SLogicVectorBase TransWorldToLocal(const SLogicVectorBase& point, const SLogicVectorBase& position,
                                              int32_t angle);
    // The inverse: local turned by angle, then moved to position.
    static SLogicVectorBase TransLocalToWorld(const SLogicVectorBase& local, const SLogicVectorBase& position,
                                              int32_t angle);
};

// Reads the shape file at path into the registry (once; later calls only look up) and
// returns the registry index of the shape that animation uses, -1 when none.
int32_t SLoadDCollision(const char* path, const char* animation, uint8_t* buffer, uint32_t bufferSize);
