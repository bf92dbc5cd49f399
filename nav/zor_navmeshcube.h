// SDTNavMeshCube: one cube of the brick grid, 16 x 16 x 16 bricks whose collision flags
// are stored per layer, compressed against the mesh's pattern dictionary (or, on the build
// side, as plain bitmaps), with the references of its octants into the accurate
// triangles. The first 40 bytes are the stored cube record. The cube does not own its
// data: the mesh that holds it frees it. Read-only use is safe from any thread; the build
// side (SetBrickFlagBefore, the builder's mesh members) runs on the builder's thread.
#pragma once

#include <cstdint>
#include <vector>

class SDTNavMesh;

constexpr uint32_t kNavCubeRecordSize = 40;
constexpr int kNavCubeOctants = 8;
constexpr uint32_t kNavTriRefSize = 3;

// The brick data the builder made: none (loaded or handed over), the build-form bitmaps
// (4096 bits per layer), or the packed layers followed by the triangle list.
enum class SNavBuilderBricks : uint8_t { kNone, kBitmap, kPacked };

struct SDTNavMeshCube {
    uint16_t x = 0, y = 0, z = 0;  // cube grid coordinates
    uint16_t brickDataSize = 0;    // bytes of the brick data
    uint16_t triSize = 0;          // bytes of the triangle list, 3 per reference
    uint16_t layerCount = 0;
    uint16_t octant[kNavCubeOctants + 1] = {};  // octant o owns entries [octant[o], octant[o + 1])
    uint16_t pad = 0;
    uint32_t index = 0;      // slot in the cube pool
    uint32_t layerMask = 0;  // union of the layers' flag bits
    // In memory only: brick data and, brickDataSize bytes after it, the triangle list.
    uint8_t* brickData = nullptr;
    uint8_t* triList = nullptr;
    SDTNavMeshCube* next = nullptr;  // hash chain or free list
    // Build side only: the accurate triangles met by the cube, gathered by the mesh's
    // BuildCubeInsectTri for its BuildBeforeBrickFormAccTri; the triangle list's own heap
    // block while it is not inside brickData (triList then points at it); and what
    // brickData holds when the builder made it, a heap block that the mesh frees even when
    // its loaded blocks come from its frame allocator.
    std::vector<uint32_t>* buildTris = nullptr;
    uint8_t* triBlock = nullptr;
    SNavBuilderBricks builderBricks = SNavBuilderBricks::kNone;

    // Flags of brick (bx, by, bz), each 0..15, decoded with the mesh's pattern dictionary.
    // Offsets that leave the brick data and patterns beyond the dictionary read as empty.
    uint32_t GetBrickFlag(uint32_t bx, uint32_t by, uint32_t bz, const SDTNavMesh* mesh) const;
    // The same from the build form (a 4096-bit bitmap per layer).
    uint32_t GetBrickFlagBefore(uint32_t bx, uint32_t by, uint32_t bz) const;
    // Build form: the 64-bit pattern of 4 x 4 x 4 block (blockX, blockY, blockZ) for one flag
    // bit, bit dx * 16 + dy * 4 + dz for brick (4 blockX + dx, 4 blockY + dy, 4 blockZ + dz);
    // 0 when flag is not a single bit.
    uint64_t GetBrickCube(uint32_t blockX, uint32_t blockY, uint32_t blockZ, uint32_t flag) const;
    // Build form: sets one flag (a single bit) on brick (x, y, z), each 0..15, adding the
    // flag's layer (128 words, in ascending bit order) when the cube has none yet; nothing
    // for another flag, a brick outside the cube or a failed allocation. The builder's
    // (navbuild/).
    void SetBrickFlagBefore(uint32_t x, uint32_t y, uint32_t z, uint32_t flag);
    void GetBox(int32_t* min, int32_t* max, const SDTNavMesh* mesh) const;
    void GetBoxCenter(int32_t* out, const SDTNavMesh* mesh) const;
    // Triangle index of reference k of the list.
    uint32_t GetTriRef(uint32_t k) const;
    // Whether the stored sizes and tables agree with each other and with size bytes of data.
    bool IsWellFormed(uint32_t size) const;

    static constexpr int32_t GetCubeSize() { return 16; }
    static constexpr int32_t GetBrickSize() { return 32; }
};
