// SDTNavMesh::LineCheckFast and LineCheckNode: segment checks against the accurate
// triangles listed by the octant cells (8 x 8 x 8 bricks) the segment crosses. Both only
// read the mesh and keep their state on the stack, so world cores may run them at once.
#include <algorithm>
#include <cstring>

#include "nav/zor_navbrickwalk.h"
#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"

namespace {

constexpr int32_t kOctantShift = 3;  // an octant cell is 8 bricks along each edge
constexpr uint32_t kNodeIdMask = 0xFFFF;
constexpr int kSceneFlagShift = 16;

// Walks the octant cells of the segment (clamped into the map box) that lie in loaded
// cubes; act(cube, octant, walk) returns true to stop. True when it stopped.
template <class Act>
bool WalkOctants(const SDTNavMesh& mesh, const int32_t* start, const int32_t* end, Act&& act) {
    int32_t lo[3], hi[3], from[3], to[3];
    mesh.GetMapBox(lo, hi);
    for (int k = 0; k < 3; ++k) {
        // std::clamp requires its upper bound not to lie below the lower one; std::max guarantees
        // that, and an inverted map box collapses to lo.
        from[k] = std::clamp(start[k], lo[k], std::max(lo[k], hi[k]));
        to[k] = std::clamp(end[k], lo[k], std::max(lo[k], hi[k]));
    }
    const SDTNavMeshCube* cube = nullptr;
    int32_t key[3] = {0, 0, 0};
    // The key starts as cube (0, 0, 0), so without this flag a walk beginning in that cube would
    // skip the lookup and take it for unloaded.
    bool known = false;
    SNavCellWalk walk(lo, mesh.GetParams()->brickShift + kOctantShift, from, to);
    return walk.Run([&](const SNavCellWalk& w) {
        const int32_t* c = w.Cell();
        // Neighbouring cells often share a cube, so the hash lookup is repeated only when the cube
        // coordinates change. A null result is kept too, and the cells of that cube are passed
        // over.
        if (!known || (c[0] >> 1) != key[0] || (c[1] >> 1) != key[1] || (c[2] >> 1) != key[2]) {
            for (int k = 0; k < 3; ++k) key[k] = c[k] >> 1;
            cube = mesh.GetCubeAt(static_cast<uint32_t>(key[0]), static_cast<uint32_t>(key[1]),
                                  static_cast<uint32_t>(key[2]));
            known = true;
        }
        if (!cube) return false;
        // Two octant cells span a cube on each axis, so the low bit of each coordinate picks the
        // half: cell (5, 2, 3) lies in cube (2, 1, 1), octant 4 + 0 + 1 = 5.
        return act(*cube, 4 * (c[0] & 1) + 2 * (c[1] & 1) + (c[2] & 1), w);
    });
}

// Calls take(triangle index) for the listed triangles of an octant that exist in the
// mesh, until it returns true.
template <class Take>
bool ForOctantTris(const SDTNavMesh& mesh, const SDTNavMeshCube& cube, int octant, Take&& take) {
    const uint32_t listed = cube.triSize / kNavTriRefSize;
    // The entry after an octant's start is its end, so octant 7 reads entry 8. The end is capped
    // at the number of references the list's byte size holds, which keeps GetTriRef within the
    // list.
    const uint32_t last = std::min<uint32_t>(cube.octant[octant + 1], listed);
    if (!cube.triList) return false;
    for (uint32_t k = cube.octant[octant]; k < last; ++k) {
        const uint32_t t = cube.GetTriRef(k);
        if (t < mesh.GetAccurateTriCount() && take(t)) return true;
    }
    return false;
}

bool Answers(const SDTNavMesh& mesh, const int32_t* start, const int32_t* end) {
    return start && end && mesh.IsMarkedLoaded() && mesh.GetAccurateTriFlags() && SNavGridUsable(mesh);
}

}  // namespace

// Tests no triangle geometry: a hit means that a crossed octant cell lists a triangle with one of
// the wanted flags, even if the segment misses that triangle. LineCheckNode does the exact test.
int32_t SDTNavMesh::LineCheckFast(const int32_t* start, const int32_t* end, SNavSceneCheckFlag mask,
                                  uint32_t findCell, int32_t* cellCentre) const {
    if (!Answers(*this, start, end)) return 0;
    const uint32_t* flags = GetAccurateTriFlags();
    const bool hit =
        WalkOctants(*this, start, end, [&](const SDTNavMeshCube& cube, int octant, const SNavCellWalk& w) {
            // With findCell set the mask is ignored, and the first crossed cell in a loaded cube
            // ends the walk as a hit.
            if (findCell) {
                if (cellCentre) w.CellCentre(cellCentre);
                return true;
            }
            return ForOctantTris(*this, cube, octant,
                                 [&](uint32_t t) { return ((flags[t] >> kSceneFlagShift) & mask) != 0; });
        });
    return hit ? 1 : 0;
}

bool SDTNavMesh::LineCheckNode(const int32_t* start, const int32_t* end, SLineCheckNodeRes* results,
                               uint32_t& count, SNavSceneCheckFlag mask) const {
    if (!Answers(*this, start, end) || (count > 0 && !results)) return false;
    // On entry count is the room in results and on exit the number filled; the early return above
    // leaves it unchanged.
    const uint32_t capacity = count;
    uint32_t found = 0;
    int32_t lo[3], hi[3];
    GetMapBox(lo, hi);
    float sp[3], sq[3];
    for (int k = 0; k < 3; ++k) {
        // The same clamping as in WalkOctants, so the fractions refer to the very segment whose
        // cells are walked.
        sp[k] = static_cast<float>(std::clamp(start[k], lo[k], std::max(lo[k], hi[k])));
        sq[k] = static_cast<float>(std::clamp(end[k], lo[k], std::max(lo[k], hi[k])));
    }
    const float* verts = GetAccurateVerts();
    const uint32_t* tris = GetAccurateTris();
    const uint32_t* flags = GetAccurateTriFlags();
    const uint32_t vertCount = GetAccurateVertCount();
    WalkOctants(*this, start, end, [&](const SDTNavMeshCube& cube, int octant, const SNavCellWalk&) {
        return ForOctantTris(*this, cube, octant, [&](uint32_t t) {
            if (!((flags[t] >> kSceneFlagShift) & mask) || !verts || !tris) return false;
            const uint32_t* v = tris + 3 * t;
            if (v[0] >= vertCount || v[1] >= vertCount || v[2] >= vertCount) return false;
            float at = 0;
            if (!SIntersectSegmentTriangle(sp, sq, verts + 3 * v[0], verts + 3 * v[1], verts + 3 * v[2], at))
                return false;
            const uint32_t id = flags[t] & kNodeIdMask;
            // Several triangles can share a node, and one triangle can be listed in several cells,
            // so each node keeps one record holding the smallest fraction met before the walk
            // ends.
            SLineCheckNodeRes* known = std::find_if(
                results, results + found, [&](const SLineCheckNodeRes& r) { return r.nodeId == id; });
            if (known != results + found) {
                if (at < known->fraction && at <= 1.0f) known->fraction = at;
                return false;
            }
            // Only a capacity of 0 gets here, because filling the last record already stops the
            // walk.
            if (found >= capacity) return false;
            results[found].fraction = at;
            results[found].nodeId = id;
            ++found;
            return found == capacity;
        });
    });
    const std::map<uint16_t, std::string>& names = GetNodeNames();
    for (uint32_t i = 0; i < found; ++i) {
        SLineCheckNodeRes& r = results[i];
        // Clearing first leaves an empty name for an unlisted node and a terminator after a listed
        // one; a name of 300 characters is cut to 255.
        std::memset(r.name, 0, sizeof(r.name));
        const auto it = names.find(static_cast<uint16_t>(r.nodeId));
        if (it != names.end())
            std::memcpy(r.name, it->second.data(), std::min(it->second.size(), sizeof(r.name) - 1));
    }
    count = found;
    return found != 0;
}
