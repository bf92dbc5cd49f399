// Loading a main navigation file into a fresh mesh. Every count and size is checked
// against what is left of the file before it is used, so a cut or corrupt file is refused.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "nav/zor_naveditorlink.h"
#include "nav/zor_navfilereader.h"
#include "nav/zor_navmesh.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr int32_t kPatternsAtVersion = 10;  // the whole-mesh region edge appears here
constexpr int32_t kLateCubesVersion = 9;    // cubes follow the names from here on
constexpr uint32_t kWalkLimitField = 2;     // float length in world units of the build block
// Largest accurate-triangle, vertex and pattern counts a map may have. A streamed main file
// only names these counts (its cube files fill the arrays), so the limit is what stands
// between a few bytes of header and a large allocation.
constexpr uint32_t kMaxArrayCount = 1u << 23;
constexpr uint32_t kMinTileRecord = 9;  // reference, size and at least one byte of block

template <typename T>
T* NewZeroed(uint32_t count) {
    return new (std::nothrow) T[count > 0 ? count : 1]();
}

}  // namespace

int32_t SDTNavMesh::Load(const char* path, SNavEditorHelper* editor) {
    return Load(path, nullptr, 0, editor);
}

int32_t SDTNavMesh::Load(const char* path, uint8_t* buffer, uint32_t bufferSize, SNavEditorHelper* editor) {
    SNavFileReader in;
    if (!path || !in.Open(path, buffer, bufferSize)) return 0;
    return LoadFrom(in, editor);
}

bool SDTNavMesh::HandToEditor(SNavFileReader& in, SNavEditorHelper* editor, uint32_t version) {
    const SNavEditorLoadHooks* hooks = SNavGetEditorLoadHooks();
    if (!hooks) return true;
    uint32_t length = 0;
    if (!in.ReadU32(length) || !in.Fits(length, 1)) return false;
    std::vector<uint8_t> block(length);
    if (length > 0 && !in.Read(block.data(), length)) return false;
    hooks->setBuildParams(editor, m_BuildParams);
    if (length > 0) hooks->loadLinkAndVolume(editor, block.data(), length, version);
    // A file without tile or cube pools leaves nothing for the editor to query.
    if (m_MaxTiles == 0 && m_MaxCubes == 0) m_Initialized = false;
    return true;
}

bool SDTNavMesh::ReadCubeRecord(SNavFileReader& in) {
    SDTNavMeshCube cube;
    if (!in.Read(&cube, kNavCubeRecordSize)) return false;
    cube.next = nullptr;
    const uint32_t size = uint32_t{cube.brickDataSize} + cube.triSize;
    if (!in.Fits(size, 1) || !cube.IsWellFormed(size)) return false;
    if (size > 0) {
        uint8_t* block = AllocFrameBlock(size);
        if (!block) return false;
        if (!in.Read(block, size)) return false;
        cube.brickData = block;
        cube.triList = block + cube.brickDataSize;
    }
    AddCube(cube);
    return true;
}

int32_t SDTNavMesh::LoadFrom(SNavFileReader& in, SNavEditorHelper* editor) {
    SNavFileHeader header;
    if (!in.Read(&header, sizeof(header))) return 0;
    if (header.magic != kNavFileMagic || header.version > kNavFileVersion) return 0;
    const int32_t version = header.version;
    uint32_t streamed = 0;
    if (!in.ReadU32(streamed)) return 0;
    // The tile records must be in the file before the pools are sized for them.
    if (header.tileCount > 0 && !in.Fits(static_cast<uint32_t>(header.tileCount), kMinTileRecord)) return 0;
    if (!Init(&header.params)) return 0;

    for (int32_t i = 0; i < header.tileCount; ++i) {
        uint32_t ref = 0, size = 0;
        if (!in.ReadU32(ref) || !in.ReadU32(size) || ref == 0 || size == 0 || !in.Fits(size, 1)) return 0;
        uint8_t* block = AllocFrameBlock(size);
        if (!block) return 0;
        if (!in.Read(block, size)) return 0;
        AddTile(block, static_cast<int32_t>(size), kNavTileFreeData, ref);
    }

    uint32_t cubeCount = 0;
    if (!in.ReadU32(cubeCount) || !in.Fits(cubeCount, kNavCubeRecordSize)) return 0;
    if (version < kLateCubesVersion) {
        for (uint32_t i = 0; i < cubeCount; ++i) {
            if (!ReadCubeRecord(in)) return 0;
        }
    }

    uint32_t vertCount = 0, triCount = 0, patternCount = 0;
    if (!in.ReadU32(vertCount) || !in.ReadU32(triCount) || !in.ReadU32(patternCount)) return 0;
    if (!streamed) {
        // The four arrays are in this file: they must fit in it.
        const uint64_t arrays =
            uint64_t{patternCount} * 8 + uint64_t{vertCount} * 12 + uint64_t{triCount} * 16;
        if (arrays > in.Left()) return 0;
    }
    if (vertCount > kMaxArrayCount || triCount > kMaxArrayCount || patternCount > kMaxArrayCount) return 0;
    uint64_t* patterns = NewZeroed<uint64_t>(patternCount);
    float* verts = NewZeroed<float>(vertCount * 3u);
    uint32_t* tris = NewZeroed<uint32_t>(triCount * 3u);
    uint32_t* triFlags = NewZeroed<uint32_t>(triCount);
    SetPatterns(patterns, patternCount);
    SetAccurateTriangles(verts, vertCount, tris, triFlags, triCount);
    if (!patterns || !verts || !tris || !triFlags) {
        ClearAccurateTri();
        return 0;
    }

    if (!streamed) {
        if (version >= kPatternsAtVersion && !in.ReadI32(m_RegionEdge)) return 0;
        if (!in.Read(patterns, patternCount * 8u) || !in.Read(verts, vertCount * 12u) ||
            !in.Read(tris, triCount * 12u) || !in.Read(triFlags, triCount * 4u)) {
            return 0;
        }
    } else {
        uint32_t keyCount = 0;
        if (!in.ReadI32(m_RegionEdge) || !in.ReadU32(keyCount) || !in.Fits(keyCount, 4)) return 0;
        if (keyCount > 0) {
            m_TileFiles.resize(keyCount, STileFileFlag{});
            for (uint32_t i = 0; i < keyCount; ++i) {
                if (!in.ReadU32(m_TileFiles[i].key)) return 0;
            }
        }
    }

    uint32_t nameCount = 0;
    if (!in.ReadU32(nameCount) || !in.Fits(nameCount, 8)) return 0;
    std::string name;
    for (uint32_t i = 0; i < nameCount; ++i) {
        uint32_t id = 0, length = 0;
        if (!in.ReadU32(id) || !in.ReadU32(length) || !in.Fits(length, 1)) return 0;
        name.assign(length, '\0');
        if (length > 0 && !in.Read(name.data(), length)) return 0;
        m_NodeNames.emplace(static_cast<uint16_t>(id), name);
    }

    if (version >= kLateCubesVersion) {
        for (uint32_t i = 0; i < cubeCount; ++i) {
            if (!ReadCubeRecord(in)) return 0;
        }
    }

    if (!in.Read(m_BuildParams, kNavBuildParamSize)) return 0;
    const float length = SByteReader(m_BuildParams, kNavBuildParamSize).At<float>(4 * kWalkLimitField);
    const float limit = length * 100.0f / static_cast<float>(m_Params.brickSize);
    // A limit that is not a number of bricks (no brick edge, a huge length) keeps the default.
    if (std::isfinite(limit) && std::fabs(limit) < 2147483520.0f) m_WalkLimit = static_cast<int32_t>(limit);
    if (streamed) m_Streamed = true;
    if (editor && !HandToEditor(in, editor, static_cast<uint32_t>(version))) return 0;
    BuildPortalTable();
    m_FileLoaded = true;
    return 1;
}
