// The small records of the mesh's segment and walking queries: the scene-flag mask and
// the per-node result of the triangle line checks, the drawable vertex of the brick
// lists, and the stop reason of a ground walk. Plain data; no thread rules.
#pragma once

#include <cstdint>

// Scene flags a triangle line check looks for; only the low 16 bits can match.
using SNavSceneCheckFlag = uint32_t;

constexpr int kNavNodeNameSize = 256;

// One scene node met by a line check: its name, where along the segment it was first met
// (0 start, 1 end) and its 16-bit node id.
struct SLineCheckNodeRes {
    char name[kNavNodeNameSize];
    float fraction;
    uint32_t nodeId;
};

// A drawable vertex of the editor's lists: mesh coordinates as floats and a colour.
struct SNavDBVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(SNavDBVertex) == 16, "16-byte vertices");

// Why a ground walk stopped early; a walk that succeeds leaves it unchanged.
enum SWalkCollisionType : int32_t {
    WALK_COLLISION_NONE = 0,
    WALK_COLLISION_NO_GROUND = 1,  // no ground within one brick below the next column
    WALK_COLLISION_BLOCKED = 2,
};
