/*
 * Creates navigation objects by map file name, lets those with the same base name share one mesh,
 * and converts between graphic and logic coordinates. SCreateNavigation finds or loads the mesh,
 * registers it, then builds the object's search pools and hands the mesh reference to it. The
 * registry holds bare pointers, so whoever gives back the last reference must first remove the
 * entry. Obstacle tables belong to one object and are either in a numbered slot or on a recycle
 * list, and each shape records the id of the table it is in.
 */
#include "nav/zor_navigation.h"

#include <cstring>
#include <new>

#include "nav/zor_navinit.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "nav/zor_obstacletable.h"
#include "runtime/zor_logicint.h"

using namespace zor_logicint;

std::map<std::string, SDTNavMesh*> g_NavMap;

namespace {

// Exclusive limits: radius 100 is fine, 101 to 1023 middle, and 1024 or more coarse.
constexpr int32_t kFineRadiusLimit = 101;
constexpr int32_t kMiddleRadiusLimit = 1024;

// The caller passes a quarter of a 32-bit count, at most 2^30, so p cannot shift out to 0. With
// 16384 nodes it gets 4096 and returns 4096; 5 would give 8.
uint32_t Pow2AtLeast(uint32_t v) {
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Searches by pointer because the caller need not know the name. erase returns the following
// iterator, as the erased one is no longer valid.
void DropFromRegistry(SDTNavMesh* mesh) {
    for (auto it = g_NavMap.begin(); it != g_NavMap.end();) {
        it = it->second == mesh ? g_NavMap.erase(it) : std::next(it);
    }
}

}  // namespace

SNavigation::~SNavigation() {
    FreeSearch();
    if (m_Mesh) {
        // A count of 1 means this object is the last holder. The entry goes before Release, or a
        // later SCreateNavigation could find a pointer to a mesh that is gone.
        if (m_Mesh->GetRef() == 1) DropFromRegistry(m_Mesh);
        m_Mesh->Release();
        m_Mesh = nullptr;
    }
    FreeAllObstacleTable();
}

// The count is kept in a local because m_Ref must not be read after the delete.
uint32_t SNavigation::Release() {
    const uint32_t left = --m_Ref;
    if (left == 0) delete this;
    return left;
}

void SNavigation::FreeSearch() {
    delete m_PathPool;
    delete m_PathQueue;
    delete m_CubePool;
    delete m_CubeQueue;
    // Cleared pointers make a second call harmless and let Init build the pools again.
    m_PathPool = m_CubePool = nullptr;
    m_PathQueue = m_CubeQueue = nullptr;
}

// On failure the parts already made stay in place, and the destructor frees them when the caller
// deletes the object.
bool SNavigation::Init(uint32_t maxNodes) {
    const int32_t nodes = static_cast<int32_t>(maxNodes);
    if (!m_PathPool)
        m_PathPool = new (std::nothrow) SDTNodePool(nodes, static_cast<int32_t>(Pow2AtLeast(maxNodes / 4)));
    if (!m_PathQueue) m_PathQueue = new (std::nothrow) SDTNodeQueue(nodes);
    if (!m_CubePool) m_CubePool = new (std::nothrow) SDTNodePool(kNavCubeNodes, kNavCubeBuckets);
    if (!m_CubeQueue) m_CubeQueue = new (std::nothrow) SDTNodeQueue(kNavCubeNodes);
    return m_PathPool && m_PathPool->IsValid() && m_PathQueue && m_PathQueue->IsValid() && m_CubePool &&
           m_CubePool->IsValid() && m_CubeQueue && m_CubeQueue->IsValid();
}

void SNavigation::SetMesh(SDTNavMesh* mesh) {
    if (m_Mesh && m_Mesh != mesh) m_Mesh->Release();
    m_Mesh = mesh;
}

bool SNavigation::IsMeshLoaded() const {
    return m_Mesh && m_Mesh->IsMarkedLoaded();
}

bool SNavigation::GetMapSize(SLogicVectorBase& size) {
    if (!IsMeshLoaded()) return false;
    int32_t min[3], max[3];
    m_Mesh->GetMapBox(min, max);
    // The mesh has its height on axis 1, logic coordinates have it in z, so the last two extents
    // swap. A box of 100 x 20 x 300 gives (100, 300, 20).
    size = SLogicVectorBase{Sub32(max[0], min[0]), Sub32(max[2], min[2]), Sub32(max[1], min[1])};
    return true;
}

// Unlike GetMapSize, this keeps the mesh's axis order, with height in y.
bool SNavigation::GetMapBox(SLogicVectorBase& min, SLogicVectorBase& max) {
    if (!IsMeshLoaded()) return false;
    int32_t lo[3], hi[3];
    m_Mesh->GetMapBox(lo, hi);
    min = SLogicVectorBase{lo[0], lo[1], lo[2]};
    max = SLogicVectorBase{hi[0], hi[1], hi[2]};
    return true;
}

bool SNavigation::TransGraphicToLogic(SLogicVectorBase& out, const float* graphic) {
    if (!IsMeshLoaded()) return false;
    int32_t min[3], max[3];
    m_Mesh->GetMapBox(min, max);
    int32_t g[3];
    for (int i = 0; i < 3; ++i) g[i] = static_cast<int32_t>(graphic[i] + 0.5f);
    // Logic y runs against graphic z and is measured from the box's far edge. With min (10, 0, 20)
    // and max (110, 50, 220), graphic (30, 5, 70) becomes logic (20, 150, 5).
    out = SLogicVectorBase{Sub32(g[0], min[0]), Sub32(max[2], g[2]), Sub32(g[1], min[1])};
    return true;
}

bool SNavigation::TransGraphicToLogic(float* out, const float* graphic) {
    if (!IsMeshLoaded()) return false;
    int32_t min[3], max[3];
    m_Mesh->GetMapBox(min, max);
    out[0] = graphic[0] - static_cast<float>(min[0]);
    out[1] = static_cast<float>(max[2]) - graphic[2];
    out[2] = graphic[1] - static_cast<float>(min[1]);
    return true;
}

// Inverse of TransGraphicToLogic: in the same box, logic (20, 150, 5) gives back graphic (30, 5,
// 70).
bool SNavigation::TransLogicToGraphic(float* out, const SLogicVectorBase& logic) {
    if (!IsMeshLoaded()) return false;
    int32_t min[3], max[3];
    m_Mesh->GetMapBox(min, max);
    out[0] = static_cast<float>(Add32(min[0], logic.x));
    out[1] = static_cast<float>(Add32(min[1], logic.z));
    out[2] = static_cast<float>(Sub32(max[2], logic.y));
    return true;
}

bool SNavigation::TransLogicToGraphic(float* out, const float* logic) {
    if (!IsMeshLoaded()) return false;
    int32_t min[3], max[3];
    m_Mesh->GetMapBox(min, max);
    out[0] = static_cast<float>(min[0]) + logic[0];
    out[1] = static_cast<float>(min[1]) + logic[2];
    out[2] = static_cast<float>(max[2]) - logic[1];
    return true;
}

void SNavigation::GetCubeAndBrickSize(int32_t& bricksPerCubeEdge, int32_t& brickSize) {
    bricksPerCubeEdge = 0;
    brickSize = 0;
    if (m_Mesh) m_Mesh->GetCubeAndBrickSize(bricksPerCubeEdge, brickSize);
}

bool SNavigation::IsValid() {
    return m_Mesh && m_Mesh->IsInitialized() && (m_Mesh->GetMaxTiles() > 0 || m_Mesh->GetMaxCubes() > 0);
}

// The range test also covers shapes in no table: their id -1, cast to unsigned, is the largest
// value and yields null.
SDObstacleTable* SNavigation::GetObstacleTable(uint32_t id) const {
    return id < m_Tables.size() ? m_Tables[id] : nullptr;
}

uint32_t SNavigation::CreateObstacleTable(const SLogicVectorBase& size) {
    // A recycled table is reset and reused before a new one is built; size reaches only a new one.
    SDObstacleTable* table = m_Recycled;
    if (table) {
        m_Recycled = table->GetNextFree();
        table->SetNextFree(nullptr);
        if (!table->ResetSelf()) {
            delete table;
            return kNavNoTable;
        }
    } else {
        table = new (std::nothrow) SDObstacleTable(size, this);
        if (!table) return kNavNoTable;
        if (!table->IsValid()) {
            delete table;
            return kNavNoTable;
        }
    }
    // The lowest empty slot is reused and tables never move, so ids in use stay valid. With ids 0
    // to 2 taken, recycling 1 makes the next table 1 again.
    for (size_t i = 0; i < m_Tables.size(); ++i) {
        if (!m_Tables[i]) {
            m_Tables[i] = table;
            return static_cast<uint32_t>(i);
        }
    }
    m_Tables.push_back(table);
    return static_cast<uint32_t>(m_Tables.size() - 1);
}

void SNavigation::RecycleObstacleTable(uint32_t id) {
    SDObstacleTable* table = GetObstacleTable(id);
    if (!table) return;
    // Emptying the slot keeps the table out of reach by id while it waits on the list, and keeps
    // FreeAllObstacleTable from deleting it twice.
    m_Tables[id] = nullptr;
    table->RecycleSelf();
    table->SetNextFree(m_Recycled);
    m_Recycled = table;
}

void SNavigation::FreeAllObstacleTable() {
    for (SDObstacleTable*& t : m_Tables) {
        delete t;
        t = nullptr;
    }
    m_Tables.clear();
    while (m_Recycled) {
        SDObstacleTable* next = m_Recycled->GetNextFree();
        delete m_Recycled;
        m_Recycled = next;
    }
}

// Also moves a shape: it leaves its old table first, so it is never counted in two. With an
// unknown id it ends up in no table, marked -1.
void SNavigation::AddObstacleShape(uint32_t id, SNavCollisionShape* shape) {
    if (!shape) return;
    if (SDObstacleTable* old = GetObstacleTable(static_cast<uint32_t>(shape->table))) {
        old->RemoveShape(shape);
        old->SetShapeCount(old->GetShapeCount() - 1);
    }
    shape->table = -1;
    SDObstacleTable* table = GetObstacleTable(id);
    if (!table) return;
    const int32_t radius = shape->GetShapeRadius();
    // The level is set while the shape is in no table, before AddShape. A NAV_SHAPE_DCOLLISION
    // shape is fine whatever its radius.
    if (radius < kFineRadiusLimit || shape->kind == NAV_SHAPE_DCOLLISION) {
        shape->level = SHAPE_LEVEL_FINE;
    } else {
        shape->level = radius < kMiddleRadiusLimit ? SHAPE_LEVEL_MIDDLE : SHAPE_LEVEL_COARSE;
    }
    table->AddShape(shape);
    shape->table = static_cast<int32_t>(id);
    table->SetShapeCount(table->GetShapeCount() + 1);
}

void SNavigation::UpdateObstacleShape(SNavCollisionShape* shape) {
    if (!shape) return;
    if (SDObstacleTable* table = GetObstacleTable(static_cast<uint32_t>(shape->table))) table->Update(shape);
}

void SNavigation::RemoveObstacleShape(SNavCollisionShape* shape) {
    if (!shape) return;
    if (SDObstacleTable* table = GetObstacleTable(static_cast<uint32_t>(shape->table))) {
        table->RemoveShape(shape);
        table->SetShapeCount(table->GetShapeCount() - 1);
    }
    shape->table = -1;
    // The entry blocks are freed even if the shape was in no table. The next pointer is read
    // first, since the block is gone after the call.
    while (shape->entries) {
        SDEntryBlock* next = shape->entries->next;
        SNavFreeEntryBlock(shape->entries);
        shape->entries = next;
    }
}

// "maps/harbor_000123.nav" gives base name "harbor_000123", prefix "harbor_" and suffix "000123".
// A base name of up to 6 characters leaves prefix and suffix empty. On failure the buffers are not
// written.
int32_t SExtratNavName(const char* path, char* prefix, char* baseName, char* suffix) {
    if (!path || !*path) return 0;
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    // A dot before the last slash belongs to a directory, so "maps.v2/city" has no extension and
    // is refused.
    if (!dot || (slash && slash > dot)) return 0;
    const char* start = slash ? slash + 1 : path;
    const size_t length = static_cast<size_t>(dot - start);
    // Equality is refused too, because the terminating zero needs a byte.
    if (length >= kNavNameBuffer) return 0;
    std::memcpy(baseName, start, length);
    baseName[length] = '\0';
    prefix[0] = suffix[0] = '\0';
    if (length > 6) {
        std::memcpy(prefix, start, length - 6);
        prefix[length - 6] = '\0';
        std::memcpy(suffix, start + length - 6, 6);
        suffix[6] = '\0';
    }
    return 1;
}

INavigation* SCreateNavigation(const char* path, uint32_t loadNow, const char* pathTablePath) {
    char prefix[kNavNameBuffer], baseName[kNavNameBuffer], suffix[kNavNameBuffer];
    if (!SExtratNavName(path, prefix, baseName, suffix)) return nullptr;
    SDTNavMesh* mesh = nullptr;
    // The key is the base name alone, without directory or extension. On a hit, loadNow and
    // pathTablePath have no effect.
    auto it = g_NavMap.find(baseName);
    if (it != g_NavMap.end()) {
        mesh = it->second;
        mesh->AddRef();
    } else {
        mesh = new (std::nothrow) SDTNavMesh;
        if (!mesh) return nullptr;
        if (loadNow) {
            if (!mesh->Load(path, nullptr)) {
                mesh->Release();
                return nullptr;
            }
            mesh->GetMainFileStatus()[2] = 1;  // kind 1: loaded
            mesh->GetTileFileStatus()[2] = 1;
            int32_t badX = -1, badZ = -1;
            if ((pathTablePath && !mesh->LoadFindPath(pathTablePath)) ||
                !mesh->CheckNavMeshDate(badX, badZ)) {
                mesh->Release();
                return nullptr;
            }
        }
        // Registered only once loading and checks have passed, so the failure returns above need
        // no registry cleanup. Without loadNow the mesh is entered still unloaded.
        g_NavMap[baseName] = mesh;
    }
    SNavigation* nav = new (std::nothrow) SNavigation;
    if (!nav || !nav->Init(kNavPathNodes)) {
        // The object has no mesh until SetMesh, so its destructor leaves the reference alone and
        // it is given back here, once.
        delete nav;
        if (mesh->GetRef() == 1) DropFromRegistry(mesh);
        mesh->Release();
        return nullptr;
    }
    nav->SetMesh(mesh);
    nav->SetName(baseName);
    return nav;
}
