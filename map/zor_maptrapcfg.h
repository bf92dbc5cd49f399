// SMapTrapCfg: the trap table of one map template ("MTrap_<id>" from
// "./settings/map/trap/<id>.txt"): trigger regions, spheres or turned boxes, that give a status,
// teleport, open an instance choice or run the map's trap scripts. Loading builds a grid index
// of 64 x 64 cells of 2048 units over x and y from 0 to 131071, each cell listing in row order
// the traps whose bounding square touches it, so the trap at a point is found without testing
// every trap. The table owns its index. Built on the loading thread, then read-only for every
// world core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "map/zor_maprowtable.h"
#include "map/zor_maptrapcfgcols.h"
#include "runtime/zor_navbaseshape.h"

class SMapTrapCfg : public SMapRowTable {
public:
    static constexpr int kShapeSphere = 0;
    static constexpr int kShapeBox = 1;
    static constexpr int kGridCells = 64;
    static constexpr int kCellSize = 2048;

    SMapTrapCfg(const char* path, const STabConfigDecleration* dec) : SMapRowTable(path, dec) {}
    bool Reload(const ILogicCfg* previous) override { return SMapRowTable::Reload(previous) && Build(); }
    // Builds the index; false at a trap of negative radius.
    bool Build();

    // The first trap in row order of the point's cell that holds the point; 0 when none.
    unsigned int FindTrap(int x, int y, int z) const;
    // Whether trap n holds the point (a sphere strictly inside its range, squared on 64 bits;
    // a box by its turned extents); false for other shapes and rows outside the table.
    bool IsInTrap(unsigned int n, int x, int y, int z) const;

    int GetIntAttr(unsigned int n, SMapTrapInfoAttr column) const {
        return SMapRowTable::GetIntAttr(n, column);
    }
    const char* GetStrAttr(unsigned int n, SMapTrapInfoAttr column) const {
        return SMapRowTable::GetStrAttr(n, column);
    }
    // The trap rows listed in a cell, in row order; empty outside the grid.
    std::vector<unsigned int> GetCellTraps(int cx, int cy) const;

private:
    // What the test of one trap reads, taken from its row when the index is built.
    struct STrap {
        int32_t shape;
        SLogicVectorBase centre;
        int64_t range2;     // sphere: the squared range
        SNavBaseShape box;  // box: the turned box
    };

    std::vector<STrap> m_Traps;  // row n at n - 1
    std::vector<uint32_t>
        m_CellStart;  // cell c lists m_CellRows[start[c] .. start[c + 1]); empty without traps
    std::vector<uint32_t> m_CellRows;
};

using SMapTrapCfgCreator = STabTableCreator<SMapTrapCfg, &kMapTrapCols>;

// The calling world core's trap table of a map template; null outside 1..512, without a table
// or off the world threads.
SMapTrapCfg* SGetMapTrapCfg(unsigned int templateId);
