// Path queries of a navigation object: the nearest walkable point, the polygon path turned
// into straight waypoints and repaired through the cube grid where a walk is blocked, and
// the cube-grid paths with their stride shortcuts. Buffers live on the stack; searches use
// the object's own pools.
#include <algorithm>
#include <climits>

#include "nav/zor_navframe.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_obstacletable.h"

namespace {

// Bounds the polygon corridor that FindPath keeps on the stack.
constexpr uint32_t kPathPolys = 512;
constexpr uint32_t kStraightPoints = 512;
constexpr uint32_t kCubeKeys = 512;
constexpr uint32_t kRepairPoints = 128;
constexpr int32_t kWalkCells = 1023;
constexpr int32_t kStride = 7;
// 30 * 30 - 1, so the test with <= takes in whole-number offsets shorter than 30.
constexpr int64_t kPushReach2 = 899;  // squared horizontal reach of the first-point push
constexpr int64_t kPush = 30;
constexpr uint32_t kKeyField = 0x3FF;
// Cube keys hold offsets from the start cell plus 512, so a ten-bit field covers -512 to 511.
constexpr int32_t kKeyBias = 512;

// Whole square root rounded down, 899 giving 29. The double result can be off by rounding for
// large values, and the two loops correct it in either direction.
int64_t Isqrt(int64_t v) {
    if (v <= 0) return 0;
    int64_t r = static_cast<int64_t>(__builtin_sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// Appends to a bounded list of logic points.
struct SPointSink {
    SLogicVectorBase* points;
    uint32_t capacity;
    uint32_t count = 0;
    // Points past the capacity are dropped silently, so a count equal to the capacity may mean a
    // path cut short.
    void Add(const SLogicVectorBase& p) {
        if (count < capacity) points[count++] = p;
    }
};

}  // namespace

bool SNavigation::FindNearestPoint(const SLogicVectorBase& pos, const SLogicVectorBase& extents,
                                   uint32_t& area, SLogicVectorBase& nearest, uint32_t filter) {
    if (!IsMeshReady()) return false;
    const SNavFrame f(*m_Mesh);
    int32_t p[3], found[3];
    f.ToMesh(pos, p);
    // Extents change axes like positions do, but being sizes they need no sign change.
    const int32_t ext[3] = {extents.x, extents.z, extents.y};
    const uint32_t ref = m_Mesh->FindNearestPoly(p, ext, filter, found);
    if (!ref) return false;
    nearest = f.ToLogic(found);
    area = m_Mesh->GetPolyArea(ref);
    return true;
}

bool SNavigation::TestOnNavmesh(const SLogicVectorBase& pos, uint32_t filter) {
    if (!IsMeshReady()) return false;
    const SNavFrame f(*m_Mesh);
    int32_t p[3];
    f.ToMesh(pos, p);
    uint32_t poly = 0;
    return m_Mesh->QueryPolygons(p, filter, &poly, 1) > 0 && poly != 0;
}

// Finds a polygon corridor, straightens it, then checks it by walking. Without kNavCheckDynamic
// the walk covers just the leg from the start to the first straight point; with it, each leg is
// walked against the obstacle table and repaired on its own. With points null, the straight path
// is counted but not walked.
bool SNavigation::FindPath(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                           SLogicVectorBase* points, uint32_t& count, uint8_t* pointFlags,
                           SDCollisionPar& par, uint32_t /*unused*/, uint32_t filter, uint32_t limited,
                           uint32_t checkFlags) {
    if (!IsMeshReady()) return false;
    // The straight buffer below holds kStraightPoints points, whatever the caller has room for.
    maxPoints = std::min(maxPoints, kStraightPoints);
    const SNavFrame f(*m_Mesh);
    int32_t s[3], e[3], sn[3], en[3];
    f.ToMesh(from, s);
    f.ToMesh(to, e);
    const int32_t ext[3] = {128, 100, 128};
    const uint32_t startRef = m_Mesh->FindNearestPoly(s, ext, filter, sn);
    const uint32_t endRef = m_Mesh->FindNearestPoly(e, ext, filter, en);
    count = 0;
    if (!startRef || !endRef) return false;
    uint32_t corridor[kPathPolys];
    const int32_t n = m_Mesh->FindPath(startRef, endRef, sn, en, filter, corridor, kPathPolys, m_PathPool,
                                       m_PathQueue, limited, par.table);
    if (n <= 0) return false;
    int32_t goal[3] = {en[0], en[1], en[2]};
    // The corridor may stop short of the goal polygon. The goal then becomes the point of the last
    // polygon closest to it, so the straight path stays inside the corridor.
    if (corridor[n - 1] != endRef) m_Mesh->ClosestPointOnPoly(corridor[n - 1], en, goal);
    int32_t straight[kStraightPoints * 3];
    const int32_t got = m_Mesh->FindStraightPath(sn, goal, corridor, n, straight, pointFlags, nullptr,
                                                 static_cast<int32_t>(maxPoints));
    count = got > 0 ? static_cast<uint32_t>(got) : 0;

    // A first point almost at the start is pushed on toward the second.
    if (count > 1) {
        int32_t* p0 = straight;
        const int32_t* p1 = straight + 3;
        // Measured from the caller's own start s, not from sn, the point moved onto the mesh.
        const int64_t fx = int64_t{p0[0]} - s[0], fz = int64_t{p0[2]} - s[2];
        if (fx * fx + fz * fz <= kPushReach2) {
            const int64_t dx = int64_t{p1[0]} - p0[0], dz = int64_t{p1[2]} - p0[2];
            const int64_t d = Isqrt(dx * dx + dz * dz);
            // With dx 300 and dz 400, d is 500 and the point moves by (18, 24). When the second
            // point is at most 31 away, a push of 30 would land on or beside it, so the midpoint
            // is taken. The height stays as it was in both cases.
            if (d > kPush + 1) {
                p0[0] = static_cast<int32_t>(p0[0] + dx * kPush / d);
                p0[2] = static_cast<int32_t>(p0[2] + dz * kPush / d);
            } else {
                p0[0] = static_cast<int32_t>((int64_t{p0[0]} + p1[0]) / 2);
                p0[2] = static_cast<int32_t>((int64_t{p0[2]} + p1[2]) / 2);
            }
        }
    }
    if (!points) return count <= maxPoints;

    SPointSink sink{points, maxPoints};
    int32_t cells[kWalkCells * 3];
    int32_t steps = 0;
    SWalkCollisionType walkType = WALK_COLLISION_NONE;
    SLogicVectorBase cube[kRepairPoints];
    uint32_t cubeCount = 0;
    if (!(checkFlags & kNavCheckDynamic)) {
        if (count == 0) return true;
        SDCollisionPar plain;
        SCollisionOutPar out;
        // Tests the leg from the start to the first straight point without an obstacle table; the
        // later legs are taken as the straight path gives them.
        const bool free =
            m_Mesh->LineCheck2D(s[0], s[1], s[2], straight[0], straight[2], kWalkCells, plain, out, steps,
                                walkType, nullptr, filter, checkFlags, nullptr) != 0;
        if (!free) {
            // A failed repair leaves no path behind: the straight points are not walkable.
            const bool repaired = FindCubePathAccurate(from, f.ToLogic(straight), kRepairPoints, par, cube,
                                                       cubeCount, filter, checkFlags) &&
                                  cubeCount > 1;
            if (!repaired) {
                count = 0;
                return false;
            }
            // cube[0] is the start itself, which the straight path does not repeat either.
            for (uint32_t i = 1; i < cubeCount; ++i) sink.Add(cube[i]);
        }
        // After a repair the first straight point is skipped, since the cube points already lead
        // there. A repair of 4 cube points and 3 straight points gives 3 + 2 = 5 points.
        for (uint32_t i = free ? 0 : 1; i < count; ++i) sink.Add(f.ToLogic(straight + 3 * i));
        if (free) return count <= maxPoints;
        count = sink.count;
        return true;
    }

    SDObstacleTable* table = GetObstacleTable(par.table);
    // A walk from start to target on the brick grid; steps receives the cells walked.
    auto walk = [&](const SLogicVectorBase& start, const SLogicVectorBase& target) {
        // Just x and z of the target go into the check; the height reached is read from the walked
        // cells afterwards.
        int32_t a[3], b[3];
        f.ToMesh(start, a);
        f.ToMesh(target, b);
        SCollisionOutPar out;
        return m_Mesh->LineCheck2D(a[0], a[1], a[2], b[0], b[2], kWalkCells, par, out, steps, walkType, cells,
                                   filter, checkFlags, table) != 0;
    };
    // The target at the level of the last walked cell.
    auto landed = [&](SLogicVectorBase target) {
        // Cells are stored as x, level, z. With shift 5 and brick 32, a last cell on level 5 gives
        // 5 * 32 + 16 = 176. This reads what the latest walk left in steps and cells, so it has to
        // follow that walk directly.
        if (steps > 0)
            target.z = static_cast<int32_t>((int64_t{cells[3 * (steps - 1) + 1]} << f.shift) + f.brick / 2);
        return target;
    };
    SLogicVectorBase current = from;
    for (uint32_t i = 0; i < count; ++i) {
        const SLogicVectorBase target = f.ToLogic(straight + 3 * i);
        if (walk(current, target)) {
            sink.Add(target);
            // The list keeps the target's own height, while the next leg starts from the level the
            // walk really ended on.
            current = landed(target);
            continue;
        }
        const bool reached =
            FindCubePathAccurate(current, target, kRepairPoints, par, cube, cubeCount, filter, checkFlags);
        if (cubeCount <= 1) continue;
        for (uint32_t k = 1; k < cubeCount; ++k) sink.Add(cube[k]);
        current = cube[cubeCount - 1];
        // A repair that stops early may still have got round the obstacle, so the straight walk is
        // tried again from its last point. A walk of one cell or less adds nothing.
        if (!reached && walk(current, target) && steps > 1) {
            sink.Add(target);
            current = landed(target);
        }
    }
    // True is returned whatever the number of points stored, so callers have to look at count.
    count = sink.count;
    return true;
}

// Searches the cube grid, decodes the keys into logic positions and thins them out by strides. The
// accurate search gets the dynamic obstacle table and succeeds if a decoded key reached the goal
// column; the plain one searches without a table and succeeds as soon as keys were found.
bool SNavigation::CubePath(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                           SDCollisionPar& par, SLogicVectorBase* points, uint32_t& count, uint32_t mask,
                           uint32_t checkFlags, bool accurate) {
    if (!IsMeshReady() || !points) return false;
    const SNavFrame f(*m_Mesh);
    int32_t s[3], e[3];
    f.ToMesh(from, s);
    f.ToMesh(to, e);
    uint32_t keys[kCubeKeys];
    SCollisionOutPar out;
    const int32_t n =
        accurate ? m_Mesh->FindLevelFathAccurate(s, e, keys, kCubeKeys, m_CubePool, m_CubeQueue, par, out,
                                                 mask, checkFlags, DynamicTable(par, checkFlags))
                 : m_Mesh->FindLevelFath(s, e, keys, kCubeKeys, m_CubePool, m_CubeQueue, par, out, mask,
                                         checkFlags, nullptr);
    if (n <= 0) return false;
    const uint32_t m = std::min(static_cast<uint32_t>(n), maxPoints);
    // m is 0 here when maxPoints is 0. The plain search carries on and reports an empty path as
    // found.
    if (m == 0 && accurate) return false;

    const int32_t start[3] = {f.Cell(s[0], 0), f.Cell(s[1], 1), f.Cell(s[2], 2)};
    const int32_t goal[3] = {f.Cell(e[0], 0), f.Cell(e[1], 1), f.Cell(e[2], 2)};
    SLogicVectorBase pos[kCubeKeys];
    pos[0] = from;
    bool reached = false;
    for (uint32_t i = 1; i < m; ++i) {
        // From the top, the fields are x, level and z, ten bits apiece. With the start cell at x
        // 40, a field of 515 means 515 - 512 + 40 = 43.
        const int32_t cx = static_cast<int32_t>((keys[i] >> 20) & kKeyField) - kKeyBias + start[0];
        const int32_t ch = static_cast<int32_t>((keys[i] >> 10) & kKeyField) - kKeyBias + start[1];
        const int32_t cz = static_cast<int32_t>(keys[i] & kKeyField) - kKeyBias + start[2];
        const int32_t centreZ = static_cast<int32_t>((int64_t{ch} << f.shift) + f.brick / 2);
        const bool column = cx == goal[0] && cz == goal[2];
        // The accurate search accepts a level above or below the goal's and keeps the height of
        // the cell it reached; the plain one wants the exact level and then takes the goal point
        // unchanged.
        if (accurate && column && std::abs(ch - goal[1]) <= 1) {
            pos[i] = SLogicVectorBase{to.x, to.y, centreZ};
            reached = true;
        } else if (!accurate && column && ch == goal[1]) {
            pos[i] = to;
            reached = true;
        } else {
            // The centre of the cell in logic space, where y counts down from the far edge of the
            // map. With shift 5, brick 32 and a map depth of 3200, cell z 10 gives 3200 - 320 - 16
            // = 2864.
            pos[i] = SLogicVectorBase{
                static_cast<int32_t>((int64_t{cx} << f.shift) + f.brick / 2),
                static_cast<int32_t>(int64_t{f.max[2]} - f.min[2] - (int64_t{cz} << f.shift) - f.brick / 2),
                centreZ};
        }
    }
    SPointSink sink{points, maxPoints};
    sink.Add(pos[0]);
    for (uint32_t i = 0; i < m; i += kStride) {
        // Strides share their end points. With m 17 the pairs are 0-7, 7-14 and 14-16, so a free
        // way leaves positions 0, 7, 14 and 16. With m 15 the last round starts on the final
        // position, and the accurate path has nothing left to add.
        const uint32_t j = i + kStride < m ? i + kStride : m - 1;
        if (j == i && accurate) continue;
        SCollisionOutPar stride;
        if (GetGroundNextPos(pos[i], pos[j], par, -1, stride, mask, checkFlags)) {
            sink.Add(pos[j]);
        } else {
            // The direct step is blocked, so the cells between are kept one by one.
            for (uint32_t k = i + 1; k <= j; ++k) sink.Add(pos[k]);
        }
    }
    count = sink.count;
    // When false comes from here, points and count still hold the partial path, which FindPath
    // uses to carry on from its end. A path cut by maxPoints before the goal column also counts as
    // not reached.
    return accurate ? reached : true;
}

bool SNavigation::FindCubePath(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                               SDCollisionPar& par, SLogicVectorBase* points, uint32_t& count, uint32_t mask,
                               uint32_t checkFlags) {
    return CubePath(from, to, maxPoints, par, points, count, mask, checkFlags, false);
}

bool SNavigation::FindCubePathAccurate(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                       uint32_t maxPoints, SDCollisionPar& par, SLogicVectorBase* points,
                                       uint32_t& count, uint32_t mask, uint32_t checkFlags) {
    return CubePath(from, to, maxPoints, par, points, count, mask, checkFlags, true);
}

bool SNavigation::FindNavmeshPathPoint(const SLogicVectorBase& pos, SLogicVectorBase& point, uint32_t radius,
                                       uint32_t tableFlags) {
    if (!IsMeshReady()) return false;
    const SNavFrame f(*m_Mesh);
    int32_t p[3];
    f.ToMesh(pos, p);
    // Clamped so that a large radius does not become negative; FindPathQuick does the same with
    // its extent.
    const int32_t r = static_cast<int32_t>(std::min<uint32_t>(radius, INT32_MAX));
    const int32_t ext[3] = {r, r, r};
    return m_Mesh->FindNearPathPoint(p, ext, tableFlags, &point) != 0;
}

// Answers from the loaded path tables instead of a search, so it finds nothing without a table
// whose mask meets filter. The same filter also selects polygons.
bool SNavigation::FindPathQuick(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                                SLogicVectorBase* points, uint32_t& count, uint32_t filter, uint32_t extent) {
    if (!IsMeshReady() || !points) return false;
    const SNavFrame f(*m_Mesh);
    const int32_t e = static_cast<int32_t>(std::min<uint32_t>(extent, INT32_MAX));
    const int32_t ext[3] = {e, e, e};
    // The polygon under a point, else one near it that the path table knows.
    auto polyAt = [&](const SLogicVectorBase& pos) {
        int32_t p[3], height = 0;
        f.ToMesh(pos, p);
        const uint32_t ref = m_Mesh->FindLowPoint2(p, filter, &height);
        SLogicVectorBase near;
        return ref ? ref : m_Mesh->FindNearPathPoint(p, ext, filter, &near);
    };
    // The end is not looked up when the start has no polygon.
    const uint32_t startRef = polyAt(from), endRef = startRef ? polyAt(to) : 0;
    count = 0;
    if (!startRef || !endRef) return false;
    count = m_Mesh->FindPath(startRef, endRef, filter, maxPoints, points);
    // The table's points end inside the goal polygon's tile, not at the goal itself, so the goal
    // is appended when there is room. A list that is already full stays without it.
    if (count != 0 && count < maxPoints) {
        points[count++] = to;
        if (count > 1) {
            SDCollisionPar plain;
            SCollisionOutPar out;
            // Table points are fixed in advance and know nothing of the actual start; where the
            // ground check from it succeeds, its position replaces the first one.
            if (DetectGetGroundNextPos(from, points[0], plain, 0x7FFFFFFF, out, 3, 3, 1, 1))
                points[0] = out.pos;
        }
    }
    return count != 0;
}
