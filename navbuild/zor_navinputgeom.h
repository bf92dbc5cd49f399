// SInputGeom: the input of a navigation build apart from its parameters: the scene's
// triangle mesh with its chunky index, the geometry box, and the objects the editor places
// on the scene (off-mesh links, convex volumes, link triangles, accurate triangles,
// find-path points and id names). It answers ray casts against the mesh and box tests
// against the volumes, prepares the mesh for a build, hands accurate and link triangles to a
// navigation mesh, draws its editor objects, and keeps the links, volumes, link triangles
// and find-path points in a binary block of the main navigation file and a text side file.
// Links, volumes, link triangles, find-path points and the box are real-world floats;
// accurate triangles are integer navigation units held as floats. It owns its mesh, index
// and lists; the editor engine owns it. Called on the editor's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "navbuild/zor_navchunkytrimesh.h"
#include "navbuild/zor_navrcmeshloaderobj.h"

class SDTNavMesh;
class SDUDebugDraw;
class SInputGeom;

constexpr int kNavMaxOffMeshCons = 1024;
constexpr int kNavMaxVolumes = 1024;
constexpr int kNavMaxVolumePoints = 12;
constexpr int kNavMinVolumePoints = 3;

// A prism: an outline of up to 12 points on x/z between two heights; stored byte for byte.
struct SConvexVolume {
    float verts[kNavMaxVolumePoints * 3];
    float hmin;
    float hmax;
    int32_t nverts;
    int32_t area;  // 0: a cut-out volume, whose mesh triangles a build leaves out
};
static_assert(sizeof(SConvexVolume) == 160, "stored as 160 bytes");

struct STriangles {
    float a[3];
    float b[3];
    float c[3];
    uint32_t flag;
};
static_assert(sizeof(STriangles) == 40, "stored as 40 bytes");

struct SFindPathPoint {
    float pos[3];
    uint32_t value;
};
static_assert(sizeof(SFindPathPoint) == 16, "stored as 16 bytes");

// A point compared with a tolerance of 0.02 per axis, as a key of a position map.
struct SVPoint {
    static constexpr float kTolerance = 0.02f;
    float x, y, z;
    bool operator<(const SVPoint& b) const;
    bool operator==(const SVPoint& b) const;
};

// The editor's volume tool: its settings and point buffers are the host's; only Add is used.
struct SConvexVolumeTool {
    int32_t areaType = 0;
    float boxHeight = 6.0f;
    float boxDescent = 1.0f;
    float pts[kNavMaxVolumePoints * 3] = {};
    int32_t npts = 0;
    int32_t hull[kNavMaxVolumePoints] = {};
    int32_t nhull = 0;

    // A volume of the points (3 floats each; nothing below 3 points) from minh to maxh with
    // area & 255.
    void Add(SInputGeom* geom, float maxh, float minh, unsigned int area, std::vector<float> pts);
};

class SInputGeom {
public:
    SInputGeom();
    ~SInputGeom();
    SInputGeom(const SInputGeom&) = delete;
    SInputGeom& operator=(const SInputGeom&) = delete;

    // Starts over with an empty mesh and index, no box, no accurate triangles and no names;
    // links, volumes, link triangles and find-path points stay.
    void Init();
    void MeshChanged() { Init(); }
    // Replace the mesh (and drop links and volumes) by a text mesh or arrays; the box becomes
    // the mesh's bounds. False, logged, when the mesh or its index cannot be made.
    bool LoadMesh(const char* path);
    bool LoadMesh(const float* verts, int nverts, const unsigned int* tris, int ntris);
    // Scene triangles in navigation floats, enabled; nothing without a mesh.
    void AddTriangle(const float* a, const float* b, const float* c);
    void AddVertex(const float* verts, int nverts, const unsigned short* tris, int ntris);
    void AddVertex(const float* verts, int nverts, const unsigned int* tris, int ntris);
    // The box in navigation floats.
    void SetBox(const float* bmin, const float* bmax);
    // Prepares the mesh for a build: appends the link triangles, disables the triangles in
    // cut-out volumes and rebuilds the index. False without mesh, vertices or box.
    bool BuildChunkyTriMesh();
    // Lowers t (from 1) to the first front-facing triangle hit by src..dst (navigation floats).
    bool RaycastMesh(const float* src, const float* dst, float& t) const;

    // Off-mesh links; the points in navigation floats, the radius in its own units.
    void AddOffMeshConnection(const float* spos, const float* epos, float rad, unsigned char bidir,
                              unsigned char area, unsigned short flags);
    // Moves the last link into slot i (unchecked).
    void DeleteOffMeshConnection(int i);
    const float* GetConectPointFirst(int i) const;
    const float* getConectPointSecond(int i) const;

    // Convex volumes; points and heights in navigation floats. More than 12 points do not
    // fit a volume: such a volume is refused.
    void AddConvexVolume(const float* verts, int nverts, float minh, float maxh, unsigned int area);
    void AddConvexVerts(float maxh, float minh, unsigned int area, std::vector<float> pts);
    // Moves the last volume into slot i (unchecked).
    void DeleteConvexVolume(int i);
    // Deletes the last volume holding pos.
    void RemoveVolume(const float* pos);
    // Whether a marking volume (area not 0) meets the box (real-world floats); true without
    // mesh, vertices, box or arguments.
    bool VolInsectBox(const float* bmin, const float* bmax) const;
    // Whether the rectangle a..b lies in a marking volume: the first volume holding it decides.
    bool HaveTri(const float* a, const float* b) const;
    // False when the triangle (integer units) lies in a cut-out volume.
    bool IsTriExsit(const float* a, const float* b, const float* c) const;
    // Whether a mesh triangle overlaps the box; skip is not read.
    bool BoxInsectMesh(const float* center, const float* halfExtents, unsigned int skip) const;

    // Editor triangles (navigation floats), points and names.
    void AddLinkTriangle(const float* a, const float* b, const float* c, unsigned int flag);
    // Removes the link triangle the segment hits first, from either side.
    void RemoveLinkTriangle(const float* sp, const float* sq);
    // Removes the first link triangle within 0.2 of pos on every axis.
    void RemoveLinkTriangle(const float* pos);
    // Corners in integer units, unconverted.
    void AddAccurateTri(const float* a, const float* b, const float* c, unsigned int flag);
    // Hands the accurate and link triangles (corners within 0.02 shared) and the id names to nav.
    void TransAccTriToNav(SDTNavMesh* nav) const;
    void AddFindPathPoint(const float* pos, unsigned int value);
    // Removes the last point nearer than 1.0 real-world unit to pos.
    void RemoveFindPathPoint(const float* pos);
    void AddIdName(unsigned short id, std::string name) { m_IdNames[id] = std::move(name); }
    // Empties links, volumes, link triangles, accurate triangles and find-path points.
    void CleanConAndLink();

    // The link and volume block (a new[] array the caller frees); false with 1024 links or
    // volumes or without memory.
    bool GetConAndMeshDate(unsigned char*& data, unsigned int& size) const;
    // Replaces links, volumes, link triangles and (version above 10) find-path points by a
    // block's; false, nothing changed, for a bad count or a block shorter than its counts.
    bool LoadConAndMeshDate(const unsigned char* data, unsigned int size, unsigned int version);
    // The text side file: the mesh's file name, the links and the volumes.
    bool Save(const char* path) const;
    bool Load(const char* path);
    // The same with a relative mesh file name taken from meshFolder (null: as it stands).
    bool Load(const char* path, const char* meshFolder);

    void DrawConvexVolumes(SDUDebugDraw* dd, unsigned int) const;
    void DrawOffMeshConnections(SDUDebugDraw* dd, unsigned int) const;
    void DrawFindPathPoint(SDUDebugDraw* dd) const;
    void DrawLinkTriangle(SDUDebugDraw* dd) const;

    bool IsBoxSet() const { return m_BoxSet != 0; }
    const float* GetMeshBoundsMin() const { return m_BMin; }
    const float* GetMeshBoundsMax() const { return m_BMax; }
    SRCMeshLoaderObj* GetMesh() const { return m_Mesh.get(); }
    const SRCChunkyTriMesh* GetChunkyMesh() const { return m_ChunkyMesh.get(); }
    int GetOffMeshConnectionCount() const { return m_OffMeshConCount; }
    const float* GetOffMeshConnectionVerts() const { return m_OffMeshConVerts; }
    const float* GetOffMeshConnectionRads() const { return m_OffMeshConRads; }
    const unsigned char* GetOffMeshConnectionDirs() const { return m_OffMeshConDirs; }
    const unsigned char* GetOffMeshConnectionAreas() const { return m_OffMeshConAreas; }
    const unsigned short* GetOffMeshConnectionFlags() const { return m_OffMeshConFlags; }
    int GetConvexVolumeCount() const { return m_VolumeCount; }
    const SConvexVolume* GetConvexVolumes() const { return m_Volumes; }
    const std::vector<STriangles>& GetLinkTriangles() const { return m_LinkTris; }
    const std::vector<STriangles>& GetAccurateTris() const { return m_AccTris; }
    const std::vector<uint32_t>& GetAccurateFlags() const { return m_AccFlags; }
    const std::map<uint16_t, std::string>& GetIdNames() const { return m_IdNames; }
    const std::vector<SFindPathPoint>& GetFindPathPoints() const { return m_FindPathPoints; }

private:
    // Empties the mesh and the index and drops links and volumes before a mesh load.
    bool StartMeshLoad();
    // Box and index over the loaded mesh.
    bool FinishMeshLoad();
    // The index of the last volume whose outline holds p (real-world) within its heights.
    int FindVolume(const float* p) const;

    int32_t m_BoxSet = 0;
    std::unique_ptr<SRCChunkyTriMesh> m_ChunkyMesh;
    std::unique_ptr<SRCMeshLoaderObj> m_Mesh;
    float m_BMin[3] = {0, 0, 0};
    float m_BMax[3] = {0, 0, 0};
    float m_OffMeshConVerts[kNavMaxOffMeshCons * 6] = {};
    float m_OffMeshConRads[kNavMaxOffMeshCons] = {};
    unsigned char m_OffMeshConDirs[kNavMaxOffMeshCons] = {};  // bit 0: both ways
    unsigned char m_OffMeshConAreas[kNavMaxOffMeshCons] = {};
    unsigned short m_OffMeshConFlags[kNavMaxOffMeshCons] = {};
    int32_t m_OffMeshConCount = 0;
    SConvexVolume m_Volumes[kNavMaxVolumes] = {};
    int32_t m_VolumeCount = 0;
    SConvexVolumeTool m_VolumeTool;
    std::vector<STriangles> m_LinkTris;
    std::vector<STriangles> m_AccTris;
    std::vector<uint32_t> m_AccFlags;
    std::map<uint16_t, std::string> m_IdNames;
    std::vector<SFindPathPoint> m_FindPathPoints;
};
