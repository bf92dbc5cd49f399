// SRCConfig: the configuration of one tile build, derived from the build parameters and
// the tile's box at the start of every tile build and read by the voxel stages. 25 fields
// of 4 bytes; plain data owned by the editor engine.
#pragma once

#include <cstdint>

struct SNavMeshParameter;

struct SRCConfig {
    int32_t width;  // cells, the tile and its border on both sides
    int32_t height;
    int32_t tileSize;    // cells
    int32_t borderSize;  // cells, walkable radius + 3
    float cs;            // cell size
    float ch;            // cell height
    float bmin[3];       // the tile box widened by the border on x and z
    float bmax[3];
    float walkableSlopeAngle;      // degrees
    int32_t walkableHeight;        // cell heights
    int32_t walkableClimb;         // cell heights
    int32_t walkableRadius;        // cells
    int32_t maxEdgeLen;            // cells
    float maxSimplificationError;  // cells
    int32_t minRegionArea;         // cells
    int32_t mergeRegionArea;       // cells
    int32_t maxVertsPerPoly;
    float detailSampleDist;  // 0: no detail samples
    float detailSampleMaxError;
    int32_t unused[2];  // zeroed, read by nothing

    // The configuration of the tile box bmin..bmax (real-world floats) under par.
    void Fill(const SNavMeshParameter& par, const float* tileMin, const float* tileMax);
};
static_assert(sizeof(SRCConfig) == 100, "25 fields of 4 bytes");
