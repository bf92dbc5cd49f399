// The integer walks over the grid cells a segment passes through, shared by the mesh's
// line checks and brick lists: SNavCellWalk enters, in order, every cube-aligned cell of
// edge 2^shift that a 3D segment crosses (error terms, no floating point; products in 64
// and 128 bits, so long segments stay exact), and SNavWalkColumns does the same for the
// brick columns of a horizontal move. Plain value objects on the caller's stack.
#pragma once

#include <cstdint>

class SDTNavMesh;
struct SDTNavMeshCube;
struct SDCollisionPar;

class SNavCellWalk {
public:
    // Cells of edge 1 << shift over the grid whose origin is origin; points in grid units.
    SNavCellWalk(const int32_t* origin, int32_t shift, const int32_t* start, const int32_t* end);

    // Visits the start cell, then every cell as the walk enters it; visit(const
    // SNavCellWalk&) returns true to stop. True when a visit stopped the walk.
    template <class Visit>
    bool Run(Visit&& visit);

    const int32_t* Cell() const { return m_Cur; }
    const int32_t* Prev() const { return m_Prev; }
    // Axis whose step entered the current cell, -1 for the start cell.
    int32_t EnteredBy() const { return m_Entered; }
    // Where a mover stops that is blocked on entering the current cell, inside the cell
    // visited before it, and the face code (2 x, 4 height, 8 depth) of the step; the start
    // cell, or a previous cell with a coordinate of -1, gives the current cell's centre and 0.
    void StopPoint(int32_t* pos, uint32_t& face) const;
    // Centre of the current cell.
    void CellCentre(int32_t* out) const;

private:
    // Error term of minor axis m has crossed its next boundary before the dominant axis.
    bool Due(int m) const { return m_E[m] >= 1; }
    // Minor axis stepped first when both are due.
    int FirstMinor() const;
    template <class Visit>
    bool Step(int axis, Visit& visit);

    int64_t m_Start[3], m_End[3], m_Origin[3];
    int64_t m_D[3];  // |end - start| per axis
    int32_t m_S[3];  // direction per axis
    int64_t m_E[3];  // error terms of the minor axes
    int32_t m_Cur[3], m_Prev[3], m_Last[3];
    int32_t m_Shift = 0;
    int m_Dom = 0, m_A = 1, m_B = 2;
    int32_t m_Entered = -1;
    int32_t m_DomBefore = 0;  // dominant cell before the current dominant step
    int64_t m_EBefore[3] = {0, 0, 0};
};

template <class Visit>
bool SNavCellWalk::Step(int axis, Visit& visit) {
    for (int k = 0; k < 3; ++k) m_Prev[k] = m_Cur[k];
    m_Cur[axis] += m_S[axis];
    m_Entered = axis;
    return visit(static_cast<const SNavCellWalk&>(*this));
}

template <class Visit>
bool SNavCellWalk::Run(Visit&& visit) {
    m_Entered = -1;
    for (int k = 0; k < 3; ++k) m_Prev[k] = m_Cur[k];
    if (visit(static_cast<const SNavCellWalk&>(*this))) return true;
    const int64_t unit = int64_t{1} << m_Shift;
    // Takes the due minor steps of one layer, in order; true when a visit stopped.
    auto minors = [&]() {
        m_DomBefore = m_Cur[m_Dom];
        for (int k = 0; k < 3; ++k) m_EBefore[k] = m_E[k];
        const bool a = Due(m_A), b = Due(m_B);
        if (a && b) {
            const int first = FirstMinor();
            const int second = first == m_A ? m_B : m_A;
            return Step(first, visit) || Step(second, visit);
        }
        if (a) return Step(m_A, visit);
        if (b) return Step(m_B, visit);
        return false;
    };
    while (m_Cur[m_Dom] != m_Last[m_Dom]) {
        const bool a = Due(m_A), b = Due(m_B);
        if (minors() || Step(m_Dom, visit)) return true;
        m_E[m_A] += (a ? m_D[m_A] - m_D[m_Dom] : m_D[m_A]) * unit;
        m_E[m_B] += (b ? m_D[m_B] - m_D[m_Dom] : m_D[m_B]) * unit;
    }
    if (m_Cur[m_A] == m_Last[m_A] && m_Cur[m_B] == m_Last[m_B]) return false;
    return minors();
}

// The brick columns (x, z) a horizontal move from (x0, z0) to (x1, z1) crosses, in
// order from the start column: emit(x, z) returns false when it takes no more. True when
// every column up to the end column was emitted.
template <class Emit>
bool SNavWalkColumns(int32_t originX, int32_t originZ, int32_t shift, int32_t x0, int32_t z0, int32_t x1,
                     int32_t z1, Emit&& emit) {
    const int64_t unit = int64_t{1} << shift;
    const int64_t from[2] = {int64_t{x0} - originX, int64_t{z0} - originZ};
    const int64_t to[2] = {int64_t{x1} - originX, int64_t{z1} - originZ};
    int32_t cur[2], last[2], s[2];
    int64_t d[2], f[2];
    for (int k = 0; k < 2; ++k) {
        cur[k] = static_cast<int32_t>(from[k] >> shift);
        last[k] = static_cast<int32_t>(to[k] >> shift);
        s[k] = to[k] < from[k] ? -1 : 1;
        d[k] = to[k] < from[k] ? from[k] - to[k] : to[k] - from[k];
        f[k] = from[k] & (unit - 1);
        if (s[k] < 0) f[k] = unit - 1 - f[k];
    }
    const int maj = d[0] < d[1] ? 1 : 0, min = 1 - maj;
    if (!emit(cur[0], cur[1])) return false;
    int64_t e = d[min] * (unit - f[maj]) - d[maj] * (unit - f[min]);
    while (cur[maj] != last[maj]) {
        if (e > 0) {
            cur[min] += s[min];
            if (!emit(cur[0], cur[1])) return false;
            e -= d[maj] * unit;
        }
        cur[maj] += s[maj];
        if (!emit(cur[0], cur[1])) return false;
        e += d[min] * unit;
    }
    if (cur[min] != last[min]) return emit(last[0], last[1]);
    return true;
}

// Whether the mesh's brick and cube shifts describe a grid the walks can use.
bool SNavGridUsable(const SDTNavMesh& mesh);

// Bricks of height a mover occupies: for an upright capsule (kind 5) two thirds of its
// height in bricks, at most the mesh's column limit (may be 0 or less); 1 otherwise.
int32_t SNavMoverColumn(const SDTNavMesh& mesh, const SDCollisionPar& par);

// Static flags of bricks by brick coordinates, keeping the cube found last.
class SNavBrickReader {
public:
    explicit SNavBrickReader(const SDTNavMesh& mesh);
    // 0 where no cube is.
    uint32_t Flags(int32_t x, int32_t y, int32_t z);

private:
    const SDTNavMesh& m_Mesh;
    const SDTNavMeshCube* m_Cube = nullptr;
    int32_t m_Key[3] = {0, 0, 0};
    bool m_Known = false;
    int32_t m_CubeShift;
    int32_t m_InCube;
};
