// SDCollision: a dynamic collision object of the navigation runtime, a grid of cells in
// its own frame (y up) of which the occupied ones are listed. SDTNavMesh::GetDCollision
// finds a loaded object by index through the table the navigation runtime installs; until
// one is installed no object is loaded. Objects and the table are set up before the cores
// run and only read while they run, so any thread may read them then.
#pragma once

#include <cstdint>
#include <vector>

// One occupied cell: its indices along local x, y and z; the fourth byte is not read here.
struct SCompressDCol {
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t z = 0;
    uint8_t extra = 0;
};
static_assert(sizeof(SCompressDCol) == 4, "four-byte cell records");

struct SDCollision {
    int32_t cellSize = 0;              // edge length of one cell
    int32_t dim[3] = {0, 0, 0};        // grid cells along local x, y, z
    std::vector<SCompressDCol> cells;  // occupied cells
    int32_t boxMin[3] = {0, 0, 0};     // local bounding box, minimum corner
    int32_t boxMax[3] = {0, 0, 0};     // and maximum corner

    // Flags of the cell holding the local point: 1 for an occupied cell, 0 in an empty cell
    // or outside the bounding box (bounds inclusive).
    uint32_t GetFlag(int32_t x, int32_t y, int32_t z) const;
};

// Finds loaded collision objects by index; the navigation runtime provides the live table.
class IDCollisionTable {
public:
    virtual SDCollision* GetDCollision(int32_t index) = 0;

protected:
    ~IDCollisionTable() = default;
};

class SDTNavMesh {
public:
    // A loaded object, or null when the index is out of range or the object is not loaded.
    static SDCollision* GetDCollision(int32_t index);
    // Installs the table GetDCollision reads; null means no object is loaded (the default).
    static void SetDCollisionTable(IDCollisionTable* table);
};
