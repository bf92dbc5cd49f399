// Read-only polygon queries of the mesh: polygons in a box or under a point, the nearest
// polygon, surface heights, points on polygons, off-mesh connection ends and centres.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "runtime/zor_logicint.h"

using namespace zor_logicint;

namespace {

constexpr int32_t kPointHeightReach = 100;  // the point queries look this far up and down
constexpr int32_t kLowPointColumnPad = 200;
// Starting value for a best distance; a candidate must be strictly below it.
constexpr int32_t kFarAway = 0x7FFFFFFF;

int32_t DistSq32(const int32_t* a, const int32_t* b) {
    const int32_t dx = Sub32(a[0], b[0]), dy = Sub32(a[1], b[1]), dz = Sub32(a[2], b[2]);
    return Add32(Add32(Mul32(dx, dx), Mul32(dy, dy)), Mul32(dz, dz));
}

}  // namespace

// Turns the box into a range of tiles and collects from each until the array is full. A return
// equal to maxPolys may therefore mean that more polygons were left out.
int32_t SDTNavMesh::QueryPolygons(const int32_t* center, const int32_t* extents, uint32_t filter,
                                  uint32_t* polys, int32_t maxPolys) const {
    if (!m_Initialized || maxPolys <= 0) return 0;
    int32_t qmin[3], qmax[3];
    for (int a = 0; a < 3; ++a) {
        qmin[a] = Sub32(center[a], extents[a]);
        qmax[a] = Add32(center[a], extents[a]);
    }
    // A tile is 2 to the power of shift units wide. With shift 9, offset 1300 falls in tile 2 and
    // offset -1 in tile -1: the arithmetic shift rounds down, where a division would put -1 into
    // tile 0.
    const int32_t shift = (m_Params.tileShift + m_Params.cellShift) & 31;
    const int32_t minx = Sub32(qmin[0], m_Orig[0]) >> shift, maxx = Sub32(qmax[0], m_Orig[0]) >> shift;
    const int32_t miny = Sub32(qmin[2], m_Orig[2]) >> shift, maxy = Sub32(qmax[2], m_Orig[2]) >> shift;
    int32_t n = 0;
    // The 64-bit counters let the loops end even if the last tile index is the largest 32-bit
    // value.
    for (int64_t y = miny; y <= maxy; ++y) {
        for (int64_t x = minx; x <= maxx; ++x) {
            const SDTMeshTile* tile = GetTileAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
            if (!tile) continue;
            n += queryPolygonsInTile(tile, qmin, qmax, filter, polys + n, maxPolys - n);
            if (n >= maxPolys) return n;
        }
    }
    return n;
}

// Polygons of the point's tile containing it in x/z whose tree box meets its height +-100.
static int32_t PolysUnderPoint(const SDTNavMesh& mesh, const int32_t* point, uint32_t filter, uint32_t* polys,
                               int32_t maxPolys, bool firstOnly) {
    if (!mesh.IsInitialized() || maxPolys <= 0) return 0;
    const SDTNavMeshParams& p = *mesh.GetParams();
    const int32_t shift = (p.tileShift + p.cellShift) & 31;
    const SDTMeshTile* tile =
        mesh.GetTileAt(Sub32(point[0], p.bmin[0]) >> shift, Sub32(point[2], p.bmin[2]) >> shift);
    if (!tile || tile->header->bvNodeCount <= 0) return 0;
    // The box has no width in x and z, so the tree yields only polygons whose box the vertical
    // line through the point meets.
    const int32_t qmin[3] = {point[0], Sub32(point[1], kPointHeightReach), point[2]};
    const int32_t qmax[3] = {point[0], Add32(point[1], kPointHeightReach), point[2]};
    uint32_t found[kNavQueryPolys];
    const int32_t count = mesh.queryPolygonsInTile(tile, qmin, qmax, filter, found, kNavQueryPolys);
    int32_t n = 0;
    for (int32_t k = 0; k < count && n < maxPolys; ++k) {
        const SDTPoly& poly = tile->polys[mesh.DecodePolyIdPoly(found[k])];
        int32_t verts[kNavVertsPerPoly * 3];
        const int nv = SNavGatherPolyVerts(*tile, poly, verts);
        // The tree compares boxes, which also cover ground outside a slanted edge; this test
        // against the real outline decides.
        if (!pointInPoly2(nv, verts, point)) continue;
        polys[n++] = found[k];
        if (firstOnly) break;
    }
    return n;
}

// Gives at most one polygon, the first that the tile query lists. Where surfaces lie above each
// other that need not be the one nearest in height.
int32_t SDTNavMesh::QueryPolygons(const int32_t* point, uint32_t filter, uint32_t* polys,
                                  int32_t maxPolys) const {
    return PolysUnderPoint(*this, point, filter, polys, maxPolys, true);
}

// Keeps every match that fits, such as stacked floors within the height reach.
int32_t SDTNavMesh::QueryPolygons2(const int32_t* point, uint32_t filter, uint32_t* polys,
                                   int32_t maxPolys) const {
    return PolysUnderPoint(*this, point, filter, polys, maxPolys, false);
}

// Returns 0 if no candidate has a closest point, and nearest is then left untouched. At most
// kNavQueryPolys candidates are compared.
uint32_t SDTNavMesh::FindNearestPoly(const int32_t* center, const int32_t* extents, uint32_t filter,
                                     int32_t* nearest) const {
    uint32_t polys[kNavQueryPolys];
    const int32_t n = QueryPolygons(center, extents, filter, polys, kNavQueryPolys);
    uint32_t best = 0;
    int32_t bestDist = kFarAway;
    for (int32_t k = 0; k < n; ++k) {
        int32_t pt[3];
        if (!ClosestPointOnPoly(polys[k], center, pt)) continue;
        const int32_t d = DistSq32(pt, center);
        // A negative value means the 32-bit sum of squares has overflowed, so the polygon is too
        // far away to count.
        if (d >= 0 && d < bestDist) {
            bestDist = d;
            best = polys[k];
            if (nearest) std::memcpy(nearest, pt, sizeof(pt));
        }
    }
    return best;
}

// Picks the surface nearest in height at the centre's x and z, at most 100 above it but as far
// below as the box finds. For centre height 500, a surface at 600 is allowed and one at 601 is
// not; of 450 and 540 the latter wins with a difference of 40.
uint32_t SDTNavMesh::FindLowPoint(const int32_t* center, const int32_t* extents, uint32_t filter,
                                  int32_t* height) const {
    uint32_t polys[kNavQueryPolys];
    const int32_t n = QueryPolygons(center, extents, filter, polys, kNavQueryPolys);
    uint32_t best = 0;
    int32_t bestDist = kFarAway;
    for (int32_t k = 0; k < n; ++k) {
        int32_t h = 0;
        if (!GetPolyHeight(polys[k], center, &h)) continue;
        const int32_t d = Sub32(center[1], h);
        if (d < -kPointHeightReach) continue;
        const int32_t ad = d < 0 ? -d : d;
        if (ad < bestDist) {
            bestDist = ad;
            best = polys[k];
            if (height) *height = h;
        }
    }
    return best;
}

// Searches the whole column from the mesh origin's height up to the point. With the origin at 0
// and the point at 1000, the centre is 500 and the half height 700, so the box spans -200 to 1200.
uint32_t SDTNavMesh::FindLowPoint(const int32_t* point, uint32_t filter, int32_t* height) const {
    const int32_t above = Sub32(point[1], m_Orig[1]);
    const int32_t center[3] = {point[0], Div32(Add32(point[1], m_Orig[1]), 2), point[2]};
    const int32_t extents[3] = {kPointHeightReach, Add32(Div32(above, 2), kLowPointColumnPad),
                                kPointHeightReach};
    uint32_t polys[kNavQueryPolys];
    const int32_t n = QueryPolygons(center, extents, filter, polys, kNavQueryPolys);
    uint32_t best = 0;
    // Limits how deep a surface may lie: with the values 0 and 1000 the difference must be below
    // 1100, so surfaces at -100 or lower are out.
    int32_t bestDist = Add32(above, kPointHeightReach);
    for (int32_t k = 0; k < n; ++k) {
        int32_t h = 0;
        if (!GetPolyHeight(polys[k], point, &h)) continue;
        const int32_t d = Sub32(point[1], h);
        // The difference keeps its sign here, unlike in the overload with a box, so the highest
        // allowed surface wins: for a point at 1000, a surface at 1050 (-50) beats one at 990
        // (10).
        if (d >= -kPointHeightReach && d < bestDist) {
            bestDist = d;
            best = polys[k];
            if (height) *height = h;
        }
    }
    return best;
}

// The height is not written; callers get just the polygon, or 0.
uint32_t SDTNavMesh::FindLowPoint2(const int32_t* point, uint32_t filter, int32_t* /*height*/) const {
    uint32_t polys[kNavQueryPolys];
    return QueryPolygons(point, filter, polys, kNavQueryPolys) ? polys[0] : 0;
}

// count goes in as the capacity of polys and comes out as the number written. The clamp keeps a
// large unsigned capacity from turning negative.
void SDTNavMesh::FindLowPoint3(const int32_t* point, uint32_t filter, int32_t* /*height*/, uint32_t* polys,
                               uint32_t& count) const {
    const int32_t capacity = static_cast<int32_t>(std::min<uint32_t>(count, 0x7FFFFFFF));
    count = static_cast<uint32_t>(QueryPolygons2(point, filter, polys, capacity));
}

// The tree query only narrows the choice; the answer comes from testing the detail triangles
// against the box in floating point, stopping at the first overlap.
int32_t SDTNavMesh::BoxInsect(const int32_t* center, const int32_t* extents) const {
    uint32_t polys[kNavQueryPolys];
    const int32_t n = QueryPolygons(center, extents, 0, polys, kNavQueryPolys);
    float c[3], e[3];
    VcopyItoF(c, center);
    VcopyItoF(e, extents);
    for (int32_t k = 0; k < n; ++k) {
        uint32_t ip = 0;
        const SDTMeshTile* tile = GetTileByPolyRef(polys[k], &ip);
        // Polygons past the detail mesh count have no triangles to test.
        if (!tile || ip >= static_cast<uint32_t>(tile->header->detailMeshCount)) continue;
        const SDTPoly& poly = tile->polys[ip];
        const SDTPolyDetail& d = tile->detailMeshes[ip];
        for (int t = 0; t < d.triCount; ++t) {
            // Each triangle takes four bytes, of which the first three pick its vertices.
            const uint8_t* tri = &tile->detailTris[(d.triBase + t) * 4];
            float verts[3][3];
            for (int v = 0; v < 3; ++v) VcopyItoF(verts[v], SNavDetailVert(*tile, poly, d, tri[v]));
            if (STriBoxOverlap(c, e, verts)) return 1;
        }
    }
    return 0;
}

int32_t SDTNavMesh::ClosestPointOnPoly(uint32_t ref, const int32_t* pos, int32_t* closest) const {
    uint32_t ip = 0;
    const SDTMeshTile* tile = GetTileByPolyRef(ref, &ip);
    if (!tile) return 0;
    const SDTPoly& poly = tile->polys[ip];
    // Only the two ends of a connection count, not the line between them; at equal distance the
    // first end is taken.
    if (poly.GetType() == DT_POLYTYPE_OFFMESH) {
        const int32_t* a = &tile->verts[poly.verts[0] * 3];
        const int32_t* b = &tile->verts[poly.verts[1] * 3];
        std::memcpy(closest, DistSq32(pos, b) < DistSq32(pos, a) ? b : a, 12);
        return 1;
    }
    // A polygon without detail triangles has no surface to be near.
    if (ip >= static_cast<uint32_t>(tile->header->detailMeshCount) || tile->detailMeshes[ip].triCount == 0)
        return 0;
    return closestPointOnPolyInTile(tile, ip, pos, closest);
}

// Needs only the outline, so it also answers for polygons without detail triangles, which
// ClosestPointOnPoly turns down.
int32_t SDTNavMesh::ClosestPointOnPolyBoundary(uint32_t ref, const int32_t* pos, int32_t* closest) const {
    uint32_t ip = 0;
    const SDTMeshTile* tile = GetTileByPolyRef(ref, &ip);
    if (!tile) return 0;
    const SDTPoly& poly = tile->polys[ip];
    int32_t verts[kNavVertsPerPoly * 3];
    const int nv = SNavGatherPolyVerts(*tile, poly, verts);
    ClosestPtPolyBoundary(pos, verts, nv, closest);
    return 1;
}

// The first detail triangle that yields a height at pos decides. Returns 0, with height untouched,
// if none does; height may be null.
int32_t SDTNavMesh::GetPolyHeight(uint32_t ref, const int32_t* pos, int32_t* height) const {
    uint32_t ip = 0;
    const SDTMeshTile* tile = GetTileByPolyRef(ref, &ip);
    if (!tile) return 0;
    const SDTPoly& poly = tile->polys[ip];
    if (poly.GetType() == DT_POLYTYPE_OFFMESH) {
        const int32_t* a = &tile->verts[poly.verts[0] * 3];
        const int32_t* b = &tile->verts[poly.verts[1] * 3];
        const int32_t da = Vdist(pos, a), db = Vdist(pos, b);
        const int32_t sum = Add32(da, db);
        // Interpolates by the distances to both ends: ends at heights 100 and 300 with distances
        // 30 and 10 give 100 + 200 * 30 / 40 = 250. The sum is 0 when both ends coincide with pos,
        // and the first end's height avoids the division.
        const int32_t h = sum == 0 ? a[1] : Add32(a[1], Div64To32(int64_t{Sub32(b[1], a[1])} * da, sum));
        if (height) *height = h;
        return 1;
    }
    if (ip >= static_cast<uint32_t>(tile->header->detailMeshCount)) return 0;
    const SDTPolyDetail& d = tile->detailMeshes[ip];
    for (int t = 0; t < d.triCount; ++t) {
        const uint8_t* tri = &tile->detailTris[(d.triBase + t) * 4];
        int32_t h = 0;
        if (ClosestHeightPointTriangle(pos, SNavDetailVert(*tile, poly, d, tri[0]),
                                       SNavDetailVert(*tile, poly, d, tri[1]),
                                       SNavDetailVert(*tile, poly, d, tri[2]), h)) {
            if (height) *height = h;
            return 1;
        }
    }
    return 0;
}

// Orders the ends by direction of travel. The link on edge 0 belongs to the first vertex: coming
// from its polygon the stored order holds, coming from elsewhere it is swapped. Without such a
// link the stored order stays.
int32_t SDTNavMesh::GetOffMeshConnectionPolyEndPoints(uint32_t prevRef, uint32_t polyRef, int32_t* startPos,
                                                      int32_t* endPos) const {
    uint32_t ip = 0;
    const SDTMeshTile* tile = GetTileByPolyRef(polyRef, &ip);
    if (!tile) return 0;
    const SDTPoly& poly = tile->polys[ip];
    if (poly.GetType() != DT_POLYTYPE_OFFMESH) return 0;
    bool stored = true;
    for (uint32_t l = poly.firstLink; l != kNavNullLink; l = tile->links[l].next) {
        if (tile->links[l].edge == 0) {
            stored = tile->links[l].ref == prevRef;
            break;
        }
    }
    const int32_t* a = &tile->verts[poly.verts[0] * 3];
    const int32_t* b = &tile->verts[poly.verts[1] * 3];
    std::memcpy(startPos, stored ? a : b, 12);
    std::memcpy(endPos, stored ? b : a, 12);
    return 1;
}

int32_t SDTNavMesh::GetPolyCenterPoint(uint32_t ref, int32_t* out) const {
    uint32_t ip = 0;
    const SDTMeshTile* tile = GetTileByPolyRef(ref, &ip);
    return tile ? GetPolyCenterPoint(tile, ip, out) : 0;
}

// The centre is the mean of the vertices, not the centre of area, and the division truncates
// towards zero. A polygon without vertices is refused before it could divide by zero.
int32_t SDTNavMesh::GetPolyCenterPoint(const SDTMeshTile* tile, uint32_t polyIndex, int32_t* out) const {
    if (!tile || !out || !tile->header || polyIndex >= static_cast<uint32_t>(tile->header->polyCount))
        return 0;
    const SDTPoly& poly = tile->polys[polyIndex];
    if (poly.vertCount == 0) return 0;
    int32_t sum[3] = {0, 0, 0};
    for (int k = 0; k < poly.vertCount; ++k) {
        for (int a = 0; a < 3; ++a) sum[a] = Add32(sum[a], tile->verts[poly.verts[k] * 3 + a]);
    }
    for (int a = 0; a < 3; ++a) out[a] = sum[a] / poly.vertCount;
    return 1;
}

// Looks at the whole tile of the reference, not at one polygon: a single ground polygon with an
// edge on the tile border makes the answer 1.
int32_t SDTNavMesh::IsSidePoly(uint32_t ref) const {
    const SDTMeshTile* tile = GetTileByRef(ref);
    if (!tile || !tile->header) return 0;
    for (int32_t i = 0; i < tile->header->polyCount; ++i) {
        const SDTPoly& poly = tile->polys[i];
        if (poly.GetType() != DT_POLYTYPE_GROUND) continue;
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.neis[k] & kNavExtLink) return 1;
        }
    }
    return 0;
}
