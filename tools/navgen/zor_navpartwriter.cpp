// Writer of streamed part files for the navigation tests.
#include "zor_navpartwriter.h"

#include <algorithm>
#include <array>
#include <set>

#include "nav/zor_navstream.h"
#include "zor_navbytes.h"

namespace {

// Both part files open with this header; value-initialising it leaves zero in whatever field is
// not set here.
void PutHeader(SNavBytes& w, const SNavMeshDesc& mesh) {
    SNavFileHeader h{};
    h.magic = kNavFileMagic;
    h.version = mesh.version;
    h.params = mesh.params;
    w.Put(h);
}

}  // namespace

// Puts a cube into the block that holds its centre, so a cube lying across a block edge still
// belongs to exactly one file. With cubeSize 2048 and regionEdge 8192, cube x 3 has its centre at
// 7168 and gives index 0, while cube x 4 has it at 9216 and gives 1.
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
    // The set runs in numeric order, which puts the depth bits (from bit 20) first, so the keys
    // are unpacked and sorted again with x leading. Key 1 (x 1) comes before key 1 << 20 (depth 1)
    // in the set, but after it in the list.
    auto order = [](uint32_t k) { return std::array<uint32_t, 3>{k & 0x3FF, (k >> 10) & 0x3FF, k >> 20}; };
    std::sort(out.begin(), out.end(), [&](uint32_t a, uint32_t b) { return order(a) < order(b); });
    return out;
}

std::vector<uint8_t> SWriteTileFile(const SNavMeshDesc& mesh) {
    std::vector<uint8_t> out;
    SNavBytes w(out);
    PutHeader(w, mesh);
    w.Put(static_cast<uint32_t>(mesh.tiles.size()));
    for (size_t i = 0; i < mesh.tiles.size(); ++i) {
        // The block is built before anything of it is written, because its byte size goes in front
        // of it.
        const std::vector<uint8_t> block = SWriteTileBlock(mesh.tiles[i], mesh.params.cellShift);
        w.Put(SNavTileRefFor(mesh.params, static_cast<uint32_t>(i)));
        w.Put(static_cast<uint32_t>(block.size()));
        w.PutBytes(block.data(), block.size());
    }
    return out;
}

std::vector<uint8_t> SWriteCubeFile(const SNavMeshDesc& mesh, uint32_t key, const std::vector<uint32_t>& tris,
                                    bool withPatterns) {
    // Needed even without withPatterns: the cube records are encoded against the whole scene's
    // dictionary, and the flag decides just whether the dictionary itself is written.
    const std::vector<uint64_t> dict = SBuildPatternDictionary(mesh);
    std::vector<uint8_t> cubes;
    uint32_t cubeCount = 0;
    for (const SNavCubeDesc& c : mesh.cubes) {
        if (SNavCubeFileKeyOf(mesh, c) != key) continue;
        const std::vector<uint8_t> rec = SWriteCubeRecord(c, dict, mesh);
        SNavBytes(cubes).PutBytes(rec.data(), rec.size());
        ++cubeCount;
    }
    std::vector<uint8_t> out;
    SNavBytes w(out);
    PutHeader(w, mesh);
    w.Put(cubeCount);
    // The place of the cube records depends on the version: up to 8 they follow their count
    // directly, from 9 on they close the file, after the dictionary. The count stays here in both.
    if (mesh.version <= 8) w.PutBytes(cubes.data(), cubes.size());
    std::set<uint32_t> verts;
    w.Put(static_cast<uint32_t>(tris.size()));
    for (uint32_t t : tris) {
        w.Put(t);
        for (int k = 0; k < 3; ++k) {
            // An index past the scene's triangles is written as three zeros, and vertex 0 then
            // joins the vertex list too.
            const uint32_t v = t * 3 + k < mesh.accTris.size() ? mesh.accTris[t * 3 + k] : 0;
            w.Put(v);
            verts.insert(v);
        }
        w.Put(t < mesh.accFlags.size() ? mesh.accFlags[t] : 0u);
    }
    w.Put(static_cast<uint32_t>(verts.size()));
    // The set lists a vertex shared by several triangles once, in ascending order.
    for (uint32_t v : verts) {
        w.Put(v);
        for (int k = 0; k < 3; ++k) w.Put(v * 3 + k < mesh.accVerts.size() ? mesh.accVerts[v * 3 + k] : 0.0f);
    }
    w.Put(static_cast<uint32_t>(withPatterns ? dict.size() : 0));
    if (withPatterns) w.PutBytes(dict.data(), dict.size() * 8);
    if (mesh.version >= 9) w.PutBytes(cubes.data(), cubes.size());
    return out;
}
