// The accurate triangles of the scene: growing the arrays as the builder adds triangles,
// and the exact ground height under a point from the triangles and the solid bricks.
#include <algorithm>
#include <cstring>
#include <new>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "runtime/zor_logicint.h"

using namespace zor_logicint;

namespace {

// Vertices are flat triples of floats, and a triangle is three vertex indices with one flag word
// in a parallel array. Adding a triangle reserves room in all three arrays, then appends the
// vertices that are new, then the triangle. The height query goes down a column of bricks and
// reaches triangles through the reference lists of the cubes, so it never scans the whole arrays.
// Growth replaces the arrays, so a pointer into them does not survive an add.
constexpr uint32_t kFirstCapacity = 8;
// Equal to -1 as unsigned, which no real index reaches because the capacities stay far below it.
constexpr uint32_t kNewVertex = 0xFFFFFFFF;
constexpr float kNoHeight = -1000000.0f;
constexpr int32_t kBricksAbove = 1;
constexpr int32_t kBricksBelow = 4;
constexpr uint32_t kSolidFlag = 1;

// Copies count x width elements of old into a new array of capacity x width; null on failure.
template <typename T>
T* Grown(const T* old, uint32_t count, uint32_t capacity, uint32_t width) {
    // The trailing () zeroes the elements past count. The old array stays with the caller, who
    // frees it only after success.
    T* grown = new (std::nothrow) T[size_t{capacity} * width]();
    if (grown && count > 0) std::memcpy(grown, old, sizeof(T) * count * width);
    return grown;
}

uint32_t NextCapacity(uint32_t capacity) {
    return capacity == 0 ? kFirstCapacity : capacity * 2;
}

}  // namespace

bool SDTNavMesh::GrowAccurateVerts(uint32_t room) {
    while (m_AccVertCap - m_AccVertCount < room) {
        // Bounds the capacity before it doubles, so the doubling cannot wrap around 32 bits.
        if (m_AccVertCap > 0x7FFFFFFF / 3) return false;
        const uint32_t capacity = NextCapacity(m_AccVertCap);
        float* verts = Grown(m_AccVerts, m_AccVertCount, capacity, 3);
        if (!verts) return false;
        delete[] m_AccVerts;
        m_AccVerts = verts;
        m_AccVertCap = capacity;
    }
    return true;
}

bool SDTNavMesh::GrowAccurateTris() {
    if (m_AccTriCount < m_AccTriCap) return true;
    if (m_AccTriCap > 0x7FFFFFFF / 3) return false;
    const uint32_t capacity = NextCapacity(m_AccTriCap);
    uint32_t* tris = Grown(m_AccTris, m_AccTriCount, capacity, 3);
    uint32_t* flags = Grown(m_AccTriFlags, m_AccTriCount, capacity, 1);
    // Both new arrays must exist before either old one is freed; otherwise triangles and flags
    // would differ in capacity. delete[] accepts the one that is null.
    if (!tris || !flags) {
        delete[] tris;
        delete[] flags;
        return false;
    }
    delete[] m_AccTris;
    delete[] m_AccTriFlags;
    m_AccTris = tris;
    m_AccTriFlags = flags;
    m_AccTriCap = capacity;
    return true;
}

// Appends without looking for an equal vertex, so sharing is up to the caller, who passes known
// indices to AddTriangles.
int32_t SDTNavMesh::GetVertIndex(const float* v) {
    if (!GrowAccurateVerts(1)) return -1;
    std::memcpy(&m_AccVerts[m_AccVertCount * 3], v, 12);
    return static_cast<int32_t>(m_AccVertCount++);
}

// An index equal to kNewVertex asks for its point to be appended and receives the new index; other
// indices are used unchanged. With 10 vertices stored and ia = 5, ib and ic new, fresh is 2 and
// they become 10 and 11. On failure the indices keep their values, which is the only sign the
// caller gets.
void SDTNavMesh::AddTriangles(const float* a, const float* b, const float* c, uint32_t attribute,
                              uint32_t& ia, uint32_t& ib, uint32_t& ic) {
    // Room first, so that a failure adds nothing at all.
    const uint32_t fresh = (ia == kNewVertex) + (ib == kNewVertex) + (ic == kNewVertex);
    if (!GrowAccurateVerts(fresh) || !GrowAccurateTris()) return;
    const float* src[3] = {a, b, c};
    uint32_t* index[3] = {&ia, &ib, &ic};
    for (int k = 0; k < 3; ++k) {
        if (*index[k] == kNewVertex) *index[k] = static_cast<uint32_t>(GetVertIndex(src[k]));
    }
    uint32_t* tri = &m_AccTris[m_AccTriCount * 3];
    tri[0] = ia;
    tri[1] = ib;
    tri[2] = ic;
    m_AccTriFlags[m_AccTriCount] = attribute;
    ++m_AccTriCount;
}

// Returns 1 only when both a triangle height (out[1]) and the top of a solid brick (out[2]) were
// found. Either may already be written when the result is 0, and out[0] is never touched.
int32_t SDTNavMesh::GetBrickAccurateHight(const int32_t* p, const float* pf, float* out, float range) const {
    if (!IsMarkedLoaded()) return 0;
    const int32_t brickShift = m_Params.brickShift & 31;
    const int32_t brickSize = m_Params.brickSize;
    const int32_t s = (m_Params.cubeBrickShift + m_Params.brickShift) & 31;
    // s turns a distance from the origin into a cube number, and m keeps the part inside the cube.
    // Shifts of 4 and 5 give s = 9 and m = 511.
    const int32_t m = static_cast<int32_t>((1u << s) - 1);
    const float low = pf[1] - range;
    const float high = pf[1] + static_cast<float>(1 << brickShift);
    const int32_t rx = Sub32(p[0], m_Orig[0]), rz = Sub32(p[2], m_Orig[2]);
    float best = kNoHeight;
    bool triangle = false, brick = false;
    const SDTNavMeshCube* lastCube = nullptr;
    int32_t lastOctant = -1;
    // Going from the top down makes the first solid brick the highest one of the six rows.
    for (int32_t k = kBricksAbove; k >= -kBricksBelow; --k) {
        const int32_t y = Add32(Sub32(p[1], m_Orig[1]), Mul32(k, brickSize));
        const SDTNavMeshCube* cube = GetCubeAt(static_cast<uint32_t>(rx >> s), static_cast<uint32_t>(y >> s),
                                               static_cast<uint32_t>(rz >> s));
        if (cube) {
            const uint32_t bx = static_cast<uint32_t>((rx & m) >> brickShift);
            const uint32_t by = static_cast<uint32_t>((y & m) >> brickShift);
            const uint32_t bz = static_cast<uint32_t>((rz & m) >> brickShift);
            if (!brick && (cube->GetBrickFlag(bx, by, bz, this) & kSolidFlag)) {
                brick = true;
                // The top face in world units. With s = 9 and bricks of 32, y = 1100 gives cube
                // base 1024 and by = 2, so the top is 1024 + 64 + 32 = 1120 plus the origin.
                out[2] = static_cast<float>(
                    Add32(Add32(Add32((y >> s) << s, static_cast<int32_t>(by << brickShift)), m_Orig[1]),
                          brickSize));
            }
            const int32_t octant = static_cast<int32_t>(4 * (bx >> 3) + 2 * (by >> 3) + (bz >> 3));
            // Neighbouring rows often share an octant, whose triangles would give the same heights
            // again for the same pf.
            if (octant != lastOctant || cube != lastCube) {
                for (uint32_t e = cube->octant[octant]; e < cube->octant[octant + 1]; ++e) {
                    const uint32_t t = cube->GetTriRef(e);
                    // References are not checked when a cube is read: check them here.
                    if (t >= m_AccTriCount) continue;
                    const uint32_t* tri = &m_AccTris[t * 3];
                    if (tri[0] >= m_AccVertCount || tri[1] >= m_AccVertCount || tri[2] >= m_AccVertCount)
                        continue;
                    float h = 0.0f;
                    if (ClosestHeightPointTriangle(pf, &m_AccVerts[tri[0] * 3], &m_AccVerts[tri[1] * 3],
                                                   &m_AccVerts[tri[2] * 3], h) &&
                        h > low && h < high) {
                        triangle = true;
                        best = std::max(best, h);
                    }
                }
            }
            lastOctant = octant;
            lastCube = cube;
        }
        // A triangle without a brick keeps the search going, and lower rows may still raise best.
        if (triangle) {
            out[1] = best;
            if (brick) return 1;
        }
    }
    return 0;
}
