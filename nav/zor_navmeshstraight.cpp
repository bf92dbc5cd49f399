// Queries along a polygon corridor or spreading from one polygon: the straight path
// (funnel over the portals, keeping away from long portals' ends), the ray cast over the
// polygon surface, the slide of a point along a corridor, the polygons within a radius and
// the nearest wall.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "runtime/zor_logicint.h"
#include "runtime/zor_logicmath.h"

using namespace zor_logicint;

namespace {

// Compared with a squared length, so a portal exactly 100 long (10000) is already narrowed.
constexpr int32_t kLongPortalSq = 9999;    // portals longer than about 100 units are narrowed
constexpr int32_t kCornerReach = 10;       // portal ends this near a tile corner stay
constexpr int32_t kNarrowQuarter = 16384;  // a quarter of the portal from each end
constexpr int32_t kNarrowPerTurn = 3000;   // less for each apex move to the same side
constexpr int32_t kNarrowLeast = 7000;
constexpr int64_t kOnPortalSq = 1;  // a slid point this near its portal goes on across

bool Same(const int32_t* a, const int32_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Twice the signed area of the triangle in x and z; the sign tells on which side of the line from
// a to b the point c lies. With a (0, 0) and b (0, 10), c (5, 5) gives 50 and c (-5, 5) gives -50;
// 0 means on the line. Height plays no part.
int32_t Area2D(const int32_t* a, const int32_t* b, const int32_t* c) {
    return Sub32(Mul32(Sub32(c[0], a[0]), Sub32(b[2], a[2])), Mul32(Sub32(b[0], a[0]), Sub32(c[2], a[2])));
}

// Start + (end - start) * t / 0x10000 per component.
void AlongSegment(const int32_t* start, const int32_t* end, int64_t t, int32_t* out) {
    // t is a fraction with 16 binary places. The shift rounds down, also for negative products:
    // from 10 to 7 at t 0x8000 the offset is -1.5, taken as -2, which gives 8.
    for (int a = 0; a < 3; ++a)
        out[a] = Add32(start[a], Wrap32((int64_t{Sub32(end[a], start[a])} * t) >> 16));
}

// The points written so far, with the room left.
struct SStraightOut {
    // points holds three values per entry and is required; flags and refs may be null.
    int32_t* points;
    uint8_t* flags;
    uint32_t* refs;
    int32_t max;
    int32_t count = 0;

    // Does not check for room: the caller must know that count is below max.
    void Append(const int32_t* p, uint8_t flag, uint32_t ref) {
        std::memcpy(&points[count * 3], p, 12);
        if (flags) flags[count] = flag;
        if (refs) refs[count] = ref;
        ++count;
    }
    // A point equal to the last one only takes over its flag and reference.
    bool Emit(const int32_t* p, uint8_t flag, uint32_t ref) {
        // Returns true once the arrays are full, and the caller must then stop. After a false
        // there is still one free entry, which the closing Append in FindStraightPath depends on.
        if (count > 0 && Same(&points[(count - 1) * 3], p)) {
            if (flags) flags[count - 1] = flag;
            if (refs) refs[count - 1] = ref;
            return false;
        }
        Append(p, flag, ref);
        return count >= max;
    }
};

}  // namespace

// Pulls a string through the corridor: left and right bound the view from the apex, each portal
// narrows it, and when one side crosses the other the crossed side's point becomes a corner and
// the next apex. Both ends are first moved onto the boundary of their polygons. Returns the number
// of points, 0 on unusable input.
int32_t SDTNavMesh::FindStraightPath(const int32_t* startPos, const int32_t* endPos, const uint32_t* path,
                                     int32_t pathSize, int32_t* straightPath, uint8_t* straightPathFlags,
                                     uint32_t* straightPathRefs, int32_t maxStraightPath) const {
    if (maxStraightPath <= 0 || pathSize <= 0 || !path || path[0] == 0 || !straightPath) return 0;
    SStraightOut out{straightPath, straightPathFlags, straightPathRefs, maxStraightPath};
    int32_t closestStart[3], closestEnd[3];
    if (!ClosestPointOnPolyBoundary(path[0], startPos, closestStart)) return 0;
    out.Append(closestStart, kNavStraightStart, path[0]);
    if (maxStraightPath < 2) return 1;
    if (!ClosestPointOnPolyBoundary(path[pathSize - 1], endPos, closestEnd)) return 0;

    if (pathSize >= 2) {
        int32_t apex[3], portalLeft[3], portalRight[3];
        // The funnel starts closed, with both sides on the apex; the Same tests below let the
        // first portal open it.
        std::memcpy(apex, closestStart, 12);
        std::memcpy(portalLeft, closestStart, 12);
        std::memcpy(portalRight, closestStart, 12);
        int32_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
        uint8_t leftType = 0, rightType = 0;
        uint32_t leftRef = path[0], rightRef = path[0];
        int32_t leftTurns = 0, rightTurns = 0;
        const int32_t w = m_TileWidth, half = w / 2;
        auto nearCorner = [&](const int32_t* p) {
            // Wraps the offset from the tile grid into -half to half - 1, which takes a tile width
            // that is a power of two. With width 512 and origin 0, x 515 gives 3 and x 508 gives
            // -4, both near a tile border. Only points near one on both axes are corners.
            const int32_t ox = Sub32(Add32(Sub32(half, m_Orig[0]), p[0]) & Sub32(w, 1), half);
            const int32_t oz = Sub32(Add32(Sub32(half, m_Orig[2]), p[2]) & Sub32(w, 1), half);
            return std::abs(int64_t{ox}) <= kCornerReach && std::abs(int64_t{oz}) <= kCornerReach;
        };

        for (int32_t i = 0; i < pathSize; ++i) {
            int32_t left[3], right[3];
            uint8_t toType = 0;
            const bool last = i + 1 >= pathSize;
            if (!last) {
                uint8_t fromType = 0;
                // When two neighbours in the path have no portal between them, the result ends in
                // the last polygon reached, at its boundary point for endPos. The flag is 0
                // instead of kNavStraightEnd, which tells the caller that the end was not reached.
                if (!getPortalPoints(path[i], path[i + 1], left, right, &fromType, &toType)) {
                    if (!ClosestPointOnPolyBoundary(path[i], endPos, closestEnd)) return 0;
                    out.Append(closestEnd, 0, path[i]);
                    return out.count;
                }
                const int32_t dx = Sub32(right[0], left[0]), dy = Sub32(right[1], left[1]),
                              dz = Sub32(right[2], left[2]);
                if (Add32(Add32(Mul32(dx, dx), Mul32(dy, dy)), Mul32(dz, dz)) > kLongPortalSq) {
                    // Copies are needed because each end moves towards the other's original place;
                    // reading an already moved end would shift the second one differently.
                    const int32_t l[3] = {left[0], left[1], left[2]};
                    const int32_t r[3] = {right[0], right[1], right[2]};
                    // The share falls with repeated turns to one side: 16384, 13384, 10384, 7384,
                    // then 7000 from the fourth on. Each end moves by a quarter at most, so half
                    // of the portal or more stays open and the ends cannot cross.
                    const int64_t fl = std::max(kNarrowQuarter - leftTurns * kNarrowPerTurn, kNarrowLeast);
                    const int64_t fr = std::max(kNarrowQuarter - rightTurns * kNarrowPerTurn, kNarrowLeast);
                    if (!nearCorner(l)) AlongSegment(l, r, fl, left);
                    if (!nearCorner(r)) AlongSegment(r, l, fr, right);
                }
                int64_t t = 0;
                // If the apex already lies on the first portal, that portal cannot bound the view
                // and is passed over.
                if (i == 0 && DistancePtSegSqr2D(apex, left, right, t) == 0) continue;
            } else {
                // The end point acts as a last portal without width, so the same tests find the
                // corners before it.
                std::memcpy(left, closestEnd, 12);
                std::memcpy(right, closestEnd, 12);
            }
            const uint32_t toRef = last ? 0 : path[i + 1];

            // Handles the right side: an end that would widen the funnel is ignored, one inside it
            // tightens the side, and one beyond the left side makes the left point a corner.
            if (Area2D(apex, portalRight, right) <= 0) {
                if (Same(apex, portalRight) || Area2D(apex, portalLeft, right) > 0) {
                    std::memcpy(portalRight, right, 12);
                    rightRef = toRef;
                    rightType = toType;
                    rightIndex = i;
                } else {
                    std::memcpy(apex, portalLeft, 12);
                    if (out.Emit(apex, leftType == DT_POLYTYPE_OFFMESH ? kNavStraightOffMesh : 0, leftRef))
                        return out.count;
                    // Counts turns to one side for the narrowing above; a turn to the other side
                    // starts the count anew.
                    ++leftTurns;
                    rightTurns = 0;
                    std::memcpy(portalRight, apex, 12);
                    // The scan resumes with the portal after the one that supplied the corner,
                    // since later portals were judged from the old apex. Both sides now lie on the
                    // new apex.
                    apexIndex = rightIndex = leftIndex;
                    i = apexIndex;
                    continue;
                }
            }
            // The mirror image of the right side, with the signs reversed.
            if (Area2D(apex, portalLeft, left) >= 0) {
                if (Same(apex, portalLeft) || Area2D(apex, portalRight, left) < 0) {
                    std::memcpy(portalLeft, left, 12);
                    leftRef = toRef;
                    leftType = toType;
                    leftIndex = i;
                } else {
                    std::memcpy(apex, portalRight, 12);
                    if (out.Emit(apex, rightType == DT_POLYTYPE_OFFMESH ? kNavStraightOffMesh : 0, rightRef))
                        return out.count;
                    ++rightTurns;
                    leftTurns = 0;
                    std::memcpy(portalLeft, apex, 12);
                    apexIndex = leftIndex = rightIndex;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }

    // If the last corner is already the end point, it is marked as the end rather than written
    // twice. A path of one polygon comes straight here with just its start point.
    if (Same(&straightPath[(out.count - 1) * 3], closestEnd)) {
        if (straightPathFlags) straightPathFlags[out.count - 1] = kNavStraightEnd;
        if (straightPathRefs) straightPathRefs[out.count - 1] = 0;
        return out.count;
    }
    out.Append(closestEnd, kNavStraightEnd, 0);
    return out.count;
}

// Walks from polygon to polygon through the edge where the segment leaves. Returns 0 if the end is
// reached and 1 if something stops the ray, also for an unknown start polygon, in which case the
// outputs stay untouched. hitPos lies on the straight line between the two points, so its height
// is not taken from the surface.
int32_t SDTNavMesh::Raycast(uint32_t startRef, const int32_t* startPos, const int32_t* endPos,
                            uint32_t filter, int32_t* hitPos, int32_t* hitNormal, uint32_t* path,
                            int32_t maxPath) const {
    uint32_t ip = 0;
    const SDTMeshTile* tile = GetTileByPolyRef(startRef, &ip);
    if (!tile) return 1;
    if (hitNormal) std::memset(hitNormal, 0, 12);
    int64_t t = 0;
    int32_t visited = 0;
    int32_t verts[kNavVertsPerPoly * 3];
    int nv = 0;
    int segMax = -1;
    for (;;) {
        const SDTPoly& poly = tile->polys[ip];
        nv = SNavGatherPolyVerts(*tile, poly, verts);
        int64_t tmin = 0, tmax = 0;
        int segMin = -1;
        if (!IntersectSegmentPoly2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax) ||
            poly.GetType() == DT_POLYTYPE_OFFMESH)
            break;
        // Keeps the progress from falling back when rounding puts the exit of the next polygon
        // slightly earlier.
        t = std::max(t, tmax);
        // Polygons beyond maxPath are walked but not stored.
        if (path && visited < maxPath) path[visited] = GetTilePolyRefBase(tile) | ip;
        ++visited;
        // No exit edge means that the segment ends inside this polygon.
        if (segMax == -1) {
            if (hitPos) AlongSegment(startPos, endPos, t, hitPos);
            return 0;
        }
        uint32_t nextRef = 0;
        for (uint32_t l = poly.firstLink; l != kNavNullLink; l = tile->links[l].next) {
            const SDTLink& link = tile->links[l];
            if (link.edge != segMax) continue;
            // A link into an off-mesh connection crosses no edge: its edge index carries no meaning.
            const SDTPoly* to = GetPolyByRef(link.ref);
            if (to && to->GetType() == DT_POLYTYPE_OFFMESH) continue;
            // An inner link spans the whole edge, so no position check is needed.
            if (link.side == kNavInnerSide) {
                nextRef = link.ref;
                break;
            }
            const int axis = (link.side == 0 || link.side == 4)   ? 2
                             : (link.side == 2 || link.side == 6) ? 0
                                                                  : -1;
            if (axis < 0) continue;
            const int32_t* va = &verts[segMax * 3];
            const int32_t* vb = &verts[((segMax + 1) % nv) * 3];
            // Several border links can share an edge, each for its own part, so the crossing point
            // has to choose. On an edge from 0 to 510, a link with bytes 0 to 127 covers 0 to 254
            // and one with 128 to 255 covers 256 to 510; a crossing at 300 takes the second.
            const int32_t lo = std::min(va[axis], vb[axis]);
            const int64_t span = int64_t{std::max(va[axis], vb[axis])} - lo;
            const int64_t lmin = lo + span * link.bmin / 255, lmax = lo + span * link.bmax / 255;
            const int32_t at =
                Add32(startPos[axis], Wrap32((int64_t{Sub32(endPos[axis], startPos[axis])} * tmax) >> 16));
            if (at >= lmin && at <= lmax) {
                nextRef = link.ref;
                break;
            }
        }
        uint32_t ni = 0;
        const SDTMeshTile* nt = nextRef ? GetTileByPolyRef(nextRef, &ni) : nullptr;
        // Leaves the loop before tile and ip change, so verts and segMax still describe the edge
        // that stopped the ray.
        if (!nt || !SNavPassFilter(nt->polys[ni], filter)) break;
        tile = nt;
        ip = ni;
    }
    // The normal is the edge turned by a right angle in the x/z plane and keeps the edge's length:
    // an edge from (0, 0) to (10, 0) gives (0, 0, -10). Callers needing a unit vector must scale
    // it. Without an exit edge it stays zero.
    if (hitNormal && segMax >= 0 && nv > 0) {
        const int32_t* va = &verts[segMax * 3];
        const int32_t* vb = &verts[((segMax + 1) % nv) * 3];
        hitNormal[0] = Sub32(vb[2], va[2]);
        hitNormal[1] = 0;
        hitNormal[2] = Sub32(va[0], vb[0]);
    }
    if (hitPos) AlongSegment(startPos, endPos, t, hitPos);
    return 1;
}

// Returns the index in path of the polygon where the point ends up; entries before it are behind
// the mover and can be dropped from the corridor.
int32_t SDTNavMesh::MoveAlongPathCorridor(const int32_t* startPos, const int32_t* endPos, int32_t* resultPos,
                                          const uint32_t* path, int32_t pathSize) const {
    // Gives the early returns a defined position.
    std::memcpy(resultPos, startPos, 12);
    if (!path || pathSize <= 0) return 0;
    for (int32_t n = 0;; ++n) {
        uint32_t ip = 0;
        const SDTMeshTile* tile = LiveTileOfPolyRef(path[n], ip);
        if (!tile) return n;
        const SDTPoly& poly = tile->polys[ip];
        const bool more = n + 1 < pathSize;
        int32_t left[3], right[3];
        if (poly.GetType() == DT_POLYTYPE_OFFMESH) {
            // A connection is crossed whole: the point lands at the corridor's end.
            if (!more || !getPortalPoints(path[n], path[n + 1], left, right, nullptr, nullptr)) return n;
            std::memcpy(resultPos, endPos, 12);
            return n + 1;
        }
        int32_t verts[kNavVertsPerPoly * 3];
        const int nv = SNavGatherPolyVerts(*tile, poly, verts);
        // A nonzero result means that endPos lies within this polygon, so the point gets there
        // exactly. Otherwise resultPos is now the boundary point nearest to it.
        if (ClosestPtPolyBoundary(endPos, verts, nv, resultPos)) {
            std::memcpy(resultPos, endPos, 12);
            return n;
        }
        if (!more || !getPortalPoints(path[n], path[n + 1], left, right, nullptr, nullptr)) return n;
        int64_t t = 0;
        // The walk goes on only if that boundary point lies on the portal to the next polygon;
        // anywhere else the edge is a wall for this corridor and the point stays there.
        if (DistancePtSegSqr2D(resultPos, left, right, t) > kOnPortalSq) return n;
    }
}

namespace {

// The uniform-cost spread over polygon links from startRef that FindPolysAround and
// FindDistanceToWall share. Per popped node it calls visit(tile, poly); a link is
// followed while reach(squared planar distance of its edge from centerPos) holds, and
// list(ref, parent, cost) is called for each polygon the first time it is reached.
template <class Visit, class Reach, class List>
void SpreadFrom(const SDTNavMesh& mesh, uint32_t startRef, const int32_t* centerPos, uint32_t filter,
                SDTNodePool& pool, SDTNodeQueue& queue, Visit visit, Reach reach, List list) {
    // Clearing discards what an earlier search left in this pool.
    pool.Clear();
    queue.Clear();
    SDTNode* start = pool.GetNode(startRef);
    if (!start) return;
    start->cost = 0;
    start->total = 0;
    start->parent = 0;
    start->flags = SDTNode::kNodeOpen;
    queue.Push(start);
    list(startRef, 0u, 0);

    while (!queue.Empty()) {
        SDTNode* node = queue.Pop();
        uint32_t ip = 0;
        const SDTMeshTile* tile = mesh.GetTileByPolyRef(node->id, &ip);
        const SDTPoly& poly = tile->polys[ip];
        visit(*tile, poly);
        const SDTNode* parent = pool.GetNodeAtIdx(node->parent);
        const uint32_t parentRef = parent ? parent->id : 0;
        int32_t entry[3];
        std::memcpy(entry, centerPos, sizeof(entry));
        // If the parent has no portal to this node, entry keeps centerPos.
        if (parent) mesh.getEdgeMidPoint(parentRef, node->id, entry);

        for (uint32_t l = poly.firstLink; l != kNavNullLink; l = tile->links[l].next) {
            const SDTLink& link = tile->links[l];
            if (link.ref == 0 || link.ref == parentRef || link.edge >= poly.vertCount) continue;
            const int32_t* va = &tile->verts[poly.verts[link.edge] * 3];
            const int32_t* vb = &tile->verts[poly.verts[(link.edge + 1) % poly.vertCount] * 3];
            int64_t t = 0;
            // Measured to the whole edge, even where a border link covers just part of it.
            if (!reach(DistancePtSegSqr2D(centerPos, va, vb, t))) continue;
            uint32_t ni = 0;
            const SDTMeshTile* nt = mesh.GetTileByPolyRef(link.ref, &ni);
            if (!nt || !SNavPassFilter(nt->polys[ni], filter)) continue;
            int32_t mid[3];
            if (!mesh.getEdgeMidPoint(node->id, link.ref, mid)) continue;
            // total holds the distance walked from centerPos through the portal midpoints, with no
            // estimate of what remains, so the queue yields the nearest polygon first.
            const int32_t cost = Add32(node->total, Vdist(entry, mid));
            SDTNode* next = pool.GetNode(link.ref);
            if (!next) continue;
            if ((next->flags & (SDTNode::kNodeOpen | SDTNode::kNodeClosed)) && cost > next->total) continue;
            next->total = cost;
            next->flags &= ~SDTNode::kNodeClosed;
            next->parent = pool.GetNodeIdx(node);
            if (next->flags & SDTNode::kNodeOpen) {
                queue.Modify(next);
            } else {
                list(link.ref, node->id, cost);
                next->flags = SDTNode::kNodeOpen;
                queue.Push(next);
            }
        }
    }
}

}  // namespace

// Lists the start polygon first, with parent 0 and cost 0. Parent and cost are those of the first
// time a polygon is reached; a cheaper way found later does not change the entry. Each result
// array may be null, and once maxResult entries are written further polygons are not listed.
int32_t SDTNavMesh::FindPolysAround(uint32_t startRef, const int32_t* centerPos, int32_t radius,
                                    uint32_t filter, uint32_t* resultRef, uint32_t* resultParent,
                                    int32_t* resultCost, int32_t maxResult, SDTNodePool* pool,
                                    SDTNodeQueue* queue) const {
    if (!GetTileByPolyRef(startRef, nullptr) || !pool || !queue || !pool->IsValid() || !queue->IsValid())
        return 0;
    int32_t listed = 0;
    SpreadFrom(
        *this, startRef, centerPos, filter, *pool, *queue, [](const SDTMeshTile&, const SDTPoly&) {},
        [&](int64_t distSq) { return g_MathUtility.Sqrt(distSq) <= radius; },
        [&](uint32_t ref, uint32_t parent, int32_t cost) {
            if (listed >= maxResult) return;
            if (resultRef) resultRef[listed] = ref;
            if (resultParent) resultParent[listed] = parent;
            if (resultCost) resultCost[listed] = cost;
            ++listed;
        });
    return listed;
}

// An edge is a wall if no polygon lies across it, or one that the filter refuses. neis holds 0 for
// no neighbour, the index plus one for a polygon of the same tile (5 means polygon 4), or the
// border flag, for which the links have to be searched.
bool SDTNavMesh::IsWallEdge(const SDTMeshTile& tile, const SDTPoly& poly, int edge, uint32_t filter) const {
    const uint16_t nei = poly.neis[edge];
    uint32_t across = 0;
    if (nei & kNavExtLink) {
        for (uint32_t l = poly.firstLink; l != kNavNullLink; l = tile.links[l].next) {
            if (tile.links[l].edge == edge) {
                across = tile.links[l].ref;
                break;
            }
        }
    } else if (nei != 0 && nei - 1u < static_cast<uint32_t>(tile.header->polyCount)) {
        across = GetTilePolyRefBase(&tile) | (nei - 1u);
    }
    uint32_t ip = 0;
    const SDTMeshTile* other = across ? GetTileByPolyRef(across, &ip) : nullptr;
    return !other || !SNavPassFilter(other->polys[ip], filter);
}

// Runs on the mesh's own pool and open list and so replaces the states that IsInClosedList reads.
// If no wall is within reach the result is maxRadius itself.
int32_t SDTNavMesh::FindDistanceToWall(uint32_t startRef, const int32_t* centerPos, int32_t maxRadius,
                                       uint32_t filter, int32_t* hitPos, int32_t* hitNormal) {
    if (!GetTileByPolyRef(startRef, nullptr) || !m_NodePool || !m_OpenList || !m_NodePool->IsValid() ||
        !m_OpenList->IsValid())
        return 0;
    // best does two jobs: it is the distance a wall must not exceed and the limit for following
    // links. Each wall found therefore shrinks the area still to be searched.
    int64_t best = Mul32(maxRadius, maxRadius);
    SpreadFrom(
        *this, startRef, centerPos, filter, *m_NodePool, *m_OpenList,
        [&](const SDTMeshTile& tile, const SDTPoly& poly) {
            // j trails i by one, so edge j runs from vertex j to vertex i; four vertices give the
            // edges 3, 0, 1, 2.
            for (int i = 0, j = poly.vertCount - 1; i < poly.vertCount; j = i++) {
                if (!IsWallEdge(tile, poly, j, filter)) continue;
                const int32_t* vj = &tile.verts[poly.verts[j] * 3];
                const int32_t* vi = &tile.verts[poly.verts[i] * 3];
                int64_t t = 0;
                const int64_t d = DistancePtSegSqr2D(centerPos, vj, vi, t);
                if (d > best) continue;
                best = d;
                AlongSegment(vj, vi, t, hitPos);
            }
        },
        [&](int64_t distSq) { return distSq <= best; }, [](uint32_t, uint32_t, int32_t) {});
    // Points from the wall towards the centre and is not scaled to unit length; the height
    // difference is included.
    for (int a = 0; a < 3; ++a) hitNormal[a] = Sub32(centerPos[a], hitPos[a]);
    return g_MathUtility.Sqrt(best);
}
