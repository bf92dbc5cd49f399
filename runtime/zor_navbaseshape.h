// SNavBaseShape: the plain record of a collision or trigger volume in integer world
// coordinates, with its size helpers. The point and shape tests are SLogicMath's
// (PointIntersetShape, ShapeIntersetShape). The record belongs to the runtime's integer
// math; its helpers and tests are defined with the navigation (nav/zor_navbaseshape.cpp),
// because a collision-object shape is measured on the navigation's loaded objects. They use
// G_NavIntMath (g_MathUtility, with the same tables, until navigation has started); any
// thread may call them while the objects are not changing.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

enum ENavShapeKind : uint32_t {
    NAV_SHAPE_NONE = 0,        // a bare point
    NAV_SHAPE_DCOLLISION = 1,  // a: object index for SDTNavMesh::GetDCollision
    NAV_SHAPE_SPHERE = 2,      // a: radius
    NAV_SHAPE_BOX = 3,         // a, b, c: half sizes along local x, y, z; d: forward flag
    NAV_SHAPE_CYLINDER = 4,    // a: height, b: radius; standing on the position
    NAV_SHAPE_CAPSULE = 5,     // a: axis height, b: radius; a sphere at each end of the axis
    NAV_SHAPE_SECTOR = 6,      // a: inner radius, b: outer radius, c: height, d: full opening angle
};

struct SNavBaseShape {
    uint32_t kind = NAV_SHAPE_NONE;  // any other value makes every helper and test answer 0
    int32_t angleZ = 0;              // direction in angle steps
    int32_t angleY = 0;              // pitch
    int32_t angleX = 0;              // roll
    int32_t reserved = 0;
    SLogicVectorBase pos;  // anchor; for the vertical kinds the centre of the base
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;

    int32_t GetShapeHeight() const;
    int32_t GetShapeRadius() const;
    // Axis box around the shape's own position, resp. around p; rotations are not applied.
    void GetShapeBox(SLogicVectorBase& outMin, SLogicVectorBase& outMax) const;
    void GetShapeBox(const SLogicVectorBase& p, SLogicVectorBase& outMin, SLogicVectorBase& outMax) const;
    // Whether the axis boxes of this shape and other (around their own positions) overlap.
    bool BoxOverlaps(const SNavBaseShape& other) const;
    // Sets the sizes from a size vector (for a collision object: the index).
    void SetShapeBox(const SLogicVectorBase& size, uint32_t objectIndex);
};
static_assert(sizeof(SNavBaseShape) == 48, "twelve 32-bit fields");
