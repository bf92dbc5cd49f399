// Small heightfields and compact heightfields written span by span for the stage tests.
#pragma once

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "navbuild/zor_navrcarea.h"
#include "navbuild/zor_navrcheightfield.h"

namespace navbuildtest {

using Span = std::tuple<int, int, int>;  // bottom, top, area

// A grid of w x h unit cells from the origin with cell height 1.
inline void MakeGrid(SRCHeightfield& hf, int w, int h) {
    const float bmin[3] = {0, 0, 0}, bmax[3] = {float(w), 1000, float(h)};
    ASSERT_TRUE(SRCCreateHeightfield(hf, w, h, bmin, bmax, 1.0f, 1.0f));
}

// Adds the spans (apart from each other) to column (x, z).
inline void SetColumn(SRCHeightfield& hf, int x, int z, const std::vector<Span>& spans) {
    for (const auto& [b, t, a] : spans)
        SRCAddSpan(hf, x, z, static_cast<unsigned short>(b), static_cast<unsigned short>(t),
                   static_cast<unsigned short>(a), 0);
}

inline std::vector<Span> Column(const SRCHeightfield& hf, int x, int z) {
    std::vector<Span> out;
    for (const SRCSpan* s = hf.spans[x + z * hf.width]; s; s = s->next)
        out.emplace_back(int(s->smin), int(s->smax), int(s->area));
    return out;
}

// A compact heightfield of one walkable floor span (top 0) in every column where
// solid(x, z) holds, built with walkable height 2 and climb 1.
template <typename Solid>
void MakeFloor(SRCCompactHeightfield& chf, int w, int h, Solid solid) {
    SRCHeightfield hf;
    MakeGrid(hf, w, h);
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            if (solid(x, z)) SetColumn(hf, x, z, {{0, 0, 1}});
        }
    }
    ASSERT_TRUE(SRCBuildCompactHeightfield(2, 1, 1, hf, chf));
}

// The compact span of column (x, z) (its first), or -1.
inline int SpanAt(const SRCCompactHeightfield& chf, int x, int z) {
    const SRCCompactCell& c = chf.cells[x + z * chf.width];
    return c.count ? static_cast<int>(c.index) : -1;
}

}  // namespace navbuildtest
