/*
 * Follows a straight move brick by brick and finds the point where the first blocking brick stops
 * it. The SNavCellWalk constructor prepares directions and error terms, Run steps with them, and
 * StopPoint reads the state the last step left, so it belongs right after a Run that a visit
 * stopped. LineCheck is such a visitor: it asks the dynamic obstacles first, then the static flags
 * that SNavBrickReader fetches cube by cube. The two Pix methods walk to the end and only record
 * bricks. All three reject null points and unusable grids before they walk.
 */
#include "nav/zor_navbrickwalk.h"

#include <algorithm>

#include "nav/zor_navmesh.h"
#include "nav/zor_navquery.h"
#include "runtime/zor_logicint.h"

using zor_logicint::Wrap32;

namespace {

// With cells of at most 2^20 units and axis lengths below 2^32, each product in the error terms
// stays below 2^52 and fits 64 bits.
constexpr int32_t kMaxBrickShift = 20;
constexpr int32_t kMaxCubeShift = 4;  // a cube holds at most 16 bricks along an edge

uint32_t FaceCode(int axis) {
    return 2u << axis;
}

}  // namespace

SNavCellWalk::SNavCellWalk(const int32_t* origin, int32_t shift, const int32_t* start, const int32_t* end)
    : m_Shift(shift) {
    const int64_t unit = int64_t{1} << shift;
    int64_t f[3];
    for (int k = 0; k < 3; ++k) {
        m_Start[k] = start[k];
        m_End[k] = end[k];
        m_Origin[k] = origin[k];
        const int64_t from = m_Start[k] - m_Origin[k], to = m_End[k] - m_Origin[k];
        // The shift rounds down, so a point one unit below the origin falls in cell -1 and not in
        // cell 0.
        m_Cur[k] = m_Prev[k] = static_cast<int32_t>(from >> shift);
        m_Last[k] = static_cast<int32_t>(to >> shift);
        m_S[k] = to < from ? -1 : 1;
        m_D[k] = to < from ? from - to : to - from;
        f[k] = from & (unit - 1);
        // Mirroring makes unit - f the distance to the next cell in either direction: at offset 10
        // of 32 it is 22 going up and 11 going down.
        if (m_S[k] < 0) f[k] = unit - 1 - f[k];
    }
    // The longest axis leads, so a minor axis crosses at most one boundary per dominant cell,
    // which is why Run takes at most one step of each minor per layer.
    if (m_D[0] >= m_D[1] && m_D[0] >= m_D[2])
        m_Dom = 0;
    else if (m_D[1] >= m_D[0] && m_D[1] >= m_D[2])
        m_Dom = 1;
    else
        m_Dom = 2;
    m_A = (m_Dom + 1) % 3;
    m_B = (m_Dom + 2) % 3;
    m_E[m_Dom] = 0;
    // Positive when the minor axis reaches its boundary before the dominant one. With unit 32,
    // lengths 64 and 48 and both offsets 0 it starts at 1536 - 2048 = -512; one dominant step adds
    // 1536, and at 1024 the minor step is due. A tie gives 0, so the dominant axis goes first.
    for (int m : {m_A, m_B}) m_E[m] = m_D[m] * (unit - f[m_Dom]) - m_D[m_Dom] * (unit - f[m]);
}

int SNavCellWalk::FirstMinor() const {
    // Compares m_E / m_D of both minors by cross-multiplying, since the larger quotient crossed
    // earlier. A tie goes to m_B. The products can exceed 64 bits.
    const __int128 lhs = static_cast<__int128>(m_E[m_B]) * m_D[m_A];
    const __int128 rhs = static_cast<__int128>(m_E[m_A]) * m_D[m_B];
    return lhs < rhs ? m_A : m_B;
}

void SNavCellWalk::CellCentre(int32_t* out) const {
    const int64_t unit = int64_t{1} << m_Shift;
    for (int k = 0; k < 3; ++k) out[k] = Wrap32((int64_t{m_Cur[k]} << m_Shift) + m_Origin[k] + unit / 2);
}

void SNavCellWalk::StopPoint(int32_t* pos, uint32_t& face) const {
    face = 0;
    if (m_Entered < 0 || m_Prev[0] == -1 || m_Prev[1] == -1 || m_Prev[2] == -1) {
        CellCentre(pos);
        return;
    }
    const int64_t unit = int64_t{1} << m_Shift;
    const int d = m_Dom;
    // One unit short of the boundary the dominant axis was heading for, on the near side.
    const int64_t plane = m_S[d] > 0 ? (int64_t{m_DomBefore} + 1) * unit + m_Origin[d] - 1
                                     : int64_t{m_DomBefore} * unit + m_Origin[d] + 1;
    int64_t stop[3];
    face = FaceCode(m_Entered);
    stop[d] = plane;
    // A minor crossing happened before that boundary, by error over length: 1024 / 48 gives 21
    // units back. The length can't be 0 here, because a minor axis without movement never becomes
    // due.
    if (m_Entered != d) stop[d] -= m_EBefore[m_Entered] * m_S[d] / m_D[m_Entered];
    const int64_t run = m_End[d] - m_Start[d];
    for (int k = 0; k < 3; ++k) {
        if (k == d) continue;
        const __int128 num = static_cast<__int128>(stop[d] - m_Start[d]) * (m_End[k] - m_Start[k]);
        stop[k] = m_Start[k] + (run != 0 ? static_cast<int64_t>(num / run) : 0);
    }
    // Inside the last free cell, at least one unit in from its low face.
    const int64_t reach = unit / 2 - 1;
    for (int k = 0; k < 3; ++k) {
        // The clamp absorbs rounding, so the mover never ends in the blocked cell. Cell 3 of 32
        // units with origin 0 allows 97 to 127.
        const int64_t centre = (int64_t{m_Prev[k]} << m_Shift) + m_Origin[k] + unit / 2;
        pos[k] = Wrap32(std::clamp(stop[k], centre - reach, centre + reach));
    }
}

// A brick shift of 0 is refused because StopPoint needs half a cell: its reach would be -1 and its
// clamp bounds would cross.
bool SNavGridUsable(const SDTNavMesh& mesh) {
    const SDTNavMeshParams* p = mesh.GetParams();
    return p->brickShift >= 1 && p->brickShift <= kMaxBrickShift && p->cubeBrickShift >= 0 &&
           p->cubeBrickShift <= kMaxCubeShift;
}

int32_t SNavMoverColumn(const SDTNavMesh& mesh, const SDCollisionPar& par) {
    if (!par.owner || par.owner->kind != NAV_SHAPE_CAPSULE) return 1;
    const int64_t brick = int64_t{1} << mesh.GetParams()->brickShift;
    // Height 96 with bricks of 32 gives 192 / 96 = 2; height 40 gives 0, which LineCheck treats
    // like 1.
    const int64_t bricks = (2 * int64_t{par.owner->GetShapeHeight()}) / (3 * brick);
    return static_cast<int32_t>(std::min<int64_t>(bricks, mesh.GetWalkLimit()));
}

SNavBrickReader::SNavBrickReader(const SDTNavMesh& mesh)
    : m_Mesh(mesh),
      m_CubeShift(mesh.GetParams()->cubeBrickShift),
      m_InCube((1 << mesh.GetParams()->cubeBrickShift) - 1) {}

uint32_t SNavBrickReader::Flags(int32_t x, int32_t y, int32_t z) {
    const int32_t key[3] = {x >> m_CubeShift, y >> m_CubeShift, z >> m_CubeShift};
    // A lookup that found no cube is remembered too, so empty space is not searched again for each
    // brick.
    if (!m_Known || key[0] != m_Key[0] || key[1] != m_Key[1] || key[2] != m_Key[2]) {
        m_Cube = m_Mesh.GetCubeAt(static_cast<uint32_t>(key[0]), static_cast<uint32_t>(key[1]),
                                  static_cast<uint32_t>(key[2]));
        std::copy(key, key + 3, m_Key);
        m_Known = true;
    }
    if (!m_Cube) return 0;
    return m_Cube->GetBrickFlag(static_cast<uint32_t>(x & m_InCube), static_cast<uint32_t>(y & m_InCube),
                                static_cast<uint32_t>(z & m_InCube), &m_Mesh);
}

// Returns 1 on a hit and 0 on a free line or unusable input, leaving out untouched on 0. The start
// cell is tested as well; a hit there yields its centre and face 0.
uint32_t SDTNavMesh::LineCheck(const int32_t* start, const int32_t* end, SDCollisionPar& par,
                               SCollisionOutPar& out, uint32_t blockMask, uint32_t checks,
                               SDObstacleTable* table) const {
    if (!start || !end || !SNavGridUsable(*this)) return 0;
    const int32_t column = SNavMoverColumn(*this, par);
    SNavBrickReader bricks(*this);
    uint32_t type = COLLISION_NONE, flags = 0;
    void* shape = nullptr;
    auto blocked = [&](const SNavCellWalk& w) {
        const int32_t* c = w.Cell();
        if (checks & kNavCheckDynamic) {
            // Cleared for each cell, so a shape from an earlier cell can't be reported for this
            // one.
            shape = nullptr;
            const uint32_t v = GetDynamicBrickFlag(static_cast<uint32_t>(c[0]), static_cast<uint32_t>(c[1]),
                                                   static_cast<uint32_t>(c[2]), par, shape, table);
            if (v & blockMask) {
                type = COLLISION_DYNAMIC;
                return true;
            }
        }
        if (!(checks & kNavCheckStatic)) return false;
        // The column above the walked brick from the bottom up, then the brick itself.
        auto stops = [&](int32_t y) {
            const uint32_t f = bricks.Flags(c[0], y, c[2]);
            if (!(f & blockMask)) return false;
            type = COLLISION_STATIC;
            flags = f;
            return true;
        };
        for (int32_t l = 1; l < column; ++l) {
            if (stops(c[1] + l)) return true;
        }
        return stops(c[1]);
    };
    SNavCellWalk walk(m_Orig, m_Params.brickShift, start, end);
    if (!walk.Run(blocked)) return 0;
    int32_t pos[3];
    walk.StopPoint(pos, out.face);
    out.type = type;
    out.pos = SLogicVectorBase{pos[0], pos[1], pos[2]};
    out.hit = type == COLLISION_DYNAMIC ? static_cast<SNavCollisionShape*>(shape) : nullptr;
    // A dynamic hit leaves out.flags as the caller had it.
    if (type == COLLISION_STATIC) out.flags = flags;
    return 1;
}

namespace {

// Appends the low and high corner of one brick; the coordinates are written through a pointer to
// x, so they must lie in sequence.
void AppendCorners(const SDTNavMesh& mesh, const int32_t* brick, std::vector<SNavDBVertex>& verts) {
    int32_t origin[3];
    mesh.GetMapMin(origin);
    const int32_t shift = mesh.GetParams()->brickShift;
    SNavDBVertex lo{}, hi{};
    float* l = &lo.x;
    float* h = &hi.x;
    for (int k = 0; k < 3; ++k) {
        l[k] = static_cast<float>(Wrap32((int64_t{brick[k]} << shift) + origin[k]));
        h[k] = static_cast<float>(Wrap32(((int64_t{brick[k]} + 1) << shift) + origin[k]));
    }
    verts.push_back(lo);
    verts.push_back(hi);
}

}  // namespace

void SDTNavMesh::GetLineCheckPix(const int32_t* start, const int32_t* end, std::vector<SNavDBVertex>& verts,
                                 int32_t* cells, int32_t* cellCount, int32_t maxCells) const {
    if (cellCount) *cellCount = 0;
    if (!start || !end || !SNavGridUsable(*this)) return;
    SNavCellWalk walk(m_Orig, m_Params.brickShift, start, end);
    walk.Run([&](const SNavCellWalk& w) {
        // Cells fill the caller's array first, three integers each; once maxCells is reached, or
        // without an array or counter, the rest go to verts as corners.
        if (cells && cellCount && *cellCount < maxCells) {
            std::copy(w.Cell(), w.Cell() + 3, cells + 3 * *cellCount);
            ++*cellCount;
        } else {
            AppendCorners(*this, w.Cell(), verts);
        }
        return false;
    });
}

void SDTNavMesh::GetLineCheck2DPix(const int32_t* start, const int32_t* end,
                                   std::vector<SNavDBVertex>& verts) const {
    if (!start || !end || !SNavGridUsable(*this)) return;
    const int32_t shift = m_Params.brickShift;
    // The height comes from the start point alone, so the end's height has no effect.
    const int32_t level = static_cast<int32_t>((int64_t{start[1]} - m_Orig[1]) >> shift);
    SNavWalkColumns(m_Orig[0], m_Orig[2], shift, start[0], start[2], end[0], end[2],
                    [&](int32_t x, int32_t z) {
                        const int32_t brick[3] = {x, level, z};
                        AppendCorners(*this, brick, verts);
                        return true;
                    });
}
