// Validation of a loaded mesh: every index stored in a tile must lead to a record that
// lies wholly inside the tile's own data block. Reads only.
#include <cstdint>

#include "nav/zor_navmesh.h"

namespace {

// Whether element index of the array at base (elements of size bytes) lies inside the
// tile's block; with whole false only its start must (a position, not a record).
bool Inside(const SDTMeshTile& tile, const void* base, int64_t index, int64_t size, bool whole = true) {
    const intptr_t begin = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(tile.data));
    const intptr_t end = begin + tile.dataSize;
    const intptr_t at =
        static_cast<intptr_t>(reinterpret_cast<uintptr_t>(base)) + static_cast<intptr_t>(index * size);
    return at >= begin && at + (whole ? size : 0) <= end;
}

}  // namespace

int32_t SDTNavMesh::CheckTile(const SDTMeshTile& t) const {
    const SDTMeshHeader& h = *t.header;
    constexpr int64_t kVert = 12, kDetailTri = 4;
    for (int32_t i = 0; i < h.polyCount; ++i) {
        if (!Inside(t, t.polys, i, sizeof(SDTPoly))) return 0;
        const SDTPoly& p = t.polys[i];
        if (p.GetType() == DT_POLYTYPE_OFFMESH) {
            if (!Inside(t, t.offMeshCons, int64_t{i} - h.offMeshBase, sizeof(SDTOffMeshConnection))) return 0;
            continue;
        }
        if (p.GetType() != DT_POLYTYPE_GROUND) continue;
        if (p.vertCount > kNavVertsPerPoly) return 0;
        for (int k = 0; k < p.vertCount; ++k) {
            if (!Inside(t, t.verts, p.verts[k], kVert)) return 0;
        }
        if (!Inside(t, t.detailMeshes, i, sizeof(SDTPolyDetail))) return 0;
        const SDTPolyDetail& d = t.detailMeshes[i];
        for (int k = 0; k < d.triCount; ++k) {
            const int64_t tri = int64_t{d.triBase} + k;
            if (!Inside(t, t.detailTris, tri, kDetailTri)) return 0;
            for (int v = 0; v < 3; ++v) {
                const uint8_t index = t.detailTris[tri * 4 + v];
                const bool ok =
                    index >= p.vertCount
                        ? Inside(t, t.detailVerts, int64_t{d.vertBase} + index - p.vertCount, kVert)
                        : Inside(t, t.verts, p.verts[index], kVert);
                if (!ok) return 0;
            }
        }
    }
    for (int32_t i = 0; i < h.polyCount; ++i) {
        const SDTPoly& p = t.polys[i];
        if (p.GetType() > DT_POLYTYPE_OFFMESH) continue;
        // A list longer than the link area runs in a circle.
        int64_t left = h.maxLinkCount;
        for (uint32_t l = p.firstLink; l != kNavNullLink; l = t.links[l].next, --left) {
            if (left <= 0 || !Inside(t, t.links, l, sizeof(SDTLink))) return 0;
            const uint32_t edge = t.links[l].edge;
            if (edge >= p.vertCount || !Inside(t, t.verts, p.verts[edge], kVert)) return 0;
            if (p.GetType() == DT_POLYTYPE_GROUND &&
                !Inside(t, t.verts, p.verts[(edge + 1) % p.vertCount], kVert))
                return 0;
        }
    }
    if (h.bvNodeCount > 0) {
        if (!Inside(t, t.bvTree, 0, sizeof(SDTBVNode)) ||
            !Inside(t, t.bvTree, h.bvNodeCount, sizeof(SDTBVNode), false))
            return 0;
        for (int32_t n = 0; n < h.bvNodeCount; ++n) {
            const int32_t i = t.bvTree[n].i;
            const bool ok = i < 0 ? Inside(t, t.bvTree, int64_t{n} - i, sizeof(SDTBVNode), false)
                                  : Inside(t, t.polys, i, sizeof(SDTPoly));
            if (!ok) return 0;
        }
    }
    return 1;
}

int32_t SDTNavMesh::CheckNavMeshDate(int32_t& x, int32_t& z) const {
    x = z = -1;
    for (int32_t i = 0; i < m_MaxTiles; ++i) {
        const SDTMeshTile& t = m_Tiles[i];
        if (!t.header) continue;
        if (!CheckTile(t)) {
            x = t.header->x;
            z = t.header->y;
            return 0;
        }
    }
    return 1;
}
