/*
 * Turns the rows of a trap table into a grid index and answers point queries from it. Build copies
 * what the tests need out of each row, then lays the lists of all cells end to end in one array
 * with a start offset per cell. FindTrap picks the cell of a point and runs IsInTrap on the rows
 * listed there until one holds it.
 */
#include "map/zor_maptrapcfg.h"

#include "runtime/zor_logicmath.h"

namespace {

constexpr int kCells = SMapTrapCfg::kGridCells * SMapTrapCfg::kGridCells;

// The cell range [first, last) along one axis that a bounding square of radius r around c
// touches, clipped to the grid; divisions truncate toward zero.
void CellSpan(int64_t c, int64_t r, int& first, int& last) {
    // For c = 5000 and r = 1000, lo is 4000 / 2048 = 1 and hi is 8047 / 2048 = 3, so cells 1 and 2
    // are touched. A square wholly off the grid gives first >= last, which the loops skip.
    const int64_t lo = (c - r) / SMapTrapCfg::kCellSize;
    const int64_t hi = (c + r + SMapTrapCfg::kCellSize - 1) / SMapTrapCfg::kCellSize;
    first = int(lo < 0 ? 0 : lo);
    last = int(hi > SMapTrapCfg::kGridCells ? SMapTrapCfg::kGridCells : hi);
}

}  // namespace

bool SMapTrapCfg::Build() {
    m_Traps.clear();
    m_CellStart.clear();
    m_CellRows.clear();
    const int rows = GetRowNum();
    // Each trap's radius and cell rectangle, then the lists counted, placed and filled.
    struct SSpan {
        int x0, x1, y0, y1;
    };
    std::vector<SSpan> spans(static_cast<size_t>(rows));
    std::vector<uint32_t> count(kCells + 1, 0);
    for (int row = 0; row < rows; ++row) {
        STrap trap{};
        trap.shape = GetInt(row, map_trap_shape);
        trap.centre =
            SLogicVectorBase{GetInt(row, map_trap_x), GetInt(row, map_trap_y), GetInt(row, map_trap_z)};
        const int64_t hx = GetInt(row, map_trap_cube_half_x), hy = GetInt(row, map_trap_cube_half_y),
                      hz = GetInt(row, map_trap_cube_half_z);
        // A box is indexed by its half diagonal, which covers it however it is turned: halves 300,
        // 400 and 0 give 500.
        const int64_t range = trap.shape == kShapeSphere ? GetInt(row, map_trap_traprange)
                                                         : g_MathUtility.Sqrt(hx * hx + hy * hy + hz * hz);
        if (range < 0) return false;
        trap.range2 = range * range;
        trap.box.kind = NAV_SHAPE_BOX;
        trap.box.angleZ = GetInt(row, map_trap_dir);
        trap.box.angleY = GetInt(row, map_trap_pitch);
        trap.box.angleX = GetInt(row, map_trap_rol);
        trap.box.pos = trap.centre;
        trap.box.a = int32_t(hx);
        trap.box.b = int32_t(hy);
        trap.box.c = int32_t(hz);
        m_Traps.push_back(trap);
        SSpan& s = spans[size_t(row)];
        CellSpan(trap.centre.x, range, s.x0, s.x1);
        CellSpan(trap.centre.y, range, s.y0, s.y1);
        for (int cy = s.y0; cy < s.y1; ++cy)
            for (int cx = s.x0; cx < s.x1; ++cx) ++count[size_t(cy * kGridCells + cx + 1)];
    }
    // m_CellStart stays empty here, and the lookups test for that before indexing it.
    if (rows == 0) return true;
    // Counts were stored one slot up, so the running sum leaves in slot c the start of cell c: 2
    // and 1 traps in the first two cells give 0, 2, 3.
    for (int c = 0; c < kCells; ++c) count[size_t(c + 1)] += count[size_t(c)];
    m_CellStart = count;
    m_CellRows.resize(m_CellStart.back());
    // From here count serves as the write cursor of each cell, while m_CellStart keeps the starts.
    // Going through the rows upwards is what keeps each list in row order.
    for (int row = 0; row < rows; ++row) {
        const SSpan& s = spans[size_t(row)];
        for (int cy = s.y0; cy < s.y1; ++cy)
            for (int cx = s.x0; cx < s.x1; ++cx)
                m_CellRows[count[size_t(cy * kGridCells + cx)]++] = uint32_t(row + 1);
    }
    return true;
}

bool SMapTrapCfg::IsInTrap(unsigned int n, int x, int y, int z) const {
    if (n < 1 || n > m_Traps.size()) return false;
    const STrap& trap = m_Traps[n - 1];
    if (trap.shape == kShapeSphere) {
        // Subtracting as unsigned avoids signed overflow for far-apart coordinates.
        const int64_t dx = int32_t(uint32_t(trap.centre.x) - uint32_t(x));
        const int64_t dy = int32_t(uint32_t(trap.centre.y) - uint32_t(y));
        const int64_t dz = int32_t(uint32_t(trap.centre.z) - uint32_t(z));
        return dx * dx + dy * dy + dz * dz < trap.range2;
    }
    if (trap.shape == kShapeBox)
        return g_MathUtility.PointIntersetShape(SLogicVectorBase{x, y, z}, trap.box) != 0;
    return false;
}

unsigned int SMapTrapCfg::FindTrap(int x, int y, int z) const {
    // Division truncates as in CellSpan, so x from -2047 to -1 still falls in cell 0. Height plays
    // no part in the cell and is left to IsInTrap.
    const int cx = x / kCellSize, cy = y / kCellSize;
    if (cx < 0 || cx >= kGridCells || cy < 0 || cy >= kGridCells || m_CellStart.empty()) return 0;
    const size_t cell = size_t(cy * kGridCells + cx);
    for (uint32_t i = m_CellStart[cell]; i < m_CellStart[cell + 1]; ++i) {
        if (IsInTrap(m_CellRows[i], x, y, z)) return m_CellRows[i];
    }
    return 0;
}

std::vector<unsigned int> SMapTrapCfg::GetCellTraps(int cx, int cy) const {
    if (cx < 0 || cx >= kGridCells || cy < 0 || cy >= kGridCells || m_CellStart.empty()) return {};
    const size_t cell = size_t(cy * kGridCells + cx);
    return std::vector<unsigned int>(m_CellRows.begin() + m_CellStart[cell],
                                     m_CellRows.begin() + m_CellStart[cell + 1]);
}
