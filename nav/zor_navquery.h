// The plain records that navigation queries take and fill: the mover's side of a
// collision query (SDCollisionPar), the result of a check or move (SCollisionOutPar) and
// a dynamic obstacle or mover shape as an obstacle table holds it (SNavCollisionShape).
// Callers build them on the stack; no thread rules of their own.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"
#include "runtime/zor_navbaseshape.h"

struct SDEntryBlock;

constexpr uint32_t kNavNoTable = 0xFFFFFFFF;
constexpr int kNavParShapes = 128;

// Collision check flags: static bricks, dynamic obstacles.
constexpr uint32_t kNavCheckStatic = 1;
constexpr uint32_t kNavCheckDynamic = 2;

// Obstacle-table grid levels of a shape.
enum SShapeDataType : uint32_t { SHAPE_LEVEL_FINE = 0, SHAPE_LEVEL_MIDDLE = 1, SHAPE_LEVEL_COARSE = 2 };

struct SNavCollisionShape : SNavBaseShape {
    uint32_t mask = 0xFFFFFFFF;       // compared with SDCollisionPar::mask
    int32_t table = -1;               // obstacle table holding the shape, -1 for none
    SDEntryBlock* entries = nullptr;  // where the shape was entered in its table
    uintptr_t stamp = 0;              // visit mark of the dynamic obstacle tests
    uint32_t level = SHAPE_LEVEL_FINE;
};

struct SDCollisionPar {
    SNavBaseShape* owner = nullptr;  // the mover's own shape; null: no dynamic obstacles tested
    uint32_t mask = 0xFFFFFFFF;
    uint32_t table = kNavNoTable;  // obstacle table of the map instance
    SNavCollisionShape* shapes[kNavParShapes] = {};
    uint32_t count = 0;  // shapes listed by the caller
    uint32_t extra = 0;  // shapes appended after them by the movement queries
};

enum SCollisionType : uint32_t {
    COLLISION_NONE = 0,
    COLLISION_STATIC = 1,
    COLLISION_DYNAMIC = 2,
    COLLISION_MESH = 3
};

struct SCollisionOutPar {
    uint32_t type = COLLISION_NONE;
    SLogicVectorBase pos;
    uint32_t face = 0;  // 0 none, 2 x, 4 y, 8 z (logic axes)
    SNavCollisionShape* hit = nullptr;
    uint32_t flags = 0;
    SLogicVectorBase* normal = nullptr;  // set by the caller: where a face's unit normal goes
};
