// The distance field, the watershed and monotone region builds and small-region filtering.
#include "navbuild/zor_navrcregion.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "navbuild/zor_navrclog.h"

namespace {

// Distance of a span that nothing has reached yet; real distances have to stay below it to win a
// comparison.
constexpr uint16_t kFarAway = 0xFFFF;
constexpr int kStackCapacity = 1024;
constexpr int kMaxOutlineSteps = 40000;
constexpr int kExpandIterations = 8;
constexpr int kFinalExpandIterations = 64;
constexpr uint16_t kMixedNeighbours = 0xFFFF;  // a sweep segment below two regions
constexpr uint16_t kBorderLeft = kSRCBorderReg | 1, kBorderRight = kSRCBorderReg | 2;
constexpr uint16_t kBorderBottom = kSRCBorderReg | 3, kBorderTop = kSRCBorderReg | 4;
// The four border ids use up the numbers 1 to 4 under the border bit, so ordinary ids start after
// them.
constexpr uint16_t kFirstFreeId = 5;
constexpr const char* kMonotoneStage = "rcBuildRegionsMonotone";

// Working record of one region id during the small-region filtering.
struct SRCRegion {
    // Drops to 0 when the region is discarded or absorbed, and the merge loop then passes it over.
    int spanCount = 0;
    // Starts as the record's own index; after a merge it names the region that took this one in,
    // and 0 means discarded.
    uint16_t id = 0;
    uint16_t area = 0;
    bool remap = false;
    bool visited = false;
    SRCrcIntArray connections;  // ids around the outline, 0 for the open border
    SRCrcIntArray floors;       // regions above or below in the same columns
};

bool IsBorder(int id) {
    return (id & kSRCBorderReg) != 0;
}

// A region id that takes part in merging.
bool IsLive(uint16_t id) {
    return id != 0 && !IsBorder(id);
}

// Averages a span with its four side and four diagonal neighbours, reading src and writing dst so
// that no blurred value feeds into another. A span of distance 4 among eight of 6 gives (4 + 48 +
// 5) / 9 = 6, the 5 being there for rounding. Distances up to 2 are copied, which keeps the zero
// edges sharp.
void BlurDistances(const SRCCompactHeightfield& chf, const uint16_t* src, uint16_t* dst) {
    SRCForEachSpan(chf, [&](int x, int z, int i) {
        const SRCCompactSpan& s = chf.spans[i];
        const int cd = src[i];
        if (cd <= 2) {
            dst[i] = static_cast<uint16_t>(cd);
            return;
        }
        int d = cd;
        for (int dir = 0; dir < 4; ++dir) {
            if (!SRCIsLinked(s, dir)) {
                // A missing side also loses the diagonal reached through it, so the span's own
                // distance stands in twice and the divisor stays 9.
                d += cd * 2;
                continue;
            }
            const int ax = x + SRCGetDirOffsetX(dir), az = z + SRCGetDirOffsetY(dir);
            const int ai = SRCNeighbourIndex(chf, x, z, i, dir);
            d += src[ai];
            const int dir2 = (dir + 1) & 3;
            d += SRCIsLinked(chf.spans[ai], dir2) ? src[SRCNeighbourIndex(chf, ax, az, ai, dir2)] : cd;
        }
        dst[i] = static_cast<uint16_t>((d + 5) / 9);
    });
}

// The maximum bounds are exclusive. Spans of the null area keep their old id, so they never become
// part of a border strip.
void paintRectRegion(int minx, int maxx, int minz, int maxz, uint16_t regId, const SRCCompactHeightfield& chf,
                     uint16_t* srcReg) {
    for (int z = minz; z < maxz; ++z) {
        for (int x = minx; x < maxx; ++x) {
            const SRCCompactCell& c = chf.cells[x + z * chf.width];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                if (chf.areas[i] != kSRCNullArea) srcReg[i] = regId;
            }
        }
    }
}

// Paints the four border strips, each over the whole other axis.
void PaintBorders(int borderSize, const SRCCompactHeightfield& chf, uint16_t* srcReg) {
    const int w = chf.width, h = chf.height;
    // A strip is never wider than the field, so the start positions w - bw and h - bh cannot go
    // negative: width 3 with border 4 gives bw = 3.
    const int bw = std::min(w, borderSize), bh = std::min(h, borderSize);
    paintRectRegion(0, bw, 0, h, kBorderLeft, chf, srcReg);
    paintRectRegion(w - bw, w, 0, h, kBorderRight, chf, srcReg);
    // The bottom and top strips come last and therefore own the corners they share with the left
    // and right ones.
    paintRectRegion(0, w, 0, bh, kBorderBottom, chf, srcReg);
    paintRectRegion(0, w, h - bh, h, kBorderTop, chf, srcReg);
}

// Tells whether the region ends on side dir of the span. A side without a link counts as region 0,
// so an unassigned span has no edge there.
bool isSolidEdge(const SRCCompactHeightfield& chf, const uint16_t* srcReg, int x, int z, int i, int dir) {
    const SRCCompactSpan& s = chf.spans[i];
    const uint16_t r = SRCIsLinked(s, dir) ? srcReg[SRCNeighbourIndex(chf, x, z, i, dir)] : 0;
    return r != srcReg[i];
}

// Collapses runs of equal ids in the outline, treating it as a ring, so the last entry is compared
// with the first. The index stays put after a removal to catch longer runs: 5, 5, 0, 5 becomes 5,
// 0, 5 and then 5, 0. A single entry is left as it is.
void removeAdjacentNeighbours(SRCRegion& reg) {
    SRCrcIntArray& c = reg.connections;
    for (int i = 0; i < c.Size() && c.Size() > 1;) {
        const int ni = (i + 1) % c.Size();
        if (c[i] == c[ni]) {
            for (int j = i; j < c.Size() - 1; ++j) c[j] = c[j + 1];
            c.Resize(c.Size() - 1);
        } else {
            ++i;
        }
    }
}

// Renames oldId in both lists. The outline may then hold equal neighbours and is collapsed again;
// duplicates among the floors do not matter, since that list is only searched for presence.
void replaceNeighbour(SRCRegion& reg, uint16_t oldId, uint16_t newId) {
    bool changed = false;
    for (int i = 0; i < reg.connections.Size(); ++i) {
        if (reg.connections[i] == oldId) {
            reg.connections[i] = newId;
            changed = true;
        }
    }
    for (int i = 0; i < reg.floors.Size(); ++i) {
        if (reg.floors[i] == oldId) reg.floors[i] = newId;
    }
    if (changed) removeAdjacentNeighbours(reg);
}

// Refuses when the areas differ, when b appears more than once around a's outline, because joining
// along two separate stretches would enclose whatever lies between them, or when b lies above or
// below a, because the result would overlap itself. Zero contacts pass here; MergeRegions rejects
// those.
bool canMergeWithRegion(const SRCRegion& a, const SRCRegion& b) {
    if (a.area != b.area) return false;
    int n = 0;
    for (int i = 0; i < a.connections.Size(); ++i) n += a.connections[i] == b.id;
    if (n > 1) return false;
    for (int i = 0; i < a.floors.Size(); ++i) {
        if (a.floors[i] == b.id) return false;
    }
    return true;
}

void addUniqueFloorRegion(SRCRegion& reg, int id) {
    for (int i = 0; i < reg.floors.Size(); ++i) {
        if (reg.floors[i] == id) return;
    }
    reg.floors.Push(id);
}

// Merges b into a: a's outline continues into b's where they meet.
bool MergeRegions(SRCRegion& a, SRCRegion& b) {
    const int aid = a.id, bid = b.id;
    // A copy is needed because a's own list is rebuilt from it below.
    std::vector<int> acon(a.connections.Data(), a.connections.Data() + a.connections.Size());
    const SRCrcIntArray& bcon = b.connections;
    int insa = -1, insb = -1;
    for (int i = 0; i < static_cast<int>(acon.size()) && insa < 0; ++i) insa = acon[i] == bid ? i : -1;
    for (int i = 0; i < bcon.Size() && insb < 0; ++i) insb = bcon[i] == aid ? i : -1;
    // Both outlines must mention the other region. When one does not, neither record has been
    // changed.
    if (insa < 0 || insb < 0) return false;
    a.connections.Clear();
    const int na = static_cast<int>(acon.size()), nb = bcon.Size();
    // Each outline is read from just after the shared entry and wraps around, leaving that entry
    // out. With a = 2 holding 0, 7, 3 and b = 7 holding 2, 0, 4, a gives 3, 0 and b gives 0, 4,
    // which collapses to 3, 0, 4.
    for (int i = 0; i < na - 1; ++i) a.connections.Push(acon[(insa + 1 + i) % na]);
    for (int i = 0; i < nb - 1; ++i) a.connections.Push(bcon[(insb + 1 + i) % nb]);
    removeAdjacentNeighbours(a);
    for (int i = 0; i < b.floors.Size(); ++i) addUniqueFloorRegion(a, b.floors[i]);
    a.spanCount += b.spanCount;
    // b stays in the table as an empty record. Its id is not touched here; the caller renames it.
    b.spanCount = 0;
    b.connections.Clear();
    return true;
}

bool IsConnectedToBorder(const SRCRegion& reg) {
    for (int i = 0; i < reg.connections.Size(); ++i) {
        if (reg.connections[i] == 0) return true;
    }
    return false;
}

// Records the ids met walking around the region's outline from span i's edge dir.
void WalkOutline(int x, int z, int i, int dir, const SRCCompactHeightfield& chf, const uint16_t* srcReg,
                 SRCrcIntArray& cont) {
    const int startDir = dir, startI = i;
    const SRCCompactSpan& ss = chf.spans[i];
    int curReg = SRCIsLinked(ss, dir) ? srcReg[SRCNeighbourIndex(chf, x, z, i, dir)] : 0;
    // The list is never empty after a walk, and filterSmallRegions relies on that to see that a
    // region's outline is done. The start side must be a solid edge.
    cont.Push(curReg);
    for (int iter = 1; iter < kMaxOutlineSteps; ++iter) {
        const SRCCompactSpan& s = chf.spans[i];
        if (isSolidEdge(chf, srcReg, x, z, i, dir)) {
            const int r = SRCIsLinked(s, dir) ? srcReg[SRCNeighbourIndex(chf, x, z, i, dir)] : 0;
            if (r != curReg) {
                curReg = r;
                cont.Push(curReg);
            }
            // At an edge the walk turns to the next side of the same span. Where the region
            // continues, it crosses over and turns one side back, so it keeps following the edge
            // until it meets its starting span and side again.
            dir = (dir + 1) & 3;
        } else {
            if (!SRCStepAcross(chf, x, z, i, dir)) return;
            dir = (dir + 3) & 3;
        }
        if (i == startI && dir == startDir) break;
    }
}

// Counts spans, outlines and floors per region, discards small islands, merges regions and
// renumbers the rest. maxRegionId comes in as the highest id to consider and leaves as the highest
// new id. Both region builds pass their next free id, which merely adds an empty record.
bool filterSmallRegions(int minRegionSize, int mergeRegionSize, uint16_t& maxRegionId,
                        SRCCompactHeightfield& chf, uint16_t* srcReg) {
    SRCStageTimer timer(SRC_TIME_REGIONS_FILTER);
    const int nreg = maxRegionId + 1;
    SRCRegion* regions = new (std::nothrow) SRCRegion[nreg];
    if (!regions) {
        SRCLogf(SRC_LOG_ERROR, "filterSmallRegions: Out of memory 'regions' (%d).", nreg);
        return false;
    }
    for (int i = 0; i < nreg; ++i) regions[i].id = static_cast<uint16_t>(i);

    SRCForEachSpan(chf, [&](int x, int z, int i) {
        const int r = srcReg[i];
        if (r <= 0 || r >= nreg) return;
        SRCRegion& reg = regions[r];
        reg.spanCount++;
        const SRCCompactCell& c = chf.cells[x + z * chf.width];
        for (int j = c.index, nj = c.index + c.count; j < nj; ++j) {
            const int floorId = srcReg[j];
            if (j == i || floorId == 0 || floorId >= nreg) continue;
            addUniqueFloorRegion(reg, floorId);
        }
        // One walk per region is enough; later spans add only to the count and the floors. A span
        // without any solid edge records no outline, so a following span of the region tries
        // again.
        if (reg.connections.Size() > 0) return;
        reg.area = chf.areas[i];
        for (int dir = 0; dir < 4; ++dir) {
            if (!isSolidEdge(chf, srcReg, x, z, i, dir)) continue;
            WalkOutline(x, z, i, dir, chf, srcReg, reg.connections);
            removeAdjacentNeighbours(reg);
            break;
        }
    });

    // Small islands that touch nothing but the open border vanish.
    for (int i = 0; i < nreg; ++i) {
        SRCRegion& reg = regions[i];
        if (!IsLive(reg.id) || reg.spanCount == 0) continue;
        // A region next to a border strip has that strip's id in its outline and stays whatever
        // its size. With a minimum of 8, an island of 5 spans goes and one of 8 stays.
        if (reg.connections.Size() == 1 && reg.connections[0] == 0 && reg.spanCount < minRegionSize) {
            reg.spanCount = 0;
            reg.id = 0;
        }
    }

    int merged;
    // One merge can make another possible, so passes repeat until one changes nothing. This ends
    // because each merge empties one record for good.
    do {
        merged = 0;
        for (int i = 0; i < nreg; ++i) {
            SRCRegion& reg = regions[i];
            if (!IsLive(reg.id) || reg.spanCount == 0) continue;
            // Only a region that is both above the merge size and open to id 0 is left alone; a
            // large enclosed one still looks for a partner.
            if (reg.spanCount > mergeRegionSize && IsConnectedToBorder(reg)) continue;
            int smallest = 0xFFFFFFF;
            uint16_t mergeId = reg.id;
            for (int j = 0; j < reg.connections.Size(); ++j) {
                const int cid = reg.connections[j];
                if (IsBorder(cid) || cid >= nreg) continue;
                const SRCRegion& mreg = regions[cid];
                if (!IsLive(mreg.id) || mreg.spanCount == 0) continue;
                // The smallest partner wins, and on a tie the one met first in the outline. The
                // test runs both ways because each region has its own outline and floor lists.
                if (mreg.spanCount < smallest && canMergeWithRegion(reg, mreg) &&
                    canMergeWithRegion(mreg, reg)) {
                    smallest = mreg.spanCount;
                    mergeId = mreg.id;
                }
            }
            if (mergeId == reg.id) continue;
            const uint16_t oldId = reg.id;
            if (!MergeRegions(regions[mergeId], reg)) continue;
            // Every mention of the old id moves on, including in records absorbed earlier: if 5
            // joined 3 and 3 now joins 9, records 5 and 3 both end up naming 9. Outlines therefore
            // never lead to an emptied record.
            for (int j = 0; j < nreg; ++j) {
                if (!IsLive(regions[j].id)) continue;
                if (regions[j].id == oldId) regions[j].id = mergeId;
                replaceNeighbour(regions[j], oldId, mergeId);
            }
            ++merged;
        }
    } while (merged > 0);

    // New ids from 1 in the order of the regions that still hold spans; a region merged
    // away (no spans, the id of the one it joined) takes the new id of its old id.
    std::vector<uint16_t> newIdOf(static_cast<size_t>(nreg), 0);
    uint16_t next = 0;
    for (int i = 0; i < nreg; ++i) {
        SRCRegion& reg = regions[i];
        reg.remap = IsLive(reg.id) && reg.spanCount > 0;
        if (reg.remap && newIdOf[reg.id] == 0) newIdOf[reg.id] = ++next;
    }
    // This needs its own pass, since an absorbed region can come before the one it joined. If 2
    // and 5 survive and 4 joined 5, the ids become 2 to 1, 5 to 2 and 4 to 2. Records that never
    // held a span get 0.
    for (int i = 0; i < nreg; ++i) {
        if (IsLive(regions[i].id)) regions[i].id = newIdOf[regions[i].id];
    }
    maxRegionId = next;
    for (int i = 0; i < chf.spanCount; ++i) {
        // Border ids pass through unchanged, and spans of discarded regions become 0.
        if (!IsBorder(srcReg[i]) && srcReg[i] < nreg) srcReg[i] = regions[srcReg[i]].id;
    }
    delete[] regions;
    return true;
}

// Grows existing regions by one span per round into unassigned spans of at least the given
// distance. Source and destination swap after each round, so the result may be in either buffer:
// the returned pointer tells which, and the caller has to swap both of its pairs when that is not
// its srcReg.
uint16_t* expandRegions(int maxIter, uint16_t level, SRCCompactHeightfield& chf, uint16_t* srcReg,
                        uint16_t* srcDist, uint16_t* dstReg, uint16_t* dstDist, SRCrcIntArray& stack) {
    SRCStageTimer timer(SRC_TIME_REGIONS_EXPAND);
    stack.Clear();
    SRCForEachSpan(chf, [&](int x, int z, int i) {
        if (chf.dist[i] >= level && srcReg[i] == 0 && chf.areas[i] != kSRCNullArea) {
            stack.Push(x);
            stack.Push(z);
            stack.Push(i);
        }
    });
    int iter = 0;
    while (stack.Size() > 0) {
        int failed = 0;
        // Each round reads only the state before it, so the order of spans on the stack cannot let
        // a region run ahead. The full copy also carries over the spans this round does not touch.
        std::memcpy(dstReg, srcReg, sizeof(uint16_t) * chf.spanCount);
        std::memcpy(dstDist, srcDist, sizeof(uint16_t) * chf.spanCount);
        for (int j = 0; j < stack.Size(); j += 3) {
            const int x = stack[j], z = stack[j + 1], i = stack[j + 2];
            // A placed span keeps its slot with index -1 and is counted as failed from then on.
            if (i < 0) {
                ++failed;
                continue;
            }
            int r = srcReg[i];
            int d2 = kFarAway;
            const uint16_t area = chf.areas[i];
            const SRCCompactSpan& s = chf.spans[i];
            for (int dir = 0; dir < 4; ++dir) {
                if (!SRCIsLinked(s, dir)) continue;
                const int ai = SRCNeighbourIndex(chf, x, z, i, dir);
                if (chf.areas[ai] != area) continue;
                // Each step costs 2 and the closest source wins: neighbours at distances 4 and 0
                // offer 6 and 2, so the second one's region is taken. Border strips do not grow.
                if (srcReg[ai] > 0 && !IsBorder(srcReg[ai]) && srcDist[ai] + 2 < d2) {
                    r = srcReg[ai];
                    d2 = srcDist[ai] + 2;
                }
            }
            if (r) {
                stack[j + 2] = -1;
                dstReg[i] = static_cast<uint16_t>(r);
                dstDist[i] = static_cast<uint16_t>(d2);
            } else {
                ++failed;
            }
        }
        std::swap(srcReg, dstReg);
        std::swap(srcDist, dstDist);
        // Stops when the round placed nothing. With three spans on the stack (9 entries), one
        // placed earlier and two without a neighbour, failed is 3 and 3 * 3 = 9.
        if (failed * 3 == stack.Size()) break;
        // At level 0 the round limit does not apply, and growth goes on until nothing more can be
        // placed.
        if (level > 0 && ++iter >= maxIter) break;
    }
    return srcReg;
}

// Floods region r from the seed over same-area spans at least level - 2 from a border;
// false when no span took the id.
bool FloodRegion(int x, int z, int i, uint16_t level, uint16_t r, SRCCompactHeightfield& chf,
                 uint16_t* srcReg, uint16_t* srcDist, SRCrcIntArray& stack) {
    SRCStageTimer timer(SRC_TIME_REGIONS_FLOOD);
    const uint16_t area = chf.areas[i];
    stack.Clear();
    stack.Push(x);
    stack.Push(z);
    stack.Push(i);
    srcReg[i] = r;
    srcDist[i] = 0;
    // The flood reaches two below the current level: level 6 takes spans from distance 4 up.
    // Levels below 2 give 0, avoiding an unsigned wrap.
    const uint16_t lev = level >= 2 ? static_cast<uint16_t>(level - 2) : 0;
    int count = 0;
    while (stack.Size() > 0) {
        // The values come off in the reverse of the order they were pushed.
        const int ci = stack.Pop(), cz = stack.Pop(), cx = stack.Pop();
        const SRCCompactSpan& cs = chf.spans[ci];
        bool taken = false;
        for (int dir = 0; dir < 4 && !taken; ++dir) {
            if (!SRCIsLinked(cs, dir)) continue;
            const int ax = cx + SRCGetDirOffsetX(dir), az = cz + SRCGetDirOffsetY(dir);
            const int ai = SRCNeighbourIndex(chf, cx, cz, ci, dir);
            if (chf.areas[ai] != area) continue;
            if (srcReg[ai] != 0 && srcReg[ai] != r) {
                taken = true;
                break;
            }
            const int dir2 = (dir + 1) & 3;
            if (!SRCIsLinked(chf.spans[ai], dir2)) continue;
            const int ai2 = SRCNeighbourIndex(chf, ax, az, ai, dir2);
            if (chf.areas[ai2] != area) continue;
            if (srcReg[ai2] != 0 && srcReg[ai2] != r) taken = true;
        }
        if (taken) {
            // A span touching another region, even diagonally, is given back and not flooded from.
            // A later expansion can then assign it by distance.
            srcReg[ci] = 0;
            continue;
        }
        ++count;
        for (int dir = 0; dir < 4; ++dir) {
            if (!SRCIsLinked(cs, dir)) continue;
            const int ax = cx + SRCGetDirOffsetX(dir), az = cz + SRCGetDirOffsetY(dir);
            const int ai = SRCNeighbourIndex(chf, cx, cz, ci, dir);
            if (chf.areas[ai] != area || chf.dist[ai] < lev || srcReg[ai] != 0) continue;
            // The id is written when the span is pushed, so a waiting span is not pushed a second
            // time.
            srcReg[ai] = r;
            srcDist[ai] = 0;
            stack.Push(ax);
            stack.Push(az);
            stack.Push(ai);
        }
    }
    // Zero means that even the seed was given back, so the caller can use the same id for the next
    // seed.
    return count > 0;
}

}  // namespace

bool SRCBuildDistanceField(SRCCompactHeightfield& chf) {
    SRCStageTimer whole(SRC_TIME_DISTANCE_FIELD);
    SRCDeleteArray(chf.dist);
    const size_t n = static_cast<size_t>(chf.spanCount);
    std::unique_ptr<uint16_t[]> src(SRCNewArray(n, kFarAway, "rcBuildDistanceField", "dist0", chf.spanCount));
    if (!src) return false;
    uint16_t* dst = SRCNewArray<uint16_t>(n, 0, "rcBuildDistanceField", "dist1", chf.spanCount);
    if (!dst) return false;
    {
        SRCStageTimer timer(SRC_TIME_DISTANCE);
        SRCForEachSpan(chf, [&](int x, int z, int i) {
            const SRCCompactSpan& s = chf.spans[i];
            int linked = 0;
            for (int dir = 0; dir < 4; ++dir) {
                if (SRCIsLinked(s, dir) && chf.areas[SRCNeighbourIndex(chf, x, z, i, dir)] == chf.areas[i])
                    ++linked;
            }
            // A span is an edge, at distance 0, unless all four sides link to spans of the same
            // area.
            if (linked != 4) src[i] = 0;
        });
        SRCChamferPasses(chf, src.get(), [](uint16_t& d, int candidate) {
            if (candidate < d) d = static_cast<uint16_t>(candidate);
        });
        chf.maxDistance = 0;
        // Taken before the blur, yet still an upper bound after it: if no distance exceeds m, the
        // blur gives at most (9m + 5) / 9 = m.
        for (int i = 0; i < chf.spanCount; ++i) chf.maxDistance = std::max(chf.maxDistance, src[i]);
    }
    {
        SRCStageTimer timer(SRC_TIME_DISTANCE_BLUR);
        BlurDistances(chf, src.get(), dst);
    }
    chf.dist = dst;
    return true;
}

// Watershed build: the level falls from the greatest distance to 0, and at each level existing
// regions grow before new ones are seeded. The span ids are written only once the filtering has
// succeeded.
bool SRCBuildRegions(SRCCompactHeightfield& chf, int borderSize, int minRegionSize, int mergeRegionSize) {
    SRCStageTimer whole(SRC_TIME_REGIONS);
    const int n = chf.spanCount;
    // One block holds the two region and two distance buffers. The pointers into it get swapped,
    // while block keeps the ownership.
    std::unique_ptr<uint16_t[]> block(
        SRCNewArray<uint16_t>(static_cast<size_t>(n) * 4, 0, "rcBuildRegions", "tmp", n));
    if (!block) return false;
    SRCrcIntArray stack(kStackCapacity);
    uint16_t* srcReg = block.get();
    uint16_t* dstReg = srcReg + n;
    uint16_t* srcDist = srcReg + 2 * n;
    uint16_t* dstDist = srcReg + 3 * n;

    uint16_t regionId = kFirstFreeId;
    {
        SRCStageTimer watershed(SRC_TIME_REGIONS_WATERSHED);
        if (borderSize > 0) PaintBorders(borderSize, chf, srcReg);
        // Rounds up to an even level: 7 gives 8 and 6 stays 6. The loop lowers it before use, so a
        // maximum of 7 starts at level 6. A maximum of 0 skips the loop, and no region is seeded.
        uint16_t level = static_cast<uint16_t>((chf.maxDistance + 1) & ~1);
        while (level > 0) {
            level = level >= 2 ? static_cast<uint16_t>(level - 2) : 0;
            // Growing first lets old regions claim the spans newly reached at this level; only
            // what they cannot reach becomes a seed below.
            if (expandRegions(kExpandIterations, level, chf, srcReg, srcDist, dstReg, dstDist, stack) !=
                srcReg) {
                std::swap(srcReg, dstReg);
                std::swap(srcDist, dstDist);
            }
            SRCForEachSpan(chf, [&](int x, int z, int i) {
                if (chf.dist[i] < level || srcReg[i] != 0 || chf.areas[i] == kSRCNullArea) return;
                // The id advances only when the flood kept a span, so failed seeds leave no gaps.
                if (FloodRegion(x, z, i, level, regionId, chf, srcReg, srcDist, stack)) ++regionId;
            });
        }
        if (expandRegions(kFinalExpandIterations, 0, chf, srcReg, srcDist, dstReg, dstDist, stack) !=
            srcReg) {
            std::swap(srcReg, dstReg);
            std::swap(srcDist, dstDist);
        }
    }
    chf.maxRegions = regionId;
    if (!filterSmallRegions(minRegionSize, mergeRegionSize, chf.maxRegions, chf, srcReg)) return false;
    for (int i = 0; i < n; ++i) chf.spans[i].reg = srcReg[i];
    return true;
}

// Builds regions row by row without reading the distance field. Each row is cut into segments with
// temporary numbers, which then either continue a region of the neighbouring row or get a new id.
bool SRCBuildRegionsMonotone(SRCCompactHeightfield& chf, int borderSize, int minRegionSize,
                             int mergeRegionSize) {
    SRCStageTimer whole(SRC_TIME_REGIONS);
    const int w = chf.width, h = chf.height;
    std::unique_ptr<uint16_t[]> src(
        SRCNewArray<uint16_t>(static_cast<size_t>(chf.spanCount), 0, kMonotoneStage, "src", chf.spanCount));
    if (!src) return false;
    uint16_t* srcReg = src.get();
    // A row has at most one sweep segment per span of it.
    int rowSpans = 0;
    for (int z = 0; z < h; ++z) {
        int n = 0;
        for (int x = 0; x < w; ++x) n += chf.cells[x + z * w].count;
        rowSpans = std::max(rowSpans, n);
    }
    struct SSweep {
        uint16_t rid, id, ns, nei;
    };
    // Segment numbers start at 1, so slot 0 is unused and one extra entry is needed.
    std::unique_ptr<SSweep[]> sweeps(
        SRCNewArray(static_cast<size_t>(rowSpans) + 1, SSweep{}, kMonotoneStage, "sweeps", rowSpans + 1));
    if (!sweeps) return false;

    uint16_t id = 1;
    if (borderSize > 0) {
        PaintBorders(borderSize, chf, srcReg);
        id = kFirstFreeId;
    }
    std::vector<int> prev;
    for (int z = borderSize; z < h - borderSize; ++z) {
        // Counts, per region id, the contacts this row has with it. The size follows id, which
        // grows from row to row.
        prev.assign(static_cast<size_t>(id) + 1, 0);
        uint16_t rid = 1;
        for (int x = borderSize; x < w - borderSize; ++x) {
            const SRCCompactCell& c = chf.cells[x + z * w];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                const SRCCompactSpan& s = chf.spans[i];
                if (chf.areas[i] == kSRCNullArea) continue;
                uint16_t previd = 0;
                if (SRCIsLinked(s, 0)) {
                    const int ai = SRCNeighbourIndex(chf, x, z, i, 0);
                    // srcReg still holds the temporary segment number here, so this continues the
                    // segment of the neighbour on side 0, which has to be swept already.
                    if (!IsBorder(srcReg[ai]) && chf.areas[ai] == chf.areas[i]) previd = srcReg[ai];
                }
                if (!previd) {
                    previd = rid++;
                    sweeps[previd].rid = previd;
                    sweeps[previd].ns = 0;
                    sweeps[previd].nei = 0;
                }
                if (SRCIsLinked(s, 3)) {
                    const int ai = SRCNeighbourIndex(chf, x, z, i, 3);
                    const uint16_t nr = srcReg[ai];
                    if (nr && !IsBorder(nr) && chf.areas[ai] == chf.areas[i]) {
                        SSweep& sw = sweeps[previd];
                        if (!sw.nei || sw.nei == nr) {
                            sw.nei = nr;
                            sw.ns++;
                            prev[nr]++;
                        } else {
                            // Once mixed, a segment stays mixed, because no later neighbour can
                            // match this value or find it 0.
                            sw.nei = kMixedNeighbours;
                        }
                    }
                }
                srcReg[i] = previd;
            }
        }
        for (int i = 1; i < rid; ++i) {
            SSweep& sw = sweeps[i];
            // A segment inherits the region only if it accounts for all of its counted contacts.
            // If region 6 has 5 contacts from one segment, that segment becomes 6; if they split 3
            // and 2, neither count equals 5 and both get new ids. This keeps a region from
            // forking.
            if (sw.nei != kMixedNeighbours && sw.nei != 0 && prev[sw.nei] == sw.ns) {
                sw.id = sw.nei;
            } else {
                sw.id = id++;
            }
        }
        for (int x = borderSize; x < w - borderSize; ++x) {
            const SRCCompactCell& c = chf.cells[x + z * w];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                // Replaces the temporary numbers with final ids before the next row reads them as
                // its neighbours; spans at 0 stay unassigned.
                if (srcReg[i] > 0 && srcReg[i] < rid) srcReg[i] = sweeps[srcReg[i]].id;
            }
        }
    }
    // The segments are no longer needed, so their memory is released before the filter allocates
    // its own.
    sweeps.reset();

    chf.maxRegions = id;
    if (!filterSmallRegions(minRegionSize, mergeRegionSize, chf.maxRegions, chf, srcReg)) return false;
    for (int i = 0; i < chf.spanCount; ++i) chf.spans[i].reg = srcReg[i];
    return true;
}
