// SDTNavMesh: one loaded navigation mesh: the polygon tiles with their links, the sparse
// cube grid of collision bricks with the shared pattern dictionary, the accurate
// triangles, the identifier names and the file records of a streamed mesh. It owns the
// tile and cube pools, their position hashes, the frame allocator of the loaded data,
// the accurate-triangle arrays and the path search's portal table. The static registry of dynamic collision
// objects is process-wide and lives here too. Threads: a mesh is built or loaded on one thread; afterwards
// the world cores share it and only read it (searches take the caller's node pool). AddRef/Release are
// atomic.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "nav/zor_navlinetypes.h"
#include "nav/zor_navmeshcube.h"
#include "nav/zor_navmeshtypes.h"
#include "nav/zor_navpathtable.h"
#include "runtime/zor_framealloc.h"
#include "runtime/zor_zorath.h"

class SNavEditorHelper;
class SNavFileReader;
class SDTNodePool;
class SDTNodeQueue;
struct SDCollision;
struct SNavBaseShape;
struct SDTNode;
struct SDCollisionPar;
struct SCollisionOutPar;
class SDObstacleTable;

constexpr int32_t kNavMaxNodes = 65535;
constexpr int kNavMinSaltBits = 6;
// Largest pools a mesh accepts; a file asking for more is not a map.
constexpr int32_t kNavMaxTilePool = 1 << 16;
constexpr int32_t kNavMaxCubePool = 1 << 20;
// Largest tile grid coordinate; neighbour steps and hashes stay within 32 bits.
constexpr int64_t kNavMaxTileCoord = 0x3FFFFFFF;
constexpr int32_t kNavDefaultRegionEdge = 20000;
constexpr uint32_t kNavBuildParamSize = 100;
constexpr int kNavFileStatusKinds = 3;
constexpr int32_t kNavFrameSize = 0x100000;    // frames of the loaded tile and cube data
constexpr int32_t kNavQueryPolys = 128;        // polygons a box query gathers
constexpr int32_t kNavLimitedExpansions = 40;  // node expansions of a limited path search

// Straight path point flags.
constexpr uint8_t kNavStraightStart = 1;
constexpr uint8_t kNavStraightEnd = 2;
constexpr uint8_t kNavStraightOffMesh = 4;

// Bucket of the tile hash and of the cube hash, in 32-bit unsigned arithmetic.
inline uint32_t SNavTileHash(int32_t x, int32_t y, uint32_t mask) {
    return (static_cast<uint32_t>(x) * 0x8DA6B343u + static_cast<uint32_t>(y) * 0xD8163841u) & mask;
}
inline uint32_t SNavCubeHash(uint32_t x, uint32_t y, uint32_t z, uint32_t mask) {
    return (x * 0x8DA6B343u + y * 0xD8163841u + z * 0xCB1AB31Fu) & mask;
}

class SDTNavMesh : public IZorath {
public:
    SDTNavMesh();
    virtual ~SDTNavMesh();
    SDTNavMesh(const SDTNavMesh&) = delete;
    SDTNavMesh& operator=(const SDTNavMesh&) = delete;

    uint32_t AddRef() override { return m_Ref.fetch_add(1) + 1; }
    uint32_t Release() override;
    uint32_t GetRef() override { return m_Ref.load(); }

    // Sets up the pools and the reference layout; false for more than 65535 search nodes,
    // negative or oversized pools, shifts whose sums leave 0..31, fewer than 6 salt bits
    // or a failed allocation. Every check runs before anything is allocated.
    bool Init(const SDTNavMeshParams* params);
    // A mesh of the one tile in data (added at reference 0).
    bool Init(uint8_t* data, int32_t dataSize, int32_t flags, int32_t maxNodes);
    bool IsInitialized() const { return m_Initialized; }

    // Loads a main navigation file through the pak layer, field by field; 1 on success.
    int32_t Load(const char* path, SNavEditorHelper* editor);
    // The same, first reading the whole file into buffer when it is large enough.
    int32_t Load(const char* path, uint8_t* buffer, uint32_t bufferSize, SNavEditorHelper* editor);

    // Polygon references: salt | tile index + 1 | polygon index, from the top.
    uint32_t EncodePolyId(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const;
    void DecodePolyId(uint32_t ref, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const;
    // Inline, as the searches decode a reference per link they follow.
    uint32_t DecodePolyIdSalt(uint32_t ref) const {
        const uint32_t mask = m_SaltBits >= 32 ? 0xFFFFFFFFu : (1u << m_SaltBits) - 1;
        return (ref >> (m_PolyBits + m_TileBits)) & mask;
    }
    uint32_t DecodePolyIdTile(uint32_t ref) const {
        return ((ref >> m_PolyBits) - 1) & ((1u << m_TileBits) - 1);
    }
    uint32_t DecodePolyIdPoly(uint32_t ref) const { return ref & ((1u << m_PolyBits) - 1); }
    int32_t GetSaltBits() const { return m_SaltBits; }
    int32_t GetTileBits() const { return m_TileBits; }
    int32_t GetPolyBits() const { return m_PolyBits; }

    const SDTNavMeshParams* GetParams() const { return &m_Params; }
    int32_t GetMaxTiles() const { return m_MaxTiles; }
    int32_t GetMaxCubes() const { return m_MaxCubes; }
    int32_t GetCubeCount() const { return m_MaxCubes; }
    SDTMeshTile* GetTile(int32_t i) { return &m_Tiles[i]; }
    const SDTMeshTile* GetTile(int32_t i) const { return &m_Tiles[i]; }
    uint32_t GetTileRef(const SDTMeshTile* tile) const;
    uint32_t GetTilePolyRefBase(const SDTMeshTile* tile) const { return GetTileRef(tile); }
    const SDTMeshTile* GetTileByRef(uint32_t ref) const {
        if (!ref || !m_Tiles) return nullptr;
        const uint32_t it = DecodePolyIdTile(ref);
        if (it >= static_cast<uint32_t>(m_MaxTiles)) return nullptr;
        const SDTMeshTile* t = &m_Tiles[it];
        return t->salt == DecodePolyIdSalt(ref) ? t : nullptr;
    }
    SDTMeshTile* GetTileAt(int32_t x, int32_t y) const;
    uint32_t GetTileRefAt(int32_t x, int32_t y) const { return GetTileRef(GetTileAt(x, y)); }
    SDTMeshTile* getNeighbourTileAt(int32_t x, int32_t y, int32_t side) const;
    // The tile of a valid polygon reference; polyIndex (may be null) receives the polygon index.
    const SDTMeshTile* GetTileByPolyRef(uint32_t ref, uint32_t* polyIndex) const {
        uint32_t ip = 0;
        const SDTMeshTile* t = LiveTileOfPolyRef(ref, ip);
        if (t && polyIndex) *polyIndex = ip;
        return t;
    }
    const SDTPoly* GetPolyByRef(uint32_t ref) const;
    const int32_t* GetPolyVertsByRef(uint32_t ref) const;
    const SDTLink* GetPolyLinksByRef(uint32_t ref) const;
    uint16_t GetPolyFlags(uint32_t ref) const;
    void SetPolyFlags(uint32_t ref, uint16_t flags);
    uint8_t GetPolyArea(uint32_t ref) const;
    void SetPolyArea(uint32_t ref, uint8_t area);
    int32_t GetAreaCost(uint32_t area) const { return area < kNavMaxAreas ? m_AreaCost[area] : -1; }
    void SetAreaCost(uint32_t area, int32_t cost) {
        if (area < kNavMaxAreas) m_AreaCost[area] = cost;
    }
    int32_t GetpolysCount() const;
    static bool IsPointerLicit(const SDTMeshTile* tile, const void* p);
    void GetMapMin(int32_t* out) const;
    void GetMapMax(int32_t* out) const;
    void GetMapBox(int32_t* min, int32_t* max) const;

    // Tiles.
    // Adds the tile block data (writable, used in place) and returns its reference, 0 when
    // refused; lastRef 0 takes any free slot, a stored reference that exact slot and salt.
    uint32_t AddTile(uint8_t* data, int32_t dataSize, int32_t flags, uint32_t lastRef);
    // 1 when removed; a block the mesh does not own is handed back through data and dataSize.
    int32_t RemoveTile(uint32_t ref, uint8_t** data, int32_t* dataSize, int32_t freeData);
    int32_t GetTileStateSize(const SDTMeshTile* tile) const;
    int32_t StoreTileState(const SDTMeshTile* tile, uint8_t* buffer, int32_t size) const;
    int32_t RestoreTileState(SDTMeshTile* tile, const uint8_t* buffer, int32_t size);
    // Polygons of one tile overlapping qmin..qmax that pass filter; returns the count.
    int32_t queryPolygonsInTile(const SDTMeshTile* tile, const int32_t* qmin, const int32_t* qmax,
                                uint32_t filter, uint32_t* polys, int32_t maxPolys) const;
    // The point of polygon i's detail surface closest to pos; closest is untouched without triangles.
    int32_t closestPointOnPolyInTile(const SDTMeshTile* tile, uint32_t i, const int32_t* pos,
                                     int32_t* closest) const;
    // The same with the squared distances compared unsigned: a distance wrapped past 2^31
    // (points more than 46340 units apart) never wins.
    int32_t IclosestPointOnPolyInTile(const SDTMeshTile* tile, uint32_t i, const int32_t* pos,
                                      int32_t* closest) const;
    uint32_t IfindNearestPolyInTile(const SDTMeshTile* tile, const int32_t* center, const int32_t* extents,
                                    uint32_t filter, int32_t* nearest) const;

    // Polygon queries. Filters are exclusion masks: a polygon passes when its flags are 0
    // or share no bit with the filter.
    int32_t QueryPolygons(const int32_t* center, const int32_t* extents, uint32_t filter, uint32_t* polys,
                          int32_t maxPolys) const;
    // The first polygon of the point's tile containing it in x/z within 100 units of height.
    int32_t QueryPolygons(const int32_t* point, uint32_t filter, uint32_t* polys, int32_t maxPolys) const;
    // Every such polygon, up to maxPolys; returns how many were found.
    int32_t QueryPolygons2(const int32_t* point, uint32_t filter, uint32_t* polys, int32_t maxPolys) const;
    uint32_t FindNearestPoly(const int32_t* center, const int32_t* extents, uint32_t filter,
                             int32_t* nearest) const;
    // The polygon whose surface under center is nearest center's height, at most 100 above.
    uint32_t FindLowPoint(const int32_t* center, const int32_t* extents, uint32_t filter,
                          int32_t* height) const;
    // The highest surface under the point's column at most 100 units above the point.
    uint32_t FindLowPoint(const int32_t* point, uint32_t filter, int32_t* height) const;
    uint32_t FindLowPoint2(const int32_t* point, uint32_t filter, int32_t* height) const;
    // count: the capacity of polys on entry, the number found on return.
    void FindLowPoint3(const int32_t* point, uint32_t filter, int32_t* height, uint32_t* polys,
                       uint32_t& count) const;
    // 1 when a detail triangle of the polygons in the box overlaps it exactly.
    int32_t BoxInsect(const int32_t* center, const int32_t* extents) const;
    // The polygon's point nearest pos (an off-mesh connection: its nearer end); 0 for an
    // invalid reference or a polygon without surface.
    int32_t ClosestPointOnPoly(uint32_t ref, const int32_t* pos, int32_t* closest) const;
    // pos when inside the polygon in x/z, else the nearest point of its outline.
    int32_t ClosestPointOnPolyBoundary(uint32_t ref, const int32_t* pos, int32_t* closest) const;
    int32_t GetPolyHeight(uint32_t ref, const int32_t* pos, int32_t* height) const;
    // The two ends of an off-mesh connection, startPos the one reached from prevRef.
    int32_t GetOffMeshConnectionPolyEndPoints(uint32_t prevRef, uint32_t polyRef, int32_t* startPos,
                                              int32_t* endPos) const;
    int32_t GetPolyCenterPoint(uint32_t ref, int32_t* out) const;
    int32_t GetPolyCenterPoint(const SDTMeshTile* tile, uint32_t polyIndex, int32_t* out) const;
    // 1 when ref's tile has a ground polygon with an edge on the tile border.
    int32_t IsSidePoly(uint32_t ref) const;

    // Path search over the polygon links with the caller's pool and open list; returns the
    // corridor's length. When the end cannot be reached (or limited and 40 expansions are
    // used up) the corridor leads to the polygon reached nearest the end.
    int32_t FindPath(uint32_t startRef, uint32_t endRef, const int32_t* startPos, const int32_t* endPos,
                     uint32_t filter, uint32_t* path, int32_t maxPath, SDTNodePool* pool, SDTNodeQueue* queue,
                     uint32_t limitIterations, uint32_t obstacleTable) const;
    // The same search, unlimited, through the mesh's own pool and open list (made by Init for
    // its maxNodes); the pool keeps the nodes until the next such search. Searches through
    // the mesh's own pool must not run concurrently on one mesh.
    int32_t FindPath(uint32_t startRef, uint32_t endRef, const int32_t* startPos, const int32_t* endPos,
                     uint32_t filter, uint32_t* path, int32_t maxPath);
    // Whether the last search through the mesh's own pool closed the polygon; false without
    // a pool or a node.
    bool IsInClosedList(uint32_t ref) const;
    // Computes, for every link of the tiles in, its portal's midpoint and crossing cost and
    // the distances from that midpoint to the portals of the polygon it reaches, which
    // FindPath then reads instead of working them out per step (the same values). The loads
    // call it once their tiles are in; adding or removing a tile drops the table again, and
    // FindPath then computes them as it goes.
    void BuildPortalTable();
    bool HasPortalTable() const { return !m_PortalBase.empty(); }
    void DropPortalTable() {
        m_PortalBase = {};
        m_Portals = {};
        m_PortalDist = {};
    }
    // The table's bytes.
    size_t GetPortalTableMemory() const {
        return m_Portals.capacity() * sizeof(SLinkPortal) + m_PortalBase.capacity() * sizeof(uint32_t) +
               m_PortalDist.capacity() * sizeof(int32_t);
    }
    // The portal from polygon from into polygon to; 0 when they are not linked.
    int32_t getPortalPoints(uint32_t from, uint32_t to, int32_t* left, int32_t* right, uint8_t* fromType,
                            uint8_t* toType) const;
    int32_t getEdgeMidPoint(uint32_t from, uint32_t to, int32_t* mid) const;

    // Corner points along a corridor with their flags (start, end, off-mesh entry) and
    // polygons; flags and refs may be null. Returns the number of points.
    int32_t FindStraightPath(const int32_t* startPos, const int32_t* endPos, const uint32_t* path,
                             int32_t pathSize, int32_t* straightPath, uint8_t* straightPathFlags,
                             uint32_t* straightPathRefs, int32_t maxStraightPath) const;
    // 1 when the walk from startPos towards endPos is stopped; hitPos, hitNormal (the wall's
    // unnormalised normal) and the visited polygons are optional.
    int32_t Raycast(uint32_t startRef, const int32_t* startPos, const int32_t* endPos, uint32_t filter,
                    int32_t* hitPos, int32_t* hitNormal, uint32_t* path, int32_t maxPath) const;
    // Slides startPos towards endPos along the corridor: resultPos (startPos for an empty or
    // broken corridor) stops where the corridor stops leading on; returns the index in path of
    // the polygon it ends in.
    int32_t MoveAlongPathCorridor(const int32_t* startPos, const int32_t* endPos, int32_t* resultPos,
                                  const uint32_t* path, int32_t pathSize) const;
    // The polygons within radius of centerPos, cheapest first, with the caller's pool.
    int32_t FindPolysAround(uint32_t startRef, const int32_t* centerPos, int32_t radius, uint32_t filter,
                            uint32_t* resultRef, uint32_t* resultParent, int32_t* resultCost,
                            int32_t maxResult, SDTNodePool* pool, SDTNodeQueue* queue) const;
    // The distance to the nearest wall (an edge with no polygon across, or one the filter
    // shuts out) within maxRadius, through the mesh's own pool; hitPos receives its nearest
    // point and hitNormal centerPos - hitPos. With no wall in reach the result is maxRadius and
    // hitPos keeps what the caller put there. 0 for a bad start or a mesh without a pool.
    int32_t FindDistanceToWall(uint32_t startRef, const int32_t* centerPos, int32_t maxRadius,
                               uint32_t filter, int32_t* hitPos, int32_t* hitNormal);

    // Path tables. LoadFindPath reads a table file after the tiles are in; 1 on success,
    // and on failure no table is kept.
    int32_t LoadFindPath(const char* path);
    // Waypoints (logic points) from the first table whose mask meets mask; 0 when none answers.
    uint32_t FindPath(uint32_t startRef, uint32_t endRef, uint32_t mask, uint32_t maxPoints,
                      SLogicVectorBase* out) const;
    uint32_t FindNearPathPoint(const int32_t* center, const int32_t* extents, uint32_t mask,
                               SLogicVectorBase* out) const;
    // The search the table builder uses: distances only, within two tiles of the start.
    int32_t FindPathForTable(uint32_t startRef, uint32_t endRef, const int32_t* startPos,
                             const int32_t* endPos, uint32_t filter, uint32_t* path, int32_t maxPath,
                             SDTNodePool* pool, SDTNodeQueue* queue) const;
    uint32_t GetPathTableMask(uint32_t t) const { return t < kNavPathTables ? m_PathMasks[t] : 0; }
    const STilePathTable* GetPathTable(uint32_t t, uint32_t tileIndex) const;
    void FreePathTables();

    // 1 when every index stored in every tile leads into that tile's block; else 0 with
    // the grid position of the first bad tile.
    int32_t CheckNavMeshDate(int32_t& x, int32_t& z) const;

    // Cubes. AddCube moves the cube's blocks and lists into the slot.
    int32_t AddCube(SDTNavMeshCube& cube);
    int32_t RemoveCube(uint32_t x, uint32_t y, uint32_t z);
    SDTNavMeshCube* GetCubeAt(uint32_t x, uint32_t y, uint32_t z) const;
    int32_t GetCubeIndexAt(uint32_t x, uint32_t y, uint32_t z) const;
    int32_t GetCubeIndex(const SDTNavMeshCube* cube) const;
    SDTNavMeshCube* GetCube(uint32_t i) const {
        return i < static_cast<uint32_t>(m_MaxCubes) ? &m_Cubes[i] : nullptr;
    }
    void GetCubeAndBrickSize(int32_t& bricksPerCube, int32_t& brickSize) const;
    // Brick flags at a mesh point; 0 where no cube is.
    uint32_t GetCollionFlag(int32_t x, int32_t y, int32_t z) const;
    uint32_t IsObstruct(const int32_t* p) const { return GetCollionFlag(p[0], p[1], p[2]); }
    uint32_t IsObstruct(int32_t x, int32_t y, int32_t z) const { return GetCollionFlag(x, y, z); }
    // 1 when a brick sampled from min to max (brick steps, inclusive) is flagged.
    int32_t IsObstruct(const int32_t* min, const int32_t* max) const;

    // Pattern dictionary and accurate triangles.
    const uint64_t* GetPatterns() const { return m_Patterns; }
    uint32_t GetPatternCount() const { return m_PatternCount; }
    const float* GetAccurateVerts() const { return m_AccVerts; }
    const uint32_t* GetAccurateTris() const { return m_AccTris; }
    const uint32_t* GetAccurateTriFlags() const { return m_AccTriFlags; }
    uint32_t GetAccurateVertCount() const { return m_AccVertCount; }
    uint32_t GetAccurateTriCount() const { return m_AccTriCount; }
    uint32_t GetAccurateVertCapacity() const { return m_AccVertCap; }
    uint32_t GetAccurateTriCapacity() const { return m_AccTriCap; }
    // Replaces the dictionary or the accurate arrays (the mesh takes over new[]-allocated arrays).
    void SetPatterns(uint64_t* patterns, uint32_t count);
    void SetAccurateTriangles(float* verts, uint32_t vertCount, uint32_t* tris, uint32_t* flags,
                              uint32_t triCount);
    void ClearAccurateTri();
    // Appends a vertex; its index, -1 when the array cannot grow.
    int32_t GetVertIndex(const float* v);
    // Appends a triangle; an index given as 0xFFFFFFFF is replaced by a new vertex's.
    void AddTriangles(const float* a, const float* b, const float* c, uint32_t attribute, uint32_t& ia,
                      uint32_t& ib, uint32_t& ic);

    // The builder's passes over a mesh it fills (defined in navbuild/; nothing here calls
    // them). BuildCubeInsectTri gives every cube slot an empty triangle list and records
    // each accurate triangle in the cubes it touches, making missing cubes while slots
    // last. BuildBeforeBrickFormAccTri turns the list of one cube slot into its brick
    // bitmaps (the flag of a triangle is its flag word >> 20) and its packed triangle list
    // by octant; false, logged, when the list holds more entries than a cube can store,
    // which leaves the cube its bitmaps and no triangle list. BuildBrickFormBefore packs
    // every bitmap against one new pattern dictionary whose index 0 is the empty pattern.
    void BuildCubeInsectTri();
    bool BuildBeforeBrickFormAccTri(uint32_t cube);
    void BuildBrickFormBefore();
    // Builds the path table of flag (the table's key and the polygon filter of every
    // search) over the polygons reachable from count seed points (three integers each),
    // into the slot of flag or the first free one. Always 0.
    int32_t BuildPathTable(const int32_t* points, uint32_t count, uint32_t flag);
    // Exact ground height under p (pf: the same point in floats): 1 when a triangle within
    // range below (out[1]) and a solid brick (out[2], its top) were found.
    int32_t GetBrickAccurateHight(const int32_t* p, const float* pf, float* out, float range) const;

    // What the main file adds.
    const std::map<uint16_t, std::string>& GetNodeNames() const { return m_NodeNames; }
    // The builder's: the names its geometry gives the identifiers.
    void SetNodeNames(const std::map<uint16_t, std::string>& names) { m_NodeNames = names; }
    const uint8_t* GetBuildParams() const { return m_BuildParams; }
    int32_t GetWalkLimit() const { return m_WalkLimit; }
    std::vector<STileFileFlag>& GetTileFiles() { return m_TileFiles; }
    const std::vector<STileFileFlag>& GetTileFiles() const { return m_TileFiles; }
    uint32_t* GetMainFileStatus() { return m_MainFileStatus; }
    uint32_t* GetTileFileStatus() { return m_TileFileStatus; }
    // Kind 1 of the main file's status: the mesh's loaded mark.
    bool IsMarkedLoaded() const { return m_MainFileStatus[2] != 0; }
    int32_t GetRegionEdge() const { return m_RegionEdge; }
    // The builder's: the edge of the blocks a split save cuts the cube grid into.
    void SetRegionEdge(int32_t edge) { m_RegionEdge = edge; }
    bool IsStreamed() const { return m_Streamed; }
    bool IsFileLoaded() const { return m_FileLoaded; }
    // A zeroed, 8-byte aligned block of the frame allocator; null for 0 or more than a frame.
    uint8_t* AllocFrameBlock(uint32_t size);

    // Process-wide registry of dynamic collision objects: a slot's index is the object's
    // handle. Slots never move, so GetDCollision is safe from any thread while a loading
    // thread adds objects; the writers (add, hold, unload, the name map) take the registry's
    // lock. Each SLoadDCollision takes a hold on the handle it returns and each
    // UnLoadDCollision gives one back; the object goes with the last hold (an object nobody
    // holds goes at once). ClearDCollision runs only while no core runs.
    static std::map<std::string, std::string> ms_DCollName;  // under the lock
    static std::recursive_mutex& DCollisionLock();
    static int32_t AddDCollision(SDCollision* object);
    // Places object at index (deleting what was there), growing the registry with empty
    // slots: for writers that choose the handle, such as tests that build scenes.
    static void PutDCollision(uint32_t index, SDCollision* object);
    static SDCollision* GetDCollision(uint32_t index);
    // One more hold on a live object; false for an empty slot.
    static bool HoldDCollision(uint32_t index);
    static uint32_t GetDCollisionHolds(uint32_t index);
    static uint32_t GetDCollisionCount();
    static uint32_t GetDCollisionRealCount();
    static int32_t UnLoadDCollision(uint32_t index);
    static int32_t FindDCollision(const char* name);
    // The live object of that name read from path, -1 for none.
    static int32_t FindDCollision(const char* name, const char* path);
    static int32_t IsLoaded(const char* path);
    static void ClearDCollision();
    // Coarse overlap of segment a-b (logic points) with the object that shape refers to.
    static int32_t CheckDObjInesect(const SLogicVectorBase& a, const SLogicVectorBase& b,
                                    const SNavBaseShape& shape);

    // Reads one cube record with its data into the frame allocator and adds it (a cube at a
    // taken position is dropped); false when the record does not fit the file or memory runs out.
    bool ReadCubeRecord(SNavFileReader& in);

    // Segment checks against the accurate triangles, walking the octant cells (8 x 8 x 8
    // bricks) the segment crosses. LineCheckFast: findCell 0 gives 1 when a crossed cell
    // lists a triangle whose scene flags meet mask; otherwise 1 for the first crossed cell
    // in a loaded cube, whose centre goes to cellCentre. LineCheckNode: the scene nodes whose
    // triangles the segment meets, in the order first met, with the smallest fraction; count
    // is the capacity on entry and the records written on return. Points are clamped into
    // the map box; both answer nothing while the mesh is not marked loaded.
    int32_t LineCheckFast(const int32_t* start, const int32_t* end, SNavSceneCheckFlag mask,
                          uint32_t findCell, int32_t* cellCentre) const;
    bool LineCheckNode(const int32_t* start, const int32_t* end, SLineCheckNodeRes* results, uint32_t& count,
                       SNavSceneCheckFlag mask) const;

    // Dynamic obstacle test of brick (x, height y, depth z) for the mover par placed at its
    // centre: the flags of the first hit and its shape, or 0 and null.
    uint32_t GetDynamicBrickFlag(uint32_t x, uint32_t y, uint32_t z, SDCollisionPar& par, void*& hitShape,
                                 SDObstacleTable* table) const;

    // Ground walking over brick columns (brick coordinates, y up).
    struct SNextPos {
        int32_t x;
        int32_t z;
    };
    // Walks path[1..count-1] from brick (x, y, z) standing in column path[0]; true when every
    // column was reached. positions (may be null) receives recordCount brick triples.
    bool CanVexWalk(const SNextPos* path, int32_t count, int32_t x, int32_t y, int32_t z, int32_t recordCount,
                    SDCollisionPar& par, SCollisionOutPar& out, int32_t& steps, SWalkCollisionType& walkType,
                    int32_t* positions, uint32_t mask, uint32_t checkFlags, SDObstacleTable* table) const;
    // The walk over the columns a horizontal move from (x0, y0, z0) to (x1, z1) crosses, at
    // most maxCount (and 1023) of them; its result when the list reached the end column, else 0.
    int32_t LineCheck2D(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t z1, int32_t maxCount,
                        SDCollisionPar& par, SCollisionOutPar& out, int32_t& steps,
                        SWalkCollisionType& walkType, int32_t* positions, uint32_t mask, uint32_t checkFlags,
                        SDObstacleTable* table) const;

    // Best-first searches over brick columns, every step checked by a ground walk, with the
    // caller's pool and queue. Entries are cell keys relative to the start brick; the result
    // is the number written, 0 for bad input. FindLevelFath steps two bricks and stops within
    // one of the end; FindLevelFathAccurate steps one brick and stops at the end column.
    // Both reach a column at most once.
    int32_t FindLevelFath(const int32_t* start, const int32_t* end, uint32_t* path, int32_t maxPath,
                          SDTNodePool* pool, SDTNodeQueue* queue, SDCollisionPar& par, SCollisionOutPar& out,
                          uint32_t mask, uint32_t checkFlags, SDObstacleTable* table) const;
    int32_t FindLevelFathAccurate(const int32_t* start, const int32_t* end, uint32_t* path, int32_t maxPath,
                                  SDTNodePool* pool, SDTNodeQueue* queue, SDCollisionPar& par,
                                  SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags,
                                  SDObstacleTable* table) const;
    // FindLevelFath over keys that hold the height too: a column reached at another level is
    // another node, costs count the climb, and a cheaper way to a known node replaces its parent.
    int32_t FindCubeFath(const int32_t* start, const int32_t* end, uint32_t* path, int32_t maxPath,
                         SDTNodePool* pool, SDTNodeQueue* queue, SDCollisionPar& par, SCollisionOutPar& out,
                         uint32_t mask, uint32_t checkFlags, SDObstacleTable* table) const;

    // Straight check through the brick grid (mesh coordinates): 1 when a brick blocks, with
    // the hit in out; 0 when the segment is free (out untouched). checks: kNavCheckStatic,
    // kNavCheckDynamic.
    uint32_t LineCheck(const int32_t* start, const int32_t* end, SDCollisionPar& par, SCollisionOutPar& out,
                       uint32_t blockMask, uint32_t checks, SDObstacleTable* table) const;
    // The bricks the line check walks for the segment: records into cells while fewer than
    // maxCells are written (cells and cellCount both given), the rest as corner pairs in verts.
    void GetLineCheckPix(const int32_t* start, const int32_t* end, std::vector<SNavDBVertex>& verts,
                         int32_t* cells, int32_t* cellCount, int32_t maxCells) const;
    // Corner pairs of the bricks of a flat walk at the start's height.
    void GetLineCheck2DPix(const int32_t* start, const int32_t* end, std::vector<SNavDBVertex>& verts) const;

    // Streamed part files, added to a mesh whose main file has initialised it: the tile file
    // with every polygon tile, or one cube file with its cubes, accurate triangles and
    // possibly the pattern dictionary. 1 on success. They write into the mesh without a
    // lock: call them only while no world core queries the mesh.
    int32_t LoadNavMesh(const char* path, uint8_t* buffer, uint32_t bufferSize);
    int32_t LoadCube(const char* path, uint8_t* buffer, uint32_t bufferSize);
    // The unit normal of the accurate triangle first met within two bricks from meshPos
    // along meshDir (a unit float direction, mesh axes); 1 when one was met.
    int32_t GetTrangelNormal(const int32_t* meshPos, const float* meshDir, float* normal) const;

private:
    int32_t LoadFrom(SNavFileReader& in, SNavEditorHelper* editor);
    // The editor's tail of a main file: the parameters and the link and volume block go to
    // editor; false when the block passes the end of the file (the editor is then untouched).
    bool HandToEditor(SNavFileReader& in, SNavEditorHelper* editor, uint32_t version);
    SDTMeshTile* LiveTileOfPolyRef(uint32_t ref, uint32_t& polyIndex) const {
        const SDTMeshTile* t = GetTileByRef(ref);
        if (!t || !t->header) return nullptr;
        polyIndex = DecodePolyIdPoly(ref);
        if (polyIndex >= static_cast<uint32_t>(t->header->polyCount)) return nullptr;
        return const_cast<SDTMeshTile*>(t);
    }
    // Whether edge (from vertex edge to the next) of poly has no polygon across that passes filter.
    bool IsWallEdge(const SDTMeshTile& tile, const SDTPoly& poly, int edge, uint32_t filter) const;
    uint32_t AllocLink(SDTMeshTile* tile);
    void connectIntLinks(SDTMeshTile* tile);
    void connectIntOffMeshLinks(SDTMeshTile* tile);
    void connectExtLinks(SDTMeshTile* tile, SDTMeshTile* target, int32_t side);
    void connectExtOffMeshLinks(SDTMeshTile* tile, SDTMeshTile* target, int32_t side);
    void unconnectExtLinks(SDTMeshTile* tile, int32_t side);
    int32_t IfindConnectingPolys(const int32_t* va, const int32_t* vb, const SDTMeshTile* tile, int32_t side,
                                 uint32_t* con, int32_t* conarea, int32_t maxcon) const;
    void FreeBlock(uint8_t* block);
    // Frees a cube's brick data (by who made it), or all its blocks and its build list.
    void FreeBrickData(SDTNavMeshCube& cube);
    void FreeCubeData(SDTNavMeshCube& cube);
    // The builder's: frees a cube's brick data, keeping its triangle list in a block of its own.
    void DropCubeBricks(SDTNavMeshCube& cube);
    struct SPathRule;
    int32_t SearchPath(uint32_t startRef, uint32_t endRef, const int32_t* startPos, const int32_t* endPos,
                       uint32_t filter, uint32_t* path, int32_t maxPath, SDTNodePool* pool,
                       SDTNodeQueue* queue, const SPathRule& rule) const;
    int32_t PortalOf(const SDTMeshTile* fromTile, uint32_t fromIndex, uint32_t to, const SDTMeshTile* toTile,
                     uint32_t toIndex, int32_t* left, int32_t* right) const;
    // The portal through the link at linkIndex of fromTile, which leads from fromIndex to toIndex.
    int32_t PortalAcross(const SDTMeshTile* fromTile, uint32_t fromIndex, uint32_t linkIndex,
                         const SDTMeshTile* toTile, uint32_t toIndex, int32_t* left, int32_t* right) const;
    // One link's portal as the path search weighs it.
    struct SLinkPortal {
        int32_t mid[3];  // the portal's midpoint
        int32_t step;    // 1000 less half the portal's length; kNoPortal when the link has none
        uint32_t row;    // in the table: first of m_PortalDist's distances from mid to the
                         // portals of the polygon reached, in its link order
    };
    static constexpr int32_t kNoPortal = INT32_MIN;  // below any step: 1000 less half a length
    // The portal of tile's link at linkIndex (of polyIndex, leading to toIndex of toTile): the
    // table's entry when there is a table, else worked out into scratch; null when the link
    // has none. Inline, as the search reads two per link it weighs.
    const SLinkPortal* LinkPortal(const SDTMeshTile* tile, uint32_t polyIndex, uint32_t linkIndex,
                                  const SDTMeshTile* toTile, uint32_t toIndex, SLinkPortal& scratch) const {
        if (m_PortalBase.empty())
            return WorkOutPortal(tile, polyIndex, linkIndex, toTile, toIndex, scratch) ? &scratch : nullptr;
        const SLinkPortal* p = &m_Portals[m_PortalBase[static_cast<size_t>(tile - m_Tiles)] + linkIndex];
        return p->step != kNoPortal ? p : nullptr;
    }
    // The portal of the link worked out from the mesh; false when the link has none.
    bool WorkOutPortal(const SDTMeshTile* tile, uint32_t polyIndex, uint32_t linkIndex,
                       const SDTMeshTile* toTile, uint32_t toIndex, SLinkPortal& out) const;
    bool ReadPathRecord(SNavFileReader& in, uint32_t table);
    bool GrowAccurateVerts(uint32_t room);
    bool GrowAccurateTris();
    int32_t CheckTile(const SDTMeshTile& tile) const;

    std::atomic<uint32_t> m_Ref{1};
    SDTNavMeshParams m_Params{};
    int32_t m_Orig[3] = {0, 0, 0};
    int32_t m_MapMax[3] = {0, 0, 0};
    int32_t m_TileWidth = 0;
    int32_t m_TileHeight = 0;

    int32_t m_MaxTiles = 0;
    int32_t m_TileLutSize = 0;
    uint32_t m_TileLutMask = 0;
    SDTMeshTile** m_PosLookup = nullptr;
    SDTMeshTile* m_NextFree = nullptr;
    SDTMeshTile* m_Tiles = nullptr;

    int32_t m_SaltBits = 0;
    int32_t m_TileBits = 0;
    int32_t m_PolyBits = 0;

    int32_t m_MaxCubes = 0;
    int32_t m_CubeLutSize = 0;
    uint32_t m_CubeLutMask = 0;
    SDTNavMeshCube** m_CubeLookup = nullptr;
    SDTNavMeshCube* m_NextFreeCube = nullptr;
    SDTNavMeshCube* m_Cubes = nullptr;

    std::vector<uint32_t> m_PortalBase;                 // first m_Portals entry of each tile slot's links
    std::vector<SLinkPortal> m_Portals;                 // read by the polygon path search
    std::vector<int32_t> m_PortalDist;                  // the rows of m_Portals' entries
    STilePathTable* m_PathTables[kNavPathTables] = {};  // maxTiles records each, by tile slot
    uint32_t m_PathMasks[kNavPathTables] = {};

    int32_t m_AreaCost[kNavMaxAreas];
    bool m_Initialized = false;

    std::unique_ptr<SDTNodePool> m_NodePool;  // the mesh's own search nodes (none for maxNodes 0)
    std::unique_ptr<SDTNodeQueue> m_OpenList;

    uint64_t* m_Patterns = nullptr;
    uint32_t m_PatternCount = 0;

    float* m_AccVerts = nullptr;        // three floats per vertex
    uint32_t* m_AccTris = nullptr;      // three vertex indices per triangle
    uint32_t* m_AccTriFlags = nullptr;  // low 16 bits identifier, high 16 line-check flags
    uint32_t m_AccTriCount = 0;
    uint32_t m_AccVertCount = 0;
    uint32_t m_AccVertCap = 0;
    uint32_t m_AccTriCap = 0;

    std::map<uint16_t, std::string> m_NodeNames;  // read by the line checks
    uint8_t m_BuildParams[kNavBuildParamSize] = {};
    int32_t m_WalkLimit = 1;  // column limit in bricks, read by the ground walking test
    std::vector<STileFileFlag> m_TileFiles;
    uint32_t m_MainFileStatus[kNavFileStatusKinds] = {0, 0, 0};  // kinds 0, 2, 1
    uint32_t m_TileFileStatus[kNavFileStatusKinds] = {0, 0, 0};
    int32_t m_RegionEdge = kNavDefaultRegionEdge;
    bool m_Streamed = false;
    bool m_FileLoaded = false;      // set at the end of a successful load
    bool m_FrameAllocated = false;  // tile and cube data come from m_FrameAlloc
    SMiniFrameAlloc m_FrameAlloc{kNavFrameSize};
};
