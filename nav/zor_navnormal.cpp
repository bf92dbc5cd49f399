// Surface normals: the accurate triangle met just ahead of a point in a direction, with
// the brick face of a line check as the fallback.
#include <cmath>
#include <vector>

#include "nav/zor_navframe.h"
#include "nav/zor_navgeom.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"

namespace {

// Sizes the stack buffer in GetTrangelNormal and is also the cap handed to GetLineCheckPix; the
// two must stay equal.
constexpr int32_t kNormalCells = 10;
// Scale of the returned normals: a component of 1.0 becomes 65536.
constexpr float kUnit = 65536.0f;

}  // namespace

// Tests a segment two bricks long against the triangles listed for the bricks it crosses. meshDir
// has to be of unit length for that reach to hold. normal is written on a hit and left alone when
// 0 is returned; its side follows the vertex order of the triangle, not the direction of the
// segment.
int32_t SDTNavMesh::GetTrangelNormal(const int32_t* meshPos, const float* meshDir, float* normal) const {
    if (!IsMarkedLoaded() || !meshPos || !meshDir || !normal) return 0;
    const float reach = 2.0f * static_cast<float>(m_Params.brickSize);
    float sp[3], sq[3];
    int32_t end[3];
    for (int i = 0; i < 3; ++i) {
        sp[i] = static_cast<float>(meshPos[i]);
        sq[i] = sp[i] + reach * meshDir[i];
        end[i] = static_cast<int32_t>(sq[i]);
    }
    std::vector<SNavDBVertex> rest;  // bricks past the first ten, not looked at
    int32_t cells[kNormalCells * 3];
    int32_t count = 0;
    GetLineCheckPix(meshPos, end, rest, cells, &count, kNormalCells);
    const int32_t cubeShift = m_Params.cubeBrickShift;
    const int32_t half = (1 << cubeShift) / 2, inCube = (1 << cubeShift) - 1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t* c = cells + 3 * i;
        // A negative cell would turn into a huge cube index in the unsigned casts below.
        if (c[0] < 0 || c[1] < 0 || c[2] < 0) continue;
        const SDTNavMeshCube* cube =
            GetCubeAt(static_cast<uint32_t>(c[0] >> cubeShift), static_cast<uint32_t>(c[1] >> cubeShift),
                      static_cast<uint32_t>(c[2] >> cubeShift));
        if (!cube || !cube->triList) continue;
        // With cubeShift 3, half is 4 and inCube 7: cell (13, 2, 6) lies in cube (1, 0, 0) at (5,
        // 2, 6), so o is 4 + 0 + 1 = 5. Its triangles run from octant[5] up to octant[6], which is
        // why the table needs an entry after the last octant.
        const uint32_t o =
            4u * ((c[0] & inCube) >= half) + 2u * ((c[1] & inCube) >= half) + ((c[2] & inCube) >= half);
        float best = 1.0f;
        bool found = false;
        for (uint32_t k = cube->octant[o]; k < cube->octant[o + 1]; ++k) {
            const uint32_t tri = cube->GetTriRef(k);
            if (tri >= m_AccTriCount) continue;
            const uint32_t* v = m_AccTris + uint64_t{tri} * 3;
            if (v[0] >= m_AccVertCount || v[1] >= m_AccVertCount || v[2] >= m_AccVertCount) continue;
            const float* a = m_AccVerts + uint64_t{v[0]} * 3;
            const float* b = m_AccVerts + uint64_t{v[1]} * 3;
            const float* d = m_AccVerts + uint64_t{v[2]} * 3;
            float t = 0.0f;
            if (!SIntersectSegmentTriangle(sp, sq, a, b, d, t) || t >= best) continue;
            const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const float e1[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
            const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                                e0[0] * e1[1] - e0[1] * e1[0]};
            const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A triangle without area has no normal; it is passed over before best changes, so it
            // cannot hide a usable one.
            if (len <= 0.0f) continue;
            for (int j = 0; j < 3; ++j) normal[j] = n[j] / len;
            best = t;
            found = true;
        }
        // The first brick with a hit decides; later bricks are not compared with it.
        if (found) return 1;
    }
    return 0;
}

SLogicVectorBase SNavigation::GetMapNormal(SDCollisionPar& par, const SLogicVectorBase& dir,
                                           const SLogicVectorBase& pos) {
    if (!IsMeshReady()) return dir;
    const SNavFrame f(*m_Mesh);
    int32_t p[3];
    f.ToMesh(pos, p);
    // Logic z is the mesh's y, and logic y runs against mesh z. The way back undoes this: mesh
    // normal (0, 1, 0) is returned as (0, 0, 65536).
    float d[3] = {static_cast<float>(dir.x), static_cast<float>(dir.z), -static_cast<float>(dir.y)};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len > 0.0f) {
        for (float& v : d) v /= len;
        float n[3];
        if (m_Mesh->GetTrangelNormal(p, d, n)) {
            return {static_cast<int32_t>(n[0] * kUnit), static_cast<int32_t>(-n[2] * kUnit),
                    static_cast<int32_t>(n[1] * kUnit)};
        }
    }
    SCollisionOutPar out;
    // The fallback uses dir at its full length, so that length sets how far the line check looks,
    // while the triangle search above ignores it.
    const SLogicVectorBase ahead{zor_logicint::Add32(pos.x, dir.x), zor_logicint::Add32(pos.y, dir.y),
                                 zor_logicint::Add32(pos.z, dir.z)};
    if (!LogicLineCheck(pos, ahead, par, out, 3, 3)) return dir;
    const int32_t unit = static_cast<int32_t>(kUnit);
    return {out.face == 2 ? unit : 0, out.face == 4 ? unit : 0, out.face == 8 ? unit : 0};
}
