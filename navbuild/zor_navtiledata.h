// The tile data block of one navigation tile ("DNAV", version 4), made from the polygon
// mesh and detail mesh of the voxel build: every coordinate in integer navigation units,
// a bounding-volume tree over the polygons, and the off-mesh connections that start inside
// the tile. Its layout is the one SDTNavMesh::AddTile reads. Also the in-place conversion
// of a block between byte orders. Pure functions of their arguments; any thread.
#pragma once

#include <cstdint>
#include <vector>

// What a tile build hands to the block writer; read only.
struct SRCPolyMesh;
struct SRCPolyMeshDetail;

struct SDTNavMeshCreateParams {
    const uint16_t* verts = nullptr;  // polygon mesh vertices in cells from the tile minimum
    int vertCount = 0;                // 1 to 65534
    const uint16_t* polys = nullptr;  // per polygon nvp vertex indices, then nvp neighbours
    const uint16_t* polyFlags = nullptr;
    const uint8_t* polyAreas = nullptr;  // 0 to 63 used
    int polyCount = 0;
    int nvp = 0;                             // at most 6
    const uint16_t* detailMeshes = nullptr;  // per polygon: vertex base and count, triangle base and count
    const float* detailVerts = nullptr;      // a polygon's own vertices first, then its extra ones
    int detailVertsCount = 0;                // not read
    const uint8_t* detailTris = nullptr;     // three local indices and the edge flags
    int detailTriCount = 0;
    const float* offMeshConVerts = nullptr;  // start x, y, z and end x, y, z per connection
    const float* offMeshConRad = nullptr;
    const uint16_t* offMeshConFlags = nullptr;
    const uint8_t* offMeshConAreas = nullptr;
    const uint8_t* offMeshConDir = nullptr;  // non-zero: usable both ways
    int offMeshConCount = 0;
    uint32_t userId = 0;
    int tileX = 0, tileY = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    float walkableHeight = 0, walkableRadius = 0, walkableClimb = 0;
    float cs = 0, ch = 0;
    int tileSize = 0;  // tile width in cells; 0 when the mesh is not tiled
};

constexpr int kDTMaxVertsPerPoly = 6;
constexpr int kDTMaxTileVertices = 65534;
constexpr uint8_t kDTOffMeshInside = 0xFF;  // class of an off-mesh end point inside the tile

// The tile data parameters of the polygon and detail meshes of a tile built with a border
// of borderSize cells: pm's vertices move back by the border on x and z, plain walkable
// areas (0xFFFF) become 0, each polygon's flags become its area and areas receives the
// area bytes params points at; the tile's grid position and box (tmin, tmax) follow.
// False, logged, for 65535 vertices or more.
bool SDTTileParamsOf(SRCPolyMesh& pm, const SRCPolyMeshDetail& dm, int borderSize, int tx, int ty,
                     const float* tmin, const float* tmax, std::vector<uint8_t>& areas,
                     SDTNavMeshCreateParams& params);
// Writes a new block (freed by its receiver with delete[]) and its size; false, with no
// block, for missing or out-of-range parameters.
bool SDTCreateNavMeshData(SDTNavMeshCreateParams* params, unsigned char** outData, int* outDataSize);
// Reverses the header's first 24 words of a block in either byte order.
bool SDTNavMeshHeaderSwapEndian(unsigned char* data, int dataSize);
// Reverses the multi-byte fields of the sections of a block whose header is in this
// machine's order; false, changing nothing, for another block or one whose sections do
// not fit dataSize.
bool SDTNavMeshDataSwapEndian(unsigned char* data, int dataSize);
