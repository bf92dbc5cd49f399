// Deterministic writer of the navigation file formats from a small description: tile
// blocks from convex polygons, cubes from flagged bricks (compressed against a shared
// pattern dictionary whose index 0 is the empty pattern), accurate triangles, the main
// navigation file in any version the loader reads, and dynamic collision shape files.
// It follows the loader's layout exactly and has no other dependency than the navigation
// headers, so tests, benchmarks and fuzz seeds write exact files the builder does not make.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "nav/zor_navmeshtypes.h"
#include "nav/zor_navpathtable.h"

using SNavPoint = std::array<int32_t, 3>;

struct SNavPolyDesc {
    std::vector<uint16_t> verts;  // indices into the tile's vertices, convex, counter-clockwise on x/z
    uint16_t flags = 1;
    uint8_t area = 0;
};

struct SNavOffMeshDesc {
    SNavPoint start{}, end{};
    int32_t radius = 50;
    bool bothWays = true;
};

struct SNavTileDesc {
    int32_t x = 0, y = 0;  // tile grid position
    SNavPoint bmin{}, bmax{};
    std::vector<SNavPoint> verts;
    std::vector<SNavPolyDesc> polys;
    std::vector<SNavOffMeshDesc> offMesh;
    int32_t walkableClimb = 40;
    int32_t linkCapacity = -1;  // -1: room for every link the tile can make
};

// One cube: the flags of its flagged bricks by brick (x, height, depth), each 0..15.
struct SNavCubeDesc {
    uint16_t x = 0, y = 0, z = 0;
    std::map<std::array<uint8_t, 3>, uint32_t> bricks;
};

struct SNavMeshDesc {
    SDTNavMeshParams params{};
    int32_t version = kNavFileVersion;
    bool streamed = false;
    std::vector<SNavTileDesc> tiles;
    std::vector<SNavCubeDesc> cubes;
    uint32_t fillerPatterns = 0;     // distinct unused patterns placed right after the empty one
    std::vector<float> accVerts;     // three per vertex, mesh units
    std::vector<uint32_t> accTris;   // three per triangle
    std::vector<uint32_t> accFlags;  // one per triangle
    std::vector<std::pair<uint32_t, std::string>> names;
    float walkLength = 0.4f;           // field 2 of the build parameters
    std::vector<uint8_t> buildParams;  // the 100 stored bytes; empty: zeros with walkLength in field 2
    std::vector<uint8_t> editorBlock;  // the link and volume block that ends the file
    int32_t regionEdge = 20000;
    std::vector<uint32_t> fileKeys;  // streamed form
};

// The tile block of one tile; cellShift quantises its bounding-volume tree.
std::vector<uint8_t> SWriteTileBlock(const SNavTileDesc& tile, int32_t cellShift);
// The reference a fresh mesh with these parameters gives tile slot index.
uint32_t SNavTileRefFor(const SDTNavMeshParams& params, uint32_t index);

// The pattern dictionary of a mesh's cubes: empty pattern, fillers, then by frequency.
std::vector<uint64_t> SBuildPatternDictionary(const SNavMeshDesc& mesh);
// A cube record with its brick block and triangle references.
std::vector<uint8_t> SWriteCubeRecord(const SNavCubeDesc& cube, const std::vector<uint64_t>& dictionary,
                                      const SNavMeshDesc& mesh);
std::vector<uint8_t> SWriteNavFile(const SNavMeshDesc& mesh);

struct SNavShapeDesc {
    std::string name;
    int32_t brickShift = 5;
    int32_t dim[3] = {1, 1, 1};
    int32_t min[3] = {0, 0, 0};
    std::vector<uint32_t> layerFlags;                 // one flag value per layer
    std::vector<std::vector<SNavPoint>> layerBricks;  // per layer, brick indices (x, y, z)
};

struct SNavShapeFileDesc {
    uint32_t magic = kNavTileMagic;
    int32_t version = 4;
    std::vector<std::pair<std::string, std::string>> pairs;  // animation, shape name
    std::vector<SNavShapeDesc> shapes;
};

std::vector<uint8_t> SWriteShapeFile(const SNavShapeFileDesc& file);

// Parameters of a small map: tiles of 1024 units, 8 x 8 tiles, cubes of 512 units.
SDTNavMeshParams SNavSampleParams();
// A square tile at grid (x, y) at the given height, split into two polygons.
SNavTileDesc SNavSquareTile(const SDTNavMeshParams& params, int32_t x, int32_t y, int32_t height);
// A small scene: a floor of 2 x 2 tiles with a step, a wall and a pillar in the cube grid,
// accurate triangles of the floor, names and an off-mesh connection.
SNavMeshDesc SNavSampleScene();

// Tile (0, 0) of the sample parameters holding four polygons at height 0, offsets from
// (-950, -950): S (0) x 0..100, z 0..200; E (3) x 300..400; between them M1 (1), joined
// to both by narrow portals (z 100..120), and M2 (2), joined by wide ones (z 0..100).
// With offMesh, a one-way connection leads from S (50, 150) to E (350, 150).
SNavTileDesc SNavPortalTile(bool offMesh);
constexpr int32_t kNavPortalOrigin = -950;

// A map of n x n floor tiles with rows of missing tiles as walls: every fourth column of
// tiles is missing except every eighth row, so paths wind through the gaps.
SNavMeshDesc SNavGridScene(int32_t n);
// Whether the grid scene has a tile at (x, y).
bool SNavGridHasTile(int32_t x, int32_t y);

// One tile record of a path-table file (for one table).
struct SNavPathRecordDesc {
    int32_t x = 0, y = 0;  // tile grid position
    uint32_t carried = 0;
    std::vector<STilePathPair> pairs;
    std::vector<SNavPoint> points;  // logic points
    std::vector<STToTPair> nearPairs[kNavPathNeighbours];
    std::vector<STilePath> nearSteps[kNavPathNeighbours];
};

struct SNavPathFileDesc {
    uint32_t magic = kNavFileMagic;
    int32_t version = kNavFileVersion;
    uint32_t tableCount = 1;
    uint32_t masks[kNavPathTables] = {};
    std::vector<std::vector<SNavPathRecordDesc>> groups;  // per tile group, one record per table
};

std::vector<uint8_t> SWritePathTableFile(const SNavPathFileDesc& file);

bool SWriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
