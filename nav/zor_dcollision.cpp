#include "nav/zor_dcollision.h"

namespace {
IDCollisionTable* g_DCollisionTable = nullptr;
}

uint32_t SDCollision::GetFlag(int32_t x, int32_t y, int32_t z) const {
    if (cellSize <= 0) return 0;
    const int32_t p[3] = {x, y, z};
    int64_t idx[3];
    for (int i = 0; i < 3; ++i) {
        if (p[i] < boxMin[i] || p[i] > boxMax[i] || dim[i] <= 0) return 0;
        idx[i] = (int64_t{p[i]} - boxMin[i]) / cellSize;
        if (idx[i] >= dim[i]) idx[i] = dim[i] - 1;  // a point on the maximum face belongs to the last cell
    }
    for (const SCompressDCol& c : cells) {
        if (c.x == idx[0] && c.y == idx[1] && c.z == idx[2]) return 1;
    }
    return 0;
}

SDCollision* SDTNavMesh::GetDCollision(int32_t index) {
    return g_DCollisionTable ? g_DCollisionTable->GetDCollision(index) : nullptr;
}

void SDTNavMesh::SetDCollisionTable(IDCollisionTable* table) {
    g_DCollisionTable = table;
}
