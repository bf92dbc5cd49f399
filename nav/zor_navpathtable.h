// STilePathTable: the precomputed paths of one tile for one set of movement abilities:
// the waypoints between every pair of its polygons and, for each of the 24 tiles around
// it, the pairs of border polygons through which paths lead towards that tile, each with
// the tile-by-tile steps of its path. Waypoints are logic points (z up, relative to the
// map box). Filled by SDTNavMesh::LoadFindPath or the builder's BuildPathTable while the
// mesh is made, read by any thread after.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/zor_logicvector.h"

constexpr uint32_t kNavPathTables = 10;
constexpr uint32_t kNavPathNeighbours = 25;  // 5 x 5 tiles, the tile itself at 12
constexpr int32_t kNavPathReach = 2;         // tiles in each direction

struct STilePathPair {
    uint16_t first = 0;  // points first .. end - 1
    uint16_t end = 0;
};
static_assert(sizeof(STilePathPair) == 4, "stored as 4 bytes");

// A pair of border polygons of a tile and a neighbour tile, with its steps.
struct STToTPair {
    uint32_t startPoly = 0;  // on this tile's side; only the polygon-index bits count
    uint32_t endPoly = 0;    // on the neighbour's side
    uint16_t firstStep = 0;
    uint16_t endStep = 0;  // exclusive
};
static_assert(sizeof(STToTPair) == 12, "stored as 12 bytes");

// One tile's part of a pair's path: from the polygon it enters by to the one it leaves by.
struct STilePath {
    uint32_t tile = 0;  // tile pool index
    uint32_t entryPoly = 0;
    uint32_t exitPoly = 0;
    SLogicVectorBase point;  // follows the part's waypoints, except after a pair's last step
};
static_assert(sizeof(STilePath) == 24, "stored as 24 bytes");

struct STilePathNeighbour {
    std::vector<STToTPair> pairs;
    std::vector<STilePath> steps;
};

struct STilePathTable {
    uint32_t carried = 0;  // kept from the file, not used
    std::vector<STilePathPair> pairs;
    std::vector<SLogicVectorBase> points;
    STilePathNeighbour neighbours[kNavPathNeighbours];

    // Index of the pair of polygons a and b (lower-triangular, diagonal included).
    static uint64_t PairIndex(uint32_t a, uint32_t b) {
        return a > b ? uint64_t{a} * (a + 1) / 2 + b : uint64_t{b} * (b + 1) / 2 + a;
    }
    // Appends the pair's waypoints at out while count < maxPoints, from the polygon with the
    // higher index to the lower; 0 when the pair is not in the table.
    int32_t GetTilePolyPath(uint32_t a, uint32_t b, uint32_t maxPoints, uint32_t& count,
                            SLogicVectorBase*& out) const;
    bool IsConnected(uint32_t a, uint32_t b) const;
    uint32_t GetMemUsed() const;
    void Clear();
};
