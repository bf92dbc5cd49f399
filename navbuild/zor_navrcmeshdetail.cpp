// Height patches, edge and interior sampling and the Delaunay triangulation of the detail mesh.
#include "navbuild/zor_navrcmeshdetail.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "navbuild/zor_navrclog.h"

namespace {

constexpr uint16_t kUnsetHeight = 0xFFFF;
// Indices within one polygon therefore run from 0 to 255, which is the range of the byte that each
// triangle corner is finally stored in.
constexpr int kMaxVerts = 256;        // vertices of one polygon's detail mesh
constexpr int kMaxVertsPerEdge = 64;  // sample intervals of one edge
constexpr int kVertexGrowth = 256;
constexpr int kEdgesPerPoint = 10;
// Face numbers start at 0, so both markers are negative: kUndef is a side still to be
// triangulated, kHull a side with nothing beyond it. The tests for >= 0 in delaunayHull rely on
// this.
constexpr int kUndef = -1;
constexpr int kHull = -2;
constexpr float kEdgeOnOutline = 0.001f;
constexpr const char* kStage = "rcBuildPolyMeshDetail";

float vdot2(const float* a, const float* b) {
    return a[0] * b[0] + a[2] * b[2];
}
float vdistSq2(const float* p, const float* q) {
    const float dx = q[0] - p[0], dz = q[2] - p[2];
    return dx * dx + dz * dz;
}
float vdist2(const float* p, const float* q) {
    return std::sqrt(vdistSq2(p, q));
}
// Twice the signed area of the triangle in x/z, y being ignored. With points given as (x, z),
// (0,0), (1,0), (0,1) gives +1 and swapping the last two gives -1. The triangulation reads a
// positive result as the third point lying left of p1-p2.
float vcross2(const float* p1, const float* p2, const float* p3) {
    const float u1 = p2[0] - p1[0], v1 = p2[2] - p1[2];
    const float u2 = p3[0] - p1[0], v2 = p3[2] - p1[2];
    return u1 * v2 - v1 * u2;
}

// Solves for the centre in x/z and leaves c[1] untouched. For (0,0), (2,0), (0,2) cp is 4, the
// squared lengths are 0, 4, 4, and the centre comes out as (8/8, 8/8) = (1,1) with radius sqrt(2).
// Nearly collinear points have no usable circle, so they give p1, radius 0 and false.
bool circumCircle(const float* p1, const float* p2, const float* p3, float* c, float& r) {
    const float cp = vcross2(p1, p2, p3);
    if (std::fabs(cp) > 1e-6f) {
        const float p1Sq = vdot2(p1, p1), p2Sq = vdot2(p2, p2), p3Sq = vdot2(p3, p3);
        c[0] = (p1Sq * (p2[2] - p3[2]) + p2Sq * (p3[2] - p1[2]) + p3Sq * (p1[2] - p2[2])) / (2 * cp);
        c[2] = (p1Sq * (p3[0] - p2[0]) + p2Sq * (p1[0] - p3[0]) + p3Sq * (p2[0] - p1[0])) / (2 * cp);
        r = vdist2(c, p1);
        return true;
    }
    c[0] = p1[0];
    c[2] = p1[2];
    r = 0;
    return false;
}

// Vertical distance from p to triangle a, b, c where p lies over it, else FLT_MAX.
float distPtTri(const float* p, const float* a, const float* b, const float* c) {
    float v0[3], v1[3], v2[3];
    for (int k = 0; k < 3; ++k) {
        v0[k] = c[k] - a[k];
        v1[k] = b[k] - a[k];
        v2[k] = p[k] - a[k];
    }
    const float dot00 = vdot2(v0, v0), dot01 = vdot2(v0, v1), dot02 = vdot2(v0, v2);
    const float dot11 = vdot2(v1, v1), dot12 = vdot2(v1, v2);
    const float invDenom = 1.0f / (dot00 * dot11 - dot01 * dot01);
    // u is the weight of corner c and v that of corner b, both found in x/z alone; the same
    // weights then interpolate y. The small tolerance lets a point exactly on an edge shared by
    // two triangles count as over them despite rounding.
    const float u = (dot11 * dot02 - dot01 * dot12) * invDenom;
    const float v = (dot00 * dot12 - dot01 * dot02) * invDenom;
    constexpr float kEps = 1e-4f;
    if (u >= -kEps && v >= -kEps && (u + v) <= 1 + kEps) {
        const float y = a[1] + v0[1] * u + v1[1] * v;
        return std::fabs(y - p[1]);
    }
    return FLT_MAX;
}

// Squared 3-D distance from pt to the segment p-q.
float distancePtSeg(const float* pt, const float* p, const float* q) {
    const float pqx = q[0] - p[0], pqy = q[1] - p[1], pqz = q[2] - p[2];
    float dx = pt[0] - p[0], dy = pt[1] - p[1], dz = pt[2] - p[2];
    const float d = pqx * pqx + pqy * pqy + pqz * pqz;
    float t = pqx * dx + pqy * dy + pqz * dz;
    if (d > 0) t /= d;
    t = std::clamp(t, 0.0f, 1.0f);
    dx = p[0] + t * pqx - pt[0];
    dy = p[1] + t * pqy - pt[1];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dy * dy + dz * dz;
}

// Squared x/z distance from pt to the segment p-q; a point segment is measured to p.
float distancePtSeg2d(const float* pt, const float* p, const float* q) {
    const float pqx = q[0] - p[0], pqz = q[2] - p[2];
    float dx = pt[0] - p[0], dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    float t = pqx * dx + pqz * dz;
    if (d > 0) t /= d;
    t = std::clamp(t, 0.0f, 1.0f);
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

// Smallest vertical distance over the triangles that p lies above or below, or -1 if it lies over
// none. Callers must test for the negative value before comparing distances. Each triangle takes
// four ints, of which the first three are corners.
float distToTriMesh(const float* p, const float* verts, const SRCrcIntArray& tris) {
    float dmin = FLT_MAX;
    for (int i = 0; i < tris.Size() / 4; ++i) {
        const float* va = &verts[tris[i * 4] * 3];
        const float* vb = &verts[tris[i * 4 + 1] * 3];
        const float* vc = &verts[tris[i * 4 + 2] * 3];
        dmin = std::min(dmin, distPtTri(p, va, vb, vc));
    }
    return dmin == FLT_MAX ? -1 : dmin;
}

// Squared x/z distance from p to the outline, negative when p lies inside.
float distToPoly(int nvert, const float* verts, const float* p) {
    float dmin = FLT_MAX;
    bool inside = false;
    for (int i = 0, j = nvert - 1; i < nvert; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // Even-odd test: each outline edge crossed by a ray from p towards larger x flips inside.
        // The first condition also guards the division, as it is false for an edge whose ends have
        // equal z. Being strict on one side only, it counts a corner at p's own z once where the
        // outline passes through it.
        if (((vi[2] > p[2]) != (vj[2] > p[2])) &&
            (p[0] < (vj[0] - vi[0]) * (p[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        dmin = std::min(dmin, distancePtSeg2d(p, vj, vi));
    }
    return inside ? -dmin : dmin;
}

// Looks up the height, in cells, for a position relative to the grid's minimum corner; callers
// multiply by ch to get a length. fy is used only to choose between neighbouring cells when the
// point's own cell has no height. Returns kUnsetHeight for an empty patch or when those neighbours
// have none either.
uint16_t getHeight(float fx, float fy, float fz, float, float ics, float ch, const SRCHeightPatch& hp) {
    if (hp.width <= 0 || hp.height <= 0) return kUnsetHeight;
    // The 0.01 counters rounding: a vertex on cell 7 was multiplied by the cell size and is now
    // divided by it again, and may come back just under 7, which floor would turn into 6.
    int ix = static_cast<int>(std::floor(fx * ics + 0.01f));
    int iz = static_cast<int>(std::floor(fz * ics + 0.01f));
    // A point on the patch's far border falls one cell past the end, for instance cell 15 in a
    // patch covering 9 to 14, so it is pulled back to the last column or row.
    ix = std::clamp(ix - hp.xmin, 0, hp.width - 1);
    iz = std::clamp(iz - hp.ymin, 0, hp.height - 1);
    uint16_t h = hp.data[ix + iz * hp.width];
    if (h != kUnsetHeight) return h;
    static const int off[8 * 2] = {-1, 0, -1, -1, 0, -1, 1, -1, 1, 0, 1, 1, 0, 1, -1, 1};
    float dmin = FLT_MAX;
    for (int i = 0; i < 8; ++i) {
        const int nx = ix + off[i * 2], nz = iz + off[i * 2 + 1];
        if (nx < 0 || nz < 0 || nx >= hp.width || nz >= hp.height) continue;
        const uint16_t nh = hp.data[nx + nz * hp.width];
        if (nh == kUnsetHeight) continue;
        const float d = std::fabs(nh * ch - fy);
        if (d < dmin) {
            h = nh;
            dmin = d;
        }
    }
    return h;
}

// Edges are matched in either direction, so two triangles sharing a side find the same record. A
// record is four ints: start, end, face on the left, face on the right.
int findEdge(const SRCrcIntArray& edges, int nedges, int s, int t) {
    for (int i = 0; i < nedges; ++i) {
        const int* e = edges.Data() + i * 4;
        if ((e[0] == s && e[1] == t) || (e[0] == t && e[1] == s)) return i;
    }
    return kUndef;
}

// Appends an edge and returns its index. The array isn't grown here, so the caller must have sized
// it for maxEdges records. An edge that already exists is refused without a log entry, a full
// array with one.
int addEdge(SRCrcIntArray& edges, int& nedges, int maxEdges, int s, int t, int l, int r) {
    if (nedges >= maxEdges) {
        SRCLogf(SRC_LOG_ERROR, "addEdge: Too many edges (%d/%d).", nedges, maxEdges);
        return kUndef;
    }
    if (findEdge(edges, nedges, s, t) != kUndef) return kUndef;
    int* e = &edges[nedges * 4];
    e[0] = s;
    e[1] = t;
    e[2] = l;
    e[3] = r;
    return nedges++;
}

// Writes f to the side that is on the left when going from s to t, which is the record's right
// side if the edge was stored as t to s. A side that already holds a face or the hull mark is left
// as it is.
void updateLeftFace(int* e, int s, int t, int f) {
    if (e[0] == s && e[1] == t && e[2] == kUndef) {
        e[2] = f;
    } else if (e[1] == s && e[0] == t && e[3] == kUndef) {
        e[3] = f;
    }
}

// True crossing only: the ends of each segment must lie strictly on opposite sides of the other,
// so segments that merely touch return 0. a4 is the cross product for c, d, b, obtained from the
// other three instead of being computed anew.
int overlapSegSeg2d(const float* a, const float* b, const float* c, const float* d) {
    const float a1 = vcross2(a, b, d);
    const float a2 = vcross2(a, b, c);
    if (a1 * a2 < 0.0f) {
        const float a3 = vcross2(c, d, a);
        const float a4 = a3 + a2 - a1;
        if (a3 * a4 < 0.0f) return 1;
    }
    return 0;
}

// Edges that share an end point with s1-t1 are passed over, since they meet there without
// crossing.
bool overlapEdges(const float* pts, const SRCrcIntArray& edges, int nedges, int s1, int t1) {
    for (int i = 0; i < nedges; ++i) {
        const int s0 = edges[i * 4], t0 = edges[i * 4 + 1];
        if (s0 == s1 || s0 == t1 || t0 == s1 || t0 == t1) continue;
        if (overlapSegSeg2d(&pts[s0 * 3], &pts[t0 * 3], &pts[s1 * 3], &pts[t1 * 3])) return true;
    }
    return false;
}

// Builds the triangle on the still open side of edge e. Among the points left of s-t it looks for
// one whose circumcircle with s and t holds no other candidate, then records the new face on all
// three sides, adding those sides that don't exist yet. If no point lies on that side, the side is
// marked as hull. An edge with both sides settled is left alone.
void completeFacet(const float* pts, int npts, SRCrcIntArray& edges, int& nedges, int maxEdges, int& nfaces,
                   int e) {
    constexpr float kEps = 1e-5f;
    constexpr float kTol = 0.001f;
    int* edge = &edges[e * 4];
    int s, t;
    // The open side must be on the left of s-t for the tests below, so an edge whose right side is
    // open is walked backwards.
    if (edge[2] == kUndef) {
        s = edge[0];
        t = edge[1];
    } else if (edge[3] == kUndef) {
        s = edge[1];
        t = edge[0];
    } else {
        return;
    }
    int pt = npts;
    float c[3] = {0, 0, 0};
    float r = -1;
    for (int u = 0; u < npts; ++u) {
        if (u == s || u == t) continue;
        // Points behind the edge or on its line can't form a triangle here. The limit is also
        // larger than the one in circumCircle, so the calls below don't meet its degenerate case
        // and their result needn't be checked.
        if (vcross2(&pts[s * 3], &pts[t * 3], &pts[u * 3]) <= kEps) continue;
        if (r < 0) {
            pt = u;
            circumCircle(&pts[s * 3], &pts[t * 3], &pts[u * 3], c, r);
            continue;
        }
        // With r = 10, a point farther than 10.01 from the centre is rejected and one nearer than
        // 9.99 is taken. In between, the points lie on practically one circle and several
        // triangulations are equally good, so the point is taken only if its two new edges cross
        // none that exist. Without that check neighbouring faces could choose overlapping
        // diagonals.
        const float d = vdist2(c, &pts[u * 3]);
        if (d > r * (1 + kTol)) continue;
        if (d >= r * (1 - kTol)) {
            if (overlapEdges(pts, edges, nedges, s, u)) continue;
            if (overlapEdges(pts, edges, nedges, t, u)) continue;
        }
        pt = u;
        circumCircle(&pts[s * 3], &pts[t * 3], &pts[u * 3], c, r);
    }
    // The new face's sides are s-t, pt-s and t-pt, all walked in the same turning direction, so
    // the face is on the left of each. nfaces must be raised only after all three have been given
    // its number.
    if (pt < npts) {
        updateLeftFace(&edges[e * 4], s, t, nfaces);
        int f = findEdge(edges, nedges, pt, s);
        if (f == kUndef) {
            addEdge(edges, nedges, maxEdges, pt, s, nfaces, kUndef);
        } else {
            updateLeftFace(&edges[f * 4], pt, s, nfaces);
        }
        f = findEdge(edges, nedges, t, pt);
        if (f == kUndef) {
            addEdge(edges, nedges, maxEdges, t, pt, nfaces, kUndef);
        } else {
            updateLeftFace(&edges[f * 4], t, pt, nfaces);
        }
        ++nfaces;
    } else {
        updateLeftFace(&edges[e * 4], s, t, kHull);
    }
}

// Triangulates npts points inside the closed outline listed in hull; points not in hull become
// interior vertices. The outline has to run so that the inside is on the right of each edge,
// because the left side is marked as hull at once. The result is four ints per triangle, the
// fourth staying -1.
void delaunayHull(int npts, const float* pts, int nhull, const int* hull, SRCrcIntArray& tris,
                  SRCrcIntArray& edges) {
    int nfaces = 0, nedges = 0;
    const int maxEdges = npts * kEdgesPerPoint;
    // Room for every edge is made in advance, because addEdge writes by index and completeFacet
    // holds a pointer into the array while edges are added. For 12 points that is 120 edges, or
    // 480 ints.
    edges.Resize(maxEdges * 4);
    for (int i = 0, j = nhull - 1; i < nhull; j = i++)
        addEdge(edges, nedges, maxEdges, hull[j], hull[i], kHull, kUndef);
    // completeFacet appends edges, so nedges grows while this loop runs and the new edges get
    // their turn too. The loop ends when every edge has been visited, and both sides are tried
    // since an interior edge borders two faces.
    for (int current = 0; current < nedges; ++current) {
        if (edges[current * 4 + 2] == kUndef)
            completeFacet(pts, npts, edges, nedges, maxEdges, nfaces, current);
        if (edges[current * 4 + 3] == kUndef)
            completeFacet(pts, npts, edges, nedges, maxEdges, nfaces, current);
    }
    tris.Resize(nfaces * 4);
    std::fill(tris.Data(), tris.Data() + nfaces * 4, -1);
    // Faces are known only as numbers on edges, so corners are gathered from there: the first edge
    // seen gives two, a later one that continues from either end gives the third. For a hull 0, 1,
    // 2 the edges are (2,0), (0,1), (1,2), all with face 0 on the right: the first sets 2, 0 and
    // the second, starting at 0, adds 1. A face on the left reads the edge backwards to keep the
    // winding equal.
    for (int i = 0; i < nedges; ++i) {
        const int* e = &edges[i * 4];
        if (e[3] >= 0) {
            int* t = &tris[e[3] * 4];
            if (t[0] == -1) {
                t[0] = e[0];
                t[1] = e[1];
            } else if (t[0] == e[1]) {
                t[2] = e[0];
            } else if (t[1] == e[0]) {
                t[2] = e[1];
            }
        }
        if (e[2] >= 0) {
            int* t = &tris[e[2] * 4];
            if (t[0] == -1) {
                t[0] = e[1];
                t[1] = e[0];
            } else if (t[0] == e[0]) {
                t[2] = e[1];
            } else if (t[1] == e[1]) {
                t[2] = e[0];
            }
        }
    }
    // A face with a corner missing is overwritten by the last one and the array shortened;
    // stepping i back makes the loop examine the face just moved in. From here on the face numbers
    // in edges may no longer match positions in tris.
    for (int i = 0; i < tris.Size() / 4; ++i) {
        int* t = &tris[i * 4];
        if (t[0] != -1 && t[1] != -1 && t[2] != -1) continue;
        SRCLogf(SRC_LOG_WARNING, "delaunayHull: Removing dangling face %d [%d,%d,%d].", i, t[0], t[1], t[2]);
        std::memcpy(t, &tris[tris.Size() - 4], sizeof(int) * 4);
        tris.Resize(tris.Size() - 4);
        --i;
    }
}

// Working arrays of one polygon, reused for every polygon of the mesh.
struct SPolyWork {
    std::vector<float> verts;  // up to the vertex limit, 3 floats each
    std::vector<int> hull;
    SRCrcIntArray edges, tris, stack, samples;
};

// Works in lengths relative to the tile's minimum corner. The polygon's corners come first in the
// vertex array with the heights they had, edge samples follow, then interior samples. Each added
// interior point leads to a new triangulation of the whole polygon.
bool buildPolyDetail(const float* in, int nin, float sampleDist, float sampleMaxError,
                     const SRCCompactHeightfield& chf, const SRCHeightPatch& hp, SPolyWork& work,
                     int& nverts) {
    float* verts = work.verts.data();
    int* hull = work.hull.data();
    const int maxVerts = static_cast<int>(work.hull.size());
    float edge[(kMaxVertsPerEdge + 1) * 3];
    int nhull = 0;
    std::memcpy(verts, in, sizeof(float) * 3 * nin);
    nverts = nin;
    const float cs = chf.cs, ics = 1.0f / cs;

    if (sampleDist > 0) {
        for (int i = 0, j = nin - 1; i < nin; j = i++) {
            const float* vj = &in[j * 3];
            const float* vi = &in[i * 3];
            // Neighbouring polygons walk a shared edge in opposite directions. Starting from the
            // end with the smaller x, or the smaller z when x is equal, places the samples at the
            // same x/z positions for both; otherwise rounding could set them slightly apart.
            bool swapped = false;
            if (std::fabs(vj[0] - vi[0]) < 1e-6f) {
                if (vj[2] > vi[2]) {
                    std::swap(vj, vi);
                    swapped = true;
                }
            } else if (vj[0] > vi[0]) {
                std::swap(vj, vi);
                swapped = true;
            }
            const float dx = vi[0] - vj[0], dy = vi[1] - vj[1], dz = vi[2] - vj[2];
            const float d = std::sqrt(dx * dx + dz * dz);
            // An edge of length 5 with sampleDist 2 gets 1 + 2 = 3 intervals. The vertex limit can
            // shorten this: with 250 vertices present and 10 intervals wanted, 5 remain. At zero
            // or less the edge keeps just its corner, which also avoids dividing by nn.
            int nn = 1 + static_cast<int>(std::floor(d / sampleDist));
            nn = std::min(nn, kMaxVertsPerEdge);
            if (nverts + nn > kMaxVerts - 1) nn = kMaxVerts - 1 - nverts;
            hull[nhull++] = j;
            if (nn <= 0) continue;
            for (int k = 0; k <= nn; ++k) {
                const float u = static_cast<float>(k) / static_cast<float>(nn);
                float* pos = &edge[k * 3];
                pos[0] = vj[0] + dx * u;
                pos[1] = vj[1] + dy * u;
                pos[2] = vj[2] + dz * u;
                pos[1] = getHeight(pos[0], pos[1], pos[2], cs, ics, chf.ch, hp) * chf.ch;
            }
            // idx lists the samples that are kept, beginning with the two ends. The sample
            // farthest from the current segment is inserted if its error is too large, and k stays
            // put so that the shorter segment is tested again: {0, 4} may become {0, 2, 4}, and
            // 0-2 is examined next. Distances are squared, hence the squared limit.
            int idx[kMaxVertsPerEdge + 1] = {0, nn};
            int nidx = 2;
            for (int k = 0; k < nidx - 1;) {
                const int a = idx[k], b = idx[k + 1];
                float maxd = 0;
                int maxi = -1;
                for (int m = a + 1; m < b; ++m) {
                    const float dev = distancePtSeg(&edge[m * 3], &edge[a * 3], &edge[b * 3]);
                    if (dev > maxd) {
                        maxd = dev;
                        maxi = m;
                    }
                }
                if (maxi != -1 && maxd > sampleMaxError * sampleMaxError) {
                    for (int m = nidx; m > k; --m) idx[m] = idx[m - 1];
                    idx[k + 1] = maxi;
                    ++nidx;
                } else {
                    ++k;
                }
            }
            auto add = [&](int k) {
                std::memcpy(&verts[nverts * 3], &edge[idx[k] * 3], sizeof(float) * 3);
                hull[nhull++] = nverts++;
            };
            // The hull must continue from corner j towards corner i. Samples of a swapped edge
            // were taken from i to j, so they are added last to first. The two ends are left out
            // because they are polygon corners already in the array.
            if (swapped) {
                for (int k = nidx - 2; k > 0; --k) add(k);
            } else {
                for (int k = 1; k < nidx - 1; ++k) add(k);
            }
        }
    }

    work.edges.Clear();
    work.tris.Clear();
    delaunayHull(nverts, verts, nhull, hull, work.tris, work.edges);
    if (work.tris.Size() == 0) {
        SRCLogf(SRC_LOG_WARNING, "buildPolyDetail: Could not triangulate polygon, adding default data.");
        for (int i = 2; i < nverts; ++i) {
            work.tris.Push(0);
            work.tris.Push(i - 1);
            work.tris.Push(i);
            work.tris.Push(0);
        }
        return true;
    }

    if (sampleDist > 0) {
        float bmin[3], bmax[3];
        SRCCalcBounds(in, nin, bmin, bmax);
        // Samples lie on multiples of sampleDist, not relative to the polygon, so all polygons of
        // a tile use one lattice. Bounds from 2.5 to 6.2 with a spacing of 1 give the indices 2 to
        // 6.
        const int x0 = static_cast<int>(std::floor(bmin[0] / sampleDist));
        const int x1 = static_cast<int>(std::ceil(bmax[0] / sampleDist));
        const int z0 = static_cast<int>(std::floor(bmin[2] / sampleDist));
        const int z1 = static_cast<int>(std::ceil(bmax[2] / sampleDist));
        work.samples.Clear();
        for (int z = z0; z < z1; ++z) {
            for (int x = x0; x < x1; ++x) {
                const float pt[3] = {x * sampleDist, (bmax[1] + bmin[1]) * 0.5f, z * sampleDist};
                if (distToPoly(nin, in, pt) > -sampleDist / 2) continue;
                work.samples.Push(x);
                work.samples.Push(getHeight(pt[0], pt[1], pt[2], cs, ics, chf.ch, hp));
                work.samples.Push(z);
            }
        }
        const int nsamples = work.samples.Size() / 3;
        // Each round adds the sample farthest, vertically, from the present surface and
        // triangulates again, until the worst error is within the limit or the vertices run out.
        // Errors have to be measured afresh each round because the surface has changed. A sample
        // outside the triangles reports a negative distance and is passed over.
        for (int iter = 0; iter < nsamples && nverts < maxVerts; ++iter) {
            float bestpt[3] = {0, 0, 0};
            float bestd = 0;
            int besti = -1;
            for (int i = 0; i < nsamples; ++i) {
                const int* s = &work.samples[i * 3];
                const float pt[3] = {s[0] * sampleDist, s[1] * chf.ch, s[2] * sampleDist};
                const float d = distToTriMesh(pt, verts, work.tris);
                if (d < 0) continue;
                if (d > bestd) {
                    bestd = d;
                    besti = i;
                    std::memcpy(bestpt, pt, sizeof(pt));
                }
            }
            if (bestd <= sampleMaxError || besti == -1) break;
            std::memcpy(&verts[nverts * 3], bestpt, sizeof(bestpt));
            ++nverts;
            work.edges.Clear();
            work.tris.Clear();
            delaunayHull(nverts, verts, nhull, hull, work.tris, work.edges);
        }
    }
    return true;
}

// Fills the patch with the heights of the floor the polygon lies on, one per cell. A column may
// hold several spans, so taking any span by x and z could pick another storey. A first walk
// follows span links from the polygon's corners to its centre, and a second one spreads from
// there. The patch must lie within the grid, as its bounds are the only check on cell indices.
void getHeightData(const SRCCompactHeightfield& chf, const uint16_t* poly, int npoly, const uint16_t* verts,
                   SRCHeightPatch& hp, SRCrcIntArray& stack) {
    const int cells = hp.width * hp.height;
    std::fill(hp.data, hp.data + cells, 0);
    stack.Clear();
    // The vertex's own cell comes first, and as only a strictly smaller height difference replaces
    // the choice, it wins ties. The cells around it are needed because the vertex's cell may have
    // no span at a fitting height.
    static const int offset[9 * 2] = {0, 0, -1, -1, 0, -1, 1, -1, 1, 0, 1, 1, 0, 1, -1, 1, -1, 0};
    auto inPatch = [&](int x, int z) {
        return x >= hp.xmin && x < hp.xmin + hp.width && z >= hp.ymin && z < hp.ymin + hp.height;
    };
    auto at = [&](int x, int z) -> uint16_t& { return hp.data[(x - hp.xmin) + (z - hp.ymin) * hp.width]; };
    for (int j = 0; j < npoly; ++j) {
        int cx = -1, cz = -1, ci = -1;
        int dmin = kUnsetHeight;
        for (int k = 0; k < 9; ++k) {
            const int ax = verts[poly[j] * 3] + offset[k * 2];
            const int ay = verts[poly[j] * 3 + 1];
            const int az = verts[poly[j] * 3 + 2] + offset[k * 2 + 1];
            if (!inPatch(ax, az)) continue;
            const SRCCompactCell& c = chf.cells[ax + az * chf.width];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                const int d = std::abs(ay - int{chf.spans[i].y});
                if (d < dmin) {
                    cx = ax;
                    cz = az;
                    ci = i;
                    dmin = d;
                }
            }
        }
        if (ci != -1) {
            stack.Push(cx);
            stack.Push(cz);
            stack.Push(ci);
        }
    }
    int pcx = 0, pcz = 0;
    for (int j = 0; j < npoly; ++j) {
        pcx += verts[poly[j] * 3];
        pcz += verts[poly[j] * 3 + 2];
    }
    pcx /= npoly;
    pcz /= npoly;
    // During the first walk the patch holds no heights but marks, 1 for a cell already put on the
    // stack. That keeps a cell from being entered twice and makes the walk end.
    for (int i = 0; i < stack.Size(); i += 3) at(stack[i], stack[i + 1]) = 1;

    while (stack.Size() > 0) {
        // Entries are pushed as x, z, span, so they must be popped in the reverse order.
        const int ci = stack.Pop(), cz = stack.Pop(), cx = stack.Pop();
        // Near the centre the span just reached becomes the sole starting point of the second
        // walk, and everything else on the stack is dropped.
        if (std::abs(cx - pcx) <= 1 && std::abs(cz - pcz) <= 1) {
            stack.Clear();
            stack.Push(cx);
            stack.Push(cz);
            stack.Push(ci);
            break;
        }
        const SRCCompactSpan& cs = chf.spans[ci];
        for (int dir = 0; dir < 4; ++dir) {
            if (!SRCIsLinked(cs, dir)) continue;
            const int ax = cx + SRCGetDirOffsetX(dir), az = cz + SRCGetDirOffsetY(dir);
            if (!inPatch(ax, az) || at(ax, az) != 0) continue;
            at(ax, az) = 1;
            stack.Push(ax);
            stack.Push(az);
            stack.Push(SRCNeighbourIndex(chf, cx, cz, ci, dir));
        }
    }

    // The marks are replaced by kUnsetHeight, which now means not yet visited. The starting cell
    // must get its height before the walk, or a neighbour would enter it again.
    std::fill(hp.data, hp.data + cells, kUnsetHeight);
    for (int i = 0; i < stack.Size(); i += 3) at(stack[i], stack[i + 1]) = chf.spans[stack[i + 2]].y;
    while (stack.Size() > 0) {
        const int ci = stack.Pop(), cz = stack.Pop(), cx = stack.Pop();
        const SRCCompactSpan& cs = chf.spans[ci];
        for (int dir = 0; dir < 4; ++dir) {
            if (!SRCIsLinked(cs, dir)) continue;
            const int ax = cx + SRCGetDirOffsetX(dir), az = cz + SRCGetDirOffsetY(dir);
            if (!inPatch(ax, az) || at(ax, az) != kUnsetHeight) continue;
            const int ai = SRCNeighbourIndex(chf, cx, cz, ci, dir);
            at(ax, az) = chf.spans[ai].y;
            stack.Push(ax);
            stack.Push(az);
            stack.Push(ai);
        }
    }
}

// Both ends must lie on the same outline edge, within 0.001. A triangle side running from one
// outline edge to another is interior and gives 0, though both its ends are on the outline. The
// distance is taken in x/z, so heights have no influence.
uint8_t getEdgeFlags(const float* va, const float* vb, const float* vpoly, int npoly) {
    const float thrSqr = kEdgeOnOutline * kEdgeOnOutline;
    for (int i = 0, j = npoly - 1; i < npoly; j = i++) {
        if (distancePtSeg2d(va, &vpoly[j * 3], &vpoly[i * 3]) < thrSqr &&
            distancePtSeg2d(vb, &vpoly[j * 3], &vpoly[i * 3]) < thrSqr)
            return 1;
    }
    return 0;
}

// Two bits are set aside per side: bit 0 for a-b, bit 2 for b-c, bit 4 for c-a. With a-b and c-a
// on the outline the result is 1 + 16 = 17.
uint8_t getTriFlags(const float* va, const float* vb, const float* vc, const float* vpoly, int npoly) {
    return static_cast<uint8_t>(getEdgeFlags(va, vb, vpoly, npoly) | getEdgeFlags(vb, vc, vpoly, npoly) << 2 |
                                getEdgeFlags(vc, va, vpoly, npoly) << 4);
}

// Moves the first count elements of array into new storage of capacity elements.
template <typename T>
bool Grow(T*& array, size_t count, size_t capacity) {
    T* grown = new (std::nothrow) T[capacity];
    if (!grown) return false;
    if (count) std::memcpy(grown, array, sizeof(T) * count);
    delete[] array;
    array = grown;
    return true;
}

void FreeDetail(SRCPolyMeshDetail& dmesh) {
    SRCDeleteArray(dmesh.meshes);
    SRCDeleteArray(dmesh.verts);
    SRCDeleteArray(dmesh.tris);
}

}  // namespace

SRCPolyMeshDetail::~SRCPolyMeshDetail() {
    FreeDetail(*this);
}

// Builds one submesh per polygon, in polygon order. mesh and chf must describe the same tile,
// because the mesh's vertex coordinates are used directly as cell indices into chf. An empty mesh
// returns true before dmesh is touched, so whatever it held stays.
bool SRCBuildPolyMeshDetail(const SRCPolyMesh& mesh, const SRCCompactHeightfield& chf, float sampleDist,
                            float sampleMaxError, SRCPolyMeshDetail& dmesh) {
    SRCStageTimer timer(SRC_TIME_DETAIL_MESH);
    if (mesh.nverts == 0 || mesh.npolys == 0) return true;
    const int nvp = mesh.nvp;
    const float cs = mesh.cs, ch = mesh.ch;
    const float* orig = mesh.bmin;

    SPolyWork work;
    SRCHeightPatch hp;
    const size_t np = static_cast<size_t>(mesh.npolys);
    std::unique_ptr<int[]> bounds(SRCNewArray(np * 4, 0, kStage, "bounds", mesh.npolys * 4));
    if (!bounds) return false;
    std::unique_ptr<float[]> poly(SRCNewArray(static_cast<size_t>(nvp) * 3, 0.0f, kStage, "poly", nvp * 3));
    if (!poly) return false;
    // The size is at least nvp because buildPolyDetail copies all corners of the polygon in before
    // it looks at any limit.
    work.verts.resize(static_cast<size_t>(std::max(kMaxVerts, nvp)) * 3);
    work.hull.resize(static_cast<size_t>(std::max(kMaxVerts, nvp)));

    int nPolyVerts = 0, maxhw = 0, maxhh = 0;
    for (int i = 0; i < mesh.npolys; ++i) {
        const uint16_t* p = &mesh.polys[i * nvp * 2];
        int& xmin = bounds[i * 4];
        int& xmax = bounds[i * 4 + 1];
        int& ymin = bounds[i * 4 + 2];
        int& ymax = bounds[i * 4 + 3];
        xmin = chf.width;
        xmax = 0;
        ymin = chf.height;
        ymax = 0;
        for (int j = 0; j < nvp && p[j] != kSRCMeshNullIdx; ++j) {
            const uint16_t* v = &mesh.verts[p[j] * 3];
            xmin = std::min<int>(xmin, v[0]);
            xmax = std::max<int>(xmax, v[0]);
            ymin = std::min<int>(ymin, v[2]);
            ymax = std::max<int>(ymax, v[2]);
            ++nPolyVerts;
        }
        // One cell of margin is added and clipped to the grid, the maximum being exclusive.
        // Corners from x = 10 to 14 give 9 and 15, a width of 6 covering cells 9 to 14.
        xmin = std::max(0, xmin - 1);
        xmax = std::min(chf.width, xmax + 1);
        ymin = std::max(0, ymin - 1);
        ymax = std::min(chf.height, ymax + 1);
        if (xmin >= xmax || ymin >= ymax) continue;
        maxhw = std::max(maxhw, xmax - xmin);
        maxhh = std::max(maxhh, ymax - ymin);
    }
    // A single buffer serves all polygons, so it takes the largest width times the largest height,
    // which may come from different polygons. Rows are packed by the current hp.width, so its
    // layout changes with each polygon.
    std::unique_ptr<uint16_t[]> patch(
        SRCNewArray<uint16_t>(static_cast<size_t>(maxhw) * maxhh, 0, kStage, "hp.data", maxhw * maxhh));
    if (!patch) return false;
    hp.data = patch.get();

    FreeDetail(dmesh);
    dmesh.nmeshes = mesh.npolys;
    dmesh.meshes = SRCNewArray<uint16_t>(np * 4, 0, kStage, "dmesh.meshes", dmesh.nmeshes * 4);
    if (!dmesh.meshes) return false;
    // A first estimate of one and a half vertices per polygon corner and two triangles per vertex;
    // both arrays grow in the loop below when it is too low.
    int vcap = nPolyVerts + nPolyVerts / 2;
    int tcap = vcap * 2;
    dmesh.nverts = 0;
    dmesh.verts = SRCNewArray(static_cast<size_t>(vcap) * 3, 0.0f, kStage, "dmesh.verts", vcap * 3);
    if (!dmesh.verts) return false;
    dmesh.ntris = 0;
    dmesh.tris = SRCNewArray<uint8_t>(static_cast<size_t>(tcap) * 4, 0, kStage, "dmesh.tris", tcap * 4);
    if (!dmesh.tris) return false;

    for (int i = 0; i < mesh.npolys; ++i) {
        const uint16_t* p = &mesh.polys[i * nvp * 2];
        int npoly = 0;
        for (int j = 0; j < nvp && p[j] != kSRCMeshNullIdx; ++j, ++npoly) {
            const uint16_t* v = &mesh.verts[p[j] * 3];
            poly[j * 3] = v[0] * cs;
            poly[j * 3 + 1] = v[1] * ch;
            poly[j * 3 + 2] = v[2] * cs;
        }
        hp.xmin = bounds[i * 4];
        hp.ymin = bounds[i * 4 + 2];
        hp.width = bounds[i * 4 + 1] - bounds[i * 4];
        hp.height = bounds[i * 4 + 3] - bounds[i * 4 + 2];
        if (hp.width > 0 && hp.height > 0 && npoly > 0)
            getHeightData(chf, p, npoly, mesh.verts, hp, work.stack);

        int nverts = 0;
        if (!buildPolyDetail(poly.get(), npoly, sampleDist, sampleMaxError, chf, hp, work, nverts))
            return false;
        float* verts = work.verts.data();
        // Only now do positions move from tile-relative to world coordinates, since sampling
        // needed them relative to the grid. The detail vertices are also raised by one cell
        // height.
        for (int j = 0; j < nverts; ++j) {
            verts[j * 3] += orig[0];
            verts[j * 3 + 1] += orig[1] + chf.ch;
            verts[j * 3 + 2] += orig[2];
        }
        // The outline has to move by the same x and z, or getTriFlags would find no triangle side
        // on it. That it isn't raised by the extra cell height makes no difference there.
        for (int j = 0; j < npoly; ++j) {
            poly[j * 3] += orig[0];
            poly[j * 3 + 1] += orig[1];
            poly[j * 3 + 2] += orig[2];
        }
        const int ntris = work.tris.Size() / 4;
        // The record is first vertex, vertex count, first triangle, triangle count. It must be
        // written before the totals are advanced below.
        uint16_t* m = &dmesh.meshes[i * 4];
        m[0] = static_cast<uint16_t>(dmesh.nverts);
        m[1] = static_cast<uint16_t>(nverts);
        m[2] = static_cast<uint16_t>(dmesh.ntris);
        m[3] = static_cast<uint16_t>(ntris);

        if (dmesh.nverts + nverts > vcap) {
            while (dmesh.nverts + nverts > vcap) vcap += kVertexGrowth;
            if (!Grow(dmesh.verts, static_cast<size_t>(dmesh.nverts) * 3, static_cast<size_t>(vcap) * 3)) {
                SRCLogf(SRC_LOG_ERROR, "%s: Out of memory 'newv' (%d).", kStage, vcap * 3);
                return false;
            }
        }
        std::memcpy(&dmesh.verts[dmesh.nverts * 3], verts, sizeof(float) * 3 * nverts);
        dmesh.nverts += nverts;
        if (dmesh.ntris + ntris > tcap) {
            while (dmesh.ntris + ntris > tcap) tcap += kVertexGrowth;
            if (!Grow(dmesh.tris, static_cast<size_t>(dmesh.ntris) * 4, static_cast<size_t>(tcap) * 4)) {
                SRCLogf(SRC_LOG_ERROR, "%s: Out of memory 'newt' (%d).", kStage, tcap * 4);
                return false;
            }
        }
        for (int j = 0; j < ntris; ++j) {
            const int* t = &work.tris[j * 4];
            uint8_t* out = &dmesh.tris[dmesh.ntris * 4];
            // Corners count from the polygon's own first vertex, not from the start of
            // dmesh.verts, which is what lets them fit in a byte.
            out[0] = static_cast<uint8_t>(t[0]);
            out[1] = static_cast<uint8_t>(t[1]);
            out[2] = static_cast<uint8_t>(t[2]);
            out[3] = getTriFlags(&verts[t[0] * 3], &verts[t[1] * 3], &verts[t[2] * 3], poly.get(), npoly);
            ++dmesh.ntris;
        }
    }
    return true;
}

// Appends the submeshes of all inputs in order, without welding vertices. Null entries are skipped
// in both passes, so the totals match what is copied. The target's arrays are freed before
// copying, so mesh must not be among the inputs.
bool SRCMergePolyMeshDetails(SRCPolyMeshDetail** meshes, int nmeshes, SRCPolyMeshDetail& mesh) {
    SRCStageTimer timer(SRC_TIME_MERGE_DETAIL_MESH);
    int maxVerts = 0, maxTris = 0, maxMeshes = 0;
    for (int i = 0; i < nmeshes; ++i) {
        if (!meshes[i]) continue;
        maxVerts += meshes[i]->nverts;
        maxTris += meshes[i]->ntris;
        maxMeshes += meshes[i]->nmeshes;
    }
    FreeDetail(mesh);
    mesh.nmeshes = 0;
    mesh.meshes =
        SRCNewArray<uint16_t>(static_cast<size_t>(maxMeshes) * 4, 0, kStage, "pmdtl.meshes", maxMeshes * 4);
    if (!mesh.meshes) return false;
    mesh.ntris = 0;
    mesh.tris = SRCNewArray<uint8_t>(static_cast<size_t>(maxTris) * 4, 0, kStage, "dmesh.tris", maxTris * 4);
    if (!mesh.tris) return false;
    mesh.nverts = 0;
    mesh.verts = SRCNewArray(static_cast<size_t>(maxVerts) * 3, 0.0f, kStage, "dmesh.verts", maxVerts * 3);
    if (!mesh.verts) return false;
    for (int i = 0; i < nmeshes; ++i) {
        const SRCPolyMeshDetail* dm = meshes[i];
        if (!dm) continue;
        for (int j = 0; j < dm->nmeshes; ++j) {
            uint16_t* dst = &mesh.meshes[mesh.nmeshes * 4];
            const uint16_t* src = &dm->meshes[j * 4];
            // Only the two start positions shift. With 40 vertices and 60 triangles already
            // merged, {8, 5, 12, 3} becomes {48, 5, 72, 3}. The totals are raised after all
            // records of this input, as each is relative to its start.
            dst[0] = static_cast<uint16_t>(mesh.nverts + src[0]);
            dst[1] = src[1];
            dst[2] = static_cast<uint16_t>(mesh.ntris + src[2]);
            dst[3] = src[3];
            ++mesh.nmeshes;
        }
        std::memcpy(&mesh.verts[mesh.nverts * 3], dm->verts, sizeof(float) * 3 * dm->nverts);
        mesh.nverts += dm->nverts;
        // The triangles can be copied unchanged because their corners are relative to their
        // submesh's first vertex.
        std::memcpy(&mesh.tris[mesh.ntris * 4], dm->tris, sizeof(uint8_t) * 4 * dm->ntris);
        mesh.ntris += dm->ntris;
    }
    return true;
}
