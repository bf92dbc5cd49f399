// The three span filters of the solid heightfield.
#include "navbuild/zor_navrcfilter.h"

#include <algorithm>
#include <cstdlib>

#include "navbuild/zor_navrclog.h"

namespace {

// Three passes over a tile's solid spans rewrite their area bits and leave heights and links
// alone. Columns are walked upward, and only the ledge pass also reads the four neighbouring
// columns. The low-obstacle pass reduces areas to 0 or 1, so running it after the ledge pass would
// erase the ledge markers.
constexpr int kOpenTop = 0xFFFF;  // head room of the highest span of a column

// An absolute height, not a gap: callers subtract the span's own top to get the head room.
int CeilingOf(const SRCSpan* s) {
    return s->next ? static_cast<int>(s->next->smin) : kOpenTop;
}

}  // namespace

void SRCFilterLowHangingWalkableObstacles(int walkableClimb, SRCHeightfield& hf) {
    const int columns = hf.width * hf.height;
    for (int i = 0; i < columns; ++i) {
        for (SRCSpan* s = hf.spans[i]; s && s->next; s = s->next) {
            SRCSpan* next = s->next;
            // The promoted span gets only the marker, so when the walk reaches it, it does not
            // count as walkable and cannot lift the span above.
            if ((s->area & kSRCSpanWalkable) && !(next->area & kSRCSpanWalkable) &&
                std::abs(static_cast<int>(next->smax) - static_cast<int>(s->smax)) <= walkableClimb)
                next->area = kSRCSpanMarker;
        }
        for (SRCSpan* s = hf.spans[i]; s; s = s->next) s->area = s->area ? kSRCSpanWalkable : 0;
    }
}

void SRCFilterLedgeSpans(int walkableHeight, int walkableClimb, SRCHeightfield& hf) {
    SRCStageTimer timer(SRC_TIME_FILTER_LEDGE);
    const int w = hf.width, h = hf.height;
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            for (SRCSpan* s = hf.spans[x + z * w]; s; s = s->next) {
                if (!(s->area & kSRCSpanWalkable)) continue;
                const int bot = static_cast<int>(s->smax);
                const int top = CeilingOf(s);
                int minh = kOpenTop;
                int asmin = bot, asmax = bot;
                for (int d = 0; d < 4; ++d) {
                    const int nx = x + SRCGetDirOffsetX(d), nz = z + SRCGetDirOffsetY(d);
                    if (nx < 0 || nz < 0 || nx >= w || nz >= h) {
                        // Outside the grid counts as a floor at -walkableClimb: a span topped at 0
                        // just passes this test, one topped at 1 becomes a ledge.
                        minh = std::min(minh, -walkableClimb - bot);
                        continue;
                    }
                    const SRCSpan* ns = hf.spans[nx + nz * w];
                    // The space under the neighbour's lowest span, or its whole empty column, is
                    // given the same floor.
                    int nbot = -walkableClimb;
                    int ntop = ns ? static_cast<int>(ns->smin) : kOpenTop;
                    if (std::min(top, ntop) - std::max(bot, nbot) > walkableHeight)
                        minh = std::min(minh, nbot - bot);
                    for (; ns; ns = ns->next) {
                        nbot = static_cast<int>(ns->smax);
                        ntop = CeilingOf(ns);
                        if (std::min(top, ntop) - std::max(bot, nbot) > walkableHeight) {
                            minh = std::min(minh, nbot - bot);
                            if (std::abs(nbot - bot) <= walkableClimb) {
                                asmin = std::min(asmin, nbot);
                                asmax = std::max(asmax, nbot);
                            }
                        }
                    }
                }
                if (minh < -walkableClimb) s->area = kSRCSpanWalkable | kSRCSpanMarker;
                // Neighbours can each be within reach yet too far apart: with walkableClimb 4 and
                // a floor at 10, floors at 7 and 13 differ by 6.
                if (asmax - asmin > walkableClimb) s->area = s->area | kSRCSpanMarker;
            }
        }
    }
}

void SRCFilterWalkableLowHeightSpans(int walkableHeight, SRCHeightfield& hf) {
    SRCStageTimer timer(SRC_TIME_FILTER_LOW_HEIGHT);
    const int columns = hf.width * hf.height;
    for (int i = 0; i < columns; ++i) {
        for (SRCSpan* s = hf.spans[i]; s; s = s->next) {
            // Masking keeps the marker: area 1 becomes 0 and a ledge's 3 becomes 2. With
            // walkableHeight 10, a gap of 10 fails and 11 passes.
            if (CeilingOf(s) - static_cast<int>(s->smax) <= walkableHeight)
                s->area = s->area & kSRCSpanMarker;
        }
    }
}
