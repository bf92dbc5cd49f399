/*
 * Draws a navigation mesh for inspection by emitting coloured points, lines, triangles and boxes
 * into an SDUDebugDraw target. The public functions check their pointers, choose tiles, cubes or
 * objects by option, range or name, and pass tiles and cubes in range to the helpers of the
 * unnamed namespace. Integer mesh data goes to the target as integers or through ToReal, while
 * float input in host coordinates is first brought back to real-world floats, because Vertex
 * applies the world scale itself. Polygon borders come from a trace kept in each tile: the first
 * boundary pass over a tile builds it and later passes replay it.
 */
#include "navbuild/zor_navdtdebugdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "nav/zor_dcollision.h"
#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "navbuild/zor_naveditorhelper.h"

namespace {

// Alpha sits in the top byte of each colour. The closed-list colours share their lower three
// bytes, so a connection differs from a polygon only in being denser: alpha 0xdc against 0x40.
constexpr unsigned int kPolyColour = 0x40c0c0ffu;
constexpr unsigned int kFlaggedPolyColour = 0x400070ffu;
constexpr unsigned int kClosedPolyColour = 0x40ffc400u;
constexpr unsigned int kInnerEdgeColour = 0x20003040u;
constexpr unsigned int kLinkedBorderColour = 0x40ffffffu;
constexpr unsigned int kOpenBorderColour = 0x80000000u;
constexpr unsigned int kOuterEdgeColour = 0xdc0000ffu;
constexpr unsigned int kTileVertColour = 0xc4000000u;
constexpr unsigned int kClosedConColour = 0xdcffc400u;
constexpr unsigned int kConEndColour = 0xc4003040u;
constexpr unsigned int kBVColour = 0x80ffffffu;
constexpr unsigned int kTriColour = 0x40ffffffu;
// A fraction of the distance between the two ends: a connection 8 long arcs 2 high.
constexpr float kArcHeight = 0.25f;
constexpr float kArrowSize = 0.6f;
// An integer unit is 0.01 of a real-world unit, so 10 lifts the start circle by 0.1 and a post of
// 20 stands 0.2 high.
constexpr int32_t kConStartLift = 10;  // integer units
constexpr int32_t kConPostHeight = 20;
// Being squared, it admits points closer than 0.01 to the line.
constexpr float kEdgeOnLine = 0.0001f;  // squared real-world distance

// The polygon type is held in the top two bits of areaAndType and the value 1 there marks an
// off-mesh connection: 0x45 & 0xc0 gives 0x40, while 0x05 gives 0 and is ground.
bool IsOffMesh(const SDTPoly& p) {
    return (p.areaAndType & 0xc0) == 0x40;
}

void ToReal(const int32_t* p, float* out) {
    VcopyItoF(out, p);
}

// False without a pool or when the pool has no node for ref, so callers may pass a null pool and
// simply get the ordinary colours.
bool InClosedList(const SDTNodePool* pool, uint32_t ref) {
    const SDTNode* n = pool ? pool->FindNode(ref) : nullptr;
    return n && (n->flags & SDTNode::kNodeClosed) != 0;
}

// Whether polygon i of tile has a link leaving through edge.
bool HasLinkOnEdge(const SDTMeshTile& tile, const SDTPoly& poly, uint8_t edge) {
    const int32_t maxLinks = tile.header->maxLinkCount;
    // The walk takes at most maxLinkCount steps, so a chain that loops back on itself still ends.
    int32_t guard = maxLinks;
    for (uint32_t k = poly.firstLink; k != kNavNullLink && guard-- > 0; k = tile.links[k].next) {
        // An index outside the link array ends the walk before links[k] is read.
        if (k >= static_cast<uint32_t>(maxLinks)) break;
        if (tile.links[k].edge == edge) return true;
    }
    return false;
}

// A drawing target. The plain collector is called through its own members, without the
// virtual dispatch, as a tile pass hands every vertex to them; any other target through
// its overrides.
template <bool Plain>
struct STarget {
    SDUDebugDraw* dd;
    void Vertex(const int* p, unsigned int col) const {
        if constexpr (Plain)
            dd->SDUDebugDraw::Vertex(p, col);
        else
            dd->Vertex(p, col);
    }
    void Vertex(const float* p, unsigned int col) const {
        if constexpr (Plain)
            dd->SDUDebugDraw::Vertex(p, col);
        else
            dd->Vertex(p, col);
    }
};

// The dynamic type is compared exactly, so an SDUDisplayList or any other derived class takes the
// second branch and its overrides run. The body is a generic lambda compiled once for each kind of
// target. dd must not be null: typeid of a dereferenced null pointer throws std::bad_typeid.
template <typename Body>
void WithTarget(SDUDebugDraw* dd, Body&& body) {
    if (typeid(*dd) == typeid(SDUDebugDraw))
        body(STarget<true>{dd});
    else
        body(STarget<false>{dd});
}

// The detail triangles of ground polygon i, three integer vertices each.
template <typename Target>
void AppendDetailTris(Target out, const SDTMeshTile& tile, uint32_t i, unsigned int col) {
    // Detail meshes are indexed by polygon number, so a polygon at or past their count has no
    // entry to read and adds nothing.
    if (static_cast<int32_t>(i) >= tile.header->detailMeshCount) return;
    const SDTPoly& p = tile.polys[i];
    const SDTPolyDetail& d = tile.detailMeshes[i];
    for (uint32_t j = 0; j < d.triCount; ++j) {
        // Each detail triangle takes four bytes: three corner indices and then its edge flags.
        // With triBase 10 and j 2 the triangle starts at byte 48.
        const uint8_t* t = &tile.detailTris[(d.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) out.Vertex(SNavDetailVert(tile, p, d, t[k]), col);
    }
}

// Uses the virtual Vertex for every target, which gives the same vertices for the plain collector
// too. Callers open the triangle batch themselves.
void AppendDetailTris(SDUDebugDraw* dd, const SDTMeshTile& tile, uint32_t i, unsigned int col) {
    AppendDetailTris(STarget<false>{dd}, tile, i, col);
}

// The detail vertices of one polygon in real-world floats, each with the polygon edges on
// whose line (within kEdgeOnLine) it lies: a detail edge traces polygon edge j when both
// its ends lie on the line of j.
struct SPolyOutline {
    // A byte reaches 255 at most, so 256 slots hold every corner a detail triangle can name.
    static constexpr int kMaxVerts = 256;  // detail corner indices are bytes
    float v[kMaxVerts][3];
    uint32_t onEdge[kMaxVerts];  // bit j: on the line of edge j
    int count = 0;               // detail corners measured; a corner beyond lies on no edge

    // An empty mask for an unmeasured corner also keeps its uninitialised slot from being read.
    uint32_t EdgesOf(uint8_t corner) const { return corner < count ? onEdge[corner] : 0; }
};

// Fills out for one ground polygon in three steps: convert the corners, prepare each polygon edge,
// then test every corner against every edge. Heights are ignored, so a detail vertex raised above
// a straight edge still counts as lying on it. The test is against the endless line, not the
// segment between the two polygon vertices.
void MeasureOutline(const SDTMeshTile& tile, const SDTPoly& p, const SDTPolyDetail& d, SPolyOutline& out) {
    // The bound keeps the per-edge arrays within their size, and the count of corners within the
    // outline's slots.
    const int nj = std::min(int{p.vertCount}, kNavVertsPerPoly);
    const int count = std::min(SPolyOutline::kMaxVerts, nj + int{d.vertCount});
    // Detail corners below the vertex count are the polygon's own vertices, in order.
    for (int idx = 0; idx < count; ++idx)
        ToReal(SNavDetailVert(tile, p, d, static_cast<uint8_t>(idx)), out.v[idx]);
    // Per edge: its start and direction on the ground plane, and the direction's squared length.
    float from[kNavVertsPerPoly][2], dir[kNavVertsPerPoly][2], len2[kNavVertsPerPoly];
    for (int j = 0; j < nj; ++j) {
        const float* a = out.v[j];
        // The modulo closes the polygon: the last edge runs back to vertex 0.
        const float* b = out.v[(j + 1) % nj];
        from[j][0] = a[0];
        from[j][1] = a[2];
        dir[j][0] = b[0] - a[0];
        dir[j][1] = b[2] - a[2];
        len2[j] = dir[j][0] * dir[j][0] + dir[j][1] * dir[j][1];
    }
    for (int idx = 0; idx < count; ++idx) {
        const float* v = out.v[idx];
        uint32_t mask = 0;
        for (int j = 0; j < nj; ++j) {
            // The squared distance to the line, |dir x (v - from)|^2 / |dir|^2, compared
            // without the division; a point edge measures the distance to its point.
            const float dx = v[0] - from[j][0], dz = v[2] - from[j][1];
            // For an edge from (0, 0) to (2, 0) and a corner at (1, 0.005), cross is 0.01. Its
            // square 0.0001 is below 0.0001 * 4, so the corner is on the line.
            const float cross = dir[j][0] * dz - dir[j][1] * dx;
            const bool on =
                len2[j] != 0.0f ? cross * cross < kEdgeOnLine * len2[j] : dx * dx + dz * dz < kEdgeOnLine;
            // A polygon vertex normally carries the bits of both edges that meet in it: vertex 1
            // of a quad gets bits 0 and 1.
            if (on) mask |= 1u << j;
        }
        out.onEdge[idx] = mask;
    }
    out.count = count;
}

// The tile's polygon edges traced along its detail mesh, made on first use: a marked detail
// edge (edge-flag bits not both 0; the edges of each triangle in the order m = 2, 0, 1)
// traces polygon edge j when both its ends lie on the line of j.
const SDTTileDrawEdges& TracedEdges(const SDTMeshTile& tile) {
    SDTTileDrawEdges& out = tile.drawEdges;
    // A finished trace holds at least the closing offset, even for a tile without polygons, so an
    // empty first means that none has been made.
    if (!out.first.empty()) return out;
    const SDTMeshHeader& h = *tile.header;
    const int32_t polys = std::max(h.polyCount, 0);
    // One offset per polygon edge slot plus a closing one: the floats of slot e run from first[e]
    // up to first[e + 1], six for each segment.
    out.first.assign(static_cast<size_t>(polys) * kNavVertsPerPoly + 1, 0);
    SPolyOutline outline;
    struct STrace {
        uint8_t a, b;
        uint32_t edges;
    };
    std::vector<STrace> traces;
    for (int32_t i = 0; i < polys; ++i) {
        const SDTPoly& p = tile.polys[i];
        const size_t base = static_cast<size_t>(i) * kNavVertsPerPoly;
        traces.clear();
        // Off-mesh polygons and those without a detail mesh leave traces empty, but still pass
        // through the slot loop below and get empty ranges.
        if (i < h.detailMeshCount && !IsOffMesh(p)) {
            const SDTPolyDetail& d = tile.detailMeshes[i];
            MeasureOutline(tile, p, d, outline);
            for (uint32_t k = 0; k < d.triCount; ++k) {
                const uint8_t* t = &tile.detailTris[(d.triBase + k) * 4];
                for (int m : {2, 0, 1}) {
                    // Each triangle edge has two flag bits, at position m * 2, and runs from
                    // corner m to the next one. A flag byte of 0x10 marks only m = 2, the edge
                    // from corner 2 back to corner 0.
                    if (((t[3] >> (m * 2)) & 3) == 0) continue;
                    const uint8_t a = t[m], b = t[(m + 1) % 3];
                    // Both ends must share a line: masks 0b0011 and 0b0010 leave 0b0010, a segment
                    // of edge 1. Two corners on different edges leave 0, so a segment crossing the
                    // polygon is dropped.
                    const uint32_t edges = outline.EdgesOf(a) & outline.EdgesOf(b);
                    if (edges) traces.push_back(STrace{a, b, edges});
                }
            }
        }
        // All slots are written, also those past the polygon's own vertex count, so that the
        // offsets never decrease and each range can end at the next slot's start. A segment whose
        // mask has several bits is stored once under each of those edges.
        for (int j = 0; j < kNavVertsPerPoly; ++j) {
            out.first[base + j] = static_cast<uint32_t>(out.segs.size());
            for (const STrace& t : traces) {
                if (!(t.edges & (1u << j))) continue;
                out.segs.insert(out.segs.end(), outline.v[t.a], outline.v[t.a] + 3);
                out.segs.insert(out.segs.end(), outline.v[t.b], outline.v[t.b] + 3);
            }
        }
    }
    out.first.back() = static_cast<uint32_t>(out.segs.size());
    return out;
}

void AppendConArc(SDUDebugDraw* dd, const SDTOffMeshConnection& con, unsigned int col) {
    float a[3], b[3];
    ToReal(&con.pos[0], a);
    ToReal(&con.pos[3], b);
    // The arrow at the end is always drawn; bit 0 of the flags adds one at the start.
    SDUAppendArc(dd, a[0], a[1], a[2], b[0], b[1], b[2], kArcHeight, (con.flags & 1) ? kArrowSize : 0.0f,
                 kArrowSize, col);
}

// Draws, for each connection polygon, its arc, a short post at both ends, and for each linked end
// a circle and a line from the polygon's vertex to the connection's end point. An end without a
// link therefore shows no circle.
void DrawOffMeshCons(SDUDebugDraw* dd, const SDTNavMesh& mesh, const SDTMeshTile& tile, uint8_t meshOptions,
                     const SDTNodePool* closed) {
    const SDTMeshHeader& h = *tile.header;
    const uint32_t base = mesh.GetTilePolyRefBase(&tile);
    dd->Begin(SDU_DRAW_LINES, 2.0f);
    for (int32_t i = 0; i < h.polyCount; ++i) {
        const SDTPoly& p = tile.polys[i];
        // Connection polygons are numbered from offMeshBase: with a base of 120, polygon 123 uses
        // connection 3. An index outside the connection array is skipped.
        const int32_t ci = i - h.offMeshBase;
        if (!IsOffMesh(p) || ci < 0 || ci >= h.offMeshConCount) continue;
        const SDTOffMeshConnection& con = tile.offMeshCons[ci];
        const unsigned int col =
            (meshOptions & kNavDrawClosedList) && InClosedList(closed, base | uint32_t(i))
                ? kClosedConColour
                : SDUDarkenCol(SDUIntToCol(p.GetArea(), 0xdc));
        const int32_t* va = &tile.verts[p.verts[0] * 3];
        const int32_t* vb = &tile.verts[p.verts[1] * 3];
        // Edge 0 stands for the start of the connection and edge 1 for its end, matching the two
        // vertices of the polygon.
        if (HasLinkOnEdge(tile, p, 0)) {
            dd->Vertex(va, col);
            dd->Vertex(&con.pos[0], col);
            SDUAppendCircle(dd, con.pos[0], con.pos[1] + kConStartLift, con.pos[2], con.rad, kConEndColour);
        }
        if (HasLinkOnEdge(tile, p, 1)) {
            dd->Vertex(vb, col);
            dd->Vertex(&con.pos[3], col);
            SDUAppendCircle(dd, con.pos[3], con.pos[4], con.pos[5], con.rad, kConEndColour);
        }
        // pos holds the start at 0 to 2 and the end at 3 to 5, so e takes the values 0 and 3.
        for (int e = 0; e < 6; e += 3) {
            dd->Vertex(con.pos[e], con.pos[e + 1], con.pos[e + 2], kConEndColour);
            dd->Vertex(con.pos[e], con.pos[e + 1] + kConPostHeight, con.pos[e + 2], kConEndColour);
        }
        AppendConArc(dd, con, col);
    }
    dd->End();
}

// Draws one tile in layers: filled polygons, inner edges, outer edges, connections if asked for,
// and vertices last. Depth writes are off throughout and switched on again at the end. The tile
// must have a header, which the caller checks.
void DrawTile(SDUDebugDraw* dd, const SDTNavMesh& mesh, const SDTMeshTile& tile, uint8_t meshOptions,
              const SDTNodePool* closed) {
    const SDTMeshHeader& h = *tile.header;
    const uint32_t base = mesh.GetTilePolyRefBase(&tile);
    dd->DepthMask(0);
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    WithTarget(dd, [&](auto out) {
        for (int32_t i = 0; i < h.polyCount; ++i) {
            const SDTPoly& p = tile.polys[i];
            if (IsOffMesh(p)) continue;
            unsigned int col = p.flags == 0 ? kPolyColour : kFlaggedPolyColour;
            // The closed list overrides the colour chosen from the flags. The reference looked up
            // is the tile's base combined with the polygon index.
            if ((meshOptions & kNavDrawClosedList) && InClosedList(closed, base | uint32_t(i)))
                col = kClosedPolyColour;
            AppendDetailTris(out, tile, static_cast<uint32_t>(i), col);
        }
    });
    dd->End();
    // The inner pass chooses a colour for each edge itself; the colour given here does not appear.
    drawPolyBoundaries(dd, &tile, 0x2000ff00u, 1.5f, 1);
    drawPolyBoundaries(dd, &tile, kOuterEdgeColour, 2.5f, 0);
    if (meshOptions & kNavDrawOffMeshCons) DrawOffMeshCons(dd, mesh, tile, meshOptions, closed);
    dd->Begin(SDU_DRAW_POINTS, 3.0f);
    WithTarget(dd, [&](auto out) {
        for (int32_t i = 0; i < h.vertCount; ++i) out.Vertex(&tile.verts[i * 3], kTileVertColour);
    });
    dd->End();
    dd->DepthMask(1);
}

void DrawCubeBricks(SDUDebugDraw* dd, const SDTNavMesh& mesh, const SDTNavMeshCube& cube, unsigned int mask) {
    int32_t min[3], max[3];
    // The box's minimum corner is the origin of the brick grid; brick (x, y, z) starts s units
    // further along each axis per step.
    cube.GetBox(min, max, &mesh);
    const int32_t n = SDTNavMeshCube::GetCubeSize(), s = SDTNavMeshCube::GetBrickSize();
    dd->Begin(SDU_DRAW_QUADS, 1.0f);
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            for (int32_t z = 0; z < n; ++z) {
                const uint32_t flags = cube.GetBrickFlag(x, y, z, &mesh);
                // The mask only decides whether a brick is drawn; its colour comes from all its
                // flags. Flags 0b101 under mask 0b100 are drawn in the colour of bit 0.
                if ((flags & mask) == 0) continue;
                unsigned int fcol[6];
                const unsigned int c = SDUDebugDrawGetDrawColor(flags);
                SDUCalcBoxColors(fcol, c, c);
                SDUDebugDrawBox(dd, min[0] + s * x, min[1] + s * y, min[2] + s * z, min[0] + s * (x + 1),
                                min[1] + s * (y + 1), min[2] + s * (z + 1), fcol);
            }
        }
    }
    dd->End();
}

}  // namespace

// The lowest set bit decides: flag 6 has bits 1 and 2 and takes the colour of bit 1. Bits from 6
// upwards share one colour.
unsigned int SDUDebugDrawGetDrawColor(unsigned int flag) {
    static constexpr unsigned int kByBit[6] = {0x80ffffffu, 0x80ffff00u, 0x800000ffu,
                                               0x80ff0000u, 0x8000ff00u, 0x80ff80ffu};
    // Zero is handled first because __builtin_ctz(0) is undefined.
    if (flag == 0) return 0x40ffffffu;
    const int bit = __builtin_ctz(flag);
    return bit < 6 ? kByBit[bit] : 0x800080ffu;
}

// Squared distance on the x-z plane from pt to the endless line through p and q; t is not clamped
// to the segment. For pt (1, 3), p (0, 0) and q (4, 0), t is 4 / 16 = 0.25, the foot is (1, 0) and
// the result is 9.
float distancePtLine2d(const float* pt, const float* p, const float* q) {
    const float pqx = q[0] - p[0], pqz = q[2] - p[2];
    float dx = pt[0] - p[0], dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    float t = pqx * dx + pqz * dz;
    // When p and q coincide t is already 0, so skipping the division gives the distance to p.
    if (d != 0.0f) t /= d;
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

// Draws one class of edges per call. With inner set, these are the edges that have a neighbour,
// each coloured by its kind; otherwise those with none, in col. Returns the number of tile-border
// edges that have a link, which is 0 in the outer pass and on missing input.
int drawPolyBoundaries(SDUDebugDraw* dd, const SDTMeshTile* tile, unsigned int col, float lineWidth,
                       unsigned int inner) {
    if (!dd || !tile || !tile->header) return 0;
    const SDTMeshHeader& h = *tile->header;
    const SDTTileDrawEdges& traced = TracedEdges(*tile);
    int linked = 0;
    dd->Begin(SDU_DRAW_LINES, lineWidth);
    WithTarget(dd, [&](auto out) {
        for (int32_t i = 0; i < h.polyCount && i < h.detailMeshCount; ++i) {
            const SDTPoly& p = tile->polys[i];
            if (IsOffMesh(p)) continue;
            for (int j = 0, nj = std::min(int{p.vertCount}, kNavVertsPerPoly); j < nj; ++j) {
                unsigned int c = col;
                if (inner) {
                    if (p.neis[j] == 0) continue;
                    // kNavExtLink marks an edge on the tile's border. Whether the next tile is
                    // really connected there shows only in the polygon's links, hence the search.
                    if (p.neis[j] & kNavExtLink) {
                        const bool has = HasLinkOnEdge(*tile, p, static_cast<uint8_t>(j));
                        linked += has ? 1 : 0;
                        c = has ? kLinkedBorderColour : kOpenBorderColour;
                    } else {
                        c = kInnerEdgeColour;
                    }
                } else if (p.neis[j] != 0) {
                    continue;
                }
                const size_t e = static_cast<size_t>(i) * kNavVertsPerPoly + j;
                // A range from 12 to 24 holds two segments. The trace is in real-world floats, so
                // the float form of Vertex is the one called.
                for (uint32_t k = traced.first[e]; k < traced.first[e + 1]; k += 6) {
                    out.Vertex(&traced.segs[k], c);
                    out.Vertex(&traced.segs[k + 3], c);
                }
            }
        }
    });
    dd->End();
    return linked;
}

// Draws the tiles and brick cubes near centre, as drawOptions selects. The closed list is used
// only when meshOptions asks for it, and may be null.
void SDUDebugDrawNavMesh(SDUDebugDraw* dd, const SDTNavMesh* mesh, uint8_t meshOptions,
                         unsigned int drawOptions, unsigned int brickMask, const float* centre, float range,
                         const SDTNodePool* closed) {
    if (!dd || !mesh || !centre) return;
    float c[3];
    // Centre and range are converted once, to the same real-world units that ItoF gives for the
    // tile boxes.
    TansToRealWorl(c, centre);
    const float r = TansToRealWorl(range);
    if (drawOptions & kNavDrawTiles) {
        for (int32_t i = 0; i < mesh->GetMaxTiles(); ++i) {
            const SDTMeshTile* tile = mesh->GetTile(i);
            if (!tile->header) continue;
            const float mx = (ItoF(tile->header->bmin[0]) + ItoF(tile->header->bmax[0])) * 0.5f;
            const float mz = (ItoF(tile->header->bmin[2]) + ItoF(tile->header->bmax[2])) * 0.5f;
            const float dx = mx - c[0], dz = mz - c[2];
            // The distance is measured on the ground plane to the middle of the tile's box, so a
            // tile that only reaches into the range with its rim is left out. The comparison is
            // strict: a range of 0 draws nothing.
            if (SNavSqrt(dx * dx + dz * dz) < r) DrawTile(dd, *mesh, *tile, meshOptions, closed);
        }
    }
    if (drawOptions & kNavDrawBricks) {
        for (int32_t i = 0; i < mesh->GetMaxCubes(); ++i) {
            const SDTNavMeshCube* cube = mesh->GetCube(static_cast<uint32_t>(i));
            // Draws a cube only if the mesh finds this very slot under its coordinates; a slot
            // that the lookup does not return is passed over.
            if (!cube->brickData || mesh->GetCubeAt(cube->x, cube->y, cube->z) != cube) continue;
            int32_t mid[3];
            cube->GetBoxCenter(mid, mesh);
            float m[3];
            ToReal(mid, m);
            const float d = SNavSqrt((m[0] - c[0]) * (m[0] - c[0]) + (m[1] - c[1]) * (m[1] - c[1]) +
                                     (m[2] - c[2]) * (m[2] - c[2]));
            // Cubes are measured in three dimensions, height included, and kNavDrawCubeRange
            // limits them even when range is larger.
            if (d < r && d < kNavDrawCubeRange) DrawCubeBricks(dd, *mesh, *cube, brickMask);
        }
    }
}

void SDUDebugDrawNavMeshPoly(SDUDebugDraw* dd, const SDTNavMesh* mesh, unsigned int ref, unsigned int col) {
    if (!dd || !mesh) return;
    uint32_t ip = 0;
    const SDTMeshTile* tile = mesh->GetTileByPolyRef(ref, &ip);
    if (!tile) return;
    // The caller's alpha is replaced: 0xff112233 becomes 0x40112233.
    const unsigned int c = (col & 0x00ffffffu) | 0x40000000u;
    const SDTPoly& p = tile->polys[ip];
    // Set after the last early return, so each call that switches depth writes off also switches
    // them on again.
    dd->DepthMask(0);
    if (IsOffMesh(p)) {
        dd->Begin(SDU_DRAW_LINES, 2.0f);
        const int32_t ci = static_cast<int32_t>(ip) - tile->header->offMeshBase;
        if (ci >= 0 && ci < tile->header->offMeshConCount) AppendConArc(dd, tile->offMeshCons[ci], c);
    } else {
        dd->Begin(SDU_DRAW_TRIS, 1.0f);
        AppendDetailTris(dd, *tile, ip, c);
    }
    dd->End();
    dd->DepthMask(1);
}

void SDUDebugDrawNavMeshBVTree(SDUDebugDraw* dd, const SDTNavMesh* mesh, unsigned int drawOptions) {
    if (!dd || !mesh || !(drawOptions & kNavDrawBVTree)) return;
    // Node bounds count cells from the tile's minimum corner. With a cellShift of 4 a cell is 16
    // units, so a bound of 5 in a tile starting at 1000 lies at 1080. The & 31 keeps the shift
    // count below the width of int.
    const int32_t q = 1 << (mesh->GetParams()->cellShift & 31);
    for (int32_t i = 0; i < mesh->GetMaxTiles(); ++i) {
        const SDTMeshTile* tile = mesh->GetTile(i);
        if (!tile->header) continue;
        const int32_t* b = tile->header->bmin;
        dd->Begin(SDU_DRAW_LINES, 1.0f);
        for (int32_t n = 0; n < tile->header->bvNodeCount; ++n) {
            const SDTBVNode& node = tile->bvTree[n];
            // As in Detour, a negative i belongs to an inner node, so only the boxes of leaves are
            // drawn.
            if (node.i < 0) continue;
            SDUAppendBoxWire(dd, b[0] + node.bmin[0] * q, b[1] + node.bmin[1] * q, b[2] + node.bmin[2] * q,
                             b[0] + node.bmax[0] * q, b[1] + node.bmax[1] * q, b[2] + node.bmax[2] * q,
                             kBVColour);
        }
        dd->End();
    }
}

void SDUDebugDrawAccTri(SDUDebugDraw* dd, const SDTNavMesh* mesh, const float* centre) {
    if (!dd || !mesh || !centre || !mesh->GetAccurateVerts() || !mesh->GetAccurateTris()) return;
    const float* verts = mesh->GetAccurateVerts();
    const uint32_t* tris = mesh->GetAccurateTris();
    const uint32_t nverts = mesh->GetAccurateVertCount();
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    for (uint32_t i = 0; i < mesh->GetAccurateTriCount(); ++i) {
        const uint32_t* t = &tris[i * 3];
        // The indices are tested before the first vertex goes out. A triangle is emitted whole or
        // not at all, which keeps the list in groups of three.
        if (t[0] >= nverts || t[1] >= nverts || t[2] >= nverts) continue;
        for (int k = 0; k < 3; ++k) {
            float v[3];
            // The accurate vertices are in host coordinates; converting them back here cancels the
            // scale that Vertex applies.
            TansToRealWorl(v, &verts[t[k] * 3]);
            dd->Vertex(v, kTriColour);
        }
    }
    dd->End();
}

// Tests each polygon of every tile by asking for a path from it to itself under pathFlag, and
// fills those for which the result is not 0. This runs one search per polygon, with no limit by
// range.
void SDUDebugDrawPathPoly(SDUDebugDraw* dd, const SDTNavMesh* mesh, unsigned int pathFlag) {
    if (!dd || !mesh || pathFlag == 0) return;
    const unsigned int col = SDUDebugDrawGetDrawColor(pathFlag);
    for (int32_t i = 0; i < mesh->GetMaxTiles(); ++i) {
        const SDTMeshTile* tile = mesh->GetTile(i);
        if (!tile->header) continue;
        const uint32_t base = mesh->GetTilePolyRefBase(tile);
        for (int32_t p = 0; p < tile->header->polyCount; ++p) {
            const uint32_t ref = base | static_cast<uint32_t>(p);
            SLogicVectorBase point;
            if (mesh->FindPath(ref, ref, pathFlag, 1, &point) == 0) continue;
            dd->Begin(SDU_DRAW_TRIS, 1.0f);
            AppendDetailTris(dd, *tile, static_cast<uint32_t>(p), col);
            dd->End();
        }
    }
}

// Draws the bricks of every dynamic collision object with this name; several may match.
void SDUDebugDrawNavDCollision(SDUDebugDraw* dd, std::string name, unsigned int mask) {
    if (!dd) return;
    for (uint32_t i = 0; i < SDTNavMesh::GetDCollisionCount(); ++i) {
        const SDCollision* o = SDTNavMesh::GetDCollision(i);
        if (!o || name != o->name) continue;
        const int32_t s = o->brickSize, k = o->brickShift & 31;
        const int32_t* lo = o->boxMin;
        // The loops below include n itself, so a last partial brick is covered: an extent of 40
        // with a shift of 4 gives 2, hence bricks 0, 1 and 2.
        const int32_t n[3] = {(o->boxMax[0] - lo[0]) >> k, (o->boxMax[1] - lo[1]) >> k,
                              (o->boxMax[2] - lo[2]) >> k};
        dd->Begin(SDU_DRAW_QUADS, 1.0f);
        for (int32_t x = 0; x <= n[0]; ++x) {
            for (int32_t y = 0; y <= n[1]; ++y) {
                for (int32_t z = 0; z <= n[2]; ++z) {
                    const uint32_t flags =
                        o->GetFlag(lo[0] + s / 2 + s * x, lo[1] + s / 2 + s * y, lo[2] + s / 2 + s * z) &
                        mask;
                    if (flags == 0) continue;
                    unsigned int fcol[6];
                    const unsigned int c = SDUDebugDrawGetDrawColor(flags);
                    SDUCalcBoxColors(fcol, c, c);
                    SDUDebugDrawBox(dd, lo[0] + s * x, lo[1] + s * y, lo[2] + s * z, lo[0] + s * (x + 1),
                                    lo[1] + s * (y + 1), lo[2] + s * (z + 1), fcol);
                }
            }
        }
        dd->End();
    }
}

void SDUDebugDrawNavCollisionMesh(SDUDebugDraw* dd, SNavEditorHelper* helper, std::string name) {
    if (!dd || !helper || name.empty()) return;
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    for (const SNavDCollisonMesh& m : helper->GetDCollisionMeshes()) {
        if (m.name != name) continue;
        // Three numbers make a vertex, and an incomplete one at the end is ignored. Adding to i
        // rather than subtracting from size() avoids unsigned wrap-around on an empty list.
        for (size_t i = 0; i + 3 <= m.verts.size(); i += 3) {
            // These vertices are stored as they are, without the world scale that Vertex would
            // apply.
            dd->AddVertexNoTrans(static_cast<float>(m.verts[i]), static_cast<float>(m.verts[i + 1]),
                                 static_cast<float>(m.verts[i + 2]), kTriColour);
        }
    }
    dd->End();
}
