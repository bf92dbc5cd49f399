#include "navbuild/zor_navmeshparameter.h"

#include <cstdio>
#include <cstring>
#include <utility>

// Where a range comes from:
// - cellSize, brickSize: one integer navigation unit (0.01) at least, since the runtime's
//   positions are whole units; at most what the cell shift (capped at 10) and the brick
//   shift (capped at 16) can hold: 1024 and 65536 units.
// - cellHeight: one integer unit to the cell size's top; with the walker's height and climb
//   at most 100, their heights in cells stay well within the spans' 15-bit heights.
// - agentRadius: at most 10, so a tile's border (radius in cells + 3) stays near 1000 cells.
// - agentMaxSlope: an angle, 0 to 90 degrees.
// - regionMinSize, regionMergeSize: squared they must fit a signed 32-bit area.
// - edgeMaxLen: in cells it must fit a signed 32-bit length; 10000 is far past any tile.
// - edgeMaxError, detailSampleDist, detailSampleMaxError: cells (cell heights) up to the
//   largest tile side.
// - vertsPerPoly: a polygon has 3 vertices at least, and a tile holds polygons of 6 at most.
// - tileSize: a whole cell at least; at most 1024 cells, what the tile shift (capped at 10)
//   can hold.
// - buildAllTiles: a switch.
// - cubeSize: the build-time brick bitmap holds exactly 16 bricks along a cube edge.
#define ZOR_RANGE(field, integer, min, max) \
    { #field, offsetof(SNavMeshParameter, field), integer, min, max }
const SNavParameterRange kNavParameterRanges[] = {
    ZOR_RANGE(cellSize, false, 0.01, 10.24),
    ZOR_RANGE(cellHeight, false, 0.01, 10.24),
    ZOR_RANGE(agentHeight, false, 0.0, 100.0),
    ZOR_RANGE(agentRadius, false, 0.0, 10.0),
    ZOR_RANGE(agentMaxClimb, false, 0.0, 100.0),
    ZOR_RANGE(agentMaxSlope, false, 0.0, 90.0),
    ZOR_RANGE(regionMinSize, false, 0.0, 46340.0),
    ZOR_RANGE(regionMergeSize, false, 0.0, 46340.0),
    ZOR_RANGE(edgeMaxLen, false, 0.0, 10000.0),
    ZOR_RANGE(edgeMaxError, false, 0.0, 1024.0),
    ZOR_RANGE(vertsPerPoly, false, 3.0, 6.0),
    ZOR_RANGE(detailSampleDist, false, 0.0, 1024.0),
    ZOR_RANGE(detailSampleMaxError, false, 0.0, 1024.0),
    ZOR_RANGE(tileSize, false, 1.0, 1024.0),
    ZOR_RANGE(buildAllTiles, true, 0.0, 1.0),
    ZOR_RANGE(brickSize, false, 0.01, 655.36),
    ZOR_RANGE(cubeSize, false, 16.0, 16.0),
};
#undef ZOR_RANGE
const size_t kNavParameterCount = sizeof(kNavParameterRanges) / sizeof(kNavParameterRanges[0]);

void SNavMeshParameter::Reset() {
    cellSize = 0.16f;
    cellHeight = 0.16f;
    agentHeight = 1.8f;
    agentRadius = 0.4f;
    agentMaxClimb = 0.32f;
    brickSize = 0.32f;
    cubeSize = 16.0f;
}

double SNavParameterValue(const SNavMeshParameter& p, const SNavParameterRange& r) {
    const uint8_t* field = reinterpret_cast<const uint8_t*>(&p) + r.offset;
    if (r.integer) {
        int32_t v = 0;
        std::memcpy(&v, field, sizeof(v));
        return v;
    }
    float v = 0;
    std::memcpy(&v, field, sizeof(v));
    return v;
}

void SNavSetParameterValue(SNavMeshParameter& p, const SNavParameterRange& r, double v) {
    uint8_t* field = reinterpret_cast<uint8_t*>(&p) + r.offset;
    if (r.integer) {
        const int32_t i = v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
        std::memcpy(field, &i, sizeof(i));
    } else {
        const float f = static_cast<float>(v);
        std::memcpy(field, &f, sizeof(f));
    }
}

namespace {

std::string Refusal(const char* name, double v, double min, double max) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s %g is outside %g..%g", name, v, min, max);
    return text;
}

}  // namespace

bool SNavCheckParameters(const SNavMeshParameter& p, std::string& why) {
    for (size_t i = 0; i < kNavParameterCount; ++i) {
        const SNavParameterRange& r = kNavParameterRanges[i];
        const double v = SNavParameterValue(p, r);
        // The parameters are floats: a bound is met within the float's own rounding.
        const double min = r.integer ? r.min : static_cast<float>(r.min);
        const double max = r.integer ? r.max : static_cast<float>(r.max);
        if (!(v >= min && v <= max)) {
            why = Refusal(r.name, v, r.min, r.max);
            return false;
        }
    }
    static const char* const kAxes[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        const std::string lo = std::string("boundsMin ") + kAxes[a],
                          hi = std::string("boundsMax ") + kAxes[a];
        for (const auto& [name, v] : {std::pair{&lo, p.boundsMin[a]}, std::pair{&hi, p.boundsMax[a]}}) {
            if (!(v >= -kNavMaxBoundsCoord && v <= kNavMaxBoundsCoord)) {
                why = Refusal(name->c_str(), v, -kNavMaxBoundsCoord, kNavMaxBoundsCoord);
                return false;
            }
        }
        if (!(p.boundsMax[a] > p.boundsMin[a])) {
            char text[160];
            std::snprintf(text, sizeof(text), "%s %g is not above %s %g: the bounds hold nothing", hi.c_str(),
                          p.boundsMax[a], lo.c_str(), p.boundsMin[a]);
            why = text;
            return false;
        }
    }
    return true;
}
