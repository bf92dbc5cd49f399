// Triangulation, welding, merging, border-vertex removal and adjacency of the polygon mesh.
#include "navbuild/zor_navrcmesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "navbuild/zor_navrclog.h"

namespace {

// Turns contours into a mesh of convex polygons with at most nvp corners, and joins finished
// meshes into one. Each contour is cut into triangles by ear clipping, its corners are welded
// through a hash table shared by the whole mesh, and the triangles are merged greedily. Corners
// flagged as border vertices are then removed and their holes refilled. Links across edges come
// last, since the earlier steps move polygons and vertices. A polygon takes 2 * nvp slots in
// mesh.polys: its vertices, then one neighbour per edge, with kSRCMeshNullIdx in unused slots.
constexpr int kVertexBuckets = 4096;
constexpr uint32_t kHashX = 0x8DA6B343u, kHashZ = 0xCB1AB31Fu;
constexpr int kWeldHeight = 2;  // welded corners differ by at most this many cells
// The ear mark shares an int with the ring's vertex index: the top bit is the mark and the low 28
// bits are the index, so an index must be masked before use.
constexpr uint32_t kEarMark = 0x80000000u;
constexpr int kIndexMask = 0x0FFFFFFF;
constexpr int kMinPolyVerts = 3;
constexpr const char* kBuildStage = "rcBuildPolyMesh";
constexpr const char* kMergeStage = "rcMergePolyMeshes";
constexpr const char* kRemoveStage = "removeVertex";

// A scratch array freed on every road out; null when it cannot be allocated.
template <typename T>
std::unique_ptr<T[]> Scratch(size_t n) {
    // New elements are not initialised, so a caller must write them before reading.
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

// Integer predicates on the x/z plane; a and b are vertices of 4 ints or 3 shorts.
template <typename V>
int area2(const V* a, const V* b, const V* c) {
    // Twice the signed area of the triangle; y plays no part. With a (0, 0), b (1, 0) and c (0, 1)
    // as x and z it is 1; with c at (0, -1) it is -1.
    return (int{b[0]} - a[0]) * (int{c[2]} - a[2]) - (int{c[0]} - a[0]) * (int{b[2]} - a[2]);
}
// Strict: a point on the line is not left of it, which makes the merge test reject straight
// corners as well as reflex ones.
template <typename V>
bool left(const V* a, const V* b, const V* c) {
    return area2(a, b, c) < 0;
}
// Counts a point on the line too; inCone uses it to treat a straight corner like a convex one.
template <typename V>
bool leftOn(const V* a, const V* b, const V* c) {
    return area2(a, b, c) <= 0;
}
bool collinear(const int* a, const int* b, const int* c) {
    return area2(a, b, c) == 0;
}
// True only for a crossing inside both segments. Three points in line are turned down here, as
// touching and overlapping segments are left to between.
bool intersectProp(const int* a, const int* b, const int* c, const int* d) {
    if (collinear(a, b, c) || collinear(a, b, d) || collinear(c, d, a) || collinear(c, d, b)) return false;
    return (left(a, b, c) != left(a, b, d)) && (left(c, d, a) != left(c, d, b));
}
bool between(const int* a, const int* b, const int* c) {
    if (!collinear(a, b, c)) return false;
    // Compared on x unless the segment has constant x, where x would accept every point of the
    // line: for (2, 0) to (2, 5), only z tells (2, 3) from (2, 9).
    if (a[0] != b[0]) return (a[0] <= c[0] && c[0] <= b[0]) || (a[0] >= c[0] && c[0] >= b[0]);
    return (a[2] <= c[2] && c[2] <= b[2]) || (a[2] >= c[2] && c[2] >= b[2]);
}
bool intersect(const int* a, const int* b, const int* c, const int* d) {
    return intersectProp(a, b, c, d) || between(a, b, c) || between(a, b, d) || between(c, d, a) ||
           between(c, d, b);
}
// Height is ignored: corners stacked at the same x and z are one point for the diagonal tests.
bool Vequalrc(const int* a, const int* b) {
    return a[0] == b[0] && a[2] == b[2];
}

// Wraps by one place without a modulo, so i must already be in 0 to n - 1; Prev needs the same.
int Next(int i, int n) {
    return i + 1 < n ? i + 1 : 0;
}
int Prev(int i, int n) {
    return i - 1 >= 0 ? i - 1 : n - 1;
}
// i is a ring position, not a vertex number; the mask removes a possible ear mark before indexing.
const int* VertOf(const int* verts, const int* indices, int i) {
    return &verts[(indices[i] & kIndexMask) * 4];
}

// Tests the segment between ring positions i and j against the ring edges that have neither
// position as an end.
bool diagonalie(int i, int j, int n, const int* verts, const int* indices) {
    const int* d0 = VertOf(verts, indices, i);
    const int* d1 = VertOf(verts, indices, j);
    for (int k = 0; k < n; ++k) {
        const int k1 = Next(k, n);
        if (k == i || k1 == i || k == j || k1 == j) continue;
        const int* p0 = VertOf(verts, indices, k);
        const int* p1 = VertOf(verts, indices, k1);
        // A ring may pass one point at two positions. An edge meeting an end of the diagonal there
        // would count as touching and block a usable cut.
        if (Vequalrc(d0, p0) || Vequalrc(d1, p0) || Vequalrc(d0, p1) || Vequalrc(d1, p1)) continue;
        if (intersect(d0, d1, p0, p1)) return false;
    }
    return true;
}

// True when the diagonal leaves corner i towards the inside of the ring. At a convex or straight
// corner pj must lie strictly between the two neighbours; at a reflex one it is enough that pj is
// not in the outer wedge.
bool inCone(int i, int j, int n, const int* verts, const int* indices) {
    const int* pi = VertOf(verts, indices, i);
    const int* pj = VertOf(verts, indices, j);
    const int* pi1 = VertOf(verts, indices, Next(i, n));
    const int* pin1 = VertOf(verts, indices, Prev(i, n));
    if (leftOn(pin1, pi, pi1)) return left(pi, pj, pin1) && left(pj, pi, pi1);
    return !(leftOn(pi, pj, pi1) && leftOn(pj, pi, pin1));
}

bool diagonal(int i, int j, int n, const int* verts, const int* indices) {
    return inCone(i, j, n, verts, indices) && diagonalie(i, j, n, verts, indices);
}

void SetEar(int* indices, int i, bool ear) {
    indices[i] =
        ear ? static_cast<int>(static_cast<uint32_t>(indices[i]) | kEarMark) : indices[i] & kIndexMask;
}
bool IsEar(const int* indices, int i) {
    return (static_cast<uint32_t>(indices[i]) & kEarMark) != 0;
}

// Ear clipping of a ring of n vertices (4 ints each) into tris; the triangle count, or
// minus the count made when no ear is left. A ring below 3 vertices gives nothing.
int triangulate(int n, const int* verts, int* indices, int* tris) {
    if (n < 3) return 0;
    int ntris = 0;
    int* dst = tris;
    // Position i1 is an ear when the line between its two neighbours is a valid diagonal; the mark
    // goes on the corner that would be cut off.
    for (int i = 0; i < n; ++i) {
        const int i1 = Next(i, n), i2 = Next(i1, n);
        if (diagonal(i, i2, n, verts, indices)) SetEar(indices, i1, true);
    }
    while (n > 3) {
        // Cuts the ear with the shortest closing diagonal, compared by squared length; on a tie
        // the first found stays.
        int minLen = -1, mini = -1;
        for (int i = 0; i < n; ++i) {
            const int i1 = Next(i, n);
            if (!IsEar(indices, i1)) continue;
            const int* p0 = VertOf(verts, indices, i);
            const int* p2 = VertOf(verts, indices, Next(i1, n));
            const int dx = p2[0] - p0[0], dz = p2[2] - p0[2];
            const int len = dx * dx + dz * dz;
            if (minLen < 0 || len < minLen) {
                minLen = len;
                mini = i;
            }
        }
        if (mini == -1) {
            SRCLogf(SRC_LOG_WARNING, "triangulate: Failed to triangulate polygon.");
            // The triangles already in tris remain there and callers use them. If the very first
            // search fails the result is 0, the same as for a ring below 3 vertices.
            return -ntris;
        }
        int i = mini;
        int i1 = Next(i, n);
        const int i2 = Next(i1, n);
        *dst++ = indices[i] & kIndexMask;
        *dst++ = indices[i1] & kIndexMask;
        *dst++ = indices[i2] & kIndexMask;
        ++ntris;
        --n;
        // Closes the gap left by i1; n is already reduced, so k + 1 ends at the old last position.
        // Marks move with their indices.
        for (int k = i1; k < n; ++k) indices[k] = indices[k + 1];
        if (i1 >= n) i1 = 0;
        // Found again because the shift may have moved it: with n = 5, i = 4 and i1 = 0, the cut
        // leaves n = 4 and the same corner sits at 3.
        i = Prev(i1, n);
        // These two corners are the ones with a new neighbour, so only their marks are computed
        // again.
        SetEar(indices, i, diagonal(Prev(i, n), i1, n, verts, indices));
        SetEar(indices, i1, diagonal(i, Next(i1, n), n, verts, indices));
    }
    *dst++ = indices[0] & kIndexMask;
    *dst++ = indices[1] & kIndexMask;
    *dst++ = indices[2] & kIndexMask;
    // The last three corners are taken without a test. A ring of n gives n - 2 triangles: 4
    // corners take one cut plus this one.
    return ntris + 1;
}

// The products wrap in unsigned arithmetic, and the mask works because the bucket count is a power
// of two. y is left out, so corners that differ only in height share a chain and can be compared
// within the weld range.
uint32_t VertexBucket(int x, int z) {
    return (static_cast<uint32_t>(x) * kHashX + static_cast<uint32_t>(z) * kHashZ) & (kVertexBuckets - 1);
}

// The welded vertex at (x, z) within 2 cells of y, appended when there is none.
int addVertex(uint16_t x, uint16_t y, uint16_t z, uint16_t* verts, int* firstVert, int* nextVert, int& nv) {
    const uint32_t bucket = VertexBucket(x, z);
    // New entries go to the front of the chain, so the newest match wins, and a welded corner
    // keeps the height first stored. With 10 stored, 12 welds to it and 13 is added; a later 12
    // then finds 13 first.
    for (int i = firstVert[bucket]; i != -1; i = nextVert[i]) {
        const uint16_t* v = &verts[i * 3];
        if (v[0] == x && std::abs(int{v[1]} - int{y}) <= kWeldHeight && v[2] == z) return i;
    }
    // Nothing checks the room: verts and nextVert must hold one entry for each corner that may be
    // passed in.
    const int i = nv++;
    verts[i * 3] = x;
    verts[i * 3 + 1] = y;
    verts[i * 3 + 2] = z;
    nextVert[i] = firstVert[bucket];
    firstVert[bucket] = i;
    return i;
}

// Relies on vertices filling the slots from the front, so the first null index ends the polygon.
int countPolyVerts(const uint16_t* p, int nvp) {
    for (int i = 0; i < nvp; ++i) {
        if (p[i] == kSRCMeshNullIdx) return i;
    }
    return nvp;
}

// The squared length of the edge shared by convex polygons a and b when their union stays
// convex within nvp vertices, else -1; ea and eb receive the shared edge.
int getPolyMergeValue(const uint16_t* pa, const uint16_t* pb, const uint16_t* verts, int& ea, int& eb,
                      int nvp) {
    const int na = countPolyVerts(pa, nvp), nb = countPolyVerts(pb, nvp);
    // The two corners of the shared edge are counted twice: a quad and a triangle give 4 + 3 - 2 =
    // 5.
    if (na + nb - 2 > nvp) return -1;
    ea = -1;
    eb = -1;
    for (int i = 0; i < na; ++i) {
        uint16_t va0 = pa[i], va1 = pa[(i + 1) % na];
        // Ordering both ends makes the match independent of direction, since neighbours run along
        // a shared edge in opposite ways.
        if (va0 > va1) std::swap(va0, va1);
        for (int j = 0; j < nb; ++j) {
            uint16_t vb0 = pb[j], vb1 = pb[(j + 1) % nb];
            if (vb0 > vb1) std::swap(vb0, vb1);
            if (va0 == vb0 && va1 == vb1) {
                ea = i;
                eb = j;
                // Leaves only the inner loop; if the polygons share several edges, the last one
                // found in a is used.
                break;
            }
        }
    }
    if (ea == -1 || eb == -1) return -1;
    // Checks the union's corner at each end of the shared edge, where its outline passes from one
    // polygon to the other. After pa[ea] the outline goes on with pb[eb + 2], as pb[eb + 1] is the
    // same vertex.
    if (!left(&verts[pa[(ea + na - 1) % na] * 3], &verts[pa[ea] * 3], &verts[pb[(eb + 2) % nb] * 3]))
        return -1;
    if (!left(&verts[pb[(eb + nb - 1) % nb] * 3], &verts[pb[eb] * 3], &verts[pa[(ea + 2) % na] * 3]))
        return -1;
    const uint16_t* a = &verts[pa[ea] * 3];
    const uint16_t* b = &verts[pa[(ea + 1) % na] * 3];
    const int dx = int{a[0]} - b[0], dz = int{a[2]} - b[2];
    return dx * dx + dz * dz;
}

// ea and eb must come from an accepted getPolyMergeValue, or the result may not fit nvp slots.
// Each polygon gives all its corners but the start of the shared edge: {0, 1, 2} and {2, 1, 3}
// with ea = 1 and eb = 0 become {2, 0, 1, 3}.
void mergePolys(uint16_t* pa, const uint16_t* pb, int ea, int eb, uint16_t* tmp, int nvp) {
    const int na = countPolyVerts(pa, nvp), nb = countPolyVerts(pb, nvp);
    std::fill(tmp, tmp + nvp, kSRCMeshNullIdx);
    int n = 0;
    for (int i = 0; i < na - 1; ++i) tmp[n++] = pa[(ea + 1 + i) % na];
    for (int i = 0; i < nb - 1; ++i) tmp[n++] = pb[(eb + 1 + i) % nb];
    std::memcpy(pa, tmp, sizeof(uint16_t) * nvp);
}

// Greedy merging of the npolys polygons (nvp slots each) while a pair's merge value is
// positive; regs and areas (may be null) move with the polygons.
void MergeAll(uint16_t* polys, int& npolys, const uint16_t* verts, int nvp, uint16_t* tmp, uint16_t* regs,
              uint16_t* areas) {
    for (;;) {
        // All pairs are valued again after each merge, because the new polygon has other edges and
        // fewer free corners. The strict comparison keeps the first of equal pairs.
        int best = 0, bestPa = 0, bestPb = 0, bestEa = 0, bestEb = 0;
        for (int j = 0; j < npolys - 1; ++j) {
            for (int k = j + 1; k < npolys; ++k) {
                int ea = 0, eb = 0;
                const int v = getPolyMergeValue(&polys[j * nvp], &polys[k * nvp], verts, ea, eb, nvp);
                if (v > best) {
                    best = v;
                    bestPa = j;
                    bestPb = k;
                    bestEa = ea;
                    bestEb = eb;
                }
            }
        }
        if (best <= 0) return;
        uint16_t* pa = &polys[bestPa * nvp];
        uint16_t* pb = &polys[bestPb * nvp];
        mergePolys(pa, pb, bestEa, bestEb, tmp, nvp);
        // The last polygon fills pb's slot to keep the array packed. bestPb is above bestPa, so
        // the merged polygon is never the one moved; it keeps the region and area of pa.
        const uint16_t* last = &polys[(npolys - 1) * nvp];
        if (pb != last) std::memcpy(pb, last, sizeof(uint16_t) * nvp);
        if (regs) regs[bestPb] = regs[npolys - 1];
        if (areas) areas[bestPb] = areas[npolys - 1];
        --npolys;
    }
}

// A polygon of the vertices vertexOf[ring position] of every triangle whose three ring
// positions differ, in polys (nvp slots each, empty ones already null); each(polygon,
// first ring position) is told of every polygon made. Returns the polygon count.
template <typename Each>
int PolysOfTriangles(const int* tris, int ntris, const int* vertexOf, uint16_t* polys, int nvp, Each&& each) {
    int npolys = 0;
    for (int j = 0; j < ntris; ++j) {
        const int* t = &tris[j * 3];
        if (t[0] == t[1] || t[0] == t[2] || t[1] == t[2]) continue;
        // tris holds ring positions, which vertexOf turns into mesh vertices. Only three slots are
        // written, which is why the rest must be null beforehand.
        for (int k = 0; k < 3; ++k) polys[npolys * nvp + k] = static_cast<uint16_t>(vertexOf[t[k]]);
        each(npolys++, t[0]);
    }
    return npolys;
}

// Shifts the whole array up by one, so arr needs room for an + 1 elements.
template <typename T>
void pushFront(T v, T* arr, int& an) {
    ++an;
    for (int i = an - 1; i > 0; --i) arr[i] = arr[i - 1];
    arr[0] = v;
}
template <typename T>
void pushBack(T v, T* arr, int& an) {
    arr[an++] = v;
}

// The border vertex rem may go: the mesh's corners less twice rem's are above 2, and the
// polygons that use rem leave at least three edges to close the hole (or none at all).
bool canRemoveVertex(const SRCPolyMesh& mesh, uint16_t rem) {
    // Two triangles at rem and nothing else give 2 * (3 - 2) = 2, so rem stays. Two quads give 4,
    // and each has two edges clear of rem, so remaining is 4 and rem may go. total runs over the
    // whole mesh, remaining only over the users of rem.
    const int nvp = mesh.nvp;
    int total = 0, uses = 0, remaining = 0;
    for (int i = 0; i < mesh.npolys; ++i) {
        const uint16_t* p = &mesh.polys[i * nvp * 2];
        const int nv = countPolyVerts(p, nvp);
        int removed = 0;
        for (int j = 0; j < nv; ++j) removed += p[j] == rem;
        total += nv - 2 * removed;
        uses += removed;
        if (!removed) continue;
        for (int j = 0, k = nv - 1; j < nv; k = j++) remaining += p[j] != rem && p[k] != rem;
    }
    if (total <= 2) return false;
    return uses == 0 || remaining >= 3;
}

// Takes out the polygons around rem, renumbers the vertices, chains the edges left open into a
// hole and fills it with new polygons. A false return can come after the mesh has been changed, so
// the caller gives up the build.
bool removeVertex(SRCPolyMesh& mesh, uint16_t rem, int maxTris) {
    const int nvp = mesh.nvp;
    int uses = 0;
    for (int i = 0; i < mesh.npolys; ++i) {
        const uint16_t* p = &mesh.polys[i * nvp * 2];
        const int nv = countPolyVerts(p, nvp);
        for (int j = 0; j < nv; ++j) uses += p[j] == rem;
    }
    // Enough for the edges and for the ring: a polygon using rem keeps at most nvp - 2 edges, and
    // an open chain of n edges has n + 1 corners.
    const int room = uses * nvp;
    const size_t n = static_cast<size_t>(room);
    std::unique_ptr<int[]> edges(SRCNewArray(n * 4, 0, kRemoveStage, "edges", room * 4, SRC_LOG_WARNING));
    if (!edges) return false;
    std::unique_ptr<int[]> hole(SRCNewArray(n, 0, kRemoveStage, "hole", room, SRC_LOG_WARNING));
    if (!hole) return false;
    std::unique_ptr<int[]> hreg(SRCNewArray(n, 0, kRemoveStage, "hreg", room, SRC_LOG_WARNING));
    if (!hreg) return false;
    std::unique_ptr<int[]> harea(SRCNewArray(n, 0, kRemoveStage, "harea", room, SRC_LOG_WARNING));
    if (!harea) return false;

    int nedges = 0;
    for (int i = 0; i < mesh.npolys; ++i) {
        uint16_t* p = &mesh.polys[i * nvp * 2];
        const int nv = countPolyVerts(p, nvp);
        bool hasRem = false;
        for (int j = 0; j < nv; ++j) hasRem = hasRem || p[j] == rem;
        if (!hasRem) continue;
        for (int j = 0, k = nv - 1; j < nv; k = j++) {
            if (p[j] == rem || p[k] == rem) continue;
            int* e = &edges[nedges * 4];
            e[0] = p[k];
            e[1] = p[j];
            // Region and area travel with the edge because its polygon is about to be overwritten.
            e[2] = mesh.regs[i];
            e[3] = mesh.areas[i];
            ++nedges;
        }
        const uint16_t* last = &mesh.polys[(mesh.npolys - 1) * nvp * 2];
        // memmove, as the polygon may itself be the last. A polygon moved in has not been looked
        // at yet, hence the step back of i.
        std::memmove(p, last, sizeof(uint16_t) * nvp);
        std::fill(p + nvp, p + 2 * nvp, kSRCMeshNullIdx);
        mesh.regs[i] = mesh.regs[mesh.npolys - 1];
        mesh.areas[i] = mesh.areas[mesh.npolys - 1];
        --mesh.npolys;
        --i;
    }

    // Six bytes are the three 16-bit coordinates. Vertices above rem move down one, so the
    // polygons and the saved edges must follow: with rem 5, index 7 becomes 6.
    for (int i = rem; i < mesh.nverts - 1; ++i) std::memcpy(&mesh.verts[i * 3], &mesh.verts[(i + 1) * 3], 6);
    --mesh.nverts;
    for (int i = 0; i < mesh.npolys; ++i) {
        uint16_t* p = &mesh.polys[i * nvp * 2];
        const int nv = countPolyVerts(p, nvp);
        for (int j = 0; j < nv; ++j) {
            if (p[j] > rem) --p[j];
        }
    }
    for (int i = 0; i < nedges; ++i) {
        if (edges[i * 4] > rem) --edges[i * 4];
        if (edges[i * 4 + 1] > rem) --edges[i * 4 + 1];
    }
    if (nedges == 0) return true;

    int nhole = 0, nhreg = 0, nharea = 0;
    // Edge 0 stays in the list and supplies its other end in the loop below.
    pushBack(edges[0], hole.get(), nhole);
    pushBack(edges[2], hreg.get(), nhreg);
    pushBack(edges[3], harea.get(), nharea);
    // Grows the chain at either end until no edge fits. Edges 4-5, 5-6 and 6-7 give the ring 4, 5,
    // 6, 7, closed by the side from 7 back to 4. hole, hreg and harea grow at the same end, so one
    // position serves all three.
    while (nedges) {
        bool match = false;
        for (int i = 0; i < nedges; ++i) {
            const int ea = edges[i * 4], eb = edges[i * 4 + 1], r = edges[i * 4 + 2], a = edges[i * 4 + 3];
            bool add = false;
            if (hole[0] == eb) {
                pushFront(ea, hole.get(), nhole);
                pushFront(r, hreg.get(), nhreg);
                pushFront(a, harea.get(), nharea);
                add = true;
            } else if (hole[nhole - 1] == ea) {
                pushBack(eb, hole.get(), nhole);
                pushBack(r, hreg.get(), nhreg);
                pushBack(a, harea.get(), nharea);
                add = true;
            }
            if (add) {
                std::memcpy(&edges[i * 4], &edges[(nedges - 1) * 4], sizeof(int) * 4);
                --nedges;
                match = true;
                --i;
            }
        }
        // A pass without a match would repeat forever; edges that do not join the chain are left
        // out.
        if (!match) break;
    }

    const size_t nh = static_cast<size_t>(nhole);
    std::unique_ptr<int[]> tris(SRCNewArray(nh * 3, 0, kRemoveStage, "tris", nhole * 3, SRC_LOG_WARNING));
    if (!tris) return false;
    std::unique_ptr<int[]> tverts(SRCNewArray(nh * 4, 0, kRemoveStage, "tverts", nhole * 4, SRC_LOG_WARNING));
    if (!tverts) return false;
    std::unique_ptr<int[]> thole(SRCNewArray(nh, 0, kRemoveStage, "tverts", nhole * 4, SRC_LOG_WARNING));
    if (!thole) return false;
    // triangulate wants vertices of 4 ints. Its triangles name ring positions, which afterwards
    // index hole, hreg and harea.
    for (int i = 0; i < nhole; ++i) {
        const int pi = hole[i];
        tverts[i * 4] = mesh.verts[pi * 3];
        tverts[i * 4 + 1] = mesh.verts[pi * 3 + 1];
        tverts[i * 4 + 2] = mesh.verts[pi * 3 + 2];
        tverts[i * 4 + 3] = 0;
        thole[i] = i;
    }
    int ntris = triangulate(nhole, tverts.get(), thole.get(), tris.get());
    // The triangles cut before the failure are still used.
    if (ntris < 0) {
        ntris = -ntris;
        SRCLogf(SRC_LOG_WARNING, "removeVertex: triangulate() returned bad results.");
    }

    const size_t nt = static_cast<size_t>(ntris);
    std::unique_ptr<uint16_t[]> polys(
        SRCNewArray((nt + 1) * nvp, kSRCMeshNullIdx, kRemoveStage, "polys", (ntris + 1) * nvp));
    if (!polys) return false;
    std::unique_ptr<uint16_t[]> pregs(SRCNewArray<uint16_t>(nt, 0, kRemoveStage, "pregs", ntris));
    if (!pregs) return false;
    std::unique_ptr<uint16_t[]> pareas(SRCNewArray<uint16_t>(nt, 0, kRemoveStage, "pregs", ntris));
    if (!pareas) return false;
    // The extra polygon at the end of polys is scratch space for MergeAll.
    uint16_t* tmpPoly = &polys[nt * nvp];
    int npolys = PolysOfTriangles(tris.get(), ntris, hole.get(), polys.get(), nvp, [&](int poly, int first) {
        // A new polygon inherits region and area from the hole corner its triangle starts at.
        pregs[poly] = static_cast<uint16_t>(hreg[first]);
        pareas[poly] = static_cast<uint16_t>(harea[first]);
    });
    // Nothing to put back still counts as success: the vertex and its polygons are gone.
    if (npolys == 0) return true;
    // Two triangles already make 3 + 3 - 2 = 4 corners, so nvp 3 leaves nothing to merge.
    if (nvp > 3) MergeAll(polys.get(), npolys, mesh.verts, nvp, tmpPoly, pregs.get(), pareas.get());

    // mesh.polys has room for maxTris polygons, so filling stops there. Slots past npolys may hold
    // a moved polygon's old data and are reset first.
    for (int i = 0; i < npolys && mesh.npolys < maxTris; ++i) {
        uint16_t* p = &mesh.polys[mesh.npolys * nvp * 2];
        std::fill(p, p + nvp * 2, kSRCMeshNullIdx);
        std::memcpy(p, &polys[i * nvp], sizeof(uint16_t) * nvp);
        mesh.regs[mesh.npolys] = pregs[i];
        mesh.areas[mesh.npolys] = pareas[i];
        ++mesh.npolys;
    }
    return true;
}

// Finds the polygon across every edge; false when the edge lists cannot be allocated. The
// lists use 32-bit indices, so a mesh of more than 65535 edges links as a small one does.
bool buildMeshAdjacency(uint16_t* polys, int npolys, int nverts, int vertsPerPoly) {
    // vert holds the ends, smaller index first. Equal entries in poly mean that no second polygon
    // has been found.
    struct SEdge {
        uint16_t vert[2];
        uint16_t polyEdge[2];
        uint16_t poly[2];
    };
    const size_t maxEdgeCount = static_cast<size_t>(npolys) * vertsPerPoly;
    std::unique_ptr<int[]> firstEdge = Scratch<int>(nverts), nextEdge = Scratch<int>(maxEdgeCount);
    std::unique_ptr<SEdge[]> edges = Scratch<SEdge>(maxEdgeCount);
    if (!firstEdge || !nextEdge || !edges) return false;
    std::fill(firstEdge.get(), firstEdge.get() + nverts, -1);
    int edgeCount = 0;
    for (int i = 0; i < npolys; ++i) {
        const uint16_t* t = &polys[i * vertsPerPoly * 2];
        for (int j = 0; j < vertsPerPoly; ++j) {
            if (t[j] == kSRCMeshNullIdx) break;
            const uint16_t v0 = t[j];
            const uint16_t v1 = (j + 1 >= vertsPerPoly || t[j + 1] == kSRCMeshNullIdx) ? t[0] : t[j + 1];
            // Relies on polygons winding the same way: a shared edge then runs upward in one and
            // downward in the other. This pass stores the upward side under its lower vertex.
            if (v0 >= v1) continue;
            edges[edgeCount] = {{v0, v1},
                                {static_cast<uint16_t>(j), 0},
                                {static_cast<uint16_t>(i), static_cast<uint16_t>(i)}};
            nextEdge[edgeCount] = firstEdge[v0];
            firstEdge[v0] = edgeCount++;
        }
    }
    for (int i = 0; i < npolys; ++i) {
        const uint16_t* t = &polys[i * vertsPerPoly * 2];
        for (int j = 0; j < vertsPerPoly; ++j) {
            if (t[j] == kSRCMeshNullIdx) break;
            const uint16_t v0 = t[j];
            const uint16_t v1 = (j + 1 >= vertsPerPoly || t[j + 1] == kSRCMeshNullIdx) ? t[0] : t[j + 1];
            // The downward side looks the edge up: 7 to 3 searches the list of vertex 3 for an
            // edge ending at 7.
            if (v0 <= v1) continue;
            for (int e = firstEdge[v1]; e != -1; e = nextEdge[e]) {
                SEdge& edge = edges[e];
                // Once a second polygon is entered the edge no longer matches, so a third one on
                // it is ignored.
                if (edge.vert[1] == v0 && edge.poly[0] == edge.poly[1]) {
                    edge.poly[1] = static_cast<uint16_t>(i);
                    edge.polyEdge[1] = static_cast<uint16_t>(j);
                    break;
                }
            }
        }
    }
    for (int i = 0; i < edgeCount; ++i) {
        const SEdge& e = edges[i];
        if (e.poly[0] == e.poly[1]) continue;
        // Neighbour slots follow the vertex slots: with 6 vertices per polygon, edge 1 of polygon
        // 2 is at 2 * 12 + 6 + 1 = 31. Open edges keep the null index they were filled with.
        polys[e.poly[0] * vertsPerPoly * 2 + vertsPerPoly + e.polyEdge[0]] = e.poly[1];
        polys[e.poly[1] * vertsPerPoly * 2 + vertsPerPoly + e.polyEdge[1]] = e.poly[0];
    }
    return true;
}

// The pointers are cleared too, so this may run again from a rebuild or the destructor. The counts
// are left as they are.
void FreeMesh(SRCPolyMesh& mesh) {
    SRCDeleteArray(mesh.verts);
    SRCDeleteArray(mesh.polys);
    SRCDeleteArray(mesh.regs);
    SRCDeleteArray(mesh.flags);
    SRCDeleteArray(mesh.areas);
}

}  // namespace

SRCPolyMesh::~SRCPolyMesh() {
    FreeMesh(*this);
}

// With no contour of 3 or more vertices the result is an empty mesh and true. After a failure the
// arrays made so far stay with the mesh until its next build or its destruction.
bool SRCBuildPolyMesh(SRCContourSet& cset, int nvp, SRCPolyMesh& mesh) {
    SRCStageTimer timer(SRC_TIME_POLYMESH);
    std::memcpy(mesh.bmin, cset.bmin, sizeof(mesh.bmin));
    std::memcpy(mesh.bmax, cset.bmax, sizeof(mesh.bmax));
    mesh.cs = cset.cs;
    mesh.ch = cset.ch;
    if (nvp < kMinPolyVerts) {
        SRCLogf(SRC_LOG_ERROR, "rcBuildPolyMesh: Bad vertices per polygon %d (min: %d).", nvp, kMinPolyVerts);
        return false;
    }
    int maxVertices = 0, maxTris = 0, maxVertsPerCont = 0;
    for (int i = 0; i < cset.nconts; ++i) {
        const int nv = cset.conts[i].nverts;
        if (nv < 3) continue;
        maxVertices += nv;
        maxTris += nv - 2;
        maxVertsPerCont = std::max(maxVertsPerCont, nv);
    }
    // Counted before welding, so contours that would weld down to fewer vertices can still be
    // refused.
    if (maxVertices > kSRCMaxMeshVertices) {
        SRCLogf(SRC_LOG_ERROR, "rcBuildPolyMesh: Too many vertices %d.", maxVertices);
        return false;
    }

    // A refusal above leaves the previous arrays in place, though bounds and cell sizes are
    // already overwritten.
    FreeMesh(mesh);
    const size_t nv = static_cast<size_t>(maxVertices), nt = static_cast<size_t>(maxTris);
    const size_t nc = static_cast<size_t>(maxVertsPerCont);
    std::unique_ptr<uint8_t[]> vflags(SRCNewArray<uint8_t>(nv, 0, kBuildStage, "mesh.verts", maxVertices));
    if (!vflags) return false;
    mesh.verts = SRCNewArray<uint16_t>(nv * 3, 0, kBuildStage, "mesh.verts", maxVertices);
    if (!mesh.verts) return false;
    mesh.polys = SRCNewArray(nt * nvp * 2, kSRCMeshNullIdx, kBuildStage, "mesh.polys", maxTris * nvp * 2);
    if (!mesh.polys) return false;
    mesh.regs = SRCNewArray<uint16_t>(nt, 0, kBuildStage, "mesh.regs", maxTris);
    if (!mesh.regs) return false;
    mesh.areas = SRCNewArray<uint16_t>(nt, 0, kBuildStage, "mesh.areas", maxTris);
    if (!mesh.areas) return false;
    mesh.nverts = 0;
    mesh.npolys = 0;
    mesh.nvp = nvp;

    std::unique_ptr<int[]> nextVert(SRCNewArray(nv, 0, kBuildStage, "nextVert", maxVertices));
    if (!nextVert) return false;
    std::unique_ptr<int[]> firstVert(
        SRCNewArray(kVertexBuckets, -1, kBuildStage, "firstVert", kVertexBuckets));
    if (!firstVert) return false;
    std::unique_ptr<int[]> indices(SRCNewArray(nc, 0, kBuildStage, "indices", maxVertsPerCont));
    if (!indices) return false;
    std::unique_ptr<int[]> tris(SRCNewArray(nc * 3, 0, kBuildStage, "tris", maxVertsPerCont * 3));
    if (!tris) return false;
    std::unique_ptr<uint16_t[]> polys(
        SRCNewArray((nc + 1) * nvp, kSRCMeshNullIdx, kBuildStage, "polys", maxVertsPerCont * nvp));
    if (!polys) return false;
    uint16_t* tmpPoly = &polys[static_cast<size_t>(maxVertsPerCont) * nvp];

    for (int i = 0; i < cset.nconts; ++i) {
        const SRCContour& cont = cset.conts[i];
        if (cont.nverts < 3) continue;
        // indices first holds plain ring positions for triangulate, which rearranges them; below
        // it is refilled with the welded vertex of each position.
        for (int j = 0; j < cont.nverts; ++j) indices[j] = j;
        const int ntris = std::abs(triangulate(cont.nverts, cont.verts, indices.get(), tris.get()));
        for (int j = 0; j < cont.nverts; ++j) {
            const int* v = &cont.verts[j * 4];
            indices[j] = addVertex(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]),
                                   static_cast<uint16_t>(v[2]), mesh.verts, firstVert.get(), nextVert.get(),
                                   mesh.nverts);
            // One flagged corner is enough to flag the welded vertex, even when others share it
            // unflagged.
            if (v[3] & kSRCBorderVertex) vflags[indices[j]] = 1;
        }
        // PolysOfTriangles needs null slots, and the previous contour left its polygons here.
        std::fill(polys.get(), polys.get() + nc * nvp, kSRCMeshNullIdx);
        int npolys = PolysOfTriangles(tris.get(), ntris, indices.get(), polys.get(), nvp, [](int, int) {});
        if (!npolys) continue;
        if (nvp > 3) MergeAll(polys.get(), npolys, mesh.verts, nvp, tmpPoly, nullptr, nullptr);
        for (int j = 0; j < npolys; ++j) {
            if (mesh.npolys >= maxTris) {
                SRCLogf(SRC_LOG_ERROR, "rcBuildPolyMesh: Too many polygons %d (max:%d).", mesh.npolys + 1,
                        maxTris);
                return false;
            }
            uint16_t* p = &mesh.polys[mesh.npolys * nvp * 2];
            std::memcpy(p, &polys[j * nvp], sizeof(uint16_t) * nvp);
            mesh.regs[mesh.npolys] = cont.reg;
            mesh.areas[mesh.npolys] = cont.area;
            ++mesh.npolys;
        }
    }

    // Runs after all contours are in, because a border vertex can be used by polygons of several.
    for (int i = 0; i < mesh.nverts; ++i) {
        if (!vflags[i] || !canRemoveVertex(mesh, static_cast<uint16_t>(i))) continue;
        if (!removeVertex(mesh, static_cast<uint16_t>(i), maxTris)) {
            SRCLogf(SRC_LOG_ERROR, "rcBuildPolyMesh: Failed to remove edge vertex %d.", i);
            return false;
        }
        // mesh.nverts has already dropped by one, so j + 1 still reads an existing flag. The flags
        // shift like the vertices, and i steps back to test the vertex now in its place.
        for (int j = i; j < mesh.nverts; ++j) vflags[j] = vflags[j + 1];
        --i;
    }

    if (!buildMeshAdjacency(mesh.polys, mesh.npolys, mesh.nverts, nvp)) {
        SRCLogf(SRC_LOG_ERROR, "rcBuildPolyMesh: Adjacency failed.");
        return false;
    }
    // Allocated here because the polygon count is final only now.
    mesh.flags =
        SRCNewArray<uint16_t>(static_cast<size_t>(mesh.npolys), 0, kBuildStage, "mesh.flags", mesh.npolys);
    return mesh.flags != nullptr;
}

// mesh must not be one of meshes: its arrays are freed before the inputs are copied. With no input
// it returns true and leaves mesh untouched.
bool SRCMergePolyMeshes(SRCPolyMesh** meshes, int nmeshes, SRCPolyMesh& mesh) {
    if (!nmeshes || !meshes) return true;
    SRCStageTimer timer(SRC_TIME_MERGE_POLYMESH);
    const SRCPolyMesh* first = meshes[0];
    mesh.nvp = first->nvp;
    mesh.cs = first->cs;
    mesh.ch = first->ch;
    std::memcpy(mesh.bmin, first->bmin, sizeof(mesh.bmin));
    std::memcpy(mesh.bmax, first->bmax, sizeof(mesh.bmax));
    const int nvp = mesh.nvp;
    int maxVerts = 0, maxPolys = 0, maxVertsPerMesh = 0;
    for (int i = 0; i < nmeshes; ++i) {
        const SRCPolyMesh* m = meshes[i];
        if (m->nvp != nvp) {
            SRCLogf(SRC_LOG_ERROR, "rcMergePolyMeshes: Mesh %d has %d vertices per polygon (expected: %d).",
                    i, m->nvp, nvp);
            return false;
        }
        for (int a = 0; a < 3; ++a) {
            mesh.bmin[a] = std::min(mesh.bmin[a], m->bmin[a]);
            mesh.bmax[a] = std::max(mesh.bmax[a], m->bmax[a]);
        }
        maxVertsPerMesh = std::max(maxVertsPerMesh, m->nverts);
        maxVerts += m->nverts;
        maxPolys += m->npolys;
    }

    FreeMesh(mesh);
    mesh.nverts = 0;
    mesh.npolys = 0;
    const size_t nv = static_cast<size_t>(maxVerts), np = static_cast<size_t>(maxPolys);
    mesh.verts = SRCNewArray<uint16_t>(nv * 3, 0, kMergeStage, "mesh.verts", maxVerts * 3);
    if (!mesh.verts) return false;
    mesh.polys = SRCNewArray(np * 2 * nvp, kSRCMeshNullIdx, kMergeStage, "mesh.polys", maxPolys * 2 * nvp);
    if (!mesh.polys) return false;
    mesh.regs = SRCNewArray<uint16_t>(np, 0, kMergeStage, "mesh.regs", maxPolys);
    if (!mesh.regs) return false;
    mesh.areas = SRCNewArray<uint16_t>(np, 0, kMergeStage, "mesh.areas", maxPolys);
    if (!mesh.areas) return false;
    mesh.flags = SRCNewArray<uint16_t>(np, 0, kMergeStage, "mesh.flags", maxPolys);
    if (!mesh.flags) return false;
    std::unique_ptr<int[]> nextVert(SRCNewArray(nv, 0, kMergeStage, "nextVert", maxVerts));
    if (!nextVert) return false;
    std::unique_ptr<int[]> firstVert(
        SRCNewArray(kVertexBuckets, -1, kMergeStage, "firstVert", kVertexBuckets));
    if (!firstVert) return false;
    std::unique_ptr<uint16_t[]> vremap(SRCNewArray<uint16_t>(static_cast<size_t>(maxVertsPerMesh), 0,
                                                             kMergeStage, "vremap", maxVertsPerMesh));
    if (!vremap) return false;

    for (int i = 0; i < nmeshes; ++i) {
        const SRCPolyMesh* pm = meshes[i];
        // Offset of this mesh from the joint minimum in whole cells. Adding 0.5 absorbs rounding,
        // so 12 units at cs 0.3 give 40 even if the quotient comes out just below. y is copied
        // without an offset.
        const uint16_t ox = static_cast<uint16_t>(std::floor((pm->bmin[0] - mesh.bmin[0]) / mesh.cs + 0.5f));
        const uint16_t oz = static_cast<uint16_t>(std::floor((pm->bmin[2] - mesh.bmin[2]) / mesh.cs + 0.5f));
        // Welding against the vertices of earlier meshes gives corners on a common border one
        // index, which lets buildMeshAdjacency link polygons of different meshes.
        for (int j = 0; j < pm->nverts; ++j) {
            const uint16_t* v = &pm->verts[j * 3];
            vremap[j] = static_cast<uint16_t>(addVertex(static_cast<uint16_t>(v[0] + ox), v[1],
                                                        static_cast<uint16_t>(v[2] + oz), mesh.verts,
                                                        firstVert.get(), nextVert.get(), mesh.nverts));
        }
        for (int j = 0; j < pm->npolys; ++j) {
            uint16_t* tgt = &mesh.polys[mesh.npolys * 2 * nvp];
            const uint16_t* src = &pm->polys[j * 2 * nvp];
            mesh.regs[mesh.npolys] = pm->regs[j];
            mesh.areas[mesh.npolys] = pm->areas[j];
            mesh.flags[mesh.npolys] = pm->flags[j];
            ++mesh.npolys;
            // Just the vertex half is copied: the old neighbour numbers count polygons of the
            // source mesh, so the links are built anew below.
            for (int k = 0; k < nvp && src[k] != kSRCMeshNullIdx; ++k) tgt[k] = vremap[src[k]];
        }
    }
    if (!buildMeshAdjacency(mesh.polys, mesh.npolys, mesh.nverts, nvp)) {
        SRCLogf(SRC_LOG_ERROR, "rcMergePolyMeshes: Adjacency failed.");
        return false;
    }
    return true;
}
