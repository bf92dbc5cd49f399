/*
 * Creates the tile and cube pools of a mesh and answers lookups on them: tiles by grid position or
 * polygon reference, cubes by position, brick flags by map coordinates. Init comes first, because
 * it fixes the bit widths of references and the hash masks that the lookups use. Slots wait in
 * free lists and are found through hash buckets, both chained through the same next field, so a
 * slot belongs to one list at a time. Heap blocks are deleted singly, while blocks of the frame
 * allocator go together, with m_FrameAllocated telling which case applies.
 */
#include "nav/zor_navmesh.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "nav/zor_navnodepool.h"
#include "runtime/zor_bytecodec.h"

namespace {

// Smallest power of two not below v, so 100 gives 128, and 0 or 1 gives 1. The loop stops at
// 0x80000000, since one more shift would wrap p to 0 and never end.
uint32_t NextPow2(uint32_t v) {
    uint32_t p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

// Rounds down, which is exact for the powers of two that Init passes; 0 and 1 both give 0.
int32_t Log2(uint32_t v) {
    int32_t r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// Two shifts that are applied one after the other, or summed, stay a valid 32-bit shift.
bool ShiftPairFits(int32_t a, int32_t b) {
    // Written as b <= 31 - a because a + b could overflow for large inputs. Shifts 4 and 5 pass,
    // 20 and 12 do not.
    return a >= 0 && b >= 0 && a <= 31 && b <= 31 - a;
}

// Buckets for a pool of n: the next power of two at or above n / 4, at least 1.
uint32_t HashSizeFor(int32_t n) {
    // A pool of 100 gives 25 and so 32 buckets; a pool of 3 gives 0 and so 1. The size must be a
    // power of two because size - 1 serves as the hash mask.
    const uint32_t q = n > 0 ? static_cast<uint32_t>(n) / 4 : 0;
    return q == 0 ? 1 : NextPow2(q);
}

}  // namespace

// The defaults agree with each other: a brick is 1 << 5 = 32 units, and a cube is 1 << 4 = 16
// bricks or 512 units. Keep sizes and shifts in step when changing one.
SDTNavMesh::SDTNavMesh() {
    m_Params.cubeSize = 512;
    m_Params.brickSize = 32;
    m_Params.cubeBrickShift = 4;
    m_Params.brickShift = 5;
    for (int32_t& c : m_AreaCost) c = 1;
}

SDTNavMesh::~SDTNavMesh() {
    if (!m_FrameAllocated) {
        for (int32_t i = 0; i < m_MaxTiles; ++i) {
            SDTMeshTile& t = m_Tiles[i];
            // Only tiles flagged kNavTileFreeData hand their data to the mesh; the data of the
            // others stays with whoever supplied it.
            if ((t.flags & kNavTileFreeData) && t.data) FreeBlock(t.data);
            t.data = nullptr;
            t.dataSize = 0;
        }
    }
    // Must run before m_Cubes is deleted, as the cube records hold the only pointers used here to
    // free their bricks and triangles.
    for (int32_t i = 0; m_Cubes && i < m_MaxCubes; ++i) FreeCubeData(m_Cubes[i]);
    m_FrameAlloc.FreeAll();
    delete[] m_PosLookup;
    delete[] m_Tiles;
    delete[] m_Patterns;
    delete[] m_Cubes;
    delete[] m_CubeLookup;
    FreePathTables();
    ClearAccurateTri();
}

uint32_t SDTNavMesh::Release() {
    const uint32_t left = m_Ref.fetch_sub(1) - 1;
    // Decides on the value returned by its own decrement, so exactly one caller sees 0 and
    // deletes. Reading m_Ref again could touch an object another thread has just deleted.
    if (left == 0) delete this;
    return left;
}

// Returns a zeroed block, or null both for size 0 and when the allocator fails. A size of 13 takes
// 16 bytes, all cleared. The first success switches FreeBlock to doing nothing for the whole mesh.
uint8_t* SDTNavMesh::AllocFrameBlock(uint32_t size) {
    if (size == 0) return nullptr;
    // Whole 8-byte steps keep every block as aligned as its frame.
    const size_t rounded = (size_t{size} + 7) & ~size_t{7};
    uint8_t* block = static_cast<uint8_t*>(m_FrameAlloc.Alloc(rounded));
    if (!block) return nullptr;
    std::memset(block, 0, rounded);
    m_FrameAllocated = true;
    return block;
}

void SDTNavMesh::FreeBlock(uint8_t* block) {
    // Blocks carved from the frame allocator go with it.
    if (!m_FrameAllocated) delete[] block;
}

void SDTNavMesh::FreeBrickData(SDTNavMeshCube& cube) {
    // Builder bricks are plain heap arrays even in a mesh that uses the frame allocator, so they
    // bypass FreeBlock. The mark is reset below so that the next block is released by its own
    // kind.
    if (cube.builderBricks != SNavBuilderBricks::kNone)
        delete[] cube.brickData;
    else
        FreeBlock(cube.brickData);
    cube.brickData = nullptr;
    cube.builderBricks = SNavBuilderBricks::kNone;
}

void SDTNavMesh::FreeCubeData(SDTNavMeshCube& cube) {
    FreeBrickData(cube);
    // Only triBlock is deleted; triList is cleared along with it and never freed on its own.
    delete[] cube.triBlock;
    delete cube.buildTris;
    cube.triBlock = cube.triList = nullptr;
    cube.buildTris = nullptr;
}

bool SDTNavMesh::Init(const SDTNavMeshParams* params) {
    std::memcpy(&m_Params, params, sizeof(m_Params));
    std::memcpy(m_Orig, m_Params.bmin, sizeof(m_Orig));
    std::memcpy(m_MapMax, m_Params.bmax, sizeof(m_MapMax));
    m_TileWidth = m_Params.tileWidth;
    m_TileHeight = m_Params.tileHeight;
    if (m_Params.maxNodes > kNavMaxNodes) return false;
    if (m_Params.maxTiles < 0 || m_Params.maxCubes < 0 || m_Params.maxPolys < 0) return false;
    if (m_Params.maxTiles > kNavMaxTilePool || m_Params.maxCubes > kNavMaxCubePool) return false;
    if (!ShiftPairFits(m_Params.tileShift, m_Params.cellShift) ||
        !ShiftPairFits(m_Params.cubeBrickShift, m_Params.brickShift))
        return false;
    if (m_Tiles || m_Cubes) return false;  // the pools are made once

    // The widths share the 32 bits of a reference: 100 tiles round up to 128 and take 7 bits, 1000
    // polygons round up to 1024 and take 10, leaving 15 for the salt. Each field gets at least 1
    // bit, even for a pool of one.
    const int32_t tileBits = std::max(1, Log2(NextPow2(static_cast<uint32_t>(m_Params.maxTiles))));
    const int32_t polyBits = std::max(1, Log2(NextPow2(static_cast<uint32_t>(m_Params.maxPolys))));
    if (32 - tileBits - polyBits < kNavMinSaltBits) return false;
    m_TileBits = tileBits;
    m_PolyBits = polyBits;
    m_SaltBits = 32 - tileBits - polyBits;

    m_MaxTiles = m_Params.maxTiles;
    m_TileLutSize = static_cast<int32_t>(HashSizeFor(m_MaxTiles));
    m_TileLutMask = static_cast<uint32_t>(m_TileLutSize - 1);
    m_Tiles = new (std::nothrow) SDTMeshTile[m_MaxTiles > 0 ? m_MaxTiles : 1]();
    // The trailing parentheses set every bucket to null, which GetTileAt relies on to end its
    // chains.
    m_PosLookup = new (std::nothrow) SDTMeshTile*[m_TileLutSize]();
    if (!m_Tiles || !m_PosLookup) return false;
    m_NextFree = nullptr;
    // Linking from the last slot down leaves slot 0 at the head, so the free list runs in rising
    // index order.
    for (int32_t i = m_MaxTiles - 1; i >= 0; --i) {
        m_Tiles[i].next = m_NextFree;
        m_NextFree = &m_Tiles[i];
    }

    m_MaxCubes = m_Params.maxCubes;
    m_CubeLutSize = static_cast<int32_t>(HashSizeFor(m_MaxCubes));
    m_CubeLutMask = static_cast<uint32_t>(m_CubeLutSize - 1);
    m_Cubes = new (std::nothrow) SDTNavMeshCube[m_MaxCubes > 0 ? m_MaxCubes : 1]();
    m_CubeLookup = new (std::nothrow) SDTNavMeshCube*[m_CubeLutSize]();
    if (!m_Cubes || !m_CubeLookup) return false;
    m_NextFreeCube = nullptr;
    for (int32_t i = m_MaxCubes - 1; i >= 0; --i) {
        m_Cubes[i].index = static_cast<uint32_t>(i);
        m_Cubes[i].next = m_NextFreeCube;
        m_NextFreeCube = &m_Cubes[i];
    }
    // With maxNodes at 0 or below there is no node pool or open list, and Init still succeeds.
    if (m_Params.maxNodes > 0) {
        m_NodePool.reset(new (std::nothrow) SDTNodePool(m_Params.maxNodes, int32_t(HashSizeFor(m_Params.maxNodes))));
        m_OpenList.reset(new (std::nothrow) SDTNodeQueue(m_Params.maxNodes));
        if (!m_NodePool || !m_NodePool->IsValid() || !m_OpenList || !m_OpenList->IsValid()) return false;
    }
    m_Initialized = true;
    return true;
}

// Builds a mesh around one tile: the header supplies the bounds and polygon count, and the tile is
// added once the pools exist. The signed size check also turns away negative sizes, and older tile
// versions are accepted while newer ones are not.
bool SDTNavMesh::Init(uint8_t* data, int32_t dataSize, int32_t flags, int32_t maxNodes) {
    if (!data || dataSize < static_cast<int32_t>(sizeof(SDTMeshHeader))) return false;
    SDTMeshHeader h;
    SByteReader(data, size_t(dataSize)).Raw(h);
    if (h.magic != kNavTileMagic || h.version > kNavTileVersion) return false;
    // Fields not set below stay 0, so this mesh has no cube slots and GetCubeAt finds nothing.
    SDTNavMeshParams p{};
    std::memcpy(p.bmin, h.bmin, sizeof(p.bmin));
    std::memcpy(p.bmax, h.bmax, sizeof(p.bmax));
    p.tileWidth = h.bmax[0] - h.bmin[0];
    p.tileHeight = h.bmax[2] - h.bmin[2];
    p.maxTiles = 1;
    p.maxPolys = h.polyCount;
    p.maxNodes = maxNodes;
    p.cubeSize = 512;
    p.brickSize = 32;
    p.cubeBrickShift = 4;
    p.brickShift = 5;
    if (!Init(&p)) return false;
    return AddTile(data, dataSize, flags, 0) != 0;
}

// Packs salt, tile index + 1 and polygon index from high to low bits. With 7 tile and 10 polygon
// bits, salt 3, tile 5, polygon 9 give (3 << 17) | (6 << 10) | 9 = 399369. The + 1 keeps slot 0
// with salt 0 from encoding to 0, the value GetTileRef returns for null.
uint32_t SDTNavMesh::EncodePolyId(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const {
    // The tile field is not masked: index + 1 of the last slot of a power-of-two pool
    // carries into the lowest salt bit, as stored references do.
    return (salt << (m_PolyBits + m_TileBits)) | ((tileIndex + 1) << m_PolyBits) | polyIndex;
}

void SDTNavMesh::DecodePolyId(uint32_t ref, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const {
    salt = DecodePolyIdSalt(ref);
    tileIndex = DecodePolyIdTile(ref);
    polyIndex = DecodePolyIdPoly(ref);
}

uint32_t SDTNavMesh::GetTileRef(const SDTMeshTile* tile) const {
    if (!tile) return 0;
    // The index comes from pointer distance, so the tile must be a slot of this mesh's own pool.
    const uint32_t it = static_cast<uint32_t>(tile - m_Tiles);
    return EncodePolyId(tile->salt, it, 0);
}

SDTMeshTile* SDTNavMesh::GetTileAt(int32_t x, int32_t y) const {
    if (!m_PosLookup) return nullptr;
    for (SDTMeshTile* t = m_PosLookup[SNavTileHash(x, y, m_TileLutMask)]; t; t = t->next) {
        // Different positions can share a bucket, so the coordinates are compared as well as the
        // hash.
        if (t->header && t->header->x == x && t->header->y == y) return t;
    }
    return nullptr;
}

// Sides run in eighth turns from +x through +y: side 3 of tile (4, 4) is (3, 5). A side outside 0
// to 7 moves nothing and looks up (x, y) itself.
SDTMeshTile* SDTNavMesh::getNeighbourTileAt(int32_t x, int32_t y, int32_t side) const {
    static const int32_t dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int32_t dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    if (side >= 0 && side < 8) {
        x += dx[side];
        y += dy[side];
    }
    return GetTileAt(x, y);
}

const SDTPoly* SDTNavMesh::GetPolyByRef(uint32_t ref) const {
    uint32_t ip = 0;
    const SDTMeshTile* t = LiveTileOfPolyRef(ref, ip);
    return t ? &t->polys[ip] : nullptr;
}

const int32_t* SDTNavMesh::GetPolyVertsByRef(uint32_t ref) const {
    uint32_t ip = 0;
    const SDTMeshTile* t = LiveTileOfPolyRef(ref, ip);
    // This is the start of the whole tile's vertex array, not the polygon's first vertex.
    return t ? t->verts : nullptr;
}

const SDTLink* SDTNavMesh::GetPolyLinksByRef(uint32_t ref) const {
    uint32_t ip = 0;
    const SDTMeshTile* t = LiveTileOfPolyRef(ref, ip);
    return t ? t->links : nullptr;
}

uint16_t SDTNavMesh::GetPolyFlags(uint32_t ref) const {
    const SDTPoly* p = GetPolyByRef(ref);
    // A reference that resolves to no polygon also reads as 0, so 0 alone does not prove that the
    // polygon exists.
    return p ? p->flags : 0;
}

void SDTNavMesh::SetPolyFlags(uint32_t ref, uint16_t flags) {
    uint32_t ip = 0;
    if (SDTMeshTile* t = LiveTileOfPolyRef(ref, ip)) t->polys[ip].flags = flags;
}

uint8_t SDTNavMesh::GetPolyArea(uint32_t ref) const {
    const SDTPoly* p = GetPolyByRef(ref);
    return p ? p->GetArea() : 0;
}

void SDTNavMesh::SetPolyArea(uint32_t ref, uint8_t area) {
    uint32_t ip = 0;
    if (SDTMeshTile* t = LiveTileOfPolyRef(ref, ip)) t->polys[ip].SetArea(area);
}

int32_t SDTNavMesh::GetpolysCount() const {
    int32_t n = 0;
    for (int32_t i = 0; i < m_MaxTiles; ++i) {
        if (m_Tiles[i].header) n += m_Tiles[i].header->polyCount;
    }
    return n;
}

bool SDTNavMesh::IsPointerLicit(const SDTMeshTile* tile, const void* p) {
    if (!tile || !tile->data) return false;
    const uint8_t* b = static_cast<const uint8_t*>(p);
    // The end address counts as inside, so an empty array placed at the very end passes. The test
    // says nothing about how many bytes can be read from p.
    return tile->data <= b && b <= tile->data + tile->dataSize;
}

void SDTNavMesh::GetMapMin(int32_t* out) const {
    std::memcpy(out, m_Orig, sizeof(m_Orig));
}

void SDTNavMesh::GetMapMax(int32_t* out) const {
    std::memcpy(out, m_MapMax, sizeof(m_MapMax));
}

void SDTNavMesh::GetMapBox(int32_t* min, int32_t* max) const {
    GetMapMin(min);
    GetMapMax(max);
}

SDTNavMeshCube* SDTNavMesh::GetCubeAt(uint32_t x, uint32_t y, uint32_t z) const {
    if (!m_CubeLookup) return nullptr;
    for (SDTNavMeshCube* c = m_CubeLookup[SNavCubeHash(x, y, z, m_CubeLutMask)]; c; c = c->next) {
        if (c->x == x && c->y == y && c->z == z) return c;
    }
    return nullptr;
}

int32_t SDTNavMesh::GetCubeIndexAt(uint32_t x, uint32_t y, uint32_t z) const {
    return GetCubeIndex(GetCubeAt(x, y, z));
}

int32_t SDTNavMesh::GetCubeIndex(const SDTNavMeshCube* cube) const {
    return cube ? static_cast<int32_t>(cube - m_Cubes) : -1;
}

void SDTNavMesh::GetCubeAndBrickSize(int32_t& bricksPerCube, int32_t& brickSize) const {
    bricksPerCube = 1 << (m_Params.cubeBrickShift & 31);
    brickSize = m_Params.brickSize;
}

uint32_t SDTNavMesh::GetCollionFlag(int32_t x, int32_t y, int32_t z) const {
    const int32_t p[3] = {x, y, z};
    const int32_t cubeShift = (m_Params.cubeBrickShift + m_Params.brickShift) & 31;
    const int32_t mask = static_cast<int32_t>((1u << cubeShift) - 1);
    uint32_t cube[3], brick[3];
    for (int i = 0; i < 3; ++i) {
        // Subtracting as unsigned avoids signed overflow for points far from the origin. With the
        // default shifts an offset of 1000 gives cube 1000 >> 9 = 1 and brick (1000 & 511) >> 5 =
        // 15.
        const int32_t d =
            static_cast<int32_t>(static_cast<uint32_t>(p[i]) - static_cast<uint32_t>(m_Orig[i]));
        cube[i] = static_cast<uint32_t>(d >> cubeShift);
        brick[i] = static_cast<uint32_t>((d & mask) >> (m_Params.brickShift & 31));
    }
    const SDTNavMeshCube* c = GetCubeAt(cube[0], cube[1], cube[2]);
    // An unloaded cube gives 0, the same as a brick without flags.
    return c ? c->GetBrickFlag(brick[0], brick[1], brick[2], this) : 0;
}

int32_t SDTNavMesh::IsObstruct(const int32_t* min, const int32_t* max) const {
    // The 64-bit counters let the loops step past a maximum near the int32_t limit without
    // overflowing. For 0 to 64 with 32-unit bricks each axis is sampled at 0, 32 and 64; an
    // inverted box samples nothing and gives 0.
    const int64_t step = int64_t{1} << (m_Params.brickShift & 31);
    for (int64_t x = min[0]; x <= max[0]; x += step) {
        for (int64_t y = min[1]; y <= max[1]; y += step) {
            for (int64_t z = min[2]; z <= max[2]; z += step) {
                if (GetCollionFlag(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z)))
                    return 1;
            }
        }
    }
    return 0;
}

// Takes ownership of an array made with new[]. The old array is deleted first, so never pass the
// one already held.
void SDTNavMesh::SetPatterns(uint64_t* patterns, uint32_t count) {
    delete[] m_Patterns;
    m_Patterns = patterns;
    m_PatternCount = patterns ? count : 0;
}

// Takes over three new[] arrays, which must not be those already held: three floats per vertex,
// three vertex indices per triangle, and one flag word per triangle with the node id in its low 16
// bits and the scene flags above.
void SDTNavMesh::SetAccurateTriangles(float* verts, uint32_t vertCount, uint32_t* tris, uint32_t* flags,
                                      uint32_t triCount) {
    ClearAccurateTri();
    m_AccVerts = verts;
    m_AccTris = tris;
    m_AccTriFlags = flags;
    m_AccVertCount = m_AccVertCap = vertCount;
    m_AccTriCount = m_AccTriCap = triCount;
}

void SDTNavMesh::ClearAccurateTri() {
    delete[] m_AccVerts;
    delete[] m_AccTris;
    delete[] m_AccTriFlags;
    // Clearing the pointers lets the setter and the destructor both call this without deleting an
    // array twice.
    m_AccVerts = nullptr;
    m_AccTris = nullptr;
    m_AccTriFlags = nullptr;
    m_AccVertCount = m_AccVertCap = m_AccTriCount = m_AccTriCap = 0;
}
