// SDObstacleTable: the dynamic obstacles of one map instance, a spatial hash over the
// horizontal plane (logic x, y) in 4096-unit cells, each cell a cube of slots on three
// grid levels (32, 256 and 1024 units) whose entries chain the shapes entered there. A cube
// exists while a shape is entered in its cell, and of its fine level only the pages of 8 x 8
// slots that hold a node, so a body alone in its cell costs a few KB, not the whole level.
// The table owns its node pool, its cubes, their pages and their allocators; the shapes and
// their entry blocks (from G_MiniAlloc) belong to the caller. Used on its world core's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "nav/zor_navquery.h"

class SMiniBlockAlloc;
class SNavigation;
struct SDNode;

constexpr int32_t kObstacleCellShift = 12;  // 4096-unit cells
constexpr uint16_t kObstacleNoNode = 0xFFFF;
constexpr int kObstacleEntries = 4;  // three chains by mask, one for all other shapes
constexpr int32_t kObstacleNodes = 32768;
constexpr uint32_t kEntryBlockNodes = 128;

// One slot of a grid level: chain heads (node indices) and the number of nodes in it.
struct SDNodeSlot {
    uint16_t entry[kObstacleEntries];
    uint8_t count;
    uint8_t pad;
};
static_assert(sizeof(SDNodeSlot) == 10, "10-byte slots");

// An 8 x 8 square of a cube's fine slots, made when a node is entered in it and given back
// when its last node leaves.
struct SDFinePage {
    static constexpr int kSide = 8;
    SDNodeSlot slots[kSide * kSide];
    uint32_t total;  // nodes in the page

    // Every entry empty, every count 0.
    void Clear();
};
static_assert(sizeof(SDFinePage) == 644, "fine pages of 644 bytes");

struct SDNodeCube {
    static constexpr int kFineSide = 128;
    static constexpr int kPageSide = kFineSide / SDFinePage::kSide;
    static constexpr int kFinePages = kPageSide * kPageSide;
    static constexpr int kMiddleSlots = 16 * 16;
    static constexpr int kCoarseSlots = 4 * 4;
    SDFinePage* fine[kFinePages];  // null where no fine node is entered
    SDNodeSlot middle[kMiddleSlots];
    SDNodeSlot coarse[kCoarseSlots];
    uint32_t total;  // nodes in the cube, its fine pages' included

    // No fine page, every other entry empty, every count 0.
    void Clear();
    // The fine page holding offset (dx, dy) inside the cell.
    static int32_t FinePageOf(int32_t dx, int32_t dy);
    // The slot of level holding offset (dx, dy) inside the cell; null for another level or
    // a fine slot whose page is not made.
    SDNodeSlot* SlotAt(uint32_t level, int32_t dx, int32_t dy);
};
static_assert(sizeof(SDNodeCube) == 4776, "cube records of 4776 bytes");

struct SDNode {
    int32_t index = -1;  // in the pool; -1 while free
    SNavCollisionShape* shape = nullptr;
    SDNode* prev = nullptr;
    SDNode* next = nullptr;
    uint16_t* entry = nullptr;  // the slot entry the node heads while it is the head
    SDNodeSlot* slot = nullptr;
    int32_t cell = -1;  // 4096 cell of the table, -1 while none
    int32_t page = -1;  // fine page of its cube holding slot, -1 on the other levels
};
static_assert(sizeof(SDNode) == 56, "56-byte nodes");

// The nodes a shape was entered with, a chain of blocks from G_MiniAlloc.
struct SDEntryBlock {
    SDNode* nodes[kEntryBlockNodes];
    uint32_t count;
    SDEntryBlock* next;
};
static_assert(sizeof(SDEntryBlock) == 1040, "1040-byte entry blocks");

// The table's node records and the stack of the freed ones. The table is used on its core's
// thread only, so the stack is a plain array (no atomic operation per entered point). Each
// pool is a mapping of its own whose records are written first when handed out (the never
// used ones above m_Used), so a pool costs the pages of the nodes its map entered, and a pool
// destroyed when its table is recycled gives its pages back to the kernel at once, whatever
// the state of the heap.
class SDNodePool {
public:
    SDNodePool() = default;
    SDNodePool(const SDNodePool&) = delete;
    SDNodePool& operator=(const SDNodePool&) = delete;

    static void* operator new(size_t bytes, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, size_t bytes) noexcept;

    // A free record's index, cleared; -1 when none is free.
    int32_t Require();
    void Abandon(int32_t index);
    SDNode* GetNode(int32_t index) { return Nodes() + index; }
    bool Owns(const SDNode* node) const { return node >= Nodes() && node < Nodes() + kObstacleNodes; }

private:
    SDNode* Nodes() { return reinterpret_cast<SDNode*>(m_Nodes); }
    const SDNode* Nodes() const { return reinterpret_cast<const SDNode*>(m_Nodes); }

    alignas(SDNode) unsigned char m_Nodes[kObstacleNodes * sizeof(SDNode)];
    int32_t m_Free[kObstacleNodes];
    int32_t m_FreeCount = 0;
    int32_t m_Used = 0;  // records below it have been handed out at least once
};

class SDObstacleTable {
public:
    SDObstacleTable(const SLogicVectorBase& size, SNavigation* owner);
    ~SDObstacleTable();
    SDObstacleTable(const SDObstacleTable&) = delete;
    SDObstacleTable& operator=(const SDObstacleTable&) = delete;

    // False when the node pool or the cube array could not be made.
    bool IsValid() const { return m_NodePool && m_CubeAlloc && m_PageAlloc && (m_Cubes || m_CellCount == 0); }
    void Clear();
    // A fresh node pool and cube and page allocators, the cube array cleared, the size kept.
    bool ResetSelf();
    // Gives every cube back and drops the node pool and the cube and page allocators.
    void RecycleSelf();
    void RemoveAllNode();

    // Enters the shape's footprint at the shape's level; points that cannot be entered are skipped.
    void AddShape(SNavCollisionShape* shape);
    void RemoveShape(SNavCollisionShape* shape);
    void Update(SNavCollisionShape* shape);
    int32_t AddPos(const SLogicVectorBase& pos, SNavCollisionShape* shape);
    int32_t AddNode(SDNode* node, const SLogicVectorBase& pos, uint32_t level, uint32_t isCollisionObject);
    SDNode* GetNode();
    void RecycleNode(SDNode* node);
    SDNodeCube* GetNodeCube();
    // Gives back the cube's fine pages and the cube.
    void RecycleNodeCube(SDNodeCube* cube);

    // The three slots (levels 0, 1, 2) holding pos, or three nulls outside the table or
    // where no cube is. An entry i of a slot names node i of the pool (GetPoolNode).
    void GetCollision(const SLogicVectorBase& pos, SDNodeSlot** slots) const;
    const SDNode* GetPoolNode(uint16_t index) const;

    uint32_t GetShapeCount() const { return m_ShapeCount; }
    void SetShapeCount(uint32_t n) { m_ShapeCount = n; }
    const SLogicVectorBase& GetSize() const { return m_Size; }
    uint32_t GetColumns() const { return m_Columns; }
    uint32_t GetRows() const { return m_Rows; }
    SDObstacleTable* GetNextFree() const { return m_NextFree; }
    void SetNextFree(SDObstacleTable* t) { m_NextFree = t; }
    SNavigation* GetOwner() const { return m_Owner; }

private:
    // A fine page (or, with page -1, the cube) of cell that an unlink left empty.
    struct SEmptied {
        int32_t cell;
        int32_t page;
    };
    // Takes the shape's nodes out; the pages and cubes it empties are given back, or with
    // keepEmptied listed in m_Emptied for the caller to give back.
    void Unlink(SNavCollisionShape* shape, bool keepEmptied);
    void GiveBackIfEmpty(const SEmptied& emptied);
    // The 4096 cell of pos, -1 when outside the table on either axis.
    int32_t CellOf(const SLogicVectorBase& pos) const;
    void AddFineFootprint(SNavCollisionShape* shape);
    void AddCoarseFootprint(SNavCollisionShape* shape, int32_t shift);
    bool MakeCubeArray();

    SLogicVectorBase m_Origin;
    SLogicVectorBase m_Size;
    uint32_t m_CellCount = 0;
    uint32_t m_Columns = 0;
    uint32_t m_Rows = 0;
    SDNodeCube** m_Cubes = nullptr;
    SDNodePool* m_NodePool = nullptr;
    uint32_t m_ShapeCount = 0;
    SNavigation* m_Owner = nullptr;
    SDObstacleTable* m_NextFree = nullptr;   // chain of the owner's recycled tables
    SMiniBlockAlloc* m_CubeAlloc = nullptr;  // cube records, no count limit
    SMiniBlockAlloc* m_PageAlloc = nullptr;  // the cubes' fine pages, no count limit
    std::vector<SEmptied> m_Emptied;         // Update's, empty between calls
};
