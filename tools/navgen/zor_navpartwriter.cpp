// Writer of streamed part files for the navigation tests.
#include "zor_navpartwriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "nav/zor_navstream.h"

namespace {

template <typename T>
void Put(std::vector<uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}
void PutBytes(std::vector<uint8_t>& out, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
void PutHeader(std::vector<uint8_t>& out, const SNavMeshDesc& mesh) {
    SNavFileHeader h{};
    h.magic = kNavFileMagic;
    h.version = mesh.version;
    h.params = mesh.params;
    Put(out, h);
}

}  // namespace

uint32_t SNavCubeFileKeyOf(const SNavMeshDesc& mesh, const SNavCubeDesc& c) {
    const int32_t cube = mesh.params.cubeSize;
    const uint16_t pos[3] = {c.x, c.y, c.z};
    uint32_t idx[3];
    for (int i = 0; i < 3; ++i) idx[i] = static_cast<uint32_t>((pos[i] * cube + cube / 2) / mesh.regionEdge);
    return SNavCubeFileKey(idx[0], idx[1], idx[2]);
}

std::vector<uint32_t> SNavCubeFileKeys(const SNavMeshDesc& mesh) {
    std::set<uint32_t> keys;
    for (const SNavCubeDesc& c : mesh.cubes) keys.insert(SNavCubeFileKeyOf(mesh, c));
    std::vector<uint32_t> out(keys.begin(), keys.end());
    auto order = [](uint32_t k) { return std::array<uint32_t, 3>{k & 0x3FF, (k >> 10) & 0x3FF, k >> 20}; };
    std::sort(out.begin(), out.end(), [&](uint32_t a, uint32_t b) { return order(a) < order(b); });
    return out;
}

std::vector<uint8_t> SWriteTileFile(const SNavMeshDesc& mesh) {
    std::vector<uint8_t> out;
    PutHeader(out, mesh);
    Put(out, static_cast<uint32_t>(mesh.tiles.size()));
    for (size_t i = 0; i < mesh.tiles.size(); ++i) {
        const std::vector<uint8_t> block = SWriteTileBlock(mesh.tiles[i], mesh.params.cellShift);
        Put(out, SNavTileRefFor(mesh.params, static_cast<uint32_t>(i)));
        Put(out, static_cast<uint32_t>(block.size()));
        PutBytes(out, block.data(), block.size());
    }
    return out;
}

std::vector<uint8_t> SWriteCubeFile(const SNavMeshDesc& mesh, uint32_t key, const std::vector<uint32_t>& tris,
                                    bool withPatterns) {
    const std::vector<uint64_t> dict = SBuildPatternDictionary(mesh);
    std::vector<uint8_t> cubes;
    uint32_t cubeCount = 0;
    for (const SNavCubeDesc& c : mesh.cubes) {
        if (SNavCubeFileKeyOf(mesh, c) != key) continue;
        const std::vector<uint8_t> rec = SWriteCubeRecord(c, dict, mesh);
        PutBytes(cubes, rec.data(), rec.size());
        ++cubeCount;
    }
    std::vector<uint8_t> out;
    PutHeader(out, mesh);
    Put(out, cubeCount);
    if (mesh.version <= 8) PutBytes(out, cubes.data(), cubes.size());
    std::set<uint32_t> verts;
    Put(out, static_cast<uint32_t>(tris.size()));
    for (uint32_t t : tris) {
        Put(out, t);
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = t * 3 + k < mesh.accTris.size() ? mesh.accTris[t * 3 + k] : 0;
            Put(out, v);
            verts.insert(v);
        }
        Put(out, t < mesh.accFlags.size() ? mesh.accFlags[t] : 0u);
    }
    Put(out, static_cast<uint32_t>(verts.size()));
    for (uint32_t v : verts) {
        Put(out, v);
        for (int k = 0; k < 3; ++k)
            Put(out, v * 3 + k < mesh.accVerts.size() ? mesh.accVerts[v * 3 + k] : 0.0f);
    }
    Put(out, static_cast<uint32_t>(withPatterns ? dict.size() : 0));
    if (withPatterns) PutBytes(out, dict.data(), dict.size() * 8);
    if (mesh.version >= 9) PutBytes(out, cubes.data(), cubes.size());
    return out;
}
