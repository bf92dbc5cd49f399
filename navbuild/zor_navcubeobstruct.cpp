/*
 * Turns triangles into the grid cells they touch, at three scales: cubes of the mesh, half-cubes
 * and bricks. The triangle functions share WalkTriangle, which clips a triangle into columns, and
 * differ in how they turn a column's height range into cells and what they record. For the mesh
 * itself, BuildCubeInsectTri must run first to give each cube its list of triangles;
 * BuildBeforeBrickFormAccTri then uses up one cube's list, setting bricks and storing triangle
 * references by half-cube. The resulting bitmaps and lists are what BuildBrickFormBefore later
 * packs.
 */
#include "navbuild/zor_navcubeobstruct.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "nav/zor_navmesh.h"
#include "navbuild/zor_navrccells.h"
#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navrclog.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr int kCubeBricks = 16;        // bricks along a cube edge in the build-form bitmap
constexpr uint32_t kLayerWords = 128;  // 4096 bricks, one bit each
constexpr uint32_t kHalfCubes = 8;
constexpr int kLastHalf = 1;  // half-cube index along an axis: 0 or 1
constexpr int kLargestCubeIndex = 0xFFFF;  // cube positions are 16-bit
constexpr int kFlagShift = 20;             // a triangle's collision flag: its flag word's top 12 bits

// The grid a triangle walks: cells of edge size (inverse its inverse) from origin, cell
// indices up to xBound and zBound, and the box height above the origin.
struct SWalkGrid {
    const float* origin;
    float size, inverse;
    // Both are last indices, not counts; an axis without cells gives -1, which WalkTriangle
    // rejects.
    int xBound, zBound;
    float height;
};

// The cell of v cells from the origin: truncated toward zero, clamped to 0..bound.
int CellIndex(float v, int bound) {
    if (!(v > 0)) return 0;  // negative, zero or no number
    // Compared as floats before the cast, since converting a float too large for int is undefined.
    if (v >= static_cast<float>(bound)) return bound;
    return static_cast<int>(v);
}

// Cells of edge size along extent: truncated, or rounded up for a last partial cell;
// within the 16-bit cube positions.
int CellCount(float extent, float size, bool roundUp) {
    const float cells = extent / size;
    // Also catches a result that is no number, such as 0 / 0.
    if (!(cells > 0)) return 0;
    const float n = roundUp ? std::ceil(cells) : std::floor(cells);
    // An extent of 100 with cells of 32 gives 3.125, so 4 cells rounded up or 3 truncated. The cap
    // is 65536 cells, which makes 65535 the highest index.
    return n > kLargestCubeIndex + 1 ? kLargestCubeIndex + 1 : static_cast<int>(n);
}

// Calls column(x, z, smin, smax) for every column of the grid in which the triangle
// leaves a polygon whose height range smin..smax (above the origin) meets 0..height.
template <class Column>
void WalkTriangle(const float* p0, const float* p1, const float* p2, const SWalkGrid& g, Column&& column) {
    if (g.xBound < 0 || g.zBound < 0) return;
    const float* o = g.origin;
    float tri[9];
    std::memcpy(tri, p0, 12);
    std::memcpy(tri + 3, p1, 12);
    std::memcpy(tri + 6, p2, 12);
    const float minx = std::min({p0[0], p1[0], p2[0]}), maxx = std::max({p0[0], p1[0], p2[0]});
    const float minz = std::min({p0[2], p1[2], p2[2]}), maxz = std::max({p0[2], p1[2], p2[2]});
    // Clamping gives even a triangle beyond the box a border column, so this range only narrows
    // the search; the clipping decides which columns are really met.
    const int x0 = CellIndex((minx - o[0]) * g.inverse, g.xBound);
    const int x1 = CellIndex((maxx - o[0]) * g.inverse, g.xBound);
    const int z0 = CellIndex((minz - o[2]) * g.inverse, g.zBound);
    const int z1 = CellIndex((maxz - o[2]) * g.inverse, g.zBound);
    if (z0 > z1) return;
    SRCClipCells(tri, x0, x1, z0, z1, o, g.size, g.height, column);
}

// The grid of cells of edge cs over the box, a last partial cell counted on each axis.
SWalkGrid BoxGrid(const float* bmin, const float* bmax, float cs) {
    return SWalkGrid{bmin,
                     cs,
                     1.0f / cs,
                     CellCount(bmax[0] - bmin[0], cs, true) - 1,
                     CellCount(bmax[2] - bmin[2], cs, true) - 1,
                     bmax[1] - bmin[1]};
}

// The cells y0..y1 of a column by truncation, each clamped to 0..bound.
void TruncatedRange(const SWalkGrid& g, float smin, float smax, int bound, int& y0, int& y1) {
    // Both ends are inclusive, so a range ending exactly on a face also takes the cell above it.
    // With cells of 32, heights 10 to 64 give cells 0 to 2, where SCauleTotalCubes would give 0 to
    // 1.
    y0 = CellIndex(std::max(0.0f, smin) * g.inverse, bound);
    y1 = CellIndex(std::min(g.height, smax) * g.inverse, bound);
}

// The box test of CaculeObstruct and SCauleInsetctBrick; touching boxes overlap.
bool TriangleMeetsBox(const float* p0, const float* p1, const float* p2, const float* bmin,
                      const float* bmax) {
    // Compares only the triangle's bounding box, so a slanted triangle may pass and still miss the
    // box; the clipping in WalkTriangle settles that.
    for (int a = 0; a < 3; ++a) {
        if (bmin[a] > std::max({p0[a], p1[a], p2[a]}) || std::min({p0[a], p1[a], p2[a]}) > bmax[a])
            return false;
    }
    return true;
}

// The corners of an indexed triangle; false when one names a vertex beyond nverts.
bool Corners(const float* verts, unsigned int nverts, const int* tri, const float* (&out)[3]) {
    for (int k = 0; k < 3; ++k) {
        if (tri[k] < 0 || static_cast<unsigned int>(tri[k]) >= nverts) return false;
        out[k] = &verts[tri[k] * 3];
    }
    return true;
}

// The flag is found through the first corner's vertex number, not the triangle's position: a first
// index of 12 reads triFlags[4]. This relies on vertices being laid out three per triangle.
// Callers run Corners first, so the index is not negative.
unsigned int TriangleFlag(const int* tri, const unsigned int* triFlags) {
    return triFlags[tri[0] / 3];
}

}  // namespace

// Files triangle number tri under every cube its surface touches and creates cubes that do not
// exist yet. The grid starts at bmin, so a cell index is directly the cube's 16-bit position.
void CaculeObstruct_BuildTriInsCube(SDTNavMesh* mesh, const float* p0, const float* p1, const float* p2,
                                    const float* bmin, const float* bmax, unsigned int tri) {
    const float size = static_cast<float>(mesh->GetParams()->cubeSize);
    if (!(size > 0)) return;
    const int across = CellCount(bmax[0] - bmin[0], size, true);
    const int deep = CellCount(bmax[2] - bmin[2], size, true);
    const int high = CellCount(bmax[1] - bmin[1], size, true);
    const SWalkGrid g{bmin, size, 1.0f / size, across - 1, deep - 1, bmax[1] - bmin[1]};
    if (high == 0) return;
    WalkTriangle(p0, p1, p2, g, [&](int x, int z, float smin, float smax) {
        int y0 = 0, y1 = 0;
        TruncatedRange(g, smin, smax, high - 1, y0, y1);
        for (int y = y0; y <= y1; ++y) {
            const uint32_t cx = static_cast<uint32_t>(x), cy = static_cast<uint32_t>(y),
                           cz = static_cast<uint32_t>(z);
            SDTNavMeshCube* cube = mesh->GetCubeAt(cx, cy, cz);
            if (!cube) {
                SDTNavMeshCube fresh;
                fresh.x = static_cast<uint16_t>(cx);
                fresh.y = static_cast<uint16_t>(cy);
                fresh.z = static_cast<uint16_t>(cz);
                mesh->AddCube(fresh);
                // Looked up again so that the list is attached to the cube held by the mesh, not
                // to the local record.
                cube = mesh->GetCubeAt(cx, cy, cz);
                if (!cube) continue;  // the pool is full
                cube->buildTris = new (std::nothrow) std::vector<uint32_t>;
            }
            if (cube->buildTris) cube->buildTris->push_back(tri);
        }
    });
}

// Sets the flag's bit for each brick the triangle touches in one cube of n bricks an edge, where
// cs is the brick edge and ics its inverse. SetBrickFlagBefore has the last word and ignores flags
// that are not exactly one bit.
void CaculeObstruct(const float* p0, const float* p1, const float* p2, unsigned int flag,
                    SDTNavMeshCube* cube, unsigned int n, float ics, float cs, const float* bmin,
                    const float* bmax) {
    if (!TriangleMeetsBox(p0, p1, p2, bmin, bmax) || n == 0) return;
    const int bound = static_cast<int>(n) - 1;
    const SWalkGrid g{bmin, cs, ics, bound, bound, bmax[1] - bmin[1]};
    WalkTriangle(p0, p1, p2, g, [&](int x, int z, float smin, float smax) {
        int y0 = 0, y1 = 0;
        TruncatedRange(g, smin, smax, bound, y0, y1);
        for (int y = y0; y <= y1; ++y)
            cube->SetBrickFlagBefore(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                     static_cast<uint32_t>(z), flag);
    });
}

void CaculeObstruct_BuildTri(std::vector<unsigned int>* lists, const float* p0, const float* p1,
                             const float* p2, SDTNavMeshCube* /*cube*/, unsigned int n, float ics, float cs,
                             const float* bmin, const float* bmax, unsigned int tri) {
    // Two halves a cube edge of n bricks (8 of the 16 of a built cube), whatever n is, so
    // the index stays within the eight lists.
    if (n < 2) return;
    // For 16 bricks of edge 8 the half is 8 bricks, so the grid cell has edge 64.
    const float half = static_cast<float>(n >> 1);
    const SWalkGrid g{bmin, half * cs, ics / half, kLastHalf, kLastHalf, bmax[1] - bmin[1]};
    WalkTriangle(p0, p1, p2, g, [&](int x, int z, float smin, float smax) {
        int y0 = 0, y1 = 0;
        TruncatedRange(g, smin, smax, kLastHalf, y0, y1);
        // A triangle spanning several halves is listed in each of them. With cells of 64, heights
        // 50 to 70 at x = 1, z = 0 cover y 0 and 1 and go to lists 4 and 6, so the lists together
        // can hold more entries than there are triangles.
        for (int y = y0; y <= y1; ++y) lists[4 * x + 2 * y + z].push_back(tri);
    });
}

void SCauleTotalCubes(const float* p0, const float* p1, const float* p2, const float* bmin, const float* bmax,
                      float cs, std::set<unsigned long long>& cubes) {
    if (!(cs > 0)) return;
    const int high = CellCount(bmax[1] - bmin[1], cs, true);
    const SWalkGrid g = BoxGrid(bmin, bmax, cs);
    if (high == 0) return;
    WalkTriangle(p0, p1, p2, g, [&](int x, int z, float smin, float smax) {
        // Cells whose inside the range meets; a range on one face is the cell above it,
        // or the top cell for the grid's top face.
        const float lo = std::floor(std::max(0.0f, smin) * g.inverse);
        const float hi = std::ceil(std::min(g.height, smax) * g.inverse);
        // y1 is an exclusive end, hence its bound of high instead of high - 1.
        const int y0 = CellIndex(lo, high - 1), y1 = CellIndex(hi, high);
        // With four cells of 32, a flat range at 64 gives y0 = y1 = 2 and keeps cell 2, the one
        // above the face. At the top face, 128, y0 is clamped to 3 while y1 is 4, which keeps cell
        // 3.
        const int last = y1 > y0 ? y1 - 1 : y1 == y0 ? y0 : y0 - 1;
        // The key holds x from bit 40, y from bit 20 and z at the bottom. Indices fit 16 bits, so
        // the fields cannot overlap, and the set counts a cube once however many triangles touch
        // it.
        for (int y = y0; y <= last; ++y)
            cubes.insert(uint64_t(uint32_t(x)) << 40 | uint64_t(uint32_t(y) & 0xFFFF) << 20 | uint32_t(z));
    });
}

// Adds to whatever cubes already holds; the number of cubes is the size of the set, not the return
// value. Triangles with a bad vertex index or a zero flag are skipped.
bool SCaculeCubeNumber(const float* verts, unsigned int nverts, const int* tris, unsigned int ntris,
                       const unsigned int* triFlags, const float* bmin, const float* bmax,
                       std::set<unsigned long long>& cubes, float cs) {
    for (unsigned int t = 0; t < ntris; ++t) {
        const float* c[3];
        if (!Corners(verts, nverts, &tris[t * 3], c) || TriangleFlag(&tris[t * 3], triFlags) == 0) continue;
        SCauleTotalCubes(c[0], c[1], c[2], bmin, bmax, cs, cubes);
    }
    return true;
}

// Appends without looking for duplicates, so a brick touched by two triangles appears twice.
void SCauleInsetctBrick(const float* p0, const float* p1, const float* p2, const float* bmin,
                        const float* bmax, float cs, std::vector<SLogicVectorBase>& bricks) {
    if (!(cs > 0) || !TriangleMeetsBox(p0, p1, p2, bmin, bmax)) return;
    const int high = CellCount(bmax[1] - bmin[1], cs, true);
    const SWalkGrid g = BoxGrid(bmin, bmax, cs);
    if (high == 0) return;
    WalkTriangle(p0, p1, p2, g, [&](int x, int z, float smin, float smax) {
        int y0 = 0, y1 = 0;
        TruncatedRange(g, smin, smax, high - 1, y0, y1);
        for (int y = y0; y <= y1; ++y) bricks.push_back(SLogicVectorBase{x, y, z});
    });
}

void SCaculeObstructs(const float* tris, unsigned int ntris, SDTNavMeshCube* cube, unsigned int n, float cs,
                      const float* bmin, const float* bmax) {
    for (unsigned int t = 0; t < ntris; ++t) {
        const float* v = &tris[t * 9];
        CaculeObstruct(v, v + 3, v + 6, 0, cube, n, 1.0f / cs, cs, bmin, bmax);
    }
}

// True means that at least one triangle had valid corners and a nonzero flag, even if none of them
// reached the cube.
bool SCaculeObstructs(const float* verts, unsigned int nverts, const int* tris, unsigned int ntris,
                      const unsigned int* triFlags, SDTNavMeshCube* cube, unsigned int n, float cs,
                      const float* bmin, const float* bmax) {
    bool processed = false;
    for (unsigned int t = 0; t < ntris; ++t) {
        const float* c[3];
        if (!Corners(verts, nverts, &tris[t * 3], c)) continue;
        const unsigned int flag = TriangleFlag(&tris[t * 3], triFlags);
        if (flag == 0) continue;
        CaculeObstruct(c[0], c[1], c[2], flag, cube, n, 1.0f / cs, cs, bmin, bmax);
        processed = true;
    }
    return processed;
}

bool IsInsectMesh(const float*, unsigned int, const int*, unsigned int, const float*, const float*,
                  unsigned int) {
    return false;
}

// The bitmap keeps one layer of 4096 bits per flag bit in use, ordered by rising flag bit.
// layerMask, layerCount and brickDataSize describe that layout and must change together.
void SDTNavMeshCube::SetBrickFlagBefore(uint32_t bx, uint32_t by, uint32_t bz, uint32_t flag) {
    if (flag == 0 || (flag & (flag - 1)) != 0 || bx >= kCubeBricks || by >= kCubeBricks || bz >= kCubeBricks)
        return;
    // Other brick data is no bitmap (a loaded cube's packed layers).
    if (brickData && builderBricks != SNavBuilderBricks::kBitmap) return;
    // The layer's position is the number of used flag bits below this one. With bits 1 and 4 in
    // use, flag 4 (bit 2) gets position 1, so a new layer goes between the two.
    const uint32_t layer = static_cast<uint32_t>(__builtin_popcount(layerMask & (flag - 1)));
    if (!(layerMask & flag)) {
        const uint32_t words = (uint32_t{layerCount} + 1) * kLayerWords;
        // Zeroed, so the new layer starts without bricks. If the allocation fails, the cube keeps
        // its old layers and this brick is dropped.
        uint32_t* grown = new (std::nothrow) uint32_t[words]();
        if (!grown) return;
        // The old layers below the new one, then those above it, one layer further on.
        const uint32_t before = std::min<uint32_t>(layer * kLayerWords * 4, brickDataSize);
        if (before) std::memcpy(grown, brickData, before);
        if (brickDataSize > before)
            std::memcpy(grown + (layer + 1) * kLayerWords, brickData + before, brickDataSize - before);
        delete[] brickData;
        brickData = reinterpret_cast<uint8_t*>(grown);
        builderBricks = SNavBuilderBricks::kBitmap;
        ++layerCount;
        layerMask |= flag;
        // Even 32 layers take only 16384 bytes, within the 16-bit size.
        brickDataSize = static_cast<uint16_t>(words * 4);
    }
    // Within a layer z runs fastest, then y, then x. Brick (2, 3, 5) of layer 1 is bit 4096 + 565
    // = 4661, which is bit 21 of word 145.
    const uint32_t bit = layer * kLayerWords * 32 + (bx * 16 + by) * 16 + bz;
    if (!brickData || (bit >> 3) >= brickDataSize) return;
    uint32_t* bits = reinterpret_cast<uint32_t*>(brickData);
    bits[bit >> 5] |= 1u << (bit & 31);
}

// Frees the bricks but saves the triangle list. A list without a triBlock lies inside brickData,
// so it must be copied out before the free. layerMask and layerCount are left to the caller, which
// has to clear them.
void SDTNavMesh::DropCubeBricks(SDTNavMeshCube& cube) {
    if (cube.triList && !cube.triBlock && cube.triSize) {
        // The triangle list lives inside the brick data: it moves to a block of its own.
        cube.triBlock = new (std::nothrow) uint8_t[cube.triSize];
        if (cube.triBlock) {
            std::memcpy(cube.triBlock, cube.triList, cube.triSize);
        } else {
            // Without a copy the list is lost, so its size and the half-cube offsets are cleared
            // to keep them from describing entries that are gone.
            cube.triSize = 0;
            std::memset(cube.octant, 0, sizeof(cube.octant));
        }
    }
    cube.triList = cube.triBlock;
    FreeBrickData(cube);
    cube.brickDataSize = 0;
}

// Sorts the mesh's accumulated triangles into the cubes they touch. Lists are emptied first for
// the whole pool, so a repeated run does not add to old entries.
void SDTNavMesh::BuildCubeInsectTri() {
    for (int32_t i = 0; m_Cubes && i < m_MaxCubes; ++i) {
        SDTNavMeshCube& cube = m_Cubes[i];
        if (!cube.buildTris) cube.buildTris = new (std::nothrow) std::vector<uint32_t>;
        if (cube.buildTris) cube.buildTris->clear();
    }
    float bmin[3], bmax[3];
    for (int a = 0; a < 3; ++a) {
        bmin[a] = static_cast<float>(m_Params.bmin[a]);
        bmax[a] = static_cast<float>(m_Params.bmax[a]);
    }
    for (uint32_t t = 0; t < m_AccTriCount; ++t) {
        const uint32_t* tri = &m_AccTris[t * 3];
        if (tri[0] >= m_AccVertCount || tri[1] >= m_AccVertCount || tri[2] >= m_AccVertCount) continue;
        CaculeObstruct_BuildTriInsCube(this, &m_AccVerts[tri[0] * 3], &m_AccVerts[tri[1] * 3],
                                       &m_AccVerts[tri[2] * 3], bmin, bmax, t);
    }
}

// Builds one cube's bricks and its triangle references from buildTris. False is returned only when
// there are too many references; an index out of range, an empty list or a failed allocation still
// gives true.
bool SDTNavMesh::BuildBeforeBrickFormAccTri(uint32_t index) {
    if (!m_Cubes || index >= static_cast<uint32_t>(m_MaxCubes)) return true;
    SDTNavMeshCube& cube = m_Cubes[index];
    const int32_t size = m_Params.cubeSize;
    float bmin[3], bmax[3];
    const uint16_t pos[3] = {cube.x, cube.y, cube.z};
    for (int a = 0; a < 3; ++a) {
        // The product is taken in 64 bits, as a 16-bit position times the cube size may not fit
        // 32. Position 3 with size 128 and a mesh minimum of -1000 gives -616 to -488.
        bmin[a] = static_cast<float>(int64_t{pos[a]} * size + m_Params.bmin[a]);
        bmax[a] = bmin[a] + static_cast<float>(size);
    }
    std::vector<unsigned int> halves[kHalfCubes];
    const uint32_t n = 1u << (m_Params.cubeBrickShift & 31);
    const float cs = static_cast<float>(m_Params.brickSize), ics = 1.0f / cs;
    DropCubeBricks(cube);
    cube.layerMask = 0;
    cube.layerCount = 0;
    // The bricks are gone by now, but a triangle list the cube already had is kept.
    if (!cube.buildTris || cube.buildTris->empty()) return true;

    for (uint32_t t : *cube.buildTris) {
        if (t >= m_AccTriCount) continue;
        const uint32_t* tri = &m_AccTris[t * 3];
        if (tri[0] >= m_AccVertCount || tri[1] >= m_AccVertCount || tri[2] >= m_AccVertCount) continue;
        const float* v[3] = {&m_AccVerts[tri[0] * 3], &m_AccVerts[tri[1] * 3], &m_AccVerts[tri[2] * 3]};
        // A flag word of 0x00400000 gives flag 4, hence the layer of bit 2. A triangle whose flag
        // is not a single bit sets no brick, yet the next call still lists it by half-cube.
        CaculeObstruct(v[0], v[1], v[2], m_AccTriFlags[t] >> kFlagShift, &cube, n, ics, cs, bmin, bmax);
        CaculeObstruct_BuildTri(halves, v[0], v[1], v[2], &cube, n, ics, cs, bmin, bmax, t);
    }
    // The list is used up here, so building this cube's bricks again needs a new
    // BuildCubeInsectTri first.
    delete cube.buildTris;
    cube.buildTris = nullptr;

    size_t total = 0;
    for (uint32_t k = 0; k < kHalfCubes; ++k) {
        // Each entry is where the half's references start. Lists of 3, 0 and 2 entries give starts
        // 0, 3 and 3, and the next start is 5; a half's count is the difference to its successor.
        // The cap keeps the running total from wrapping in 16 bits.
        cube.octant[k] = static_cast<uint16_t>(std::min<size_t>(total, kNavCubeMaxTriEntries));
        total += halves[k].size();
    }
    // triList is reset together with triBlock because after DropCubeBricks it points to the same
    // block.
    delete[] cube.triBlock;
    cube.triBlock = cube.triList = nullptr;
    cube.triSize = 0;
    if (total > kNavCubeMaxTriEntries) {
        // The cube ends up with no triangle references but keeps the bricks set above.
        std::memset(cube.octant, 0, sizeof(cube.octant));
        SRCLogf(SRC_LOG_ERROR,
                "BuildBeforeBrickFormAccTri: Cube (%u, %u, %u) has too many triangle entries %zu (max: %u).",
                cube.x, cube.y, cube.z, total, kNavCubeMaxTriEntries);
        return false;
    }
    // The ninth entry closes the last half, so its count can be taken like the others.
    cube.octant[kHalfCubes] = static_cast<uint16_t>(total);
    if (total == 0) return true;
    const uint32_t bytes = static_cast<uint32_t>(total) * kNavTriRefSize;
    cube.triBlock = new (std::nothrow) uint8_t[bytes];
    if (!cube.triBlock) {
        std::memset(cube.octant, 0, sizeof(cube.octant));
        return true;
    }
    SByteWriter out(cube.triBlock, bytes);
    for (const std::vector<unsigned int>& list : halves) {
        // A reference is three bytes, the top 8 bits and then the low 16: triangle 70000 is
        // written as 1 and 4464. Triangle numbers must therefore stay below 2 to the power of 24.
        for (unsigned int t : list) out.U8(static_cast<uint8_t>(t >> 16)).U16(static_cast<uint16_t>(t));
    }
    // The list has a block of its own for now; BuildBrickFormBefore later copies it behind the
    // packed layers and frees this block.
    cube.triList = cube.triBlock;
    cube.triSize = static_cast<uint16_t>(bytes);
    return true;
}
