#include "nav/zor_obstacletable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "nav/zor_dcollision.h"
#include "nav/zor_navinit.h"
#include "runtime/zor_blockalloc.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_vmem.h"

namespace {

constexpr int32_t kFineShift = 5;  // 32-unit slots
constexpr int32_t kMiddleShift = 8;
constexpr int32_t kCoarseShift = 10;
constexpr int32_t kCellSize = 1 << kObstacleCellShift;
constexpr int kMaskedEntries = 3;
constexpr uint8_t kSlotPlainLimit = 3;

const SLogicMath& NavMath() {
    return G_NavIntMath ? *G_NavIntMath : g_MathUtility;
}

// v rounded down to a multiple of 1 << shift.
int64_t FloorTo(int64_t v, int32_t shift) {
    return (v >> shift) << shift;
}

// The extents a kind is entered with; false for kinds that enter nothing on the grid.
bool ExtentsOf(const SNavCollisionShape& s, int32_t& ex, int32_t& ey, bool& circle) {
    switch (s.kind) {
        case NAV_SHAPE_SPHERE:
            ex = ey = s.a;
            circle = true;
            return true;
        case NAV_SHAPE_BOX:
            ex = s.a;
            ey = s.b;
            circle = false;
            return true;
        case NAV_SHAPE_CAPSULE:
            ex = ey = s.b;
            circle = true;
            return true;
        default:
            return false;
    }
}

SLogicVectorBase Point(int64_t x, int64_t y, int32_t z) {
    return SLogicVectorBase{static_cast<int32_t>(x), static_cast<int32_t>(y), z};
}

}  // namespace

void SDFinePage::Clear() {
    std::memset(this, 0xFF, sizeof(*this));
    for (SDNodeSlot& s : slots) s.count = s.pad = 0;
    total = 0;
}

void SDNodeCube::Clear() {
    std::memset(this, 0xFF, sizeof(*this));
    for (SDFinePage*& p : fine) p = nullptr;
    for (SDNodeSlot& s : middle) s.count = s.pad = 0;
    for (SDNodeSlot& s : coarse) s.count = s.pad = 0;
    total = 0;
}

int32_t SDNodeCube::FinePageOf(int32_t dx, int32_t dy) {
    constexpr int32_t kPageShift = kFineShift + 3;  // 8 slots a side
    return (dx >> kPageShift) * kPageSide + (dy >> kPageShift);
}

SDNodeSlot* SDNodeCube::SlotAt(uint32_t level, int32_t dx, int32_t dy) {
    switch (level) {
        case SHAPE_LEVEL_FINE: {
            SDFinePage* page = fine[FinePageOf(dx, dy)];
            const int32_t fx = (dx >> kFineShift) & (SDFinePage::kSide - 1);
            const int32_t fy = (dy >> kFineShift) & (SDFinePage::kSide - 1);
            return page ? &page->slots[fx * SDFinePage::kSide + fy] : nullptr;
        }
        case SHAPE_LEVEL_MIDDLE:
            return &middle[(dx >> kMiddleShift) * 16 + (dy >> kMiddleShift)];
        case SHAPE_LEVEL_COARSE:
            return &coarse[(dx >> kCoarseShift) * 4 + (dy >> kCoarseShift)];
        default:
            return nullptr;
    }
}

void* SDNodePool::operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return SReserveMemory(bytes);
}

void SDNodePool::operator delete(void* p, size_t bytes) noexcept {
    SReleaseMemory(p, bytes);
}

int32_t SDNodePool::Require() {
    int32_t i = -1;
    if (m_FreeCount > 0) {
        i = m_Free[--m_FreeCount];
    } else if (m_Used < kObstacleNodes) {
        i = m_Used++;
    } else {
        return -1;
    }
    SDNode* node = new (GetNode(i)) SDNode{};
    node->index = i;
    return i;
}

void SDNodePool::Abandon(int32_t index) {
    if (index < 0 || index >= m_Used || GetNode(index)->index < 0) return;
    GetNode(index)->index = -1;
    m_Free[m_FreeCount++] = index;
}

SDObstacleTable::SDObstacleTable(const SLogicVectorBase& size, SNavigation* owner)
    : m_Size(size), m_Owner(owner) {
    ResetSelf();
}

SDObstacleTable::~SDObstacleTable() {
    RecycleSelf();
    delete[] m_Cubes;
}

bool SDObstacleTable::MakeCubeArray() {
    delete[] m_Cubes;
    m_Cubes = nullptr;
    m_Columns = m_Size.x >= 0 ? static_cast<uint32_t>(m_Size.x) / kCellSize + 1 : 0;
    m_Rows = m_Size.y >= 0 ? static_cast<uint32_t>(m_Size.y) / kCellSize + 1 : 0;
    m_CellCount = m_Columns * m_Rows;
    if (m_CellCount == 0) return true;
    m_Cubes = new (std::nothrow) SDNodeCube*[m_CellCount]();
    return m_Cubes != nullptr;
}

void SDObstacleTable::Clear() {
    m_Origin = SLogicVectorBase{};
    m_Size = SLogicVectorBase{};
    delete[] m_Cubes;
    m_Cubes = nullptr;
    m_CellCount = m_Columns = m_Rows = 0;
}

bool SDObstacleTable::ResetSelf() {
    RecycleSelf();
    m_Origin = SLogicVectorBase{};
    m_ShapeCount = 0;
    m_NodePool = new (std::nothrow) SDNodePool;
    m_CubeAlloc = new (std::nothrow) SMiniBlockAlloc(int32_t(sizeof(SDNodeCube)), -1);
    m_PageAlloc = new (std::nothrow) SMiniBlockAlloc(int32_t(sizeof(SDFinePage)), -1);
    return MakeCubeArray() && IsValid();
}

void SDObstacleTable::RecycleSelf() {
    RemoveAllNode();
    delete m_NodePool;
    m_NodePool = nullptr;
    delete m_CubeAlloc;
    m_CubeAlloc = nullptr;
    delete m_PageAlloc;
    m_PageAlloc = nullptr;
}

void SDObstacleTable::RemoveAllNode() {
    if (!m_Cubes) return;
    for (uint32_t i = 0; i < m_CellCount; ++i) {
        if (!m_Cubes[i]) continue;
        RecycleNodeCube(m_Cubes[i]);
        m_Cubes[i] = nullptr;
    }
}

int32_t SDObstacleTable::CellOf(const SLogicVectorBase& pos) const {
    const int64_t dx = int64_t{pos.x} - m_Origin.x;
    const int64_t dy = int64_t{pos.y} - m_Origin.y;
    if (dx < 0 || dy < 0) return -1;
    const int64_t cx = dx >> kObstacleCellShift, cy = dy >> kObstacleCellShift;
    if (cx >= m_Columns || cy >= m_Rows) return -1;
    return static_cast<int32_t>(cy * m_Columns + cx);
}

void SDObstacleTable::GetCollision(const SLogicVectorBase& pos, SDNodeSlot** slots) const {
    slots[0] = slots[1] = slots[2] = nullptr;
    const int32_t cell = CellOf(pos);
    if (cell < 0 || !m_Cubes[cell]) return;
    const int32_t dx = (pos.x - m_Origin.x) & (kCellSize - 1);
    const int32_t dy = (pos.y - m_Origin.y) & (kCellSize - 1);
    for (uint32_t level = 0; level < 3; ++level) slots[level] = m_Cubes[cell]->SlotAt(level, dx, dy);
}

const SDNode* SDObstacleTable::GetPoolNode(uint16_t index) const {
    if (!m_NodePool || index >= kObstacleNodes) return nullptr;
    return m_NodePool->GetNode(index);
}

SDNode* SDObstacleTable::GetNode() {
    if (!m_NodePool) return nullptr;
    const int32_t i = m_NodePool->Require();
    return i < 0 ? nullptr : m_NodePool->GetNode(i);
}

void SDObstacleTable::RecycleNode(SDNode* node) {
    if (node && m_NodePool && m_NodePool->Owns(node)) m_NodePool->Abandon(node->index);
}

SDNodeCube* SDObstacleTable::GetNodeCube() {
    SDNodeCube* c = m_CubeAlloc ? static_cast<SDNodeCube*>(m_CubeAlloc->Alloc()) : nullptr;
    if (c) c->Clear();
    return c;
}

void SDObstacleTable::RecycleNodeCube(SDNodeCube* cube) {
    if (!cube) return;
    for (SDFinePage*& page : cube->fine) {
        if (page && m_PageAlloc) m_PageAlloc->Free(page);
        page = nullptr;
    }
    if (m_CubeAlloc) m_CubeAlloc->Free(cube);
}

int32_t SDObstacleTable::AddNode(SDNode* node, const SLogicVectorBase& pos, uint32_t level,
                                 uint32_t isCollisionObject) {
    if (!node || !node->shape || !m_Cubes) return 0;
    const int32_t cell = CellOf(pos);
    if (cell < 0) return 0;
    SDNodeCube* cube = m_Cubes[cell];
    const bool fresh = cube == nullptr;
    if (fresh) {
        cube = GetNodeCube();
        if (!cube) return 0;
        m_Cubes[cell] = cube;
    }
    const int32_t dx = (pos.x - m_Origin.x) & (kCellSize - 1), dy = (pos.y - m_Origin.y) & (kCellSize - 1);
    const int32_t pageAt = level == SHAPE_LEVEL_FINE ? SDNodeCube::FinePageOf(dx, dy) : -1;
    SDFinePage* page = pageAt >= 0 ? cube->fine[pageAt] : nullptr;
    const bool freshPage = pageAt >= 0 && page == nullptr;
    if (freshPage) {
        page = m_PageAlloc ? static_cast<SDFinePage*>(m_PageAlloc->Alloc()) : nullptr;
        if (page) page->Clear();
        cube->fine[pageAt] = page;
    }
    auto giveBack = [&]() {
        if (freshPage && page) {
            m_PageAlloc->Free(page);
            cube->fine[pageAt] = nullptr;
        }
        if (fresh) {
            RecycleNodeCube(cube);
            m_Cubes[cell] = nullptr;
        }
        return 0;
    };
    SDNodeSlot* slot = cube->SlotAt(level, dx, dy);
    if (!slot) return giveBack();
    int chosen = -1, lastEmpty = -1;
    for (int e = 0; e < kMaskedEntries; ++e) {
        const uint16_t head = slot->entry[e];
        if (head == kObstacleNoNode) {
            lastEmpty = e;
        } else if (m_NodePool->GetNode(head)->shape->mask == node->shape->mask) {
            chosen = e;
            break;
        }
    }
    if (chosen < 0) chosen = lastEmpty >= 0 ? lastEmpty : kMaskedEntries;
    if (!isCollisionObject && slot->count >= kSlotPlainLimit) return giveBack();

    uint16_t& entry = slot->entry[chosen];
    SDNode* head = entry == kObstacleNoNode ? nullptr : m_NodePool->GetNode(entry);
    node->prev = nullptr;
    node->next = head;
    if (head) head->prev = node;
    entry = static_cast<uint16_t>(node->index);
    node->entry = &entry;
    node->slot = slot;
    ++slot->count;
    ++cube->total;
    if (page) ++page->total;
    node->cell = cell;
    node->page = pageAt;
    return 1;
}

int32_t SDObstacleTable::AddPos(const SLogicVectorBase& pos, SNavCollisionShape* shape) {
    SDEntryBlock* block = shape->entries;
    while (block && block->count >= kEntryBlockNodes) block = block->next;
    if (!block) {
        block = static_cast<SDEntryBlock*>(SNavAllocEntryBlock());
        if (!block) return 0;
        std::memset(block, 0, sizeof(*block));
        block->next = shape->entries;
        shape->entries = block;
    }
    SDNode* node = GetNode();
    if (!node) return 0;
    node->shape = shape;
    if (!AddNode(node, pos, shape->level, shape->kind == NAV_SHAPE_DCOLLISION)) {
        RecycleNode(node);
        return 0;
    }
    block->nodes[block->count++] = node;
    return 1;
}

void SDObstacleTable::AddFineFootprint(SNavCollisionShape* shape) {
    const int32_t z = shape->pos.z;
    if (shape->kind == NAV_SHAPE_DCOLLISION) {
        const SDCollision* o = SDTNavMesh::GetDCollision(static_cast<uint32_t>(shape->a));
        if (!o) return;
        const int32_t half = o->brickSize / 2;
        for (const SCompressDCol& c : o->fastFind[kDColColumns]) {
            const int32_t lx = c.x * o->brickSize + half + o->boxMin[0];
            const int32_t lz = c.z * o->brickSize + half + o->boxMin[2];
            int32_t wx = 0, wy = 0;
            NavMath().TransDeltaLocalToWorld(lx, -lz, shape->angleZ + 16384, wx, wy);
            AddPos(Point(int64_t{shape->pos.x} + wx, int64_t{shape->pos.y} + wy, z), shape);
        }
        return;
    }
    int32_t ex = 0, ey = 0;
    bool circle = false;
    if (!ExtentsOf(*shape, ex, ey, circle)) return;
    const int64_t r = int64_t{m_Size.z} - m_Origin.z;  // the fine grid's y reference
    const int64_t cx = FloorTo(shape->pos.x, kFineShift) + 16;
    const int64_t cy = r - FloorTo(r - shape->pos.y, kFineShift) - 16;
    const int64_t sx = FloorTo(cx - ex, kFineShift) + 16;
    const int64_t sy = r - FloorTo(r - (cy - ey), kFineShift) - 16;
    const int64_t r2 = int64_t{ex} * ex;
    for (int64_t px = sx; px < cx + ex; px += 32) {
        for (int64_t py = sy; py < cy + ey; py += 32) {
            if (circle && (px - cx) * (px - cx) + (py - cy) * (py - cy) >= r2) continue;
            AddPos(Point(px, py, z), shape);
        }
    }
}

void SDObstacleTable::AddCoarseFootprint(SNavCollisionShape* shape, int32_t shift) {
    int32_t ex = 0, ey = 0;
    bool circle = false;
    if (!ExtentsOf(*shape, ex, ey, circle)) return;
    const int64_t half = int64_t{1} << (shift - 1);
    const int64_t lastX = (int64_t{m_Columns} * kCellSize + m_Origin.x - 1) >> shift;
    const int64_t lastY = (int64_t{m_Rows} * kCellSize + m_Origin.y - 1) >> shift;
    const int64_t x0 = std::max<int64_t>((int64_t{shape->pos.x} - ex) >> shift, m_Origin.x >> shift);
    const int64_t y0 = std::max<int64_t>((int64_t{shape->pos.y} - ey) >> shift, m_Origin.y >> shift);
    const int64_t x1 = std::min<int64_t>((int64_t{shape->pos.x} + ex) >> shift, lastX);
    const int64_t y1 = std::min<int64_t>((int64_t{shape->pos.y} + ey) >> shift, lastY);
    for (int64_t cx = x0; cx <= x1; ++cx) {
        for (int64_t cy = y0; cy <= y1; ++cy) {
            AddPos(Point((cx << shift) + half, (cy << shift) + half, shape->pos.z), shape);
        }
    }
}

void SDObstacleTable::AddShape(SNavCollisionShape* shape) {
    if (!shape) return;
    switch (shape->level) {
        case SHAPE_LEVEL_FINE:
            AddFineFootprint(shape);
            break;
        case SHAPE_LEVEL_MIDDLE:
            AddCoarseFootprint(shape, kMiddleShift);
            break;
        case SHAPE_LEVEL_COARSE:
            AddCoarseFootprint(shape, kCoarseShift);
            break;
        default:
            break;
    }
}

void SDObstacleTable::RemoveShape(SNavCollisionShape* shape) {
    Unlink(shape, false);
}

void SDObstacleTable::Unlink(SNavCollisionShape* shape, bool keepEmptied) {
    if (!shape) return;
    for (SDEntryBlock* block = shape->entries; block; block = block->next) {
        for (uint32_t k = 0; k < block->count && k < kEntryBlockNodes; ++k) {
            SDNode* node = block->nodes[k];
            // Nodes of another table (one recycled since) are not this table's to unlink.
            if (!m_NodePool || !m_NodePool->Owns(node) || node->shape != shape || node->cell < 0) continue;
            if (node->prev) {
                node->prev->next = node->next;
            } else {
                *node->entry = node->next ? static_cast<uint16_t>(node->next->index) : kObstacleNoNode;
            }
            if (node->next) {
                node->next->prev = node->prev;
                if (!node->prev) node->next->entry = node->entry;
            }
            --node->slot->count;
            SDNodeCube* cube = m_Cubes[node->cell];
            SDFinePage* page = cube && node->page >= 0 ? cube->fine[node->page] : nullptr;
            if (page && --page->total < 1) {
                if (keepEmptied) {
                    m_Emptied.push_back(SEmptied{node->cell, node->page});
                } else {
                    m_PageAlloc->Free(page);
                    cube->fine[node->page] = nullptr;
                }
            }
            if (cube && --cube->total < 1) {
                if (keepEmptied) {
                    m_Emptied.push_back(SEmptied{node->cell, -1});
                } else {
                    RecycleNodeCube(cube);
                    m_Cubes[node->cell] = nullptr;
                }
            }
            RecycleNode(node);
        }
        block->count = 0;
    }
}

void SDObstacleTable::GiveBackIfEmpty(const SEmptied& emptied) {
    SDNodeCube* cube = m_Cubes[emptied.cell];
    if (!cube) return;
    if (emptied.page >= 0) {
        SDFinePage*& page = cube->fine[emptied.page];
        if (page && page->total == 0) {
            m_PageAlloc->Free(page);
            page = nullptr;
        }
    } else if (cube->total == 0) {
        RecycleNodeCube(cube);
        m_Cubes[emptied.cell] = nullptr;
    }
}

void SDObstacleTable::Update(SNavCollisionShape* shape) {
    // A moved shape mostly lands in the pages and cubes it left: they stay over its re-entry
    // and go after it only if it left them empty.
    Unlink(shape, true);
    AddShape(shape);
    for (const SEmptied& e : m_Emptied) GiveBackIfEmpty(e);
    m_Emptied.clear();
}
