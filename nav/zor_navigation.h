// INavigation / SNavigation: the navigation object of one map template on one world
// core. It holds a counted reference to the template's mesh, which every world core's
// object of the same mesh name shares through the registry g_NavMap, and owns what must
// not be shared between threads: its search pools and its dynamic obstacle tables.
// SCreateNavigation and the destruction of navigation objects run on the main thread
// while no core runs; an object is then used only on its world core's thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nav/zor_navflight.h"
#include "nav/zor_navlinetypes.h"
#include "nav/zor_navquery.h"
#include "nav/zor_navstream.h"
#include "runtime/zor_zorath.h"

class SDTNavMesh;
class SDTNodePool;
class SDTNodeQueue;
class SDObstacleTable;
struct SDCollision;
struct SCompressDCol;

constexpr uint32_t kNavPathNodes = 16384;
constexpr uint32_t kNavCubeNodes = 256;
constexpr uint32_t kNavCubeBuckets = 64;
constexpr size_t kNavNameBuffer = 512;

class INavigation : public IZorath {
public:
    virtual bool GetMapSize(SLogicVectorBase& size) = 0;
    virtual bool GetMapBox(SLogicVectorBase& min, SLogicVectorBase& max) = 0;
    virtual bool TransGraphicToLogic(SLogicVectorBase& out, const float* graphic) = 0;
    virtual bool TransGraphicToLogic(float* out, const float* graphic) = 0;
    virtual bool TransLogicToGraphic(float* out, const SLogicVectorBase& logic) = 0;
    virtual bool TransLogicToGraphic(float* out, const float* logic) = 0;
    virtual void GetCubeAndBrickSize(int32_t& bricksPerCubeEdge, int32_t& brickSize) = 0;
    virtual bool IsValid() = 0;
    virtual uint32_t CreateObstacleTable(const SLogicVectorBase& size) = 0;
    virtual void RecycleObstacleTable(uint32_t id) = 0;
    virtual void FreeAllObstacleTable() = 0;
    virtual void AddObstacleShape(uint32_t id, SNavCollisionShape* shape) = 0;
    virtual void UpdateObstacleShape(SNavCollisionShape* shape) = 0;
    virtual void RemoveObstacleShape(SNavCollisionShape* shape) = 0;
    virtual void PrintLog() = 0;
    // Streamed navigation files: status records, the files a region still needs, loading
    // one file and whether the space around a point is in. They write into the shared mesh:
    // call them only while no other world core queries it.
    virtual bool GetFileStatus(const char* path, uint32_t& word0, uint32_t& word1, uint32_t& word2) = 0;
    virtual void SetFileStatus(const char* path, uint32_t kind, uint32_t value) = 0;
    virtual bool FindNeedLoadFile(const SLogicVectorBase& low, const SLogicVectorBase& high, uint32_t what,
                                  STileFileName* names, uint32_t& count) = 0;
    virtual bool LoadNavFile(const char* path, uint8_t* data, uint32_t size) = 0;
    virtual bool IsPointSpaceLoaded(const SLogicVectorBase& pos, uint32_t margin) = 0;
    // Path queries (logic coordinates). A streamed mesh answers them once its tile file is in.
    virtual bool FindNearestPoint(const SLogicVectorBase& pos, const SLogicVectorBase& extents,
                                  uint32_t& area, SLogicVectorBase& nearest, uint32_t filter) = 0;
    virtual bool TestOnNavmesh(const SLogicVectorBase& pos, uint32_t filter) = 0;
    virtual bool FindPath(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                          SLogicVectorBase* points, uint32_t& count, uint8_t* pointFlags, SDCollisionPar& par,
                          uint32_t unused, uint32_t filter, uint32_t limited, uint32_t checkFlags) = 0;
    virtual bool FindCubePath(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                              SDCollisionPar& par, SLogicVectorBase* points, uint32_t& count, uint32_t mask,
                              uint32_t checkFlags) = 0;
    virtual bool FindCubePathAccurate(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                      uint32_t maxPoints, SDCollisionPar& par, SLogicVectorBase* points,
                                      uint32_t& count, uint32_t mask, uint32_t checkFlags) = 0;
    // Ground movement and position tests.
    virtual uint32_t GetGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                      SDCollisionPar& par, int32_t step, SCollisionOutPar& out, uint32_t mask,
                                      uint32_t checkFlags) = 0;
    virtual uint32_t DetectGetGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                            SDCollisionPar& par, int32_t step, SCollisionOutPar& out,
                                            uint32_t mask, uint32_t checkFlags, uint32_t probeSides,
                                            uint32_t meshCheck) = 0;
    virtual uint32_t GetLogicPosType(const SLogicVectorBase& pos, SDCollisionPar& par, SCollisionOutPar& out,
                                     uint32_t mask, uint32_t checkFlags) = 0;
    virtual bool FindNearNoneCollsion(const SLogicVectorBase& pos, SLogicVectorBase& out, SDCollisionPar& par,
                                      uint32_t mask, uint32_t checkFlags) = 0;
    virtual SLogicVectorBase FindValidPos(const SLogicVectorBase& pos, SDCollisionPar& par, uint32_t mask,
                                          uint32_t checkFlags) = 0;
    virtual uint32_t IsObstruct(const SLogicVectorBase& pos) = 0;
    virtual uint32_t IsObstruct(const SLogicVectorBase& a, const SLogicVectorBase& b) = 0;
    virtual bool LineCheck(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                           SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags) = 0;
    virtual bool LogicLineCheck(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                                SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags) = 0;
    // Flights and the jump search built on them.
    virtual uint32_t FlyTo(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                           SCollisionOutPar& out, SNavCollisionSetPos setPos, uint32_t mask,
                           uint32_t checkFlags) = 0;
    virtual void FlyToUnCheck(float x, float y, float z, float toX, float toY, float toZ, SDCollisionPar& par,
                              float& outX, float& outY, float& outZ, SNavCollisionSetPos setPos,
                              uint32_t mask, uint32_t checkFlags) = 0;
    virtual bool FindJumpPath(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t gravity,
                              int32_t maxHeight, int32_t maxSpeed, SDCollisionPar& par,
                              SLogicVectorBase& velocity, uint32_t mask, uint32_t checkFlags) = 0;
    virtual bool GetDCollisionBox(SNavCollisionShape& shape, SLogicVectorBase& centre, int32_t& radius) = 0;
    virtual uint32_t GetWalkCollisionType(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                          SDCollisionPar& par, int32_t step, SCollisionOutPar& out,
                                          uint32_t mask, uint32_t checkFlags) = 0;
    virtual uint32_t GroundNextPosUnCheck(float x, float y, float z, float toX, float toY,
                                          SDCollisionPar& par, float& outX, float& outY, float& outZ,
                                          uint32_t probeSides, uint32_t mask, uint32_t checkFlags) = 0;
    virtual int32_t GetGroundAccuratePos(const float* pos, float* out, float range) = 0;
    virtual bool TestPos(int32_t x, int32_t y, SDCollisionPar& par, SCollisionOutPar& out, int32_t& z,
                         int32_t height, uint32_t mask, uint32_t checkFlags) = 0;
    // Graphic-coordinate wrappers of the mesh's triangle line checks.
    virtual int32_t LineCheckFast(const float* from, const float* to, SNavSceneCheckFlag flags) = 0;
    virtual bool LineCheckNode(const float* from, const float* to, SLineCheckNodeRes* nodes, uint32_t& count,
                               SNavSceneCheckFlag flags) = 0;
    // The surface normal met along dir from pos (length 65536), else dir.
    virtual SLogicVectorBase GetMapNormal(SDCollisionPar& par, const SLogicVectorBase& dir,
                                          const SLogicVectorBase& pos) = 0;
    // Which listed shapes of par the shape touches (flag words into res); the top of a
    // dynamic collision object above pos.
    virtual uint32_t ShapeCheckShape(const SNavBaseShape& shape, SDCollisionPar& par,
                                     SCollisionShapeOutPar& res, uint32_t mode, uint32_t unused1,
                                     uint32_t unused2) = 0;
    virtual SLogicVectorBase FindNoCollisionPos(const SLogicVectorBase& pos, SNavCollisionShape& shape) = 0;
    // Path-table queries.
    virtual bool FindNavmeshPathPoint(const SLogicVectorBase& pos, SLogicVectorBase& point, uint32_t radius,
                                      uint32_t tableFlags) = 0;
    virtual bool FindPathQuick(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                               SLogicVectorBase* points, uint32_t& count, uint32_t filter,
                               uint32_t extent) = 0;
};

class SNavigation : public INavigation {
public:
    SNavigation() = default;
    virtual ~SNavigation();
    SNavigation(const SNavigation&) = delete;
    SNavigation& operator=(const SNavigation&) = delete;

    uint32_t AddRef() override { return ++m_Ref; }
    uint32_t Release() override;
    uint32_t GetRef() override { return m_Ref; }

    bool GetMapSize(SLogicVectorBase& size) override;
    bool GetMapBox(SLogicVectorBase& min, SLogicVectorBase& max) override;
    bool TransGraphicToLogic(SLogicVectorBase& out, const float* graphic) override;
    bool TransGraphicToLogic(float* out, const float* graphic) override;
    bool TransLogicToGraphic(float* out, const SLogicVectorBase& logic) override;
    bool TransLogicToGraphic(float* out, const float* logic) override;
    void GetCubeAndBrickSize(int32_t& bricksPerCubeEdge, int32_t& brickSize) override;
    bool IsValid() override;
    uint32_t CreateObstacleTable(const SLogicVectorBase& size) override;
    void RecycleObstacleTable(uint32_t id) override;
    void FreeAllObstacleTable() override;
    void AddObstacleShape(uint32_t id, SNavCollisionShape* shape) override;
    void UpdateObstacleShape(SNavCollisionShape* shape) override;
    void RemoveObstacleShape(SNavCollisionShape* shape) override;
    void PrintLog() override {}
    bool GetFileStatus(const char* path, uint32_t& word0, uint32_t& word1, uint32_t& word2) override;
    void SetFileStatus(const char* path, uint32_t kind, uint32_t value) override;
    bool FindNeedLoadFile(const SLogicVectorBase& low, const SLogicVectorBase& high, uint32_t what,
                          STileFileName* names, uint32_t& count) override;
    bool LoadNavFile(const char* path, uint8_t* data, uint32_t size) override;
    bool IsPointSpaceLoaded(const SLogicVectorBase& pos, uint32_t margin) override;
    bool FindNearestPoint(const SLogicVectorBase& pos, const SLogicVectorBase& extents, uint32_t& area,
                          SLogicVectorBase& nearest, uint32_t filter) override;
    bool TestOnNavmesh(const SLogicVectorBase& pos, uint32_t filter) override;
    bool FindPath(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                  SLogicVectorBase* points, uint32_t& count, uint8_t* pointFlags, SDCollisionPar& par,
                  uint32_t unused, uint32_t filter, uint32_t limited, uint32_t checkFlags) override;
    bool FindCubePath(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                      SDCollisionPar& par, SLogicVectorBase* points, uint32_t& count, uint32_t mask,
                      uint32_t checkFlags) override;
    bool FindCubePathAccurate(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                              SDCollisionPar& par, SLogicVectorBase* points, uint32_t& count, uint32_t mask,
                              uint32_t checkFlags) override;
    uint32_t GetGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                              int32_t step, SCollisionOutPar& out, uint32_t mask,
                              uint32_t checkFlags) override;
    uint32_t DetectGetGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                    SDCollisionPar& par, int32_t step, SCollisionOutPar& out, uint32_t mask,
                                    uint32_t checkFlags, uint32_t probeSides, uint32_t meshCheck) override;
    uint32_t GetLogicPosType(const SLogicVectorBase& pos, SDCollisionPar& par, SCollisionOutPar& out,
                             uint32_t mask, uint32_t checkFlags) override;
    bool FindNearNoneCollsion(const SLogicVectorBase& pos, SLogicVectorBase& out, SDCollisionPar& par,
                              uint32_t mask, uint32_t checkFlags) override;
    SLogicVectorBase FindValidPos(const SLogicVectorBase& pos, SDCollisionPar& par, uint32_t mask,
                                  uint32_t checkFlags) override;
    uint32_t IsObstruct(const SLogicVectorBase& pos) override;
    uint32_t IsObstruct(const SLogicVectorBase& a, const SLogicVectorBase& b) override;
    bool LineCheck(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                   SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags) override;
    bool LogicLineCheck(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                        SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags) override;
    uint32_t FlyTo(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                   SCollisionOutPar& out, SNavCollisionSetPos setPos, uint32_t mask,
                   uint32_t checkFlags) override;
    void FlyToUnCheck(float x, float y, float z, float toX, float toY, float toZ, SDCollisionPar& par,
                      float& outX, float& outY, float& outZ, SNavCollisionSetPos setPos, uint32_t mask,
                      uint32_t checkFlags) override;
    bool FindJumpPath(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t gravity,
                      int32_t maxHeight, int32_t maxSpeed, SDCollisionPar& par, SLogicVectorBase& velocity,
                      uint32_t mask, uint32_t checkFlags) override;
    bool GetDCollisionBox(SNavCollisionShape& shape, SLogicVectorBase& centre, int32_t& radius) override;
    uint32_t GetWalkCollisionType(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                  SDCollisionPar& par, int32_t step, SCollisionOutPar& out, uint32_t mask,
                                  uint32_t checkFlags) override;
    uint32_t GroundNextPosUnCheck(float x, float y, float z, float toX, float toY, SDCollisionPar& par,
                                  float& outX, float& outY, float& outZ, uint32_t probeSides, uint32_t mask,
                                  uint32_t checkFlags) override;
    int32_t GetGroundAccuratePos(const float* pos, float* out, float range) override;
    bool TestPos(int32_t x, int32_t y, SDCollisionPar& par, SCollisionOutPar& out, int32_t& z, int32_t height,
                 uint32_t mask, uint32_t checkFlags) override;
    int32_t LineCheckFast(const float* from, const float* to, SNavSceneCheckFlag flags) override;
    bool LineCheckNode(const float* from, const float* to, SLineCheckNodeRes* nodes, uint32_t& count,
                       SNavSceneCheckFlag flags) override;
    SLogicVectorBase GetMapNormal(SDCollisionPar& par, const SLogicVectorBase& dir,
                                  const SLogicVectorBase& pos) override;
    uint32_t ShapeCheckShape(const SNavBaseShape& shape, SDCollisionPar& par, SCollisionShapeOutPar& res,
                             uint32_t mode, uint32_t unused1, uint32_t unused2) override;
    SLogicVectorBase FindNoCollisionPos(const SLogicVectorBase& pos, SNavCollisionShape& shape) override;
    bool FindNavmeshPathPoint(const SLogicVectorBase& pos, SLogicVectorBase& point, uint32_t radius,
                              uint32_t tableFlags) override;
    bool FindPathQuick(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                       SLogicVectorBase* points, uint32_t& count, uint32_t filter, uint32_t extent) override;

    // Creates the missing search pools; false when one cannot be made.
    bool Init(uint32_t maxNodes);
    // Takes over a counted mesh reference (releasing a mesh held before).
    void SetMesh(SDTNavMesh* mesh);
    void SetName(const char* name) { m_Name = name; }
    const std::string& GetName() const { return m_Name; }
    SDTNavMesh* GetMesh() const { return m_Mesh; }
    // The search pools of this object; searches use these, never the mesh's.
    SDTNodePool* GetPathPool() const { return m_PathPool; }
    SDTNodeQueue* GetPathQueue() const { return m_PathQueue; }
    SDTNodePool* GetCubePool() const { return m_CubePool; }
    SDTNodeQueue* GetCubeQueue() const { return m_CubeQueue; }
    SDObstacleTable* GetObstacleTable(uint32_t id) const;
    SNavCollisionShape& GetProbeShape() { return m_Probe; }
    // Whether the mesh's main file is marked loaded; every mesh query checks it first.
    bool IsMeshLoaded() const;
    // Loaded, and for a streamed mesh with its tile file in: what the path and ground
    // queries need.
    bool IsMeshReady() const;

private:
    void FreeSearch();
    // The status record of the mesh file named by path; null when it is not one of them.
    uint32_t* FileStatusOf(const char* path, SNavFileKind& kind) const;
    // The obstacle table of par when the dynamic check is asked for, else null.
    SDObstacleTable* DynamicTable(const SDCollisionPar& par, uint32_t checkFlags) const;
    // Lists in par the obstacles that the walker at from already stands in and leaves.
    void PassObstaclesAround(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                             uint32_t mask, bool allAxes) const;
    bool CheckLine(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                   SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags, bool raised);
    // A flight's target pushed off the tops of upright obstacles near it, then the
    // obstacles the flier leaves listed in par.
    void PushAwayFromTops(const SLogicVectorBase& from, const SLogicVectorBase& to, SLogicVectorBase& target,
                          const SLogicVectorBase& start, SDCollisionPar& par, uint32_t mask) const;
    // Mesh start and end of a ground walk (clamped, the end cut to step) after listing the
    // obstacles the walker leaves; false when they coincide on the horizontal plane.
    bool PrepareWalk(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                     int32_t step, uint32_t mask, uint32_t checkFlags, bool allAxes, int32_t* s,
                     int32_t* e) const;
    // Graphic points rounded and clamped into the map box.
    bool GraphicSegment(const float* from, const float* to, int32_t* a, int32_t* b) const;
    // A dynamic collision object's layer of every cell against shape, and one cell at a time.
    bool FullLayerTouched(const SNavBaseShape& shape, const SNavBaseShape& listed,
                          const SDCollision& object) const;
    bool CellTouched(const SNavBaseShape& shape, const SNavBaseShape& listed, const SDCollision& object,
                     const std::vector<SCompressDCol>& cells, uint32_t mode);
    bool CubePath(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t maxPoints,
                  SDCollisionPar& par, SLogicVectorBase* points, uint32_t& count, uint32_t mask,
                  uint32_t checkFlags, bool accurate);

    uint32_t m_Ref = 1;
    std::string m_Name;
    SDTNodePool* m_PathPool = nullptr;
    SDTNodeQueue* m_PathQueue = nullptr;
    SDTNavMesh* m_Mesh = nullptr;
    SDTNodePool* m_CubePool = nullptr;
    SDTNodeQueue* m_CubeQueue = nullptr;
    std::vector<SDObstacleTable*> m_Tables;  // by table id; an empty slot is null
    SDObstacleTable* m_Recycled = nullptr;
    SNavCollisionShape m_Probe;  // the mover of FindNoCollisionPos
};

// Loaded meshes by name; holds no reference of its own. Main thread only.
extern std::map<std::string, SDTNavMesh*> g_NavMap;

// The navigation object of the map file at path, sharing an already loaded mesh of the
// same base name; null when the path cannot be split or the mesh does not load.
INavigation* SCreateNavigation(const char* path, uint32_t loadNow, const char* pathTablePath);
// Splits a navigation path into a base name and, for base names over 6 characters, its
// prefix and its 6-character suffix; each buffer holds kNavNameBuffer bytes. 1 on success.
int32_t SExtratNavName(const char* path, char* prefix, char* baseName, char* suffix);
