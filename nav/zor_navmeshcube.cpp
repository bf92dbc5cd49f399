/*
 * Decodes the collision flags of single bricks from either storage form, gathers build-form bits
 * into 64-bit block patterns, and checks and reads the triangle references. The packed form goes
 * from brick to block code to pattern id to one bit of the mesh's dictionary, while the build form
 * is indexed directly. Both number the bits of a 4 x 4 x 4 block alike once GetBrickCube has
 * gathered them. IsWellFormed must have accepted a loaded record before GetTriRef is used on it,
 * since that read has no bounds check.
 */
#include "nav/zor_navmeshcube.h"

#include <cstddef>
#include <cstring>

#include "nav/zor_navmesh.h"
#include "runtime/zor_bytecodec.h"

// The loader reads the record straight into the struct, so moving a field would change the file
// format.
static_assert(offsetof(SDTNavMeshCube, index) == 32 && offsetof(SDTNavMeshCube, layerMask) == 36 &&
                  offsetof(SDTNavMeshCube, brickData) == kNavCubeRecordSize,
              "the first 40 bytes are the stored cube record");

namespace {

constexpr uint32_t kBlockCodes = 64;
constexpr uint32_t kBrickBits = 4096;  // bricks of a cube, one bit each in a build-form layer
constexpr uint32_t kFirstEscape = 192;
constexpr uint32_t kLargestDirectEscape = 0xFE7F;  // larger escape values are offsets
// The smallest wide value, 0xFE80, gives offset 64, the first byte after the block codes.
constexpr uint32_t kWideOffsetBase = 0xFE40;

// Pattern id of block code `code` in the layer table at `table` (size bytes of brick data
// from `table` on); false when an escape leads outside the data.
bool ResolvePattern(const uint8_t* table, uint32_t left, uint32_t code, uint32_t& id) {
    if (code < kFirstEscape) {
        id = code;
        return true;
    }
    // Escape codes index 16-bit entries behind the 64 block codes: code 195 reads at 64 + 2 * 3 =
    // 70. Offsets count from this layer's table, not from the start of the brick data.
    SByteReader in(table, left);
    const uint32_t v = in.At<uint16_t>(kBlockCodes + 2 * (code - kFirstEscape));
    if (v <= kLargestDirectEscape) {
        id = v;
        return in.Ok();
    }
    id = in.At<uint32_t>(v - kWideOffsetBase);
    return in.Ok();
}

}  // namespace

uint32_t SDTNavMeshCube::GetBrickFlag(uint32_t bx, uint32_t by, uint32_t bz, const SDTNavMesh* mesh) const {
    // ORing the coordinates tests all three at once, as a value above 15 has a bit above the low
    // four.
    if (!brickData || layerCount == 0 || !mesh || (bx | by | bz) > 15) return 0;
    const uint32_t layers = layerCount;
    // The data starts with one flag number byte per layer, then one 16-bit table offset per layer.
    if (3 * layers > brickDataSize) return 0;
    // Brick (5, 2, 9) lies in block 1 * 16 + 0 * 4 + 2 = 18, at bit 1 * 16 + 2 * 4 + 1 = 25 of its
    // pattern.
    const uint32_t group = (bx >> 2) * 16 + (by >> 2) * 4 + (bz >> 2);
    const uint32_t bit = (bx & 3) * 16 + (by & 3) * 4 + (bz & 3);
    const uint64_t* patterns = mesh->GetPatterns();
    const uint32_t patternCount = mesh->GetPatternCount();
    SByteReader bricks(brickData, brickDataSize);
    uint32_t flags = 0;
    for (uint32_t i = 0; i < layers; ++i) {
        const uint32_t off = bricks.At<uint16_t>(layers + 2 * i);
        if (off + kBlockCodes > brickDataSize) continue;
        const uint8_t* table = brickData + off;
        const uint32_t code = table[group];
        uint32_t id = 0;
        // Code 0 is an empty block. A bad layer is skipped alone, so the others still count.
        if (code == 0 || !ResolvePattern(table, brickDataSize - off, code, id) || id >= patternCount)
            continue;
        if ((patterns[id] >> bit) & 1) flags |= 1u << (brickData[i] & 31);
    }
    return flags;
}

uint32_t SDTNavMeshCube::GetBrickFlagBefore(uint32_t bx, uint32_t by, uint32_t bz) const {
    if (!brickData || layerCount == 0 || (bx | by | bz) > 15) return 0;
    const uint32_t index = (bx * 16 + by) * 16 + bz;
    uint32_t flags = 0;
    uint32_t cursor = 0;
    for (uint32_t i = 0; i < layerCount; ++i) {
        // Layers carry no flag number here: layer i belongs to the i-th set bit of layerMask. A
        // mask of binary 1010 gives bit 1 to layer 0 and bit 3 to layer 1.
        for (uint32_t c = cursor; c < 32; ++c) {
            if ((layerMask >> c) & 1) {
                cursor = c;
                break;
            }
        }
        // Brick (1, 2, 3) has index 291; in layer 1 that is bit 4387, which is bit 3 of word 137.
        const uint32_t n = index + 4096 * i;
        const uint32_t word = SByteReader(brickData, brickDataSize).At<uint32_t>(4 * (n >> 5));
        if (((word >> (n & 31)) & 1) && cursor < 32) flags |= 1u << cursor;
        ++cursor;
    }
    return flags;
}

uint64_t SDTNavMeshCube::GetBrickCube(uint32_t blockX, uint32_t blockY, uint32_t blockZ,
                                      uint32_t flag) const {
    if (flag == 0 || (flag & (flag - 1)) != 0 || !(layerMask & flag) || (blockX | blockY | blockZ) > 3)
        return 0;
    // The flag's layer follows one layer per lower flag bit; brick (x, y, z) is bit
    // (x * 16 + y) * 16 + z of it, so the four bricks of a block along z are one nibble.
    const uint32_t layer = static_cast<uint32_t>(__builtin_popcount(layerMask & (flag - 1)));
    SByteReader bits(brickData, brickDataSize);
    uint64_t pattern = 0;
    for (uint32_t dx = 0; dx < 4; ++dx) {
        for (uint32_t dy = 0; dy < 4; ++dy) {
            const uint32_t k =
                layer * kBrickBits + ((4 * blockX + dx) * 16 + 4 * blockY + dy) * 16 + 4 * blockZ;
            // k is a multiple of 4, so the nibble never crosses into the next word.
            const uint32_t word = bits.At<uint32_t>(4 * (k >> 5));
            pattern |= uint64_t{(word >> (k & 31)) & 0xF} << (16 * dx + 4 * dy);
        }
    }
    return pattern;
}

// Both corners are inclusive: x = 3, size 512 and origin -1000 give 536 to 1047. The unsigned
// arithmetic wraps where signed overflow would be undefined.
void SDTNavMeshCube::GetBox(int32_t* min, int32_t* max, const SDTNavMesh* mesh) const {
    int32_t origin[3];
    mesh->GetMapMin(origin);
    const int32_t size = mesh->GetParams()->cubeSize;
    const uint16_t c[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        min[i] = static_cast<int32_t>(uint32_t{c[i]} * static_cast<uint32_t>(size) +
                                      static_cast<uint32_t>(origin[i]));
        max[i] = static_cast<int32_t>(static_cast<uint32_t>(min[i]) + static_cast<uint32_t>(size) - 1);
    }
}

void SDTNavMeshCube::GetBoxCenter(int32_t* out, const SDTNavMesh* mesh) const {
    int32_t min[3], max[3];
    GetBox(min, max, mesh);
    const int32_t size = mesh->GetParams()->cubeSize;
    for (int i = 0; i < 3; ++i) out[i] = static_cast<int32_t>(static_cast<uint32_t>(min[i]) + size / 2);
}

uint32_t SDTNavMeshCube::GetTriRef(uint32_t k) const {
    const uint8_t* p = triList + kNavTriRefSize * k;
    // The bytes are stored high, low, middle: 01 02 03 reads as 0x010302.
    return (uint32_t{p[0]} << 16) | p[1] | (uint32_t{p[2]} << 8);
}

// Rising octant bounds that end exactly at the list's length keep every octant's entries inside
// it; a triSize of 12 needs a last bound of 4. Layer offsets and triangle indices are not covered,
// so their readers check them.
bool SDTNavMeshCube::IsWellFormed(uint32_t size) const {
    if (uint32_t{brickDataSize} + triSize != size || triSize % kNavTriRefSize != 0) return false;
    if (layerCount > 32 || 3u * layerCount > brickDataSize) return false;
    for (int o = 0; o < kNavCubeOctants; ++o) {
        if (octant[o] > octant[o + 1]) return false;
    }
    return uint32_t{octant[kNavCubeOctants]} * kNavTriRefSize == triSize;
}
