// Polygon path search (A* over the polygon links with the caller's node pool and open
// list), the portals between linked polygons that the search and the corridor queries
// share, and the table of every link's portal that the search reads once a load built it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "runtime/zor_logicint.h"
#include "runtime/zor_logicmath.h"

using namespace zor_logicint;

namespace {

constexpr int32_t kStepCost = 1000;  // fixed cost of crossing a portal, less half its width
constexpr int32_t kMinStepCost = 1;  // keeps every step positive, however wide the portal

// Clamps a portal end coordinate into the part of the edge that a border link covers.
void ClampToLink(int32_t* left, int32_t* right, int axis, uint8_t bmin, uint8_t bmax) {
    // bmin and bmax are fractions of the edge in 255ths, counted from its smaller coordinate
    // whichever end that is, so left and right keep their order. Edge 1000 to 1510 with bmin 51
    // and bmax 204 becomes 1102 to 1408. Only the given axis is clamped; the other coordinates
    // stay.
    const int32_t lo = std::min(left[axis], right[axis]);
    const int64_t span = int64_t{std::max(left[axis], right[axis])} - lo;
    const int32_t a = Wrap32(lo + span * bmin / 255);
    const int32_t b = Wrap32(lo + span * bmax / 255);
    left[axis] = std::min(std::max(left[axis], a), b);
    right[axis] = std::min(std::max(right[axis], a), b);
}

void Midpoint(const int32_t* left, const int32_t* right, int32_t* mid) {
    for (int a = 0; a < 3; ++a) mid[a] = Add32(left[a], right[a]) / 2;
}

int32_t PortalLength(const int32_t* left, const int32_t* right) {
    return g_MathUtility.Sqrt(
        SqSum64(Sub32(right[0], left[0]), Sub32(right[1], left[1]), Sub32(right[2], left[2])));
}

}  // namespace

// Chooses between the variants of SearchPath. FindPath sets at most the first flag,
// FindPathForTable only the second, which also drops the portal step and its lower bound from the
// costs.
struct SDTNavMesh::SPathRule {
    bool limited;     // at most kNavLimitedExpansions nodes are expanded
    bool tableCosts;  // distances only, and no neighbour farther than two tiles from the start
};

// The first link to the target decides: if PortalAcross rejects it, later links to the same
// polygon are not tried. Returns 0 without a link.
int32_t SDTNavMesh::PortalOf(const SDTMeshTile* fromTile, uint32_t fromIndex, uint32_t to,
                             const SDTMeshTile* toTile, uint32_t toIndex, int32_t* left,
                             int32_t* right) const {
    const SDTPoly& from = fromTile->polys[fromIndex];
    for (uint32_t l = from.firstLink; l != kNavNullLink; l = fromTile->links[l].next) {
        if (fromTile->links[l].ref == to)
            return PortalAcross(fromTile, fromIndex, l, toTile, toIndex, left, right);
    }
    return 0;
}

// Works out the portal of one known link, so callers already walking the links need no second
// search. Where either polygon is an off-mesh connection the portal is a single point and left
// equals right. On a return of 0 neither end has been written.
int32_t SDTNavMesh::PortalAcross(const SDTMeshTile* fromTile, uint32_t fromIndex, uint32_t linkIndex,
                                 const SDTMeshTile* toTile, uint32_t toIndex, int32_t* left,
                                 int32_t* right) const {
    const SDTPoly& from = fromTile->polys[fromIndex];
    const SDTLink* link = &fromTile->links[linkIndex];
    if (link->edge >= from.vertCount) return 0;
    if (from.GetType() == DT_POLYTYPE_OFFMESH) {
        std::memcpy(left, &fromTile->verts[from.verts[link->edge] * 3], 12);
        std::memcpy(right, left, 12);
        return 1;
    }
    const SDTPoly& toPoly = toTile->polys[toIndex];
    if (toPoly.GetType() == DT_POLYTYPE_OFFMESH) {
        // The end where a connection touches this polygon is recorded in the connection's own link
        // back, so that link is looked up and its edge picks the vertex. Without a usable back
        // link there is no portal.
        const uint32_t back = GetTilePolyRefBase(fromTile) | fromIndex;
        for (uint32_t l = toPoly.firstLink; l != kNavNullLink; l = toTile->links[l].next) {
            const SDTLink& bl = toTile->links[l];
            if (bl.ref != back || bl.edge >= toPoly.vertCount) continue;
            std::memcpy(left, &toTile->verts[toPoly.verts[bl.edge] * 3], 12);
            std::memcpy(right, left, 12);
            return 1;
        }
        return 0;
    }
    std::memcpy(left, &fromTile->verts[from.verts[link->edge] * 3], 12);
    // The modulo closes the ring: in a polygon of 5 vertices edge 4 runs from vertex 4 to vertex
    // 0.
    std::memcpy(right, &fromTile->verts[from.verts[(link->edge + 1) % from.vertCount] * 3], 12);
    // A border link may cover just part of the edge. Sides 0 and 4 are cut along z, 2 and 6 along
    // x; with other side values the whole edge is the portal.
    if (link->side == 0 || link->side == 4) ClampToLink(left, right, 2, link->bmin, link->bmax);
    if (link->side == 2 || link->side == 6) ClampToLink(left, right, 0, link->bmin, link->bmax);
    return 1;
}

// The two types are optional and are written as soon as both polygons resolve, so they can be set
// even when the result is 0 for want of a portal.
int32_t SDTNavMesh::getPortalPoints(uint32_t from, uint32_t to, int32_t* left, int32_t* right,
                                    uint8_t* fromType, uint8_t* toType) const {
    uint32_t fi = 0, ti = 0;
    const SDTMeshTile* fromTile = GetTileByPolyRef(from, &fi);
    const SDTMeshTile* toTile = GetTileByPolyRef(to, &ti);
    if (!fromTile || !toTile) return 0;
    if (fromType) *fromType = fromTile->polys[fi].GetType();
    if (toType) *toType = toTile->polys[ti].GetType();
    return PortalOf(fromTile, fi, to, toTile, ti, left, right);
}

// mid is left alone on failure; SpreadFrom relies on this and fills in a fallback beforehand.
int32_t SDTNavMesh::getEdgeMidPoint(uint32_t from, uint32_t to, int32_t* mid) const {
    int32_t left[3], right[3];
    if (!getPortalPoints(from, to, left, right, nullptr, nullptr)) return 0;
    Midpoint(left, right, mid);
    return 1;
}

// On failure the marker goes into step, where BuildPortalTable's second pass looks for it, and mid
// keeps its old value.
bool SDTNavMesh::WorkOutPortal(const SDTMeshTile* tile, uint32_t polyIndex, uint32_t linkIndex,
                               const SDTMeshTile* toTile, uint32_t toIndex, SLinkPortal& out) const {
    int32_t left[3], right[3];
    if (!PortalAcross(tile, polyIndex, linkIndex, toTile, toIndex, left, right)) {
        out.step = kNoPortal;
        return false;
    }
    Midpoint(left, right, out.mid);
    // A portal 400 long gives 1000 - 200 = 800. Beyond a length of 2000 the value is negative,
    // which SearchPath evens out after adding the distance walked.
    out.step = Sub32(kStepCost, PortalLength(left, right) / 2);
    return true;
}

// Works in two passes because a row needs the midpoints of the neighbour's portals, and the
// neighbour may lie in a tile that the first pass reaches later. The portal of link l in tile t
// sits at base[t] + l.
void SDTNavMesh::BuildPortalTable() {
    m_PortalBase.clear();
    m_Portals.clear();
    if (!m_Tiles) return;
    std::vector<uint32_t> base(static_cast<size_t>(m_MaxTiles), 0);
    std::vector<SLinkPortal> portals;
    for (int32_t t = 0; t < m_MaxTiles; ++t) {
        const SDTMeshTile* tile = &m_Tiles[t];
        // Tiles without a header get a base too, which keeps the array parallel to m_Tiles. With
        // link capacities 40, none and 60 the bases are 0, 40 and 40, so link 5 of the third tile
        // is entry 45.
        base[t] = static_cast<uint32_t>(portals.size());
        if (!tile->header) continue;
        // Room is made for the full link capacity, because links are addressed by their index in
        // the tile and not by their place in a list. Slots that no live link fills keep kNoPortal.
        portals.resize(portals.size() + static_cast<size_t>(std::max(tile->header->maxLinkCount, 0)),
                       SLinkPortal{{0, 0, 0}, kNoPortal, 0});
        for (uint32_t ip = 0; ip < static_cast<uint32_t>(tile->header->polyCount); ++ip) {
            for (uint32_t l = tile->polys[ip].firstLink; l != kNavNullLink; l = tile->links[l].next) {
                uint32_t ni = 0;
                const SDTMeshTile* nt = LiveTileOfPolyRef(tile->links[l].ref, ni);
                if (nt) WorkOutPortal(tile, ip, l, nt, ni, portals[base[t] + l]);
            }
        }
    }
    // Each portal's row: the step from its midpoint to every portal of the polygon beyond.
    std::vector<int32_t> dist;
    for (int32_t t = 0; t < m_MaxTiles; ++t) {
        const SDTMeshTile* tile = &m_Tiles[t];
        if (!tile->header) continue;
        for (uint32_t ip = 0; ip < static_cast<uint32_t>(tile->header->polyCount); ++ip) {
            for (uint32_t l = tile->polys[ip].firstLink; l != kNavNullLink; l = tile->links[l].next) {
                SLinkPortal& p = portals[base[t] + l];
                uint32_t ni = 0;
                const SDTMeshTile* nt = LiveTileOfPolyRef(tile->links[l].ref, ni);
                if (!nt || p.step == kNoPortal) continue;
                // The row's start is noted before its distances are pushed.
                p.row = static_cast<uint32_t>(dist.size());
                const uint32_t nb = base[nt - m_Tiles];
                // A neighbour's link without a portal still gets an entry, 0, so that the position
                // in the row equals the position in the neighbour's link list. If its list runs 7,
                // 3, 9, the third entry belongs to link 9.
                for (uint32_t k = nt->polys[ni].firstLink; k != kNavNullLink; k = nt->links[k].next)
                    dist.push_back(portals[nb + k].step == kNoPortal ? 0 : Vdist(p.mid, portals[nb + k].mid));
            }
        }
    }
    m_Portals = std::move(portals);
    m_PortalBase = std::move(base);
    m_PortalDist = std::move(dist);
}

// limitIterations works as a switch: whatever nonzero value is passed, the cap is
// kNavLimitedExpansions.
int32_t SDTNavMesh::FindPath(uint32_t startRef, uint32_t endRef, const int32_t* startPos,
                             const int32_t* endPos, uint32_t filter, uint32_t* path, int32_t maxPath,
                             SDTNodePool* pool, SDTNodeQueue* queue, uint32_t limitIterations,
                             uint32_t /*obstacleTable*/) const {
    return SearchPath(startRef, endRef, startPos, endPos, filter, path, maxPath, pool, queue,
                      SPathRule{limitIterations != 0, false});
}

// Uses the mesh's own pool and open list, so its node states remain there for IsInClosedList until
// another search clears them.
int32_t SDTNavMesh::FindPath(uint32_t startRef, uint32_t endRef, const int32_t* startPos,
                             const int32_t* endPos, uint32_t filter, uint32_t* path, int32_t maxPath) {
    return FindPath(startRef, endRef, startPos, endPos, filter, path, maxPath, m_NodePool.get(), m_OpenList.get(),
                    0, 0);
}

// Answers for the last search that ran on the mesh's own pool. A polygon that was closed and then
// reopened by a cheaper route counts as not closed.
bool SDTNavMesh::IsInClosedList(uint32_t ref) const {
    const SDTNode* node = m_NodePool ? m_NodePool->FindNode(ref) : nullptr;
    return node != nullptr && (node->flags & SDTNode::kNodeClosed) != 0;
}

int32_t SDTNavMesh::FindPathForTable(uint32_t startRef, uint32_t endRef, const int32_t* startPos,
                                     const int32_t* endPos, uint32_t filter, uint32_t* path, int32_t maxPath,
                                     SDTNodePool* pool, SDTNodeQueue* queue) const {
    return SearchPath(startRef, endRef, startPos, endPos, filter, path, maxPath, pool, queue,
                      SPathRule{false, true});
}

// Returns the number of entries written. If the end is not reached, the path leads to the polygon
// whose entry portal came nearest to endPos, so a caller must compare the last entry with endRef
// to know whether it arrived.
int32_t SDTNavMesh::SearchPath(uint32_t startRef, uint32_t endRef, const int32_t* startPos,
                               const int32_t* endPos, uint32_t filter, uint32_t* path, int32_t maxPath,
                               SDTNodePool* pool, SDTNodeQueue* queue, const SPathRule& rule) const {
    if (!startRef || !endRef || maxPath <= 0 || !path) return 0;
    const SDTMeshTile* startTile = GetTileByPolyRef(startRef, nullptr);
    if (!startTile || !GetTileByPolyRef(endRef, nullptr)) return 0;
    // Tested before the pool and queue, so this case is answered even when they are null.
    if (startRef == endRef) {
        path[0] = startRef;
        return 1;
    }
    if (!pool || !queue || !pool->IsValid() || !queue->IsValid()) return 0;

    pool->Clear();
    queue->Clear();
    SDTNode* start = pool->GetNode(startRef);
    if (!start) return 0;
    start->cost = 0;
    start->total = Vdist(startPos, endPos);
    start->parent = 0;
    start->flags = SDTNode::kNodeOpen;
    queue->Push(start);
    SDTNode* best = start;
    int32_t bestHeuristic = start->total;

    for (int32_t expansions = kNavLimitedExpansions; !queue->Empty(); --expansions) {
        if (rule.limited && expansions <= 0) break;
        SDTNode* node = queue->Pop();
        node->flags = SDTNode::kNodeClosed;
        // The end counts as found when popped, not when first linked, which leaves time for a
        // cheaper route into it to replace the first one.
        if (node->id == endRef) {
            best = node;
            break;
        }
        uint32_t ip = 0;
        const SDTMeshTile* tile = LiveTileOfPolyRef(node->id, ip);
        const SDTNode* parent = pool->GetNodeAtIdx(node->parent);
        const uint32_t parentRef = parent ? parent->id : 0;
        // Where the route enters this polygon: startPos for the first node, otherwise the midpoint
        // of the portal just crossed. The distance to each exit is measured from here.
        int32_t entry[3];
        std::memcpy(entry, startPos, sizeof(entry));
        const int32_t* steps = nullptr;  // from the table: the distances from entry, in link order
        if (parent) {
            // aux holds the parent's link that reached this node.
            uint32_t pi = 0;
            const SDTMeshTile* pt = LiveTileOfPolyRef(parentRef, pi);
            SLinkPortal scratch;
            const SLinkPortal* in = LinkPortal(pt, pi, static_cast<uint32_t>(node->aux), tile, ip, scratch);
            if (in) {
                std::memcpy(entry, in->mid, sizeof(entry));
                // The row of the portal that led in lists the distances to this polygon's portals,
                // which is what steps[at] reads below.
                if (HasPortalTable()) steps = &m_PortalDist[in->row];
            }
        }

        for (uint32_t l = tile->polys[ip].firstLink; l != kNavNullLink; l = tile->links[l].next) {
            const uint32_t ref = tile->links[l].ref;
            if (ref == 0 || ref == node->id || ref == parentRef) continue;
            uint32_t ni = 0;
            const SDTMeshTile* nt = LiveTileOfPolyRef(ref, ni);
            if (!nt || !SNavPassFilter(nt->polys[ni], filter)) continue;
            // The reach is a square around the start tile, tested per axis; the 64-bit difference
            // cannot overflow.
            if (rule.tableCosts && (std::abs(int64_t{nt->header->x} - startTile->header->x) > kNavPathReach ||
                                    std::abs(int64_t{nt->header->y} - startTile->header->y) > kNavPathReach))
                continue;
            // A polygon may link twice to one neighbour: its portal is the first link's.
            uint32_t first = tile->polys[ip].firstLink, at = 0;
            // Ends at l at the latest, since that link has the wanted reference. Meanwhile at
            // counts list positions, matching the order of the table row.
            while (tile->links[first].ref != ref) {
                first = tile->links[first].next;
                ++at;
            }
            SLinkPortal scratch;
            const SLinkPortal* out = LinkPortal(tile, ip, first, nt, ni, scratch);
            if (!out) continue;
            const int32_t* mid = out->mid;
            int32_t step = steps ? steps[at] : Vdist(entry, mid);
            // Portal step 800 and distance 300 cost 1100. A portal 3000 long has step -500; with
            // distance 200 that makes -300, raised to 1. Without the bound a loop of polygons
            // could keep getting cheaper and the search would go on reopening it.
            if (!rule.tableCosts) step = std::max(Add32(out->step, step), kMinStepCost);
            int32_t cost = Add32(node->cost, step);
            int32_t heuristic = 0;
            // For the end polygon the last leg to endPos is a real cost and the heuristic is 0, so
            // its total is the full length of the route.
            if (ref == endRef) {
                cost = Add32(cost, Vdist(mid, endPos));
            } else {
                heuristic = Vdist(mid, endPos);
            }
            const int32_t total = Add32(cost, heuristic);

            SDTNode* next = pool->GetNode(ref);
            if (!next) continue;
            // An equal total is no improvement, which avoids reopening nodes for nothing.
            if ((next->flags & (SDTNode::kNodeOpen | SDTNode::kNodeClosed)) && total >= next->total) continue;
            next->cost = cost;
            next->total = total;
            next->flags &= ~SDTNode::kNodeClosed;
            next->parent = pool->GetNodeIdx(node);
            // Stores the link whose portal was costed, not l, so that the expansion of this node
            // starts from the same midpoint.
            next->aux = static_cast<int32_t>(first);
            if (heuristic < bestHeuristic) {
                bestHeuristic = heuristic;
                best = next;
            }
            // A node still in the queue is only moved to its new place; a new or closed one has to
            // be pushed again. The total must be set before either call, as the queue orders by
            // it.
            if (next->flags & SDTNode::kNodeOpen) {
                queue->Modify(next);
            } else {
                next->flags = SDTNode::kNodeOpen;
                queue->Push(next);
            }
        }
    }

    // The chain runs back from the best node; write it forwards, cut after maxPath entries.
    int32_t length = 0;
    // The node count bounds the walk should the parent chain ever loop.
    for (const SDTNode* n = best; n && length <= pool->GetNodeCount(); n = pool->GetNodeAtIdx(n->parent))
        ++length;
    int32_t i = length - 1;
    for (const SDTNode* n = best; n && i >= 0; n = pool->GetNodeAtIdx(n->parent), --i) {
        // With 5 nodes and maxPath 3, i runs from 4 to 0 and only entries 2, 1 and 0 are stored:
        // the start and the two polygons after it.
        if (i < maxPath) path[i] = n->id;
    }
    return std::min(length, maxPath);
}
