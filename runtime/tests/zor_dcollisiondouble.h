// Test double of the navigation runtime's collision table: holds objects by index and
// installs itself as the table SDTNavMesh::GetDCollision reads for its lifetime.
#pragma once

#include <map>

#include "nav/zor_dcollision.h"

class SDCollisionTableDouble : public IDCollisionTable {
public:
    SDCollisionTableDouble() { SDTNavMesh::SetDCollisionTable(this); }
    ~SDCollisionTableDouble() { SDTNavMesh::SetDCollisionTable(nullptr); }

    SDCollision* GetDCollision(int32_t index) override {
        auto it = m_Objects.find(index);
        return it == m_Objects.end() ? nullptr : &it->second;
    }

    // A grid of dx x dy x dz cells of the given edge with its minimum corner at the local
    // origin; cells lists the occupied ones, or every cell when empty.
    SDCollision& Add(int32_t index, int32_t edge, int32_t dx, int32_t dy, int32_t dz,
                     std::vector<SCompressDCol> cells = {}) {
        SDCollision& o = m_Objects[index];
        o.cellSize = edge;
        o.dim[0] = dx;
        o.dim[1] = dy;
        o.dim[2] = dz;
        o.boxMax[0] = dx * edge;
        o.boxMax[1] = dy * edge;
        o.boxMax[2] = dz * edge;
        if (cells.empty()) {
            for (int x = 0; x < dx; ++x)
                for (int y = 0; y < dy; ++y)
                    for (int z = 0; z < dz; ++z)
                        cells.push_back(SCompressDCol{uint8_t(x), uint8_t(y), uint8_t(z), 0});
        }
        o.cells = std::move(cells);
        return o;
    }

private:
    std::map<int32_t, SDCollision> m_Objects;
};
