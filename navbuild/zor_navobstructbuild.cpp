// The editor engine's cube edits and box tests: registering, removing and testing the cubes
// of the obstruction grid, and whether enabled input triangles cross a box.
#include <algorithm>
#include <set>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navchunkytrimesh.h"
#include "navbuild/zor_navcubeobstruct.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navinputgeom.h"

namespace {

// Maps positions to cells of a cube grid anchored at the input mesh's lower corner, and edits or
// queries the navigation mesh through those cells. The two calls for the whole grid walk it and
// hand each cell's centre to the single-cube calls, which turn it back into a cell with CubeOf.
// Edits also leave the last cube's box and colour in members, so even a refused edit can change
// them.
constexpr int kMaxBoxChunks = 512;
constexpr uint32_t kBuiltCubeColour = 0xff4dcc00u;
constexpr uint32_t kBricksPerWord = 32;

}  // namespace

bool SNavEditorHelper::HasMeshAndGeom() const {
    return m_NavMesh && m_NavMesh->IsInitialized() && m_Geom;
}

// Dereferences m_Geom, so callers check it first. With an origin of 10, a side of 5 and a real
// coordinate of 21, the index is 11 / 5 = 2.2, cut to 2.
void SNavEditorHelper::CubeOf(const float* pos, int* cube) const {
    float real[3];
    TansToRealWorl(real, pos);
    const float* origin = m_Geom->GetMeshBoundsMin();
    for (int i = 0; i < 3; ++i) cube[i] = static_cast<int>((real[i] - origin[i]) / CubeSide());
}

// Fills the minimum corner in box[0..2] and the maximum in box[3..5], in real-world units. Cell 2
// with origin 10 and side 5 spans 20 to 25.
void SNavEditorHelper::CubeBoxAt(const int* cube, float* box) const {
    const float* origin = m_Geom->GetMeshBoundsMin();
    const float side = CubeSide();
    for (int i = 0; i < 3; ++i) {
        box[i] = origin[i] + static_cast<float>(cube[i]) * side;
        box[i + 3] = origin[i] + static_cast<float>(cube[i] + 1) * side;
    }
}

// The middle of a cell is the point farthest from its faces, so rounding in the change of units
// does not push CubeOf into a neighbour.
void SNavEditorHelper::CubeCentreAt(const int* cube, float* nav) const {
    float box[6];
    CubeBoxAt(cube, box);
    for (int i = 0; i < 3; ++i) nav[i] = TansRealWorTo((box[i] + box[i + 3]) * 0.5f);
}

bool SNavEditorHelper::BuildObstruct(const float* pos) {
    if (!HasMeshAndGeom() || !pos) return false;
    int c[3];
    CubeOf(pos, c);
    m_CubeColour = kBuiltCubeColour;
    CubeBoxAt(c, m_CubeBox);
    if (!HasBuildInput()) return false;
    FreeIntermediateResults();
    const uint32_t n = static_cast<uint32_t>(m_Par.cubeSize);
    // The brick count must fill whole 32-bit words: a side of 16 gives 4096 bricks, or 128 words.
    if ((n * n * n) % kBricksPerWord != 0) return false;
    SDTNavMeshCube cube;
    cube.x = static_cast<uint16_t>(c[0]);
    cube.y = static_cast<uint16_t>(c[1]);
    cube.z = static_cast<uint16_t>(c[2]);
    // An existing cube makes way for the new one. The result is ignored, since the cell may well
    // be empty.
    m_NavMesh->RemoveCube(cube.x, cube.y, cube.z);
    return m_NavMesh->AddCube(cube) != 0;
}

// Collects the keys of the wanted cells first, from the triangles and then the volumes. The set
// drops duplicates, so a cell named by both is built once.
bool SNavEditorHelper::BuildAllObstruct() {
    if (!HasMeshAndGeom() || !HasBuildInput()) return false;
    const SRCMeshLoaderObj& mesh = *m_Geom->GetMesh();
    int32_t imin[3], imax[3];
    m_NavMesh->GetMapBox(imin, imax);
    float bmin[3], bmax[3];
    VcopyItoF(bmin, imin);
    VcopyItoF(bmax, imax);
    std::set<unsigned long long> keys;
    SCaculeCubeNumber(mesh.getVerts(), static_cast<unsigned int>(mesh.getVertCount()), mesh.getTris(),
                      static_cast<unsigned int>(mesh.getTriCount()), mesh.getFlags(), bmin, bmax, keys,
                      CubeSide());
    AddVolumeCubes(keys);
    ForEachGridCube(
        [&](const int* c) {
            CubeBoxAt(c, m_CubeBox);
            if (keys.count(SNavCubeKey(c[0], c[1], c[2])) == 0) return;
            float centre[3];
            CubeCentreAt(c, centre);
            // Single failures are not gathered: the method returns true once the walk is done.
            BuildObstruct(centre);
        },
        [&](int x, int columns) {
            Notify("Obstruct", static_cast<unsigned int>(x), static_cast<unsigned int>(columns));
        });
    Notify("BuildObstruct", 1, 1);
    return true;
}

bool SNavEditorHelper::RemoveObstruct(const float* pos) {
    if (!m_NavMesh || !m_Geom || !pos) return false;
    int c[3];
    CubeOf(pos, c);
    m_CubeColour = kBuiltCubeColour;
    CubeBoxAt(c, m_CubeBox);
    return m_NavMesh->RemoveCube(static_cast<uint32_t>(c[0]), static_cast<uint32_t>(c[1]),
                                 static_cast<uint32_t>(c[2])) != 0;
}

// True means that the grid was walked, not that any cube was there to remove.
bool SNavEditorHelper::RemoveAllObstruct() {
    if (!HasMeshAndGeom()) return false;
    ForEachGridCube(
        [&](const int* c) {
            float centre[3];
            CubeCentreAt(c, centre);
            RemoveObstruct(centre);
        },
        [](int, int) {});
    return true;
}

// p counts from a corner of the map box with its second and third axes exchanged: p.z is the
// height, and p.y runs backwards from the box's far z side. For a box from 0 to 1000 on x and z,
// p.x = 100 and p.y = 300 give x = 100 and z = 700.
bool SNavEditorHelper::IsInObstruct(const SLogicVectorBase& p) const {
    if (!m_NavMesh) return false;
    int32_t mn[3], mx[3];
    m_NavMesh->GetMapBox(mn, mx);
    const int32_t x = std::clamp(mn[0] + p.x, mn[0], mx[0]);
    const int32_t y = std::clamp(mn[1] + p.z, mn[1], mx[1]);
    const int32_t z = std::clamp(mx[2] - p.y, mn[2], mx[2]);
    const int32_t brick = m_NavMesh->GetParams()->brickSize;
    // The brick above the position counts as well as the one that holds it.
    return m_NavMesh->GetCollionFlag(x, y + brick, z) != 0 || m_NavMesh->GetCollionFlag(x, y, z) != 0;
}

// Narrows the search in steps: chunks by their x-z rectangle, then enabled triangles, then two box
// tests. It stops at the first hit.
bool SNavEditorHelper::HaveTris(const float* bmin, const float* bmax) const {
    if (!HasBuildInput() || !bmin || !bmax) return false;
    const SRCMeshLoaderObj& mesh = *m_Geom->GetMesh();
    const SRCChunkyTriMesh& chunky = *m_Geom->GetChunkyMesh();
    const float rmin[2] = {bmin[0], bmin[2]}, rmax[2] = {bmax[0], bmax[2]};
    int chunks[kMaxBoxChunks];
    const int nchunks = SRCGetChunksInRect(&chunky, rmin, rmax, chunks, kMaxBoxChunks);
    const float centre[3] = {(bmin[0] + bmax[0]) * 0.5f, (bmin[1] + bmax[1]) * 0.5f,
                             (bmin[2] + bmax[2]) * 0.5f};
    const float half[3] = {(bmax[0] - bmin[0]) * 0.5f, (bmax[1] - bmin[1]) * 0.5f,
                           (bmax[2] - bmin[2]) * 0.5f};
    const float* verts = mesh.getVerts();
    for (int i = 0; i < nchunks; ++i) {
        const SRCChunkyTriMeshNode& node = chunky.nodes[chunks[i]];
        for (int k = 0; k < node.n; ++k) {
            const int* t = &chunky.tris[(node.i + k) * 3];
            // The flag's index comes from the triangle's first vertex, not its place in the chunk.
            // This relies on each triangle owning three consecutive vertices: vertex 12 belongs to
            // triangle 4.
            if (mesh.getFlags()[t[0] / 3] == 0) continue;
            const float* a = &verts[t[0] * 3];
            const float* b = &verts[t[1] * 3];
            const float* c = &verts[t[2] * 3];
            // A first rejection on the box's corners; only triangles that pass reach the test on
            // centre and half size.
            if (!SFastTriBoxIntersect(a, b, c, bmin, bmax)) continue;
            const float tri[3][3] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}};
            if (STriBoxOverlap(centre, half, tri)) return true;
        }
    }
    return false;
}
