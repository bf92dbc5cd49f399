// Path tables: reading the table file into the mesh, checking every stored index on the
// way in, and answering quick path requests from the tables without a search.
#include "nav/zor_navpathtable.h"

#include <cstdlib>
#include <new>

#include "nav/zor_navfilereader.h"
#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "runtime/zor_logicint.h"

using namespace zor_logicint;

namespace {

constexpr uint32_t kNearPathPolys = 512;
// Starting distance for the nearest-point search; a point this far away or farther is not chosen.
constexpr int32_t kNearPathFar = 0x0FFFFFFF;
// Tile position, carried flag, pair and point counts, then two counts per neighbour.
constexpr uint64_t kPathRecordMin = 20 + 8 * kNavPathNeighbours;

// The product is checked in 64 bits against what is left of the file before it is narrowed for the
// read.
bool ReadArray(SNavFileReader& in, void* out, uint64_t count, uint64_t size) {
    return in.Fits(count, size) && in.Read(out, static_cast<uint32_t>(count * size));
}

template <typename T>
bool ReadVector(SNavFileReader& in, std::vector<T>& out, uint32_t count) {
    // Checked before the resize, so a count larger than the file can hold does not take memory
    // first.
    if (!in.Fits(count, sizeof(T))) return false;
    out.resize(count);
    return count == 0 || in.Read(out.data(), static_cast<uint32_t>(count * sizeof(T)));
}

}  // namespace

// Appends the points between two polygons of one tile, moving out and count along so that calls
// can be chained. One stored run serves both directions: with first 4 and end 7, going from 5 to 2
// gives points 4, 5, 6 and going from 2 to 5 gives 6, 5, 4. The result is 1 even if the run is
// empty or maxPoints cut it; count tells.
int32_t STilePathTable::GetTilePolyPath(uint32_t a, uint32_t b, uint32_t maxPoints, uint32_t& count,
                                        SLogicVectorBase*& out) const {
    const uint64_t index = PairIndex(a, b);
    if (index >= pairs.size() || points.empty()) return 0;
    const STilePathPair& pair = pairs[index];
    if (a > b) {
        for (uint32_t i = pair.first; i < pair.end && count < maxPoints; ++i, ++count) *out++ = points[i];
    } else {
        // Counts down with i - 1 as the index, so a run starting at 0 ends without the unsigned i
        // wrapping.
        for (uint32_t i = pair.end; i > pair.first && count < maxPoints; --i, ++count) *out++ = points[i - 1];
    }
    return 1;
}

// An empty run is how a table says that there is no way between two polygons.
bool STilePathTable::IsConnected(uint32_t a, uint32_t b) const {
    const uint64_t index = PairIndex(a, b);
    return index < pairs.size() && pairs[index].first != pairs[index].end;
}

uint32_t STilePathTable::GetMemUsed() const {
    // The element sizes are written out as numbers and do not follow a change of the structures.
    uint64_t used = 600 + 4 * pairs.size() + 12 * points.size();
    for (const STilePathNeighbour& n : neighbours) used += 12 * n.pairs.size() + 24 * n.steps.size();
    return static_cast<uint32_t>(used);
}

void STilePathTable::Clear() {
    *this = STilePathTable{};
}

// Masks are cleared along with the tables so that TableFor cannot pick one that is gone; a second
// call does nothing more.
void SDTNavMesh::FreePathTables() {
    for (uint32_t t = 0; t < kNavPathTables; ++t) {
        delete[] m_PathTables[t];
        m_PathTables[t] = nullptr;
        m_PathMasks[t] = 0;
    }
}

const STilePathTable* SDTNavMesh::GetPathTable(uint32_t t, uint32_t tileIndex) const {
    if (t >= kNavPathTables || !m_PathTables[t] || tileIndex >= static_cast<uint32_t>(m_MaxTiles))
        return nullptr;
    return &m_PathTables[t][tileIndex];
}

// Reads one tile's record and checks the stored ranges and step tiles here, because the path
// functions index with them unchecked. On false the record may be half filled, and LoadFindPath
// then drops the tables.
bool SDTNavMesh::ReadPathRecord(SNavFileReader& in, uint32_t table) {
    int32_t x = 0, y = 0;
    uint32_t carried = 0, pairCount = 0, pointCount = 0;
    if (!in.ReadI32(x) || !in.ReadI32(y) || !in.ReadU32(carried) || !in.ReadU32(pairCount) ||
        !in.ReadU32(pointCount))
        return false;
    const SDTMeshTile* tile = GetTileAt(x, y);
    // The tile must already be in the mesh, so tiles are loaded before path tables.
    if (!tile) return false;
    // Records are placed by the tile's slot in m_Tiles, not by their order in the file.
    STilePathTable& rec = m_PathTables[table][tile - m_Tiles];
    rec.Clear();
    rec.carried = carried;
    if (!ReadVector(in, rec.pairs, pairCount) || !ReadVector(in, rec.points, pointCount)) return false;
    for (const STilePathPair& pair : rec.pairs) {
        if (pair.first > pair.end || pair.end > pointCount) return false;
    }
    // The counts of the neighbours come together ahead of their data, pairs at 2k and steps at 2k
    // + 1.
    uint32_t counts[kNavPathNeighbours * 2];
    if (!ReadArray(in, counts, kNavPathNeighbours * 2, 4)) return false;
    for (uint32_t k = 0; k < kNavPathNeighbours; ++k) {
        STilePathNeighbour& n = rec.neighbours[k];
        const uint32_t stepCount = counts[2 * k + 1];
        if (!ReadVector(in, n.pairs, counts[2 * k]) || !ReadVector(in, n.steps, stepCount)) return false;
        for (const STToTPair& g : n.pairs) {
            if (g.firstStep > g.endStep || g.endStep > stepCount) return false;
        }
        for (const STilePath& s : n.steps) {
            if (s.tile >= static_cast<uint32_t>(m_MaxTiles) || !m_Tiles[s.tile].header) return false;
        }
    }
    return true;
}

// Loads the tables as a whole or not at all: a failure after allocation frees whatever was read.
int32_t SDTNavMesh::LoadFindPath(const char* path) {
    // Whatever happens, the tables of an earlier load are gone.
    FreePathTables();
    if (!m_Initialized || m_MaxTiles <= 0 || !path) return 0;
    SNavFileReader in;
    if (!in.Open(path, nullptr, 0)) return 0;
    SNavFileHeader header;
    if (!in.Read(&header, sizeof(header))) return 0;
    if (header.magic != kNavFileMagic || header.version > kNavFileVersion || header.tileCount < 0) return 0;
    uint32_t tables = 0;
    uint32_t masks[kNavPathTables];
    // The file stores kNavPathTables masks even when it holds fewer tables, so the full array is
    // read.
    if (!in.ReadU32(tables) || !in.Read(masks, sizeof(masks)) || tables > kNavPathTables) return 0;
    // One record per loaded tile and table, each with at least its fixed fields.
    const uint32_t tiles = static_cast<uint32_t>(header.tileCount);
    // Refuses counts the file cannot hold before the tables are allocated.
    if (tiles > static_cast<uint32_t>(m_MaxTiles) || (tiles > 0 && tables == 0) ||
        !in.Fits(uint64_t{tiles} * tables, kPathRecordMin))
        return 0;
    // A mask whose table is not in the file selects nothing.
    for (uint32_t t = 0; t < tables; ++t) {
        m_PathMasks[t] = masks[t];
        // Sized by tile slots, not by the file's tile count; a slot without a record stays empty
        // and so connects nothing.
        m_PathTables[t] = new (std::nothrow) STilePathTable[m_MaxTiles];
        if (!m_PathTables[t]) {
            FreePathTables();
            return 0;
        }
    }
    // Records are grouped by tile: the first tile's for each table, then the next tile's.
    for (int32_t g = 0; g < header.tileCount; ++g) {
        for (uint32_t t = 0; t < tables; ++t) {
            if (!ReadPathRecord(in, t)) {
                FreePathTables();
                return 0;
            }
        }
    }
    return 1;
}

// The first table whose mask meets mask; -1 when none is loaded for it.
static int32_t TableFor(const SDTNavMesh& mesh, uint32_t mask) {
    if (mask == 0) return -1;
    for (uint32_t t = 0; t < kNavPathTables; ++t) {
        // The first mask that matches decides; if its table is missing, later ones are not tried.
        if (mesh.GetPathTableMask(t) & mask) return mesh.GetPathTable(t, 0) ? static_cast<int32_t>(t) : -1;
    }
    return -1;
}

// Joins stored runs into one path: from the start polygon to a gate, through the gate's steps,
// then on to the end polygon. Tiles farther apart than kNavPathReach in either direction give 0.
uint32_t SDTNavMesh::FindPath(uint32_t startRef, uint32_t endRef, uint32_t mask, uint32_t maxPoints,
                              SLogicVectorBase* out) const {
    const int32_t t = TableFor(*this, mask);
    uint32_t a = 0, b = 0;
    const SDTMeshTile* startTile = GetTileByPolyRef(startRef, &a);
    const SDTMeshTile* endTile = GetTileByPolyRef(endRef, &b);
    if (t < 0 || !startTile || !endTile || !out) return 0;
    const STilePathTable& from = m_PathTables[t][startTile - m_Tiles];
    const STilePathTable& to = m_PathTables[t][endTile - m_Tiles];
    // The tile offset is shifted to run from 0 to twice the reach. If the reach were 2, a tile one
    // further in x would give dx 3 and dy 2, hence neighbour entry 3 * 5 + 2 = 17.
    const int64_t dx = int64_t{endTile->header->x} + kNavPathReach - startTile->header->x;
    const int64_t dy = int64_t{endTile->header->y} + kNavPathReach - startTile->header->y;
    uint32_t count = 0;
    if (dx == kNavPathReach && dy == kNavPathReach) {
        from.GetTilePolyPath(a, b, maxPoints, count, out);
        return count;
    }
    if (dx < 0 || dx > 2 * kNavPathReach || dy < 0 || dy > 2 * kNavPathReach) return 0;
    const STilePathNeighbour& entry = from.neighbours[dx * (2 * kNavPathReach + 1) + dy];
    const uint32_t polyMask = (1u << m_PolyBits) - 1;
    const STToTPair* gate = nullptr;
    // The first gate connected on both sides is taken, so the order in the file decides, not the
    // length of the way.
    for (const STToTPair& g : entry.pairs) {
        if (from.IsConnected(a, g.startPoly & polyMask) && to.IsConnected(b, g.endPoly & polyMask)) {
            gate = &g;
            break;
        }
    }
    if (!gate) return 0;
    const uint32_t gateStart = gate->startPoly & polyMask, gateEnd = gate->endPoly & polyMask;
    if (a != gateStart) {
        const uint32_t before = count;
        from.GetTilePolyPath(a, gateStart, maxPoints, count, out);
        // The last point of this leg lies in the gate polygon, where the next run begins. Stepping
        // back lets that run overwrite it: 4 points become 3 and the fourth slot is reused.
        if (count > before) {
            --count;
            --out;
        }
    }
    for (uint32_t s = gate->firstStep; s < gate->endStep; ++s) {
        const STilePath& seg = entry.steps[s];
        m_PathTables[t][seg.tile].GetTilePolyPath(seg.entryPoly & polyMask, seg.exitPoly & polyMask,
                                                  maxPoints, count, out);
        // The crossing point goes between two steps, not after the last one, which already ends in
        // the gate's end polygon.
        if (s + 1 < gate->endStep && count < maxPoints) {
            *out++ = seg.point;
            ++count;
        }
    }
    if (gateEnd != b) {
        if (count > 0) {
            --count;
            --out;
        }
        to.GetTilePolyPath(gateEnd, b, maxPoints, count, out);
    }
    return count;
}

uint32_t SDTNavMesh::FindNearPathPoint(const int32_t* center, const int32_t* extents, uint32_t mask,
                                       SLogicVectorBase* out) const {
    const int32_t t = TableFor(*this, mask);
    if (t < 0) return 0;
    uint32_t polys[kNearPathPolys];
    const int32_t n = QueryPolygons(center, extents, mask, polys, kNearPathPolys);
    // The stored points are in logic space, so the centre is brought there before distances are
    // compared.
    const int32_t logic[3] = {Sub32(center[0], m_Orig[0]), Sub32(m_MapMax[2], center[2]),
                              Sub32(center[1], m_Orig[1])};
    uint32_t best = 0;
    int32_t bestDist = kNearPathFar;
    for (int32_t k = 0; k < n; ++k) {
        uint32_t ip = 0;
        const SDTMeshTile* tile = GetTileByPolyRef(polys[k], &ip);
        if (!tile) continue;
        const STilePathTable& rec = m_PathTables[t][tile - m_Tiles];
        // A polygon's run to itself holds its own points; without one the table does not know the
        // polygon.
        if (!rec.IsConnected(ip, ip)) continue;
        SLogicVectorBase p;
        // The call below advances the pointer it is given, so it gets one of its own. With equal
        // indices the run is read from its end, so the limit of 1 yields its last point.
        SLogicVectorBase* at = &p;
        uint32_t count = 0;
        rec.GetTilePolyPath(ip, ip, 1, count, at);
        if (count == 0) continue;
        const int32_t q[3] = {p.x, p.y, p.z};
        const int32_t d = Vdist(q, logic);
        // On equal distances the earlier polygon stays. out is written on each improvement and
        // left alone when nothing is found.
        if (d < bestDist) {
            bestDist = d;
            best = polys[k];
            if (out) *out = p;
        }
    }
    return best;
}
