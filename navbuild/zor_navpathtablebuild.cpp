// SDTNavMesh::BuildPathTable: the path table of one area flag. The polygons reachable
// from the seed points are covered; for every covered tile it stores the straight path
// between each pair of its covered polygons (a polygon and itself: its centre, where the
// ground below it is solid), and for each of the 24 tiles around it the paths between its
// border polygons and theirs that step straight from the one tile into the other, tile by
// tile. Point lists and step lists are indexed by 16-bit numbers: a pair that would pass
// 65535 is not stored (the runtime then searches it) and the tile is logged once. Called
// on the builder's thread only.
#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <set>
#include <vector>

#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "nav/zor_navquery.h"
#include "navbuild/zor_navrclog.h"
#include "runtime/zor_logicint.h"

using namespace zor_logicint;

namespace {

// Fills one slot of the mesh's path tables for a single flag, in stages that feed each other.
// Seeds are flooded into a map of covered polygons and a set of their tiles, border polygons are
// then marked in that map, and two passes over the tile set store paths: first inside each tile,
// then across to nearby tiles. Both passes share one node pool, one queue and one polygon buffer,
// so a path must be used up before the next search starts.
constexpr int32_t kSeedExtents[3] = {10, 128, 10};
constexpr int32_t kAroundRadius = 100000;
constexpr int32_t kAroundMax = 10000;  // polygons one seed reaches
constexpr int32_t kPathMax = 64;       // polygons of a stored path, and its points
constexpr int32_t kGroundProbe = 128;  // the line check below a polygon's centre
constexpr size_t kLargestIndex = 0xFFFF;
constexpr int32_t kReach = 2;  // neighbour tiles in each direction

constexpr uint8_t kInside = 0, kBorder = 1;  // marks of the covered polygons

// Returns the smallest power of two that is not below a quarter of the node count: 1000 nodes give
// 250 and so 256, and fewer than 8 nodes give 1.
uint32_t HashSizeFor(int32_t nodes) {
    uint32_t size = 1;
    while (size < static_cast<uint32_t>(nodes) / 4) size <<= 1;
    return size;
}

}  // namespace

int32_t SDTNavMesh::BuildPathTable(const int32_t* points, uint32_t count, uint32_t flag) {
    // Flag 0 is refused because a mask of 0 marks a free slot.
    if (flag == 0 || !m_Tiles) return 0;
    // The scan stops at the first free slot or the one already holding this flag, so a rebuild
    // replaces its own table: with masks 2, 4, 0, flag 4 takes slot 1 and flag 8 slot 2. When
    // other flags fill the slots, nothing changes.
    uint32_t slot = 0;
    while (slot < kNavPathTables && m_PathMasks[slot] != 0 && m_PathMasks[slot] != flag) ++slot;
    if (slot == kNavPathTables) return 0;
    delete[] m_PathTables[slot];
    m_PathTables[slot] = new (std::nothrow) STilePathTable[m_MaxTiles];
    m_PathMasks[slot] = m_PathTables[slot] ? flag : 0;
    if (!m_PathTables[slot]) return 0;
    STilePathTable* table = m_PathTables[slot];

    const int32_t nodes = std::clamp(m_Params.maxNodes, 1, kNavMaxNodes);
    SDTNodePool pool(nodes, static_cast<int32_t>(HashSizeFor(nodes)));
    SDTNodeQueue queue(nodes);
    // Converts a mesh point to the stored frame: x from the origin, z mirrored against the map's
    // maximum, then height from the origin. With an origin of 100 on x and 0 on y and a z maximum
    // of 1000, (150, 20, 300) becomes (50, 700, 20).
    auto logic = [&](const int32_t* p) {
        return SLogicVectorBase{Sub32(p[0], m_Orig[0]), Sub32(m_MapMax[2], p[2]), Sub32(p[1], m_Orig[1])};
    };
    auto tileOf = [&](uint32_t ref) { return DecodePolyIdTile(ref); };
    auto tileHasData = [&](uint32_t t) { return t < static_cast<uint32_t>(m_MaxTiles) && m_Tiles[t].header; };

    // The covered polygons and their tiles.
    std::map<uint32_t, uint8_t> covered;
    std::set<uint32_t> tiles;
    std::vector<uint32_t> around(kAroundMax);
    for (uint32_t s = 0; points && s < count; ++s) {
        int32_t nearest[3];
        const uint32_t start = FindNearestPoly(&points[s * 3], kSeedExtents, flag, nearest);
        if (!start) continue;
        const int32_t n = FindPolysAround(start, nearest, kAroundRadius, flag, around.data(), nullptr,
                                          nullptr, kAroundMax, &pool, &queue);
        for (int32_t k = 0; k < n; ++k) {
            covered[around[k]] = kInside;
            tiles.insert(tileOf(around[k]));
        }
    }
    if (!covered.empty()) {
        // Marking waits until the seeds are done, because a polygon reached again from a later
        // seed is set back to kInside.
        for (int32_t t = 0; t < m_MaxTiles; ++t) {
            if (!m_Tiles[t].header) continue;
            const uint32_t base = GetTilePolyRefBase(&m_Tiles[t]);
            for (int32_t i = 0; i < m_Tiles[t].header->polyCount; ++i) {
                auto it = covered.find(base | static_cast<uint32_t>(i));
                if (it != covered.end() && IsSidePoly(it->first)) it->second = kBorder;
            }
        }
    }

    uint32_t path[kPathMax];
    int32_t straight[kPathMax * 3];

    // Paths between the polygons of each covered tile.
    for (uint32_t t : tiles) {
        if (!tileHasData(t)) continue;
        const SDTMeshTile& tile = m_Tiles[t];
        const uint32_t n = static_cast<uint32_t>(std::max(tile.header->polyCount, 0));
        if (n == 0) continue;
        const uint32_t base = GetTilePolyRefBase(&tile);
        STilePathTable& rec = table[t];
        // One entry per unordered pair plus the diagonal, so 4 polygons need 10. The 64-bit
        // product matters: 100000 polygons give about 5 billion, beyond 32 bits. Entries skipped
        // below keep their default value.
        rec.pairs.assign(uint64_t{n} * (n + 1) / 2, STilePathPair{});
        std::vector<std::array<int32_t, 3>> centre(n);
        std::vector<bool> usable(n, false);
        for (uint32_t i = 0; i < n; ++i) {
            int32_t height = 0;
            // The centre has to be filled before the height is looked up at it, so the order of
            // these tests matters.
            usable[i] = covered.count(base | i) && GetPolyCenterPoint(&tile, i, centre[i].data()) &&
                        GetPolyHeight(base | i, centre[i].data(), &height);
            centre[i][1] = height;
        }
        uint32_t dropped = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (!usable[i]) continue;
            const uint32_t ri = base | i;
            const int32_t* ci = centre[i].data();
            for (uint32_t j = 0; j <= i; ++j) {
                if (!usable[j]) continue;
                STilePathPair& entry = rec.pairs[STilePathTable::PairIndex(i, j)];
                if (j == i) {
                    // The probe reaches to both sides of the centre: at height 500 it runs from
                    // 628 down to 372.
                    const int32_t above[3] = {ci[0], Add32(ci[1], kGroundProbe), ci[2]};
                    const int32_t below[3] = {ci[0], Sub32(ci[1], kGroundProbe), ci[2]};
                    SDCollisionPar par;
                    SCollisionOutPar out;
                    if (!LineCheck(above, below, par, out, flag | 1, kNavCheckStatic, nullptr)) continue;
                    if (rec.points.size() + 1 > kLargestIndex) {
                        ++dropped;
                        continue;
                    }
                    // first and end form a half-open range, so end itself must fit 16 bits; that
                    // is why the size after adding is compared with 65535.
                    entry.first = static_cast<uint16_t>(rec.points.size());
                    rec.points.push_back(logic(ci));
                    entry.end = static_cast<uint16_t>(rec.points.size());
                    continue;
                }
                const uint32_t rj = base | j;
                const int32_t* cj = centre[j].data();
                const int32_t np = FindPathForTable(ri, rj, ci, cj, flag, path, kPathMax, &pool, &queue);
                // A path that ends in another polygon than rj is only partial and is not stored.
                if (np <= 0 || path[np - 1] != rj) continue;
                int32_t from[3], to[3];
                if (!ClosestPointOnPoly(ri, ci, from) || !ClosestPointOnPoly(rj, cj, to)) continue;
                const int32_t ns = FindStraightPath(from, to, path, np, straight, nullptr, nullptr, kPathMax);
                if (ns < 1) continue;
                // With 65530 points stored, a path of 6 is dropped while a later one of 5 still
                // fits, so the loop goes on after a drop.
                if (rec.points.size() + static_cast<size_t>(ns) > kLargestIndex) {
                    ++dropped;
                    continue;
                }
                entry.first = static_cast<uint16_t>(rec.points.size());
                for (int32_t k = 0; k < ns; ++k) rec.points.push_back(logic(&straight[k * 3]));
                entry.end = static_cast<uint16_t>(rec.points.size());
            }
        }
        if (dropped)
            SRCLogf(SRC_LOG_WARNING,
                    "BuildPathTable: Tile (%d, %d) needs more than 65535 path points; %u pairs are left to "
                    "the search.",
                    tile.header->x, tile.header->y, dropped);
    }

    // Paths from each covered tile's border polygons into its neighbours' border polygons.
    auto borderPolys = [&](const SDTMeshTile& tile) {
        std::vector<uint32_t> refs;
        const uint32_t base = GetTilePolyRefBase(&tile);
        for (int32_t i = 0; i < tile.header->polyCount; ++i) {
            auto it = covered.find(base | static_cast<uint32_t>(i));
            if (it != covered.end() && it->second == kBorder) refs.push_back(it->first);
        }
        return refs;
    };
    std::vector<STilePath> walk;
    for (uint32_t t : tiles) {
        if (!tileHasData(t)) continue;
        const SDTMeshTile& tile = m_Tiles[t];
        const std::vector<uint32_t> starts = borderPolys(tile);
        for (uint32_t k = 0; k < kNavPathNeighbours; ++k) {
            // k runs through a 5 by 5 block of tiles: 0 gives (-2, -2), 7 gives (-1, 0), and 12
            // gives (0, 0), the tile itself, which is skipped.
            const int32_t dx = static_cast<int32_t>(k) / 5 - kReach,
                          dy = static_cast<int32_t>(k) % 5 - kReach;
            if (dx == 0 && dy == 0) continue;
            const SDTMeshTile* other = GetTileAt(Add32(tile.header->x, dx), Add32(tile.header->y, dy));
            if (!other || !other->header) continue;
            const uint32_t o = static_cast<uint32_t>(other - m_Tiles);
            if (!tiles.count(o)) continue;
            const std::vector<uint32_t> ends = borderPolys(*other);
            STilePathNeighbour& entry = table[t].neighbours[k];
            uint32_t dropped = 0;
            for (uint32_t ri : starts) {
                int32_t ci[3];
                if (!GetPolyCenterPoint(&tile, DecodePolyIdPoly(ri), ci)) continue;
                for (uint32_t rj : ends) {
                    int32_t cj[3];
                    if (!GetPolyCenterPoint(other, DecodePolyIdPoly(rj), cj)) continue;
                    const int32_t np = FindPathForTable(ri, rj, ci, cj, flag, path, kPathMax, &pool, &queue);
                    if (np <= 0 || path[np - 1] != rj) continue;
                    bool kept = true;
                    for (int32_t m = 0; m < np && kept; ++m) {
                        const uint32_t pt = tileOf(path[m]);
                        // Between its ends the path may touch neither t nor o, so its first move
                        // leaves t and its last one enters o. A path through a second polygon of t
                        // is rejected here.
                        kept = tileHasData(pt) && (m == 0 || m == np - 1 || (pt != t && pt != o));
                    }
                    // The steps: one per tile left, then the closing one in the last tile.
                    walk.clear();
                    // Runs of polygons in one tile collapse into one step: entry polygon, exit
                    // polygon and the midpoint of the edge crossed on leaving. For p0 in t, p1 and
                    // p2 in u, p3 in o, the steps are (p0, p0), (p1, p2) and the closing (p3, p3).
                    uint32_t entryPoly = path[0];
                    for (int32_t m = 1; m < np && kept; ++m) {
                        if (tileOf(path[m]) == tileOf(path[m - 1])) continue;
                        int32_t mid[3];
                        kept = getEdgeMidPoint(path[m - 1], path[m], mid) != 0;
                        walk.push_back(STilePath{tileOf(entryPoly), entryPoly, path[m - 1], logic(mid)});
                        entryPoly = path[m];
                    }
                    if (!kept || walk.empty()) continue;
                    // The closing step crosses no edge, so it repeats the last midpoint. The
                    // temporary is complete before push_back can reallocate, so walk.back() is
                    // read in time.
                    walk.push_back(
                        STilePath{tileOf(path[np - 1]), entryPoly, path[np - 1], walk.back().point});
                    // The whole walk is checked at once, so a pair never keeps only part of its
                    // steps.
                    if (entry.steps.size() + walk.size() > kLargestIndex) {
                        ++dropped;
                        continue;
                    }
                    const uint16_t first = static_cast<uint16_t>(entry.steps.size());
                    entry.steps.insert(entry.steps.end(), walk.begin(), walk.end());
                    entry.pairs.push_back(
                        STToTPair{ri, rj, first, static_cast<uint16_t>(entry.steps.size())});
                }
            }
            if (dropped)
                SRCLogf(SRC_LOG_WARNING,
                        "BuildPathTable: Tile (%d, %d) needs more than 65535 steps towards (%d, %d); %u "
                        "pairs are left "
                        "to the search.",
                        tile.header->x, tile.header->y, other->header->x, other->header->y, dropped);
        }
    }
    // 0 is returned here as on the early exits; whether a table exists shows in the slot's mask.
    return 0;
}
