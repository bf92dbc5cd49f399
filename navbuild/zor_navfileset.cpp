// The navigation file set the editor engine writes: the main file of a single or split save,
// the tile file and the cube files of a split save, their paths, and the loads back.
#include <array>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navtilename.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navfilebytes.h"

namespace {

constexpr uint32_t kMaxBlocksPerAxis = 100;  // block names have two digits per axis
constexpr uint32_t kTriRecordEntry = 3;      // bytes of one packed triangle reference
constexpr char kTileFileSuffix[] = "navmsh";

using SBlock = std::array<uint32_t, 3>;  // i, j, k; ordered i outermost, then j, then k
using SBlockCubes = std::map<SBlock, std::vector<const SDTNavMeshCube*>>;

// Ten bits per axis are enough because BlockGrid allows at most 100 blocks. Block (1, 2, 3) gives
// 1 + 2048 + 3145728 = 3147777. The last axis sits in the highest bits, so sorting by key differs
// from the order of SBlock.
uint32_t BlockKey(const SBlock& b) {
    return b[0] | b[1] << 10 | b[2] << 20;
}

// The cubes the files hold: slots in order, cubes with packed brick data only.
std::vector<const SDTNavMeshCube*> SavedCubes(const SDTNavMesh& mesh) {
    std::vector<const SDTNavMeshCube*> out;
    for (int32_t i = 0; i < mesh.GetMaxCubes(); ++i) {
        const SDTNavMeshCube* c = mesh.GetCube(static_cast<uint32_t>(i));
        // Looking the cube up by its position must lead back to this very slot, which leaves out a
        // slot whose position now belongs to another cube or to none.
        if (c && c->brickData && mesh.GetCubeAt(c->x, c->y, c->z) == c) out.push_back(c);
    }
    return out;
}

// The tiles the files hold: slots in order, tiles with a header and data.
std::vector<const SDTMeshTile*> SavedTiles(const SDTNavMesh& mesh) {
    std::vector<const SDTMeshTile*> out;
    for (int32_t i = 0; i < mesh.GetMaxTiles(); ++i) {
        const SDTMeshTile* t = mesh.GetTile(i);
        if (t->header && t->dataSize > 0) out.push_back(t);
    }
    return out;
}

void PutTiles(SNavFileBytes& out, const SDTNavMesh& mesh, const std::vector<const SDTMeshTile*>& tiles) {
    for (const SDTMeshTile* t : tiles) {
        out.U32(mesh.GetTileRef(t));
        out.U32(static_cast<uint32_t>(t->dataSize));
        out.Bytes(t->data, static_cast<size_t>(t->dataSize));
    }
}

// The record is the leading kNavCubeRecordSize bytes of the struct as they lie in memory, so
// moving or resizing a member there changes the file format. The brick data follows, then the
// triangle list if there is one.
void PutCube(SNavFileBytes& out, const SDTNavMeshCube& c) {
    out.Bytes(&c, kNavCubeRecordSize);
    out.Bytes(c.brickData, c.brickDataSize);
    if (c.triList) out.Bytes(c.triList, c.triSize);
}

// The accurate triangles a cube's packed list refers to.
void CubeTriangles(const SDTNavMeshCube& c, std::set<uint32_t>& tris) {
    if (!c.triList) return;
    // An incomplete entry at the end is ignored: a size of 7 yields the entries at 0 and 3.
    for (uint32_t e = 0; e + kTriRecordEntry <= c.triSize; e += kTriRecordEntry) {
        const uint8_t* p = c.triList + e;
        // The byte order is high, low, middle: the bytes 1, 2, 3 stand for 65536 + 2 + 768 =
        // 66306.
        tris.insert(uint32_t{p[0]} << 16 | uint32_t{p[1]} | uint32_t{p[2]} << 8);
    }
}

// The cube file blocks of the mesh's map box: the count per axis, false when the edge is 0
// or an axis needs more blocks than a name can number.
bool BlockGrid(const SDTNavMesh& mesh, uint32_t edge, int32_t* min, uint32_t* count) {
    int32_t max[3];
    mesh.GetMapBox(min, max);
    if (edge == 0) return false;
    for (int a = 0; a < 3; ++a) {
        // Unsigned subtraction keeps a very wide box from overflowing: -2000000000 to 2000000000
        // gives 4000000000.
        const uint32_t extent = static_cast<uint32_t>(max[a]) - static_cast<uint32_t>(min[a]);
        // Rounds up so that a partial block at the end counts: an extent of 1000 with an edge of
        // 300 needs 4 blocks.
        count[a] = extent / edge + (extent % edge != 0 ? 1 : 0);
        if (count[a] > kMaxBlocksPerAxis) return false;
    }
    return true;
}

// The saved cubes grouped by block; cubes whose centre lies outside the grid are in none.
SBlockCubes CubesByBlock(const SDTNavMesh& mesh, uint32_t edge, const int32_t* min, const uint32_t* count,
                         const std::vector<const SDTNavMeshCube*>& cubes) {
    // The edge must not be 0, so call this only with the results of a successful BlockGrid. Blocks
    // without cubes get no entry, and the map's order fixes the order of keys and cube files.
    SBlockCubes out;
    for (const SDTNavMeshCube* c : cubes) {
        int32_t mid[3];
        c->GetBoxCenter(mid, &mesh);
        SBlock b{};
        bool inside = true;
        for (int a = 0; a < 3; ++a) {
            const int64_t d = int64_t{mid[a]} - min[a];
            // A centre below the grid gets the first invalid index, so the range test on the next
            // line rejects it. With min -100 and edge 300, a centre at 350 is 450 units in and
            // falls in block 1.
            b[a] = d >= 0 ? static_cast<uint32_t>(d / edge) : count[a];
            inside = inside && b[a] < count[a];
        }
        if (inside) out[b].push_back(c);
    }
    return out;
}

// dir/name.ext gives dir/name/name as the start of every split file's path and .ext as
// their ending; a path without a folder has its split files in name/. False without an
// extension after the last '/'.
bool SplitBase(const std::string& path, std::string& base, std::string& ext) {
    // nav/town.ext gives nav/town/town and .ext, so the tile file becomes nav/town/townnavmsh.ext.
    // For maps.v2/town the last dot belongs to the folder, and the path is refused. Only '/'
    // counts as a separator.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(start, dot - start);
    base = path.substr(0, start) + name + "/" + name;
    ext = path.substr(dot);
    return true;
}

}  // namespace

bool SNavEditorHelper::BlockLayout(int32_t* min, uint32_t* count) const {
    return BlockGrid(*m_NavMesh, GetTileFileSize(), min, count);
}

// Gathers the file in memory, so a refusal before the final write leaves an existing file
// untouched. The order of the writes is the file format, and a change must be matched by the
// loader. Both forms share one layout: a split save puts 0 for the tile and cube counts and lists
// block keys where the patterns and accurate triangles would be.
bool SNavEditorHelper::SaveAll(const char* path, std::vector<unsigned int>& keys, unsigned int split) {
    if (!path || !m_NavMesh) return false;
    const SDTNavMesh& mesh = *m_NavMesh;
    const std::vector<const SDTNavMeshCube*> cubes = SavedCubes(mesh);
    const std::vector<const SDTMeshTile*> tiles = SavedTiles(mesh);
    const uint32_t edge = GetTileFileSize();
    int32_t min[3];
    uint32_t count[3];
    const bool grid = BlockGrid(mesh, edge, min, count);
    // An edge of 0 is not refused: the split file is then written with an empty key list.
    if (split && edge != 0 && !grid) {
        SRCLogf(SRC_LOG_ERROR, "SaveAll: the cube grid needs more than %u blocks on an axis.",
                kMaxBlocksPerAxis);
        return false;
    }
    SNavFileBytes out;
    out.Header(split ? 0 : static_cast<uint32_t>(tiles.size()), *mesh.GetParams());
    out.U32(split ? 1 : 0);
    if (!split) PutTiles(out, mesh, tiles);
    out.U32(split ? 0 : static_cast<uint32_t>(cubes.size()));
    // These counts are written in a split save too, although the arrays themselves go into the
    // cube files there.
    out.U32(mesh.GetAccurateVertCount());
    out.U32(mesh.GetAccurateTriCount());
    out.U32(mesh.GetPatternCount());
    out.U32(edge);
    if (!split) {
        out.Bytes(mesh.GetPatterns(), size_t{mesh.GetPatternCount()} * sizeof(uint64_t));
        out.Bytes(mesh.GetAccurateVerts(), size_t{mesh.GetAccurateVertCount()} * 3 * sizeof(float));
        out.Bytes(mesh.GetAccurateTris(), size_t{mesh.GetAccurateTriCount()} * 3 * sizeof(uint32_t));
        out.Bytes(mesh.GetAccurateTriFlags(), size_t{mesh.GetAccurateTriCount()} * sizeof(uint32_t));
    } else {
        // The caller's list may already hold keys, so only those added from here on are counted
        // and written.
        const size_t first = keys.size();
        if (grid) {
            for (const auto& [block, inBlock] : CubesByBlock(mesh, edge, min, count, cubes))
                keys.push_back(BlockKey(block));
        }
        out.U32(static_cast<uint32_t>(keys.size() - first));
        for (size_t i = first; i < keys.size(); ++i) out.U32(keys[i]);
    }
    out.U32(static_cast<uint32_t>(mesh.GetNodeNames().size()));
    for (const auto& [id, name] : mesh.GetNodeNames()) {
        out.U32(id);
        out.U32(static_cast<uint32_t>(name.size()));
        out.Bytes(name.data(), name.size());
    }
    if (!split) {
        for (const SDTNavMeshCube* c : cubes) PutCube(out, *c);
    }
    // Raw bytes of the parameter struct, whose layout is thus part of the format; SetBuildParams
    // copies such a record back.
    out.Bytes(&m_Par, sizeof(m_Par));
    unsigned char* block = nullptr;
    unsigned int size = 0;
    // Without geometry the file ends after the parameters, with no size word. Otherwise the block
    // is ours to free once copied.
    if (CreatLinkAndVolumeDate(block, size)) {
        out.U32(size);
        if (size != 0 && block) out.Bytes(block, size);
        delete[] block;
    }
    return out.WriteTo(path);
}

// Writes the main file, then the tile file, then one file per block, and stops at the first
// failure; files written before it stay on disk. The path is checked first, so one without an
// extension writes nothing.
bool SNavEditorHelper::SaveToTileFile(const char* path) {
    std::string base, ext;
    if (!path || !SplitBase(path, base, ext)) {
        SRCLogf(SRC_LOG_ERROR, "SaveToTileFile: '%s' has no extension.", path ? path : "");
        return false;
    }
    std::vector<unsigned int> keys;
    if (!SaveAll(path, keys, 1)) return false;
    // SaveAll has returned true, so the mesh is known to exist.
    const SDTNavMesh& mesh = *m_NavMesh;
    const std::vector<const SDTMeshTile*> tiles = SavedTiles(mesh);
    if (!tiles.empty()) {
        SNavFileBytes out;
        out.Header(0, *mesh.GetParams());
        out.U32(static_cast<uint32_t>(tiles.size()));
        PutTiles(out, mesh, tiles);
        if (!out.WriteTo((base + kTileFileSuffix + ext).c_str())) return false;
    }
    if (keys.empty()) return true;
    int32_t min[3];
    uint32_t count[3];
    // The result needs no test: keys are only added after BlockGrid accepted the same mesh and
    // edge.
    BlockLayout(min, count);
    for (const auto& [block, cubes] : CubesByBlock(mesh, GetTileFileSize(), min, count, SavedCubes(mesh))) {
        SNavFileBytes out;
        out.Header(0, *mesh.GetParams());
        out.U32(static_cast<uint32_t>(cubes.size()));
        // Sets, because neighbouring cubes can refer to the same triangle and triangles share
        // vertices; each is written once per file, in rising index order. Two block files may
        // still repeat one.
        std::set<uint32_t> tris;
        for (const SDTNavMeshCube* c : cubes) CubeTriangles(*c, tris);
        std::set<uint32_t> verts;
        std::vector<uint32_t> triRecords;
        for (uint32_t t : tris) {
            if (t >= mesh.GetAccurateTriCount()) continue;
            const uint32_t* v = &mesh.GetAccurateTris()[size_t{t} * 3];
            // Five words per triangle: its index in the whole mesh, three vertex indices and its
            // flags. The count below divides by that five, so both must change together.
            triRecords.insert(triRecords.end(), {t, v[0], v[1], v[2], mesh.GetAccurateTriFlags()[t]});
            verts.insert(v, v + 3);
        }
        out.U32(static_cast<uint32_t>(triRecords.size() / 5));
        out.Bytes(triRecords.data(), triRecords.size() * sizeof(uint32_t));
        out.U32(static_cast<uint32_t>(verts.size()));
        for (uint32_t v : verts) {
            out.U32(v);
            // A vertex index past the end is written with zero coordinates, which keeps the number
            // of records equal to the count already written.
            float p[3] = {0, 0, 0};
            if (v < mesh.GetAccurateVertCount())
                std::memcpy(p, &mesh.GetAccurateVerts()[size_t{v} * 3], sizeof(p));
            out.Bytes(p, sizeof(p));
        }
        // The patterns belong to the whole mesh, so only the first block's file carries them. The
        // front key is that block, since keys was empty before SaveAll and was filled in the same
        // map order as this loop.
        if (BlockKey(block) == keys.front()) {
            out.U32(mesh.GetPatternCount());
            out.Bytes(mesh.GetPatterns(), size_t{mesh.GetPatternCount()} * sizeof(uint64_t));
        } else {
            out.U32(0);
        }
        for (const SDTNavMeshCube* c : cubes) PutCube(out, *c);
        const std::string name = ECodeTileName(block[0], block[1], block[2]);
        if (!out.WriteTo((base + name + ext).c_str())) return false;
    }
    return true;
}

// Adds to out without clearing it, and adds nothing for a path without an extension. The block
// paths are worked out from the cubes now in the mesh, not from files on disk.
void SNavEditorHelper::GetTilePathes(const std::string& path, std::vector<std::string>& out) const {
    std::string base, ext;
    if (!SplitBase(path, base, ext)) return;
    out.push_back(path);
    out.push_back(base + kTileFileSuffix + ext);
    if (!m_NavMesh) return;
    int32_t min[3];
    uint32_t count[3];
    if (!BlockLayout(min, count)) return;
    for (const auto& [block, cubes] :
         CubesByBlock(*m_NavMesh, GetTileFileSize(), min, count, SavedCubes(*m_NavMesh)))
        out.push_back(base + ECodeTileName(block[0], block[1], block[2]) + ext);
}

bool SNavEditorHelper::LoadTileTileNav(const char* path) {
    if (!m_NavMesh || !path) return false;
    char prefix[kNavNameBuffer], baseName[kNavNameBuffer], suffix[kNavNameBuffer];
    if (!SExtratNavName(path, prefix, baseName, suffix)) return false;
    unsigned int x = 0, y = 0, z = 0;
    // The ending picks the loader: navmsh means tiles, a six-digit name such as 010203 means a
    // cube block, and anything else is read as a main file. Unlike LoadAll, this keeps the current
    // mesh and passes no engine.
    if (std::strcmp(suffix, kTileFileSuffix) == 0) return m_NavMesh->LoadNavMesh(path, nullptr, 0) == 1;
    if (DeCodeTileName(suffix, x, y, z)) return m_NavMesh->LoadCube(path, nullptr, 0) == 1;
    return m_NavMesh->Load(path, nullptr) == 1;
}
