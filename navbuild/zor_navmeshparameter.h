// SNavMeshParameter: the 25 build parameters of the navigation builder, in real-world
// units, stored byte for byte (100 bytes) in every main navigation file, and the ranges a
// build accepts them in. Plain data; the builder's thread owns it. The range table is
// constant and may be read from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
    float boundsMin[3];          // clips the input box (navigation floats)
    float boundsMax[3];

    // The fields the runtime's fixed grid and mover rely on back at their defaults: the
    // voxel sizes, the walker's height, radius and climb, and the brick and cube sides.
    void Reset();
};
static_assert(sizeof(SNavMeshParameter) == 100, "stored as 100 bytes");

// One build parameter a build checks: its field name, its place in the record, whether it
// is the integer field, and the closed range of values a build accepts.
struct SNavParameterRange {
    const char* name;
    size_t offset;
    bool integer;
    double min, max;
};

// The checked parameters in record order (every field but the reserved words and the
// bounds, which are checked as a box); kNavParameterCount of them.
extern const SNavParameterRange kNavParameterRanges[];
extern const size_t kNavParameterCount;
// The bounds' coordinates lie within this many navigation floats of 0, and the input mesh's
// within this many real-world units: in integer units (x 100) both fit a signed 32-bit
// number with room for the difference of two.
constexpr double kNavMaxBoundsCoord = 1e9;
constexpr double kNavMaxRealCoord = 1e7;

// The value of one parameter of p, and setting it (an integer field takes v truncated).
double SNavParameterValue(const SNavMeshParameter& p, const SNavParameterRange& r);
void SNavSetParameterValue(SNavMeshParameter& p, const SNavParameterRange& r, double v);

// Checks every parameter against its range and the bounds for a box that is neither empty
// nor inverted; false with the first refusal (the parameter, its value and its range) in why.
bool SNavCheckParameters(const SNavMeshParameter& p, std::string& why);
