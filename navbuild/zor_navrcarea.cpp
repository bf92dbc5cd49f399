// The compact heightfield build, erosion and the area volumes.
#include "navbuild/zor_navrcarea.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "navbuild/zor_navrclog.h"

namespace {

// Turns the solid spans of a tile into compact open spans linked to their neighbours, then trims
// and labels them. The deletion volumes change the solid spans and so have to run before the
// compact build; erosion and the two marking functions work on the areas array that the build
// fills with the plain walkable value. Neither marking function gives a span of area 0 a new id,
// so ground removed by erosion stays removed whatever is marked later.
constexpr int kOpenTop = 0xFFFF;
constexpr uint8_t kFarAway = 255;      // erosion distance of a span no border reached
constexpr int kLargestDistance = 254;  // erosion distances stay within a byte

// Crossing-number test of point (px, pz) against the polygon's x and z.
bool PointInPoly(int nverts, const float* verts, float px, float pz) {
    // Each edge that crosses the line z = pz to the right of px flips the answer. In a square from
    // 0 to 10, the point (5, 5) counts just the edge at x = 10 and is inside. An edge of constant
    // z fails the first test and so never reaches the division, where it would divide by zero.
    bool inside = false;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (((vi[2] > pz) != (vj[2] > pz)) && (px < (vj[0] - vi[0]) * (pz - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
    }
    return inside;
}

void FreeArrays(SRCCompactHeightfield& chf) {
    SRCDeleteArray(chf.cells);
    SRCDeleteArray(chf.spans);
    SRCDeleteArray(chf.dist);
    SRCDeleteArray(chf.areas);
}

// An erosion distance through a neighbour: taken when at most 254 and below the current.
void Relax(uint8_t& d, int candidate) {
    // The candidate stays an int until it is accepted: 255 + 2 is 257 and is refused, where a byte
    // would wrap to 1 and look like a nearby border.
    if (candidate <= kLargestDistance && candidate < d) d = static_cast<uint8_t>(candidate);
}

}  // namespace

SRCCompactHeightfield::~SRCCompactHeightfield() {
    FreeArrays(*this);
}

void SRCDeleteConvexPolyArea(const float* verts, int nverts, float hmin, float hmax, SRCHeightfield& hf) {
    if (nverts < 1) return;
    float bmin[3], bmax[3];
    SRCCalcBounds(verts, nverts, bmin, bmax);
    if (static_cast<int>((bmax[0] - hf.bmin[0]) / hf.cs) < 0) return;
    if (static_cast<int>((bmin[0] - hf.bmin[0]) / hf.cs) >= hf.width) return;
    if (static_cast<int>((bmax[2] - hf.bmin[2]) / hf.cs) < 0) return;
    if (static_cast<int>((bmin[2] - hf.bmin[2]) / hf.cs) >= hf.height) return;
    if (hf.height < 1) return;
    const int low = static_cast<int>((hmin - hf.bmin[1]) / hf.ch);
    const int high = static_cast<int>((hmax - hf.bmin[1]) / hf.ch);
    for (int z = 0; z < hf.height; ++z) {
        for (int x = 0; x < hf.width; ++x) {
            const float px = hf.bmin[0] + (x + 0.5f) * hf.cs, pz = hf.bmin[2] + (z + 0.5f) * hf.cs;
            for (SRCSpan* s = hf.spans[x + z * hf.width]; s; s = s->next) {
                // A span must lie wholly within the range: with low 4 and high 10, one from 5 to 9
                // can be cleared and one from 3 to 9 stays.
                if (low > static_cast<int>(s->smin) || high < static_cast<int>(s->smax)) continue;
                if (PointInPoly(nverts, verts, px, pz)) s->area = s->area & kSRCSpanMarker;
            }
        }
    }
}

bool SRCBuildCompactHeightfield(int walkableHeight, int walkableClimb, unsigned char area, SRCHeightfield& hf,
                                SRCCompactHeightfield& chf) {
    SRCStageTimer timer(SRC_TIME_COMPACT);
    const int w = hf.width, h = hf.height;
    int64_t spanCount = 0;
    for (int i = 0; i < w * h; ++i) {
        // Counting changes nothing in chf, so a column that cannot be described leaves an earlier
        // result intact. The total also sizes the arrays, so the area test here must match the one
        // in the filling loop.
        int64_t count = 0;
        for (const SRCSpan* s = hf.spans[i]; s; s = s->next) count += s->area == area;
        if (count > kSRCMaxCellSpans) {
            SRCLogf(SRC_LOG_ERROR, "rcBuildCompactHeightfield: Column has too many spans %d (max: %d)",
                    static_cast<int>(count), kSRCMaxCellSpans);
            return false;
        }
        if (!SRCCompactCellFits(spanCount, count)) {
            SRCLogf(SRC_LOG_ERROR, "rcBuildCompactHeightfield: Too many spans %lld (max: %d)",
                    static_cast<long long>(spanCount + count), kSRCMaxSpanIndex + 1);
            return false;
        }
        spanCount += count;
    }

    FreeArrays(chf);
    chf.width = w;
    chf.height = h;
    chf.spanCount = static_cast<int>(spanCount);
    chf.walkableHeight = walkableHeight;
    chf.walkableClimb = walkableClimb;
    chf.maxRegions = 0;
    std::memcpy(chf.bmin, hf.bmin, sizeof(chf.bmin));
    std::memcpy(chf.bmax, hf.bmax, sizeof(chf.bmax));
    chf.bmax[1] += walkableHeight * hf.ch;
    chf.cs = hf.cs;
    chf.ch = hf.ch;
    chf.cells = new (std::nothrow) SRCCompactCell[static_cast<size_t>(w) * h]();
    if (!chf.cells) {
        SRCLogf(SRC_LOG_ERROR, "rcBuildCompactHeightfield: Out of memory 'chf.cells' (%d)", w * h);
        return false;
    }
    chf.spans = new (std::nothrow) SRCCompactSpan[chf.spanCount]();
    if (!chf.spans) {
        SRCLogf(SRC_LOG_ERROR, "rcBuildCompactHeightfield: Out of memory 'chf.spans' (%d)", chf.spanCount);
        return false;
    }
    chf.areas = new (std::nothrow) uint16_t[chf.spanCount];
    if (!chf.areas) {
        SRCLogf(SRC_LOG_ERROR, "rcBuildCompactHeightfield: Out of memory 'chf.areas' (%d)", chf.spanCount);
        return false;
    }
    std::fill(chf.areas, chf.areas + chf.spanCount, kSRCWalkableArea);

    int index = 0;
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            SRCCompactCell& c = chf.cells[x + z * w];
            c.index = static_cast<uint32_t>(index);
            c.count = 0;
            for (const SRCSpan* s = hf.spans[x + z * w]; s; s = s->next) {
                if (s->area != area) continue;
                const int bot = static_cast<int>(s->smax);
                // The ceiling is the next solid span of any area, not the next matching one. A top
                // at 10 under a span starting at 14 leaves 4; with nothing above it, the height is
                // 65525, clamped to 255.
                const int top = s->next ? static_cast<int>(s->next->smin) : kOpenTop;
                SRCCompactSpan& cs = chf.spans[index++];
                cs.y = static_cast<uint16_t>(bot);
                cs.h = static_cast<uint32_t>(std::clamp(top - bot, 0, kSRCMaxSpanHeight));
                c.count = c.count + 1;
            }
        }
    }

    int tooHigh = 0;
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            const SRCCompactCell& c = chf.cells[x + z * w];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                SRCCompactSpan& s = chf.spans[i];
                for (int dir = 0; dir < 4; ++dir) {
                    // Links start as not connected, because the zeroed field would otherwise mean
                    // the first span of the neighbour column.
                    SRCSetCon(s, dir, kSRCNotConnected);
                    const int nx = x + SRCGetDirOffsetX(dir), nz = z + SRCGetDirOffsetY(dir);
                    if (nx < 0 || nz < 0 || nx >= w || nz >= h) continue;
                    const SRCCompactCell& nc = chf.cells[nx + nz * w];
                    for (int k = nc.index, nk = nc.index + nc.count; k < nk; ++k) {
                        const SRCCompactSpan& ns = chf.spans[k];
                        // The open space shared by both spans must be high enough and their floors
                        // close enough. Floors 10 and 12 with heights 20 and 30 share 12 to 30,
                        // which is 18. The first neighbour that passes is linked.
                        const int bot = std::max<int>(s.y, ns.y);
                        const int top = std::min<int>(s.y + s.h, ns.y + ns.h);
                        if (top - bot < walkableHeight || std::abs(int{ns.y} - int{s.y}) > walkableClimb)
                            continue;
                        const int link = k - static_cast<int>(nc.index);
                        // An index above 62 cannot be stored, as 63 means no link. Going on only
                        // finds the largest such index for the log.
                        if (link > kSRCMaxLinkIndex) {
                            tooHigh = std::max(tooHigh, link);
                            continue;
                        }
                        SRCSetCon(s, dir, link);
                        break;
                    }
                }
            }
        }
    }
    // Links that were too high are logged but do not fail the build; those spans stay unlinked on
    // that side.
    if (tooHigh > kSRCMaxLinkIndex) {
        SRCLogf(SRC_LOG_ERROR, "rcBuildCompactHeightfield: Heighfield has too many layers %d (max: %d)",
                tooHigh, kSRCMaxLinkIndex);
    }
    return true;
}

bool SRCErodeArea(unsigned short areaId, int radius, SRCCompactHeightfield& chf) {
    SRCStageTimer timer(SRC_TIME_ERODE);
    uint8_t* dist = new (std::nothrow) uint8_t[chf.spanCount];
    if (!dist) return false;
    std::fill(dist, dist + chf.spanCount, kFarAway);

    SRCForEachSpan(chf, [&](int x, int z, int i) {
        if (chf.areas[i] == kSRCNullArea) return;
        int linked = 0;
        // A span is a border unless all four directions lead to a span of areaId, so spans along
        // the edge of the grid are borders too.
        for (int dir = 0; dir < 4; ++dir) {
            if (SRCIsLinked(chf.spans[i], dir) && chf.areas[SRCNeighbourIndex(chf, x, z, i, dir)] == areaId)
                ++linked;
        }
        if (linked != 4) dist[i] = 0;
    });
    SRCChamferPasses(chf, dist, Relax);

    // Distances grow by 2 per straight cell, so the radius is doubled: radius 3 gives 6, which
    // clears spans at 0, 2 and 4 and keeps one at 6. Radius 0 clears nothing.
    const uint8_t threshold = static_cast<uint8_t>(radius * 2);
    for (int i = 0; i < chf.spanCount; ++i) {
        if (dist[i] < threshold) chf.areas[i] = kSRCNullArea;
    }
    delete[] dist;
    return true;
}

namespace {

// The cells and heights of a box in the grid of chf, clamped on x and z to the grid; false
// when the box lies wholly beside the grid.
bool SRCGridBox(const float* bmin, const float* bmax, const SRCCompactHeightfield& chf, int& minx, int& miny,
                int& minz, int& maxx, int& maxy, int& maxz) {
    minx = static_cast<int>((bmin[0] - chf.bmin[0]) / chf.cs);
    miny = static_cast<int>((bmin[1] - chf.bmin[1]) / chf.ch);
    minz = static_cast<int>((bmin[2] - chf.bmin[2]) / chf.cs);
    maxx = static_cast<int>((bmax[0] - chf.bmin[0]) / chf.cs);
    maxy = static_cast<int>((bmax[1] - chf.bmin[1]) / chf.ch);
    maxz = static_cast<int>((bmax[2] - chf.bmin[2]) / chf.cs);
    // Tested before clamping, which would pull a box beside the grid onto its edge cells. Heights
    // stay unclamped, as the callers only compare them and never index with them.
    if (maxx < 0 || minx >= chf.width || maxz < 0 || minz >= chf.height) return false;
    minx = std::max(minx, 0);
    maxx = std::min(maxx, chf.width - 1);
    minz = std::max(minz, 0);
    maxz = std::min(maxz, chf.height - 1);
    return true;
}

}  // namespace

void SRCMarkBoxArea(const float* bmin, const float* bmax, unsigned short areaId, SRCCompactHeightfield& chf) {
    int minx = 0, miny = 0, minz = 0, maxx = 0, maxy = 0, maxz = 0;
    if (!SRCGridBox(bmin, bmax, chf, minx, miny, minz, maxx, maxy, maxz)) return;
    for (int z = minz; z <= maxz; ++z) {
        for (int x = minx; x <= maxx; ++x) {
            const SRCCompactCell& c = chf.cells[x + z * chf.width];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                const int y = chf.spans[i].y;
                // Overlapping boxes end with the smallest id in any order: 5 then 3 gives 3, and a
                // later 4 changes nothing. Area 0 cannot be lowered and so stays.
                if (y >= miny && y <= maxy && areaId < chf.areas[i]) chf.areas[i] = areaId;
            }
        }
    }
}

void SRCMarkConvexPolyArea(const float* verts, int nverts, float hmin, float hmax, unsigned short areaId,
                           SRCCompactHeightfield& chf) {
    if (nverts < 1) return;
    float bmin[3], bmax[3];
    SRCCalcBounds(verts, nverts, bmin, bmax);
    // The prism's heights replace the y bounds of the vertices, whose own y plays no part in the
    // result.
    bmin[1] = hmin;
    bmax[1] = hmax;
    int minx = 0, miny = 0, minz = 0, maxx = 0, maxy = 0, maxz = 0;
    if (!SRCGridBox(bmin, bmax, chf, minx, miny, minz, maxx, maxy, maxz)) return;
    for (int z = minz; z <= maxz; ++z) {
        for (int x = minx; x <= maxx; ++x) {
            const float px = chf.bmin[0] + (x + 0.5f) * chf.cs, pz = chf.bmin[2] + (z + 0.5f) * chf.cs;
            const SRCCompactCell& c = chf.cells[x + z * chf.width];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                const int y = chf.spans[i].y;
                if (y < miny || y > maxy) continue;
                if (chf.areas[i] == kSRCNullArea || !PointInPoly(nverts, verts, px, pz)) continue;
                // The plain walkable value has all 16 bits set, so ORing an id into it would
                // change nothing; it has to be replaced. Later ids then combine: 2 followed by 4
                // gives 6.
                chf.areas[i] = chf.areas[i] == kSRCWalkableArea ? areaId : chf.areas[i] | areaId;
            }
        }
    }
}
