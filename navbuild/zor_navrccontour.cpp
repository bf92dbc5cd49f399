// Tracing, simplifying and storing the contours of a tile's regions.
#include "navbuild/zor_navrccontour.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "navbuild/zor_navrclog.h"
#include "navbuild/zor_navrcregion.h"

namespace {

// The walk's step counter starts at 1, so at most 39999 steps are taken. A walk that reaches the
// limit leaves an open ring, which the later stages still treat as closed.
constexpr int kMaxWalkSteps = 40000;
constexpr int kFirstContourCapacity = 8;
// Ring rooms are counted in vertices. The arrays hold 4 ints per vertex, hence the factor 4 where
// they are built.
constexpr int kRawRingRoom = 64;
constexpr int kKeptRingRoom = 16;
// Starting bound for the squared distance between two vertices. A pair at or beyond it is not
// taken, and the indices then stay 0 and 0.
constexpr int kFarPair = 0xFFFFFFF;
// All four edge bits set: a span with no neighbour of its own region, which is not traced.
constexpr uint8_t kAllEdges = 0xF;

bool IsBorder(int reg) {
    return (reg & kSRCBorderReg) != 0;
}

// Key of a span around a corner: area over region id.
uint32_t CornerKey(const SRCCompactHeightfield& chf, int i) {
    // The region keeps the low 16 bits, so the border bit can be tested on the key itself. Two
    // keys are equal only when both region and area agree. A slot around the corner that no link
    // reaches keeps the key 0.
    return chf.spans[i].reg | static_cast<uint32_t>(chf.areas[i]) << 16;
}

// The floor height at the corner that starts edge dir of span i, and whether the corner
// is a border vertex: two equal border cells beside two cells of one area.
int getCornerHeight(int x, int z, int i, int dir, const SRCCompactHeightfield& chf, bool& isBorderVertex) {
    // Looks at up to four spans that meet at the corner and returns the highest floor among them.
    // isBorderVertex is only ever set to true here, so the caller must clear it first.
    const SRCCompactSpan& s = chf.spans[i];
    int ch = s.y;
    const int dirp = (dir + 1) & 3;
    // Slots in order around the corner: the span itself, the one across dir, the diagonal one, the
    // one across dirp. The test below relies on neighbouring slots being neighbouring cells.
    uint32_t regs[4] = {CornerKey(chf, i), 0, 0, 0};
    if (SRCIsLinked(s, dir)) {
        const int ax = x + SRCGetDirOffsetX(dir), az = z + SRCGetDirOffsetY(dir);
        const int ai = SRCNeighbourIndex(chf, x, z, i, dir);
        ch = std::max<int>(ch, chf.spans[ai].y);
        regs[1] = CornerKey(chf, ai);
        if (SRCIsLinked(chf.spans[ai], dirp)) {
            const int ai2 = SRCNeighbourIndex(chf, ax, az, ai, dirp);
            ch = std::max<int>(ch, chf.spans[ai2].y);
            regs[2] = CornerKey(chf, ai2);
        }
    }
    if (SRCIsLinked(s, dirp)) {
        const int ax = x + SRCGetDirOffsetX(dirp), az = z + SRCGetDirOffsetY(dirp);
        const int ai = SRCNeighbourIndex(chf, x, z, i, dirp);
        ch = std::max<int>(ch, chf.spans[ai].y);
        regs[3] = CornerKey(chf, ai);
        // The diagonal span is reached a second time by the other route, because one of the two
        // routes can be blocked. If both are open, this one sets slot 2, while the height takes
        // the maximum over both.
        if (SRCIsLinked(chf.spans[ai], dir)) {
            const int ai2 = SRCNeighbourIndex(chf, ax, az, ai, dir);
            ch = std::max<int>(ch, chf.spans[ai2].y);
            regs[2] = CornerKey(chf, ai2);
        }
    }
    // Tries all four rotations, as the border pair can lie on any side. With keys {R1, R2, B, B},
    // where B has the border bit and all areas are equal, rotation 2 gives a = b = B, c = R1, d =
    // R2 and matches. A key of 0 anywhere rules the corner out.
    for (int j = 0; j < 4; ++j) {
        const uint32_t a = regs[j], b = regs[(j + 1) & 3], c = regs[(j + 2) & 3], d = regs[(j + 3) & 3];
        const bool twoSameExts = (a & b & kSRCBorderReg) != 0 && a == b;
        const bool twoInts = ((c | d) & kSRCBorderReg) == 0;
        const bool intsSameArea = (c >> 16) == (d >> 16);
        const bool noZeros = a != 0 && b != 0 && c != 0 && d != 0;
        if (twoSameExts && twoInts && intsSameArea && noZeros) {
            isBorderVertex = true;
            break;
        }
    }
    return ch;
}

// The fourth int is flags in a raw ring. In a simplified ring it is the raw vertex's index until
// simplifyContour's last loop replaces it.
void PushVertex(SRCrcIntArray& ring, int x, int y, int z, int w) {
    ring.Push(x);
    ring.Push(y);
    ring.Push(z);
    ring.Push(w);
}

// Walks the outline of span i's region, clearing each edge bit it passes.
void walkContour(int x, int z, int i, const SRCCompactHeightfield& chf, uint8_t* flags,
                 SRCrcIntArray& points) {
    // Span i must have at least one edge bit set, or this search has no end. SRCBuildContours
    // skips spans whose flags are 0 before it calls.
    int dir = 0;
    while (!(flags[i] & (1 << dir))) ++dir;
    const int startDir = dir, startI = i;
    const uint16_t area = chf.areas[i];
    for (int iter = 1; iter < kMaxWalkSteps; ++iter) {
        const SRCCompactSpan& s = chf.spans[i];
        // On an outline edge the walk emits a corner and turns to the next direction in the same
        // cell. On an open edge it moves into the neighbour, which belongs to the same region, and
        // turns back one direction. That keeps the outline on the same side throughout.
        if (flags[i] & (1 << dir)) {
            bool isBorderVertex = false;
            bool isAreaBorder = false;
            int px = x, pz = z;
            const int py = getCornerHeight(x, z, i, dir, chf, isBorderVertex);
            // The corner belonging to each direction; direction 3 keeps (x, z). For cell (5, 7),
            // directions 0 to 3 give (5, 8), (6, 8), (6, 7) and (5, 7).
            if (dir == 0) {
                ++pz;
            } else if (dir == 1) {
                ++px;
                ++pz;
            } else if (dir == 2) {
                ++px;
            }
            // Stays 0 when nothing is linked across the edge, which the simplifier reads as a
            // wall.
            int r = 0;
            if (SRCIsLinked(s, dir)) {
                const int ai = SRCNeighbourIndex(chf, x, z, i, dir);
                r = chf.spans[ai].reg;
                isAreaBorder = area != chf.areas[ai];
            }
            if (isBorderVertex) r |= kSRCBorderVertex;
            if (isAreaBorder) r |= kSRCAreaBorder;
            PushVertex(points, px, py, pz, r);
            // A cleared bit stops the scan in SRCBuildContours from starting the same outline
            // again at a later span.
            flags[i] = static_cast<uint8_t>(flags[i] & ~(1 << dir));
            dir = (dir + 1) & 3;
        } else {
            if (!SRCStepAcross(chf, x, z, i, dir)) return;
            dir = (dir + 3) & 3;
        }
        // Checked after the move, because the start edge's bit is already cleared and the walk
        // would otherwise step across it instead of stopping.
        if (i == startI && dir == startDir) break;
    }
}

// Squared x/z distance from (x, z) to the segment p-q.
float distancePtSeg(int x, int z, int px, int pz, int qx, int qz) {
    const float pqx = static_cast<float>(qx - px), pqz = static_cast<float>(qz - pz);
    float dx = static_cast<float>(x - px), dz = static_cast<float>(z - pz);
    const float d = pqx * pqx + pqz * pqz;
    float t = pqx * dx + pqz * dz;
    // When p and q coincide, d is 0 and t stays 0, so the result is the distance to p. Otherwise t
    // is the position along the segment, and the clamp measures points past an end to that end.
    // For (3, 4) against (0, 0)-(10, 0), t is 30 / 100 = 0.3 and the result 16.
    if (d > 0) t /= d;
    t = std::clamp(t, 0.0f, 1.0f);
    dx = px + t * pqx - x;
    dz = pz + t * pqz - z;
    return dx * dx + dz * dz;
}

void InsertKept(SRCrcIntArray& simplified, int at, const SRCrcIntArray& points, int rawIndex) {
    simplified.Resize(simplified.Size() + 4);
    const int n = simplified.Size() / 4;
    // Shifts from the back so that each vertex is copied before it is overwritten. When at is the
    // last slot nothing moves.
    for (int j = n - 1; j > at; --j)
        std::memcpy(&simplified[j * 4], &simplified[(j - 1) * 4], sizeof(int) * 4);
    simplified[at * 4] = points[rawIndex * 4];
    simplified[at * 4 + 1] = points[rawIndex * 4 + 1];
    simplified[at * 4 + 2] = points[rawIndex * 4 + 2];
    // The raw index, not the flags: the refining loops need it to find the raw vertices between
    // two kept ones.
    simplified[at * 4 + 3] = rawIndex;
}

// Seeds the kept ring, adds raw vertices until walls fit the error, splits long wall edges, and
// finally turns raw indices into flags. simplified must come in empty. Kept vertices stay in raw
// order throughout, since each insertion falls between its two neighbours.
void simplifyContour(const SRCrcIntArray& points, SRCrcIntArray& simplified, float maxError, int maxEdgeLen) {
    const int pn = points.Size() / 4;
    if (pn == 0) return;
    bool hasConnections = false;
    for (int i = 0; i < pn && !hasConnections; ++i)
        hasConnections = (points[i * 4 + 3] & kSRCContourRegMask) != 0;
    if (hasConnections) {
        // With neighbours present, the seeds are the vertices where the region across or the
        // area-border flag changes. Between two seeds the raw edges therefore share one kind, and
        // testing a single raw vertex is enough to classify the whole segment.
        for (int i = 0; i < pn; ++i) {
            const int ii = (i + 1) % pn;
            const int fi = points[i * 4 + 3], fii = points[ii * 4 + 3];
            const bool differentRegs = (fi & kSRCContourRegMask) != (fii & kSRCContourRegMask);
            const bool areaBorders = (fi & kSRCAreaBorder) != (fii & kSRCAreaBorder);
            if (differentRegs || areaBorders)
                PushVertex(simplified, points[i * 4], points[i * 4 + 1], points[i * 4 + 2], i);
        }
    } else {
        // With walls all round there is no change to seed from, so the two extreme vertices are
        // used: smallest x then z, and largest x then z. They split the ring into two chains that
        // the refinement can work on.
        int ll = 0, ur = 0;
        for (int i = 1; i < pn; ++i) {
            const int x = points[i * 4], z = points[i * 4 + 2];
            const int llx = points[ll * 4], llz = points[ll * 4 + 2];
            const int urx = points[ur * 4], urz = points[ur * 4 + 2];
            if (x < llx || (x == llx && z < llz)) ll = i;
            if (x > urx || (x == urx && z > urz)) ur = i;
        }
        PushVertex(simplified, points[ll * 4], points[ll * 4 + 1], points[ll * 4 + 2], ll);
        PushVertex(simplified, points[ur * 4], points[ur * 4 + 1], points[ur * 4 + 2], ur);
    }

    // Refine wall and area-border segments against the error.
    for (int i = 0; i < simplified.Size() / 4;) {
        const int ii = (i + 1) % (simplified.Size() / 4);
        int ax = simplified[i * 4], az = simplified[i * 4 + 2];
        const int ai = simplified[i * 4 + 3];
        int bx = simplified[ii * 4], bz = simplified[ii * 4 + 2];
        const int bi = simplified[ii * 4 + 3];
        float maxd = 0;
        int maxi = -1;
        int ci, cinc, endi;
        // Scans from the end with the smaller x, then z, whichever way the ring runs. Because d >
        // maxd keeps the first of equal distances, two contours that share a border in opposite
        // directions pick the same vertex and stay matched.
        if (bx > ax || (bx == ax && bz > az)) {
            cinc = 1;
            ci = (ai + cinc) % pn;
            endi = bi;
        } else {
            // Adding pn - 1 modulo pn steps back by one: with pn = 10, index 3 goes to (3 + 9) %
            // 10 = 2.
            cinc = pn - 1;
            ci = (bi + cinc) % pn;
            endi = ai;
            std::swap(ax, bx);
            std::swap(az, bz);
        }
        // Only walls and area borders follow the raw outline. A border between two regions of one
        // area stays a straight line between its seeds.
        if ((points[ci * 4 + 3] & kSRCContourRegMask) == 0 || (points[ci * 4 + 3] & kSRCAreaBorder)) {
            while (ci != endi) {
                const float d = distancePtSeg(points[ci * 4], points[ci * 4 + 2], ax, az, bx, bz);
                if (d > maxd) {
                    maxd = d;
                    maxi = ci;
                }
                ci = (ci + cinc) % pn;
            }
        }
        // Both sides are squared. With maxError 1.3 the limit is 1.69, so a vertex 2 cells off (4)
        // is inserted and one 1 cell off (1) is not.
        if (maxi != -1 && maxd > maxError * maxError) {
            InsertKept(simplified, i + 1, points, maxi);
        } else {
            ++i;
        }
    }

    // Split long wall edges. A segment over fewer than two raw steps (the closing edge of a
    // walk that gave up) has no vertex between its ends to split at.
    if (maxEdgeLen > 0) {
        for (int i = 0; i < simplified.Size() / 4;) {
            const int ii = (i + 1) % (simplified.Size() / 4);
            const int ax = simplified[i * 4], az = simplified[i * 4 + 2], ai = simplified[i * 4 + 3];
            const int bx = simplified[ii * 4], bz = simplified[ii * 4 + 2], bi = simplified[ii * 4 + 3];
            int maxi = -1;
            const int ci = (ai + 1) % pn;
            // Only edges with region 0 across them are split; edges shared with another region
            // keep their length.
            if ((points[ci * 4 + 3] & kSRCContourRegMask) == 0) {
                const int dx = bx - ax, dz = bz - az;
                if (dx * dx + dz * dz > maxEdgeLen * maxEdgeLen) {
                    // Raw steps from ai forward to bi, across the ring's end if needed. With pn =
                    // 20, ai = 17 and bi = 3, n is 6 and the split falls on (17 + 3) % 20 = 0.
                    const int n = ai <= bi ? bi - ai : pn - ai + bi;
                    if (n >= 2) maxi = (ai + n / 2) % pn;
                }
            }
            if (maxi != -1) {
                InsertKept(simplified, i + 1, points, maxi);
            } else {
                ++i;
            }
        }
    }

    // A raw vertex carries the flags of the edge that ends at it, so the region across the edge
    // leaving a kept vertex comes from the raw vertex after it. The border-vertex flag describes
    // the corner itself and comes from its own raw vertex. The area-border flag is dropped.
    for (int i = 0; i < simplified.Size() / 4; ++i) {
        const int ai = (simplified[i * 4 + 3] + 1) % pn;
        const int bi = simplified[i * 4 + 3];
        simplified[i * 4 + 3] =
            (points[ai * 4 + 3] & kSRCContourRegMask) | (points[bi * 4 + 3] & kSRCBorderVertex);
    }
}

// Two vertices count as the same when x and z agree, even if their heights differ. The last vertex
// is compared with the first, and removing it is only the shrink, as there is nothing behind it to
// move.
void removeDegenerateSegments(SRCrcIntArray& simplified) {
    int npts = simplified.Size() / 4;
    for (int i = 0; i < npts; ++i) {
        const int ni = i + 1 < npts ? i + 1 : 0;
        if (simplified[i * 4] == simplified[ni * 4] && simplified[i * 4 + 2] == simplified[ni * 4 + 2]) {
            for (int j = i; j < npts - 1; ++j)
                std::memcpy(&simplified[j * 4], &simplified[(j + 1) * 4], sizeof(int) * 4);
            simplified.Resize(simplified.Size() - 4);
            --npts;
        }
    }
}

// The working arrays are reused for the next outline, so each contour needs its own copy. Null
// when the allocation fails.
int* CopyRing(const SRCrcIntArray& ring) {
    int* out = new (std::nothrow) int[ring.Size()];
    if (out) std::memcpy(out, ring.Data(), sizeof(int) * ring.Size());
    return out;
}

// Joins hole b into a's ring between a's vertex ia and b's vertex ib.
bool mergeContours(SRCContour& a, SRCContour& b, int ia, int ib) {
    // Each ring is written with its start vertex repeated at the end, hence the 2 extra. The steps
    // from ia to ib and back become a double edge of no width: rings of 4 and 3 vertices give 5 +
    // 4 = 9.
    const int maxVerts = a.nverts + b.nverts + 2;
    int* verts = new (std::nothrow) int[static_cast<size_t>(maxVerts) * 4];
    if (!verts) return false;
    int nv = 0;
    for (int i = 0; i <= a.nverts; ++i, ++nv)
        std::memcpy(&verts[nv * 4], &a.verts[((ia + i) % a.nverts) * 4], sizeof(int) * 4);
    for (int i = 0; i <= b.nverts; ++i, ++nv)
        std::memcpy(&verts[nv * 4], &b.verts[((ib + i) % b.nverts) * 4], sizeof(int) * 4);
    // Freed only once the joined ring is complete, so a failed allocation leaves both contours as
    // they were. b keeps its raw ring.
    delete[] a.verts;
    a.verts = verts;
    a.nverts = nv;
    delete[] b.verts;
    b.verts = nullptr;
    b.nverts = 0;
    return true;
}

// Compares every pair of vertices by squared x/z distance. On a tie the first pair found wins.
void getClosestIndices(const SRCContour& a, const SRCContour& b, int& ia, int& ib) {
    int closest = kFarPair;
    ia = 0;
    ib = 0;
    for (int i = 0; i < a.nverts; ++i) {
        for (int j = 0; j < b.nverts; ++j) {
            const int dx = b.verts[j * 4] - a.verts[i * 4];
            const int dz = b.verts[j * 4 + 2] - a.verts[i * 4 + 2];
            const int d = dx * dx + dz * dz;
            if (d < closest) {
                ia = i;
                ib = j;
                closest = d;
            }
        }
    }
}

// Holes are traced in the opposite sense to outlines, so their area comes out negative. A contour
// already merged has no vertices and an area of 0, and is passed over.
void MergeHoles(SRCContourSet& cset) {
    for (int i = 0; i < cset.nconts; ++i) {
        SRCContour& cont = cset.conts[i];
        if (calcAreaOfPolygon2D(cont.verts, cont.nverts) >= 0) continue;
        int target = -1;
        // The first other contour of the same region that still has vertices and a nonzero area.
        for (int j = 0; j < cset.nconts && target < 0; ++j) {
            const SRCContour& c = cset.conts[j];
            if (j != i && c.nverts && c.reg == cont.reg && calcAreaOfPolygon2D(c.verts, c.nverts)) target = j;
        }
        if (target < 0) {
            // Neither a missing target nor a failed merge fails the build; the hole stays in the
            // set as a contour of its own.
            SRCLogf(SRC_LOG_WARNING, "rcBuildContours: Could not find merge target for bad contour %d.", i);
            continue;
        }
        int ia = 0, ib = 0;
        getClosestIndices(cset.conts[target], cont, ia, ib);
        if (!mergeContours(cset.conts[target], cont, ia, ib))
            SRCLogf(SRC_LOG_WARNING, "rcBuildContours: Failed to merge contours %d and %d.", i, target);
    }
}

}  // namespace

void SRCContourSet::Release() {
    for (int i = 0; i < nconts; ++i) {
        delete[] conts[i].verts;
        delete[] conts[i].rverts;
    }
    delete[] conts;
    conts = nullptr;
    nconts = 0;
}

// Sums cross products over the ring's edges. The ring (0,0), (0,2), (2,2), (2,0), in the sense
// walkContour gives an outline, sums to 8 and returns 4. The same ring reversed sums to -8 and
// returns -7 / 2 = -3.
int calcAreaOfPolygon2D(const int* verts, int nverts) {
    int area = 0;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
        const int* vi = &verts[i * 4];
        const int* vj = &verts[j * 4];
        area += vi[0] * vj[2] - vj[0] * vi[2];
    }
    return (area + 1) / 2;
}

// Runs in three passes: mark outline edges, trace and simplify each outline, then join holes. On
// failure the set keeps what was built so far, and Release frees it.
bool SRCBuildContours(SRCCompactHeightfield& chf, float maxError, int maxEdgeLen, SRCContourSet& cset) {
    SRCStageTimer whole(SRC_TIME_CONTOURS);
    const int w = chf.width, h = chf.height;
    cset.Release();
    std::memcpy(cset.bmin, chf.bmin, sizeof(cset.bmin));
    std::memcpy(cset.bmax, chf.bmax, sizeof(cset.bmax));
    cset.cs = chf.cs;
    cset.ch = chf.ch;
    // One slot per region is a first guess only, since a region with holes gives several contours.
    int capacity = std::max<int>(chf.maxRegions, kFirstContourCapacity);
    cset.conts = new (std::nothrow) SRCContour[capacity];
    if (!cset.conts) return false;

    uint8_t* flags = new (std::nothrow) uint8_t[chf.spanCount];
    if (!flags) {
        SRCLogf(SRC_LOG_ERROR, "rcBuildContours: Out of memory 'flags'.");
        return false;
    }
    {
        SRCStageTimer timer(SRC_TIME_CONTOUR_FLAGS);
        for (int z = 0; z < h; ++z) {
            for (int x = 0; x < w; ++x) {
                const SRCCompactCell& c = chf.cells[x + z * w];
                for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                    const SRCCompactSpan& s = chf.spans[i];
                    uint8_t res = 0;
                    // Spans without a region and spans of border regions keep 0 bits, so no walk
                    // starts from them. Others get a bit for each side that is unlinked or leads
                    // to a different region.
                    if (s.reg && !IsBorder(s.reg)) {
                        for (int dir = 0; dir < 4; ++dir) {
                            const int r =
                                SRCIsLinked(s, dir) ? chf.spans[SRCNeighbourIndex(chf, x, z, i, dir)].reg : 0;
                            if (!SRCIsLinked(s, dir) || r != s.reg)
                                res = static_cast<uint8_t>(res | (1 << dir));
                        }
                    }
                    flags[i] = res;
                }
            }
        }
    }

    bool ok = true;
    {
        SRCStageTimer timer(SRC_TIME_CONTOUR_TRACE);
        SRCrcIntArray verts(kRawRingRoom * 4);
        SRCrcIntArray simplified(kKeptRingRoom * 4);
        for (int z = 0; z < h && ok; ++z) {
            for (int x = 0; x < w && ok; ++x) {
                const SRCCompactCell& c = chf.cells[x + z * w];
                for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                    if (flags[i] == 0 || flags[i] == kAllEdges) {
                        flags[i] = 0;
                        continue;
                    }
                    const uint16_t reg = chf.spans[i].reg;
                    if (!reg || IsBorder(reg)) continue;
                    verts.Clear();
                    simplified.Clear();
                    walkContour(x, z, i, chf, flags, verts);
                    simplifyContour(verts, simplified, maxError, maxEdgeLen);
                    removeDegenerateSegments(simplified);
                    // Fewer than three corners enclose no area, so the outline is dropped together
                    // with its raw ring.
                    if (simplified.Size() / 4 < 3) continue;
                    if (cset.nconts >= capacity) {
                        const int old = capacity;
                        SRCContour* grown = new (std::nothrow) SRCContour[static_cast<size_t>(capacity) * 2];
                        if (!grown) {
                            ok = false;
                            break;
                        }
                        // Copies only the ring pointers. SRCContour has no destructor, so deleting
                        // the old array leaves the rings alive for the new one.
                        std::copy(cset.conts, cset.conts + cset.nconts, grown);
                        delete[] cset.conts;
                        cset.conts = grown;
                        capacity *= 2;
                        SRCLogf(SRC_LOG_WARNING, "rcBuildContours: Expanding max contours from %d to %d.",
                                old, capacity);
                    }
                    // Taken after the growth step, which replaces the array.
                    SRCContour& cont = cset.conts[cset.nconts];
                    cont.verts = CopyRing(simplified);
                    cont.rverts = CopyRing(verts);
                    // Counted before the check, so that when only one of the two copies succeeded
                    // Release still reaches and frees it.
                    ++cset.nconts;
                    if (!cont.verts || !cont.rverts) {
                        ok = false;
                        break;
                    }
                    cont.nverts = simplified.Size() / 4;
                    cont.nrverts = verts.Size() / 4;
                    cont.reg = reg;
                    cont.area = chf.areas[i];
                }
            }
        }
        // Needs all contours in place, because a hole can be traced before the outline it belongs
        // to.
        if (ok) MergeHoles(cset);
    }
    delete[] flags;
    return ok;
}
