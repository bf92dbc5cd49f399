// INavMeshEditor: the interface an editor host drives the navigation builder through, and
// SNavEditor, its facade over one engine (SNavEditorHelper, held by value). Positions
// cross the interface in navigation floats; the facade converts them for the engine and
// answers the mesh queries itself. SCreatNavMeshEditor makes an editor with a reference
// count of 1; Release to 0 destroys it. An editor is used from its host's one thread.
#pragma once

#include <string>
#include <vector>

#include "nav/zor_navlinetypes.h"
#include "navbuild/zor_naveditorhelper.h"
#include "runtime/zor_logicvector.h"
#include "runtime/zor_zorath.h"

// Hosts call through the virtual table, so adding, removing or reordering methods means rebuilding
// every host along with the builder. Strings and vectors cross the interface as C++ objects, so
// both sides must also agree on the standard library and its allocator. Many methods return
// nothing and silently do nothing when the engine has no input geometry or mesh; use HaveMesh
// where that matters.
class INavMeshEditor : public IZorath {
public:
    // Call this before anything else: it sets up the engine and installs the log that the message
    // methods read.
    virtual bool Init() = 0;
    // The engine's own parameters, not a copy; GetTilePos and GetCubePos work from the same ones.
    virtual SNavMeshParameter* GetPar() = 0;
    virtual unsigned int GetTileFileSize() = 0;
    virtual void SetTileFileSize(unsigned int size) = 0;
    // The two overloads differ only in the width of the indices.
    virtual bool AddTriangels(const unsigned int* tris, unsigned int ntris, const float* verts,
                              unsigned int nverts) = 0;
    virtual bool AddTriangels(const unsigned short* tris, unsigned int ntris, const float* verts,
                              unsigned int nverts) = 0;
    virtual bool AddTriangle(const float* a, const float* b, const float* c) = 0;
    virtual void SetNavBox(const float* bmin, const float* bmax) = 0;
    virtual bool LoadNavMesh(const char* path) = 0;
    virtual bool SaveNavmesh(const char* path) = 0;
    virtual bool LoadNavPathTable(const char* path) = 0;
    virtual bool SaveNavPathTable(const char* path) = 0;
    virtual bool SaveNavmeshToTileFile(const char* path) = 0;
    virtual void ReSetPar() = 0;
    virtual void CleanInputSceneMesh() = 0;
    virtual void CleanNavAndInput() = 0;
    virtual bool RayCast(const float* src, const float* dst, float& t) = 0;
    // An exception to the usual units: start, end and hit are integer units carried in floats. hit
    // may be null when only the yes or no is wanted.
    virtual bool LineCheck(const float* start, const float* end, float* hit) = 0;
    virtual bool IsInObstruct(const SLogicVectorBase& p) = 0;
    virtual void AddMeshLink(const float* a, const float* b, unsigned char area, unsigned short flags,
                             unsigned int oneWay) = 0;
    // Removes at most one link per call, the one with an end nearest to p, and only if that end is
    // strictly within radius. Distance is measured in space, height included.
    virtual void RemoveMeshLink(const float* p, float radius) = 0;
    virtual void AddConvexVolumes(float top, float bottom, unsigned int area, std::vector<float>& pts) = 0;
    virtual void RemoveConvexVolumes(const float* p) = 0;
    virtual void AddLinkTriangels(const float* a, const float* b, const float* c, unsigned int flag) = 0;
    virtual void RemoveLinkTriangels(const float* p) = 0;
    virtual void RemoveLinkTriangels(const float* a, const float* b) = 0;
    virtual void AddFindPathPoint(const float* p, unsigned int flag) = 0;
    virtual void RemoveFindPathPoint(const float* p) = 0;
    virtual bool BuildTileAt(const float* p) = 0;
    virtual bool BuildNavmesh() = 0;
    virtual bool BuildFindPathTable() = 0;
    virtual bool RemoveTileAt(const float* p) = 0;
    virtual void RemoveAllTile() = 0;
    virtual bool BuildCubeAt(const float* p) = 0;
    virtual bool RemoveCubeAt(const float* p) = 0;
    virtual bool BuildBrickAt(const float* p) = 0;
    virtual bool RemoveBrickAt(const float* p) = 0;
    virtual bool CheckNavMeshDate(int& x, int& y) = 0;
    // The reference returned is what the path and ray methods take as a start or end polygon; 0
    // means none was found. nearest may be null.
    virtual unsigned int FindPoly(const float* p, float* nearest) = 0;
    virtual bool ClosestPointOnPoly(unsigned int ref, const float* p, float* out) = 0;
    // The usual chain is FindPoly for both ends, then FindPath for the polygons between them, then
    // FindStraightPath on those polygons. path needs room for maxPath references.
    virtual int FindPath(unsigned int startRef, unsigned int endRef, const float* spos, const float* epos,
                         unsigned int filter, unsigned int* path, int maxPath) = 0;
    // straight needs three floats for each point, up to maxStraight points. One call never yields
    // more than 512, so a larger maxStraight gains nothing.
    virtual int FindStraightPath(const float* spos, const float* epos, const unsigned int* path, int npath,
                                 float* straight, unsigned char* flags, unsigned int* refs,
                                 int maxStraight) = 0;
    // Unlike FindPath, this needs no node pool and gives logic vectors instead of polygon
    // references. out needs room for maxPoints of them.
    virtual bool FindPathTable(unsigned int startRef, unsigned int endRef, unsigned int mask,
                               unsigned int maxPoints, SLogicVectorBase* out) = 0;
    // hit and normal may each be null. A return of 0 also covers a missing mesh or a missing end
    // point.
    virtual int RayCastNavmesh(unsigned int startRef, const float* start, const float* end,
                               unsigned int filter, float* hit, float* normal, unsigned int* path,
                               unsigned int maxPath) = 0;
    // Valid indices for GetLogMessage run from 0 to one less than this; anything beyond gives
    // null. Before any log is installed the count is 0.
    virtual unsigned int GetLogMessageCount() = 0;
    virtual const char* GetLogMessage(unsigned int i) = 0;
    virtual void LogMessage(const char* text) = 0;
    virtual void CleanLogMessage() = 0;
    // Needs an initialised mesh and positive sizes in the parameters. On false, tx and ty are not
    // written.
    virtual bool GetTilePos(const float* p, int& tx, int& ty) = 0;
    // cx, cy and cz name the cube, and bx, by and bz the brick inside it, not one counted over the
    // whole map. The order is x, height, z, and on false none of them is written.
    virtual bool GetCubePos(const float* p, int& cx, int& cy, int& cz, int& bx, int& by, int& bz) = 0;
    // A plain function pointer carries no user data, so a host that needs its own state in the
    // callback must reach it some other way, such as through a static.
    virtual void SetNotify(void (*notify)(const char*, unsigned int, unsigned int)) = 0;
    // start and end are not const but are only read. Without a mesh, out is left as it was.
    virtual void GetLineCheckPix(float* start, float* end, std::vector<SNavDBVertex>& out) = 0;
    virtual void AddAccurateTri(const float* a, const float* b, const float* c, unsigned int flag) = 0;
    virtual void AddIdName(unsigned short id, std::string name) = 0;
    // Empties the editor's debug draw. Call it before a new round of drawing, or the new shapes
    // join those already collected.
    virtual void BeginDraw() = 0;
    virtual void DrawNavmeshPoly(unsigned int ref, unsigned int colour) = 0;
    virtual void GetDrawVertex(std::vector<SNavDBVertex>& tris, std::vector<SNavDBVertex>& lines,
                               std::vector<std::vector<SNavDBVertex>>& strips, unsigned int drawFlags,
                               unsigned int mask, const float* centre, float range) = 0;
    // Graphic points here are integer units in floats, measured on the map's own axes; logic
    // points are whole numbers counted from the map box. Both directions need a mesh, since the
    // box comes from it.
    virtual bool TransGraphicToLogic(SLogicVectorBase& out, const float* in) = 0;
    virtual bool TransLogicToGraphic(float* out, const SLogicVectorBase& in) = 0;
    virtual bool GetMapSize(SLogicVectorBase& size) = 0;
    // Stricter than mere existence: a mesh that exists but is not initialised gives false, though
    // some of the queries would still run on it.
    virtual bool HaveMesh() = 0;
    virtual void ClearDCollision() = 0;
    virtual void AddDCollisionPair(std::string key, std::string value) = 0;
    virtual void LoadDCollisionMesh(std::string name, std::vector<float> verts,
                                    std::vector<unsigned int> flags, unsigned int fill) = 0;
    // Replaces the contents of out rather than appending to them, but only if something was drawn.
    virtual void GetDCollisionDrawVerts(std::string name, std::vector<SNavDBVertex>& out,
                                        unsigned int mask) = 0;
    virtual void SetDCollisionColor(std::string name, unsigned int flag, const float* centre, float radius,
                                    unsigned int clear) = 0;
    virtual bool BuildDCollison() = 0;
    virtual bool GetDCollisionData(unsigned char*& data, unsigned int& size) = 0;
    // Takes a logic point, so a result of TransGraphicToLogic can be passed straight in. Without a
    // mesh the answer is false.
    virtual bool TestOnNavmesh(const SLogicVectorBase& p) = 0;
    virtual void GetTilePathes(std::string& path, std::vector<std::string>& out) = 0;
};

// The caller owns the one reference the new editor starts with and must give it back through
// Release. Null means that the memory could not be had.
INavMeshEditor* SCreatNavMeshEditor();
// The engine behind an editor SCreatNavMeshEditor made, for the builder's own tools and tests.
SNavEditorHelper* SGetNavEditorEngine(INavMeshEditor* editor);

// Everything here is private, the base class included, so outside code can neither create an
// editor directly nor call these overrides on an SNavEditor. It works through an INavMeshEditor
// pointer, whose methods are public.
class SNavEditor : private INavMeshEditor {
    // Both friends convert between SNavEditor and its private base, which only members and friends
    // may do; the first also needs the private constructor.
    friend INavMeshEditor* SCreatNavMeshEditor();
    friend SNavEditorHelper* SGetNavEditorEngine(INavMeshEditor* editor);
    SNavEditor() = default;
    // Private so that an editor cannot sit on the stack or be deleted by a host, which would
    // bypass the reference count. The delete in Release is a member's and so still compiles.
    virtual ~SNavEditor() = default;

    // The count is a plain integer, not an atomic one, which relies on the editor staying on one
    // thread.
    uint32_t AddRef() override { return ++m_Ref; }
    uint32_t Release() override;
    uint32_t GetRef() override { return m_Ref; }
    bool Init() override;
    SNavMeshParameter* GetPar() override { return m_Helper.GetParameter(); }
    unsigned int GetTileFileSize() override { return m_Helper.GetTileFileSize(); }
    void SetTileFileSize(unsigned int size) override { m_Helper.SetTileFileSize(size); }
    bool AddTriangels(const unsigned int* tris, unsigned int ntris, const float* verts,
                      unsigned int nverts) override;
    bool AddTriangels(const unsigned short* tris, unsigned int ntris, const float* verts,
                      unsigned int nverts) override;
    bool AddTriangle(const float* a, const float* b, const float* c) override;
    void SetNavBox(const float* bmin, const float* bmax) override;
    bool LoadNavMesh(const char* path) override { return m_Helper.LoadAll(path); }
    bool SaveNavmesh(const char* path) override;
    bool LoadNavPathTable(const char* path) override;
    bool SaveNavPathTable(const char* path) override;
    bool SaveNavmeshToTileFile(const char* path) override;
    void ReSetPar() override;
    void CleanInputSceneMesh() override;
    void CleanNavAndInput() override;
    bool RayCast(const float* src, const float* dst, float& t) override;
    bool LineCheck(const float* start, const float* end, float* hit) override;
    bool IsInObstruct(const SLogicVectorBase& p) override;
    void AddMeshLink(const float* a, const float* b, unsigned char area, unsigned short flags,
                     unsigned int oneWay) override;
    void RemoveMeshLink(const float* p, float radius) override;
    void AddConvexVolumes(float top, float bottom, unsigned int area, std::vector<float>& pts) override;
    void RemoveConvexVolumes(const float* p) override;
    void AddLinkTriangels(const float* a, const float* b, const float* c, unsigned int flag) override;
    void RemoveLinkTriangels(const float* p) override;
    void RemoveLinkTriangels(const float* a, const float* b) override;
    void AddFindPathPoint(const float* p, unsigned int flag) override;
    void RemoveFindPathPoint(const float* p) override;
    // Single tiles are not built or removed through this class: this and RemoveTileAt answer false
    // and change nothing. BuildNavmesh and RemoveAllTile act on the whole mesh.
    bool BuildTileAt(const float*) override { return false; }
    bool BuildNavmesh() override;
    bool BuildFindPathTable() override;
    bool RemoveTileAt(const float*) override { return false; }
    void RemoveAllTile() override;
    bool BuildCubeAt(const float* p) override;
    bool RemoveCubeAt(const float* p) override;
    // The brick calls accept any point, even null, and change nothing. Their true therefore says
    // nothing about the mesh.
    bool BuildBrickAt(const float*) override { return true; }
    bool RemoveBrickAt(const float*) override { return true; }
    bool CheckNavMeshDate(int& x, int& y) override;
    unsigned int FindPoly(const float* p, float* nearest) override;
    bool ClosestPointOnPoly(unsigned int ref, const float* p, float* out) override;
    int FindPath(unsigned int startRef, unsigned int endRef, const float* spos, const float* epos,
                 unsigned int filter, unsigned int* path, int maxPath) override;
    int FindStraightPath(const float* spos, const float* epos, const unsigned int* path, int npath,
                         float* straight, unsigned char* flags, unsigned int* refs, int maxStraight) override;
    bool FindPathTable(unsigned int startRef, unsigned int endRef, unsigned int mask, unsigned int maxPoints,
                       SLogicVectorBase* out) override;
    int RayCastNavmesh(unsigned int startRef, const float* start, const float* end, unsigned int filter,
                       float* hit, float* normal, unsigned int* path, unsigned int maxPath) override;
    unsigned int GetLogMessageCount() override;
    const char* GetLogMessage(unsigned int i) override;
    void LogMessage(const char* text) override;
    void CleanLogMessage() override;
    bool GetTilePos(const float* p, int& tx, int& ty) override;
    bool GetCubePos(const float* p, int& cx, int& cy, int& cz, int& bx, int& by, int& bz) override;
    void SetNotify(void (*notify)(const char*, unsigned int, unsigned int)) override {
        m_Helper.SetNotify(notify);
    }
    void GetLineCheckPix(float* start, float* end, std::vector<SNavDBVertex>& out) override;
    void AddAccurateTri(const float* a, const float* b, const float* c, unsigned int flag) override;
    void AddIdName(unsigned short id, std::string name) override;
    // The same object receives the output of DrawNavmeshPoly and GetDCollisionDrawVerts, so
    // clearing it affects both.
    void BeginDraw() override { m_Helper.GetDebugDraw().Clear(); }
    void DrawNavmeshPoly(unsigned int ref, unsigned int colour) override;
    void GetDrawVertex(std::vector<SNavDBVertex>& tris, std::vector<SNavDBVertex>& lines,
                       std::vector<std::vector<SNavDBVertex>>& strips, unsigned int drawFlags,
                       unsigned int mask, const float* centre, float range) override;
    bool TransGraphicToLogic(SLogicVectorBase& out, const float* in) override;
    bool TransLogicToGraphic(float* out, const SLogicVectorBase& in) override;
    bool GetMapSize(SLogicVectorBase& size) override;
    bool HaveMesh() override;
    void ClearDCollision() override { m_Helper.ClearDCollision(); }
    void AddDCollisionPair(std::string key, std::string value) override {
        m_Helper.AddDCollisionPair(key, value);
    }
    void LoadDCollisionMesh(std::string name, std::vector<float> verts, std::vector<unsigned int> flags,
                            unsigned int fill) override {
        // flags is already this call's own copy and is not read again, so it is moved on instead
        // of being copied once more.
        m_Helper.LoadDCollisionMesh(name, verts, std::move(flags), fill);
    }
    void GetDCollisionDrawVerts(std::string name, std::vector<SNavDBVertex>& out, unsigned int mask) override;
    void SetDCollisionColor(std::string name, unsigned int flag, const float* centre, float radius,
                            unsigned int clear) override {
        m_Helper.SetDCollisionColor(name, flag, centre, radius, clear);
    }
    bool BuildDCollison() override { return m_Helper.BuildDCollison(); }
    bool GetDCollisionData(unsigned char*& data, unsigned int& size) override {
        return m_Helper.GetDCollisionData(data, size);
    }
    bool TestOnNavmesh(const SLogicVectorBase& p) override;
    void GetTilePathes(std::string& path, std::vector<std::string>& out) override;

    // The mesh when it exists and, with initialised, is initialised.
    SDTNavMesh* Mesh(bool initialised) const;

    // Held by value, so the engine is built and destroyed with the editor. Pointers from GetPar or
    // SGetNavEditorEngine must not be used after the last Release.
    SNavEditorHelper m_Helper;
    // Starts at 1 for the creator. One AddRef makes it 2, the first Release returns 1, and the
    // second returns 0 and destroys the editor.
    uint32_t m_Ref = 1;
};
