// Test double of the navigation's collision registry: places objects at chosen indices
// of SDTNavMesh's process-wide registry and empties it again when it goes.
#pragma once

#include "nav/zor_dcollision.h"

class SDCollisionTableDouble {
public:
    SDCollisionTableDouble() { SDTNavMesh::ClearDCollision(); }
    ~SDCollisionTableDouble() { SDTNavMesh::ClearDCollision(); }

    // A grid of dx x dy x dz cells of the given edge with its minimum corner at the local
    // origin, one layer of flag 1; cells lists the occupied ones, or every cell when empty.
    // The cell lookup shifts by the largest power of two within the edge, and the list of
    // flagged bricks is the given one, so the edge need not be a power of two.
    SDCollision& Add(int32_t index, int32_t edge, int32_t dx, int32_t dy, int32_t dz,
                     std::vector<SCompressDCol> cells = {}) {
        if (cells.empty()) {
            for (int x = 0; x < dx; ++x)
                for (int y = 0; y < dy; ++y)
                    for (int z = 0; z < dz; ++z)
                        cells.push_back(SCompressDCol{uint8_t(x), uint8_t(y), uint8_t(z), 0});
        }
        SDCollision* o = new SDCollision;
        o->brickSize = edge;
        while ((2 << o->brickShift) <= edge) ++o->brickShift;
        o->dim[0] = dx;
        o->dim[1] = dy;
        o->dim[2] = dz;
        o->boxMax[0] = dx * edge;
        o->boxMax[1] = dy * edge;
        o->boxMax[2] = dz * edge;
        o->brickCount = static_cast<uint32_t>((dx * dy * dz + 31) / 32 * 32);
        o->layerCount = 1;
        o->layerFlags[0] = 1;
        o->layerMask = 1;
        o->bitmap = new uint32_t[o->brickCount / 32 + 1]();
        for (const SCompressDCol& c : cells) {
            const uint32_t n = (c.x * dy + c.y) * dz + c.z;
            o->bitmap[n >> 5] |= 1u << (n & 31);
        }
        o->fastFind[kDColAllBricks] = std::move(cells);
        SDTNavMesh::PutDCollision(static_cast<uint32_t>(index), o);
        return *o;
    }
};
