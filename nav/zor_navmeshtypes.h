// The records of a navigation mesh: the mesh parameters, the tile data block (header and
// its eight arrays, used in place), the tile pool slot and the streamed-file record. Their
// layouts are the stored forms of the navigation files. Plain data; no thread rules.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kNavTileMagic = 0x444E4156;       // "VAND"
constexpr int32_t kNavTileVersion = 4;               // highest tile block version read
constexpr uint32_t kNavTileStateMagic = 0x444E4D53;  // "SMND"
constexpr int32_t kNavTileStateVersion = 1;
constexpr uint32_t kNavNullLink = 0xFFFFFFFF;
constexpr uint16_t kNavExtLink = 0x8000;  // neighbour code of an edge on the tile border
constexpr uint8_t kNavInnerSide = 0xFF;   // side of a link inside its tile
constexpr int kNavVertsPerPoly = 6;
constexpr int kNavMaxAreas = 64;

enum SDTPolyType : uint8_t { DT_POLYTYPE_GROUND = 0, DT_POLYTYPE_OFFMESH = 1 };

struct SDTNavMeshParams {
    int32_t bmin[3];     // map box minimum corner, also the mesh origin
    int32_t bmax[3];     // map box maximum corner
    int32_t tileWidth;   // tile edge along x
    int32_t tileHeight;  // tile edge along z
    int32_t tileShift;   // with cellShift: tile coordinate = (p - origin) >> (tileShift + cellShift)
    int32_t cellShift;   // quantisation of the bounding-volume trees
    int32_t maxTiles;
    int32_t maxPolys;  // largest polygon count of one tile
    int32_t maxNodes;  // search nodes, at most 65535
    int32_t maxCubes;
    int32_t cubeSize;        // cube edge in units
    int32_t brickSize;       // brick edge in units
    int32_t cubeBrickShift;  // log2 of the bricks per cube edge
    int32_t brickShift;      // log2 of brickSize
};
static_assert(sizeof(SDTNavMeshParams) == 72, "stored as 72 bytes");

// The 84-byte header that opens every navigation file.
constexpr uint32_t kNavFileMagic = 0x4D534554;  // "TESM"
constexpr int32_t kNavFileVersion = 11;         // highest version read; the build tool writes it
struct SNavFileHeader {
    uint32_t magic;
    int32_t version;
    int32_t tileCount;  // main file only
    SDTNavMeshParams params;
};
static_assert(sizeof(SNavFileHeader) == 84, "stored as 84 bytes");

struct SDTMeshHeader {
    uint32_t magic;
    int32_t version;
    int32_t x;  // tile grid x
    int32_t y;  // tile grid z
    uint32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase;  // first polygon standing for an off-mesh connection
    int32_t walkableHeight;
    int32_t walkableRadius;
    int32_t walkableClimb;
    int32_t bmin[3];
    int32_t bmax[3];
    int32_t cellSize;
    uint8_t reserved[4];
};
static_assert(sizeof(SDTMeshHeader) == 100, "stored as 100 bytes");

struct SDTPoly {
    uint32_t firstLink;  // kNavNullLink for none
    uint16_t verts[kNavVertsPerPoly];
    uint16_t neis[kNavVertsPerPoly];  // 0 open, 1..0x7FFF index + 1, kNavExtLink | side
    uint16_t flags;
    uint8_t vertCount;
    uint8_t areaAndType;  // area in the low six bits, SDTPolyType in the top two

    uint8_t GetArea() const { return areaAndType & 0x3F; }
    uint8_t GetType() const { return areaAndType >> 6; }
    void SetArea(uint8_t area) { areaAndType = static_cast<uint8_t>((areaAndType & 0xC0) | (area & 0x3F)); }
};
static_assert(sizeof(SDTPoly) == 32, "stored as 32 bytes");

struct SDTLink {
    uint32_t ref;   // polygon reached
    uint32_t next;  // next link of the polygon, kNavNullLink ends
    uint8_t edge;   // edge of the owning polygon, or end 0/1 of an off-mesh connection
    uint8_t side;   // 0..7 across a tile border, kNavInnerSide inside
    uint8_t bmin;   // covered part of a border edge, 0..255
    uint8_t bmax;
};
static_assert(sizeof(SDTLink) == 12, "stored as 12 bytes");

struct SDTPolyDetail {
    uint16_t vertBase;
    uint16_t vertCount;
    uint16_t triBase;
    uint16_t triCount;
};
static_assert(sizeof(SDTPolyDetail) == 8, "stored as 8 bytes");

struct SDTBVNode {
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i;  // leaf: polygon index; inner node: minus its subtree's node count
};
static_assert(sizeof(SDTBVNode) == 16, "stored as 16 bytes");

struct SDTOffMeshConnection {
    int32_t pos[6];  // start x, y, z and end x, y, z
    int32_t rad;
    uint32_t poly;  // the polygon standing for the connection
    uint8_t flags;  // bit 0: both directions
    uint8_t side;   // kNavInnerSide when the end lies in the same tile
    uint8_t pad[2];
};
static_assert(sizeof(SDTOffMeshConnection) == 36, "stored as 36 bytes");

// One slot of the tile pool; the array pointers point into the tile's data block.
// The segments of polygon i's edge j (i * kNavVertsPerPoly + j) are drawn from segs[first[e]]
// to segs[first[e + 1]], each two real-world points (6 floats); empty until made.
struct SDTTileDrawEdges {
    std::vector<uint32_t> first;
    std::vector<float> segs;
};

struct SDTMeshTile {
    uint32_t salt;  // changes each time the slot is freed
    uint32_t linksFreeList;
    SDTMeshHeader* header;
    SDTPoly* polys;
    int32_t* verts;
    SDTLink* links;
    SDTPolyDetail* detailMeshes;
    int32_t* detailVerts;
    uint8_t* detailTris;
    SDTBVNode* bvTree;
    SDTOffMeshConnection* offMeshCons;
    uint8_t* data;
    int32_t dataSize;
    int32_t flags;  // bit 0: the mesh owns the data block
    SDTMeshTile* next;
    // Builder side only: the polygon edges traced along the detail mesh, made by the tile's
    // first drawing (on the editor's thread; world cores never draw) and gone with the tile.
    mutable SDTTileDrawEdges drawEdges;
};

constexpr int32_t kNavTileFreeData = 1;

// Whether a polygon passes an exclusion filter: its flags are 0 or share no bit with it.
inline bool SNavPassFilter(const SDTPoly& p, uint32_t filter) {
    return p.flags == 0 || (p.flags & filter) == 0;
}

// The polygon's vertices, gathered in order (room for kNavVertsPerPoly); returns the count.
inline int SNavGatherPolyVerts(const SDTMeshTile& t, const SDTPoly& p, int32_t* out) {
    for (int k = 0; k < p.vertCount; ++k)
        for (int a = 0; a < 3; ++a) out[k * 3 + a] = t.verts[p.verts[k] * 3 + a];
    return p.vertCount;
}

// Vertex index of a detail triangle: a polygon vertex below the polygon's vertex count,
// else a detail vertex of the polygon's detail mesh.
inline const int32_t* SNavDetailVert(const SDTMeshTile& t, const SDTPoly& p, const SDTPolyDetail& d,
                                     uint8_t index) {
    if (index < p.vertCount) return &t.verts[p.verts[index] * 3];
    return &t.detailVerts[(d.vertBase + index - p.vertCount) * 3];
}

// One cube file of a streamed mesh: its key x | y << 10 | z << 20 and its status words of
// kinds 0, 2 and 1 in that order.
struct STileFileFlag {
    uint32_t key;
    uint32_t status[3];
};
static_assert(sizeof(STileFileFlag) == 16, "four words");
