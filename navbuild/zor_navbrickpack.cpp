// SDTNavMesh::BuildBrickFormBefore: packs the build-form bitmaps of every cube against one
// pattern dictionary. Each layer is cut into 64 blocks of 4 x 4 x 4 bricks whose 64-bit
// patterns are counted over the whole mesh; the dictionary lists the empty pattern first
// (the runtime reads block code 0 as empty), then the others by falling count, ties by
// rising pattern. A block's code is its index below 192, else an escape into the layer's
// short table, whose values above 65151 lead into its long table of 32-bit indices.
// Called on the builder's thread only.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "nav/zor_navmesh.h"
#include "navbuild/zor_navrclog.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr uint32_t kBlocks = 64;           // per layer: 4 x 4 x 4 blocks of 4 x 4 x 4 bricks
constexpr uint32_t kDirectCodes = 192;     // codes below are indices, codes from it escapes
constexpr uint32_t kShortLargest = 65151;  // short-table values up to it are indices
constexpr uint32_t kLongBase = 65152;      // short value of long entry q: kLongBase + 2 m + 4 q
constexpr uint32_t kLayerHead = 3;         // per layer: its flag number and its 16-bit offset

// Distinct patterns by id in order of first sight, with their counts; the empty pattern
// is id 0. An open-addressing table maps a pattern to its id.
class SPatternCounter {
public:
    SPatternCounter() : m_Patterns{0}, m_Counts{0}, m_Table(kFirstTable, 0), m_Mask(kFirstTable - 1) {}

    uint32_t Count(uint64_t pattern) {
        const uint32_t id = pattern == 0 ? 0 : IdOf(pattern);
        ++m_Counts[id];
        return id;
    }
    const std::vector<uint64_t>& Patterns() const { return m_Patterns; }
    const std::vector<uint32_t>& Counts() const { return m_Counts; }

private:
    static constexpr size_t kFirstTable = 1 << 12;

    static size_t Hash(uint64_t pattern) {
        return static_cast<size_t>((pattern * 0x9E3779B97F4A7C15ull) >> 32);
    }

    uint32_t IdOf(uint64_t pattern) {
        for (size_t at = Hash(pattern) & m_Mask;; at = (at + 1) & m_Mask) {
            const uint32_t entry = m_Table[at];  // id + 1, 0 for a free entry
            if (entry == 0) {
                const uint32_t id = static_cast<uint32_t>(m_Patterns.size());
                m_Patterns.push_back(pattern);
                m_Counts.push_back(0);
                m_Table[at] = id + 1;
                if (2 * m_Patterns.size() > m_Table.size()) Grow();
                return id;
            }
            if (m_Patterns[entry - 1] == pattern) return entry - 1;
        }
    }

    void Grow() {
        m_Table.assign(m_Table.size() * 2, 0);
        m_Mask = m_Table.size() - 1;
        for (uint32_t id = 1; id < m_Patterns.size(); ++id) {
            size_t at = Hash(m_Patterns[id]) & m_Mask;
            while (m_Table[at] != 0) at = (at + 1) & m_Mask;
            m_Table[at] = id + 1;
        }
    }

    std::vector<uint64_t> m_Patterns;
    std::vector<uint32_t> m_Counts;
    std::vector<uint32_t> m_Table;
    size_t m_Mask;
};

bool HoldsBitmap(const SDTNavMeshCube& cube) {
    return cube.builderBricks == SNavBuilderBricks::kBitmap && cube.brickData && cube.layerCount > 0;
}

// The flag bits of a cube's layers, ascending.
std::vector<uint32_t> LayerBits(const SDTNavMeshCube& cube) {
    std::vector<uint32_t> bits;
    for (uint32_t b = 0; b < 32; ++b) {
        if ((cube.layerMask >> b) & 1) bits.push_back(b);
    }
    return bits;
}

// Bytes of one packed layer whose blocks have these dictionary indices.
uint32_t LayerBytes(const uint32_t* index) {
    uint32_t bytes = kBlocks;
    for (uint32_t k = 0; k < kBlocks; ++k)
        bytes += index[k] < kDirectCodes ? 0 : index[k] <= kShortLargest ? 2 : 6;
    return bytes;
}

// Writes one layer record: the codes, the short table, the long table.
void PutLayer(SByteWriter& out, const uint32_t* index) {
    uint32_t shorts = 0;
    for (uint32_t k = 0; k < kBlocks; ++k) shorts += index[k] >= kDirectCodes;
    uint32_t escapes = 0;
    for (uint32_t k = 0; k < kBlocks; ++k)
        out.U8(static_cast<uint8_t>(index[k] < kDirectCodes ? index[k] : kDirectCodes + escapes++));
    uint32_t longs = 0;
    for (uint32_t k = 0; k < kBlocks; ++k) {
        if (index[k] < kDirectCodes) continue;
        out.U16(static_cast<uint16_t>(index[k] <= kShortLargest ? index[k]
                                                                : kLongBase + 2 * shorts + 4 * longs++));
    }
    for (uint32_t k = 0; k < kBlocks; ++k) {
        if (index[k] > kShortLargest) out.U32(index[k]);
    }
}

}  // namespace

void SDTNavMesh::BuildBrickFormBefore() {
    // Count every block's pattern, keeping its id for the packing.
    SPatternCounter counter;
    std::vector<uint32_t> blockIds;
    for (int32_t c = 0; m_Cubes && c < m_MaxCubes; ++c) {
        const SDTNavMeshCube& cube = m_Cubes[c];
        if (!HoldsBitmap(cube)) continue;
        for (uint32_t b : LayerBits(cube)) {
            for (uint32_t bx = 0; bx < 4; ++bx) {
                for (uint32_t by = 0; by < 4; ++by) {
                    for (uint32_t bz = 0; bz < 4; ++bz)
                        blockIds.push_back(counter.Count(cube.GetBrickCube(bx, by, bz, 1u << b)));
                }
            }
        }
    }

    // The dictionary: the empty pattern, then by falling count and rising pattern.
    const std::vector<uint64_t>& patterns = counter.Patterns();
    const std::vector<uint32_t>& counts = counter.Counts();
    std::vector<uint32_t> order(blockIds.empty() ? 0 : patterns.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if ((patterns[a] == 0) != (patterns[b] == 0)) return patterns[a] == 0;
        if (counts[a] != counts[b]) return counts[a] > counts[b];
        return patterns[a] < patterns[b];
    });
    uint64_t* dictionary = order.empty() ? nullptr
                                         : SRCNewArray<uint64_t>(order.size(), 0, "BuildBrickFormBefore",
                                                                 "patterns", static_cast<int>(order.size()));
    std::vector<uint32_t> indexOf(patterns.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        indexOf[order[i]] = i;
        if (dictionary) dictionary[i] = patterns[order[i]];
    }
    SetPatterns(dictionary, static_cast<uint32_t>(order.size()));

    // Pack each cube in the order its blocks were counted.
    size_t next = 0;
    std::vector<uint32_t> index;
    for (int32_t c = 0; m_Cubes && c < m_MaxCubes; ++c) {
        SDTNavMeshCube& cube = m_Cubes[c];
        if (!HoldsBitmap(cube)) continue;
        const std::vector<uint32_t> bits = LayerBits(cube);
        const uint32_t layers = static_cast<uint32_t>(bits.size());
        index.resize(size_t{layers} * kBlocks);
        uint32_t bytes = kLayerHead * layers;
        for (uint32_t i = 0; i < layers; ++i) {
            for (uint32_t k = 0; k < kBlocks; ++k) index[i * kBlocks + k] = indexOf[blockIds[next++]];
            bytes += LayerBytes(&index[i * kBlocks]);
        }
        uint8_t* block = dictionary ? SRCNewArray<uint8_t>(size_t{bytes} + cube.triSize, 0,
                                                           "BuildBrickFormBefore", "cube", c)
                                    : nullptr;
        if (!block) {
            // No packed form: the cube keeps its triangles and loses its bricks.
            DropCubeBricks(cube);
            cube.layerMask = 0;
            cube.layerCount = 0;
            continue;
        }
        SByteWriter out(block, size_t{bytes} + cube.triSize);
        for (uint32_t b : bits) out.U8(static_cast<uint8_t>(b));
        uint32_t offset = kLayerHead * layers;
        for (uint32_t i = 0; i < layers; ++i) {
            out.U16(static_cast<uint16_t>(offset));
            offset += LayerBytes(&index[i * kBlocks]);
        }
        for (uint32_t i = 0; i < layers; ++i) PutLayer(out, &index[i * kBlocks]);
        if (cube.triSize && cube.triList) out.Bytes(cube.triList, cube.triSize);
        FreeBrickData(cube);
        delete[] cube.triBlock;
        cube.triBlock = nullptr;
        cube.brickData = block;
        cube.builderBricks = SNavBuilderBricks::kPacked;
        cube.brickDataSize = static_cast<uint16_t>(bytes);
        cube.triList = block + bytes;
    }
}
