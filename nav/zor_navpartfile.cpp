// Loading the streamed part files of a mesh: the tile file and the cube files. Counts are
// read as far as the file holds them; records that do not fit in what is left end the list.
#include <cstring>
#include <new>

#include "nav/zor_navfilereader.h"
#include "nav/zor_navmesh.h"

namespace {

constexpr int32_t kLateCubesVersion = 9;  // cube records follow the patterns from here on
constexpr uint32_t kTriRecordSize = 20;
constexpr uint32_t kVertRecordSize = 16;

// Opens a part file and checks its header; false when it cannot be read or is not ours.
bool OpenPartFile(SNavFileReader& in, const char* path, uint8_t* buffer, uint32_t bufferSize,
                  int32_t& version) {
    if (!path || !in.Open(path, buffer, bufferSize)) return false;
    SNavFileHeader header;
    if (!in.Read(&header, sizeof(header))) return false;
    if (header.magic != kNavFileMagic || header.version > kNavFileVersion) return false;
    version = header.version;
    return true;
}

// A count field; a count cut off by the end of the file reads as 0.
uint32_t ReadCount(SNavFileReader& in) {
    uint32_t n = 0;
    return in.ReadU32(n) ? n : 0;
}

}  // namespace

int32_t SDTNavMesh::LoadNavMesh(const char* path, uint8_t* buffer, uint32_t bufferSize) {
    if (!IsInitialized() || !path) return 0;
    SNavFileReader in;
    int32_t version = 0;
    if (!OpenPartFile(in, path, buffer, bufferSize, version)) return 0;
    const uint32_t tileCount = ReadCount(in);
    for (uint32_t i = 0; i < tileCount; ++i) {
        uint32_t ref = 0, size = 0;
        if (!in.ReadU32(ref) || !in.ReadU32(size) || ref == 0 || size == 0) break;
        if (!in.Fits(size, 1)) return 0;  // a block cut off by the end is not a tile
        uint8_t* block = AllocFrameBlock(size);
        if (!block || !in.Read(block, size)) return 0;
        AddTile(block, static_cast<int32_t>(size), kNavTileFreeData, ref);
    }
    BuildPortalTable();
    m_FileLoaded = true;
    return 1;
}

int32_t SDTNavMesh::LoadCube(const char* path, uint8_t* buffer, uint32_t bufferSize) {
    if (!IsInitialized() || !path) return 0;
    SNavFileReader in;
    int32_t version = 0;
    if (!OpenPartFile(in, path, buffer, bufferSize, version)) return 0;
    const uint32_t cubeCount = ReadCount(in);
    auto readCubes = [&]() {
        for (uint32_t i = 0; i < cubeCount && in.Fits(1, kNavCubeRecordSize); ++i) {
            if (!ReadCubeRecord(in)) return false;
        }
        return true;
    };
    if (version < kLateCubesVersion && !readCubes()) return 0;

    const uint32_t triCount = ReadCount(in);
    for (uint32_t i = 0; i < triCount && in.Fits(1, kTriRecordSize); ++i) {
        uint32_t rec[5];
        in.Read(rec, sizeof(rec));
        if (rec[0] >= m_AccTriCount) continue;
        std::memcpy(m_AccTris + uint64_t{rec[0]} * 3, rec + 1, 3 * sizeof(uint32_t));
        m_AccTriFlags[rec[0]] = rec[4];
    }
    const uint32_t vertCount = ReadCount(in);
    for (uint32_t i = 0; i < vertCount && in.Fits(1, kVertRecordSize); ++i) {
        uint32_t index = 0;
        float v[3];
        in.ReadU32(index);
        in.Read(v, sizeof(v));
        if (index < m_AccVertCount) std::memcpy(m_AccVerts + uint64_t{index} * 3, v, sizeof(v));
    }
    // A dictionary that the file does not hold whole keeps the one in force.
    const uint32_t patternCount = ReadCount(in);
    if (patternCount > 0 && in.Fits(patternCount, sizeof(uint64_t))) {
        uint64_t* patterns = new (std::nothrow) uint64_t[patternCount];
        if (!patterns) return 0;
        in.Read(patterns, patternCount * 8u);
        SetPatterns(patterns, patternCount);
    }
    if (version >= kLateCubesVersion && !readCubes()) return 0;
    m_FileLoaded = true;
    return 1;
}
