// SNavMeshParameter: the 25 build parameters of the navigation builder, in real-world
// units, stored byte for byte (100 bytes) in every main navigation file. Plain data; the
// builder's thread owns it.
#pragma once

#include <cstdint>

struct SNavMeshParameter {
    float cellSize;              // horizontal voxel size
    float cellHeight;            // vertical voxel size
    float agentHeight;           // walker height
    float agentRadius;           // walker radius
    float agentMaxClimb;         // highest step
    float agentMaxSlope;         // steepest walkable slope, degrees
    float regionMinSize;         // side of the smallest region kept, cells
    float regionMergeSize;       // side below which regions merge, cells
    float edgeMaxLen;            // longest contour edge
    float edgeMaxError;          // contour simplification error, cells
    float vertsPerPoly;          // largest polygon vertex count
    float detailSampleDist;      // detail sample spacing, cells
    float detailSampleMaxError;  // detail height error, cell heights
    float tileSize;              // tile side, cells
    int32_t buildAllTiles;       // 0: the mesh build leaves the tiles unbuilt
    float brickSize;             // brick side
    float cubeSize;              // cube side, bricks
    int32_t reserved[2];         // stored, read by nothing
    float boundsMin[3];          // clips the input box
    float boundsMax[3];

    // The fields the runtime's fixed grid and mover rely on back at their defaults: the
    // voxel sizes, the walker's height, radius and climb, and the brick and cube sides.
    void Reset();
};
static_assert(sizeof(SNavMeshParameter) == 100, "stored as 100 bytes");
