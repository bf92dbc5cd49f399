// SNavEditorHelper: the navigation editor's engine. It owns the input geometry, the
// navigation mesh being edited, the build parameters, the intermediate results of the
// last tile build, the drawing recorder, the node pool of its searches and the source
// meshes of the dynamic collision objects (whose voxelised objects live in the runtime's
// process-wide registry). Making an engine installs the hooks through which a main-file
// load hands it the parameters and the link and volume block. The static members name
// the blocks of a split navigation save with the rules the runtime reads the names by;
// they need no engine and may be called from any thread. Everything else is called on
// the editor host's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "navbuild/zor_navdcollisionmesh.h"
#include "navbuild/zor_navdebugdraw.h"
#include "navbuild/zor_navmeshparameter.h"
#include "navbuild/zor_navrcconfig.h"
#include "navbuild/zor_navrclog.h"
#include "runtime/zor_logicvector.h"

class SDTNavMesh;
class SDTNodePool;
class SDTNodeQueue;
class SInputGeom;
struct SRCHeightfield;
struct SRCCompactHeightfield;
struct SRCContourSet;
struct SRCPolyMesh;
struct SRCPolyMeshDetail;

// The progress callback: stage text, current step, step count.
using SNavEditorNotify = void (*)(const char*, unsigned int, unsigned int);

class SNavEditorHelper {
public:
    static constexpr uint8_t kDefaultNavMeshDrawFlags = 3;
    static constexpr uint32_t kDefaultHighlightColour = 0x20000000;

    SNavEditorHelper();
    ~SNavEditorHelper();
    SNavEditorHelper(const SNavEditorHelper&) = delete;
    SNavEditorHelper& operator=(const SNavEditorHelper&) = delete;

    // The six-digit block name of (x, y, z), or "Error" when a number is above 99.
    static std::string ECodeTileName(unsigned int x, unsigned int y, unsigned int z);
    // True when name is a six-digit block name, with its three numbers in x, y and z.
    static bool DeCodeTileName(const char* name, unsigned int& x, unsigned int& y, unsigned int& z);

    // Starts over with an empty mesh and geometry; the parameters stay. False when either
    // cannot be made.
    bool Init();
    // The common defaults of every parameter, then SNavMeshParameter::Reset.
    void ResetCommonSettings();
    // Replaces the mesh by the main file at path, loaded with this engine attached.
    bool LoadAll(const char* path);
    // Replaces the mesh by an empty one.
    bool ReplaceNavMesh();
    // Frees the intermediate results of the last tile build.
    void FreeIntermediateResults();
    // Highlights the cube holding p (navigation floats); false without an initialised mesh
    // or without geometry.
    bool SetCurrentCube(const float* p);
    const float* GetCurrentCubeBox() const { return m_CubeBox; }

    SNavMeshParameter* GetParameter() { return &m_Par; }
    SInputGeom* GetInputGeom() const { return m_Geom.get(); }
    SDTNavMesh* GetNavMesh() const { return m_NavMesh; }
    // The pool and queue of the engine's path searches, sized for the mesh; null without one.
    SDTNodePool* GetNodePool() const { return m_NodePool.get(); }
    SDTNodeQueue* GetNodeQueue() const { return m_NodeQueue.get(); }
    SDUDebugDraw& GetDebugDraw() { return m_DD; }
    uint8_t GetNavMeshDrawFlags() const { return m_NavMeshDrawFlags; }
    // The geometry box corners; null without geometry.
    const float* GetBoundsMin() const;
    const float* GetBoundsMax() const;
    // The edge (integer units) of the blocks a split save cuts the cube grid into; 0 without a mesh.
    unsigned int GetTileFileSize() const;
    void SetTileFileSize(unsigned int size);
    void SetNotify(SNavEditorNotify notify) { m_Notify = notify; }
    SNavEditorNotify GetNotify() const { return m_Notify; }

    // The tiled build. SetParameter (SetTile) sizes the tile, polygon and cube limits over
    // the geometry box (the mesh's bounds clipped by the parameter bounds); false, logged,
    // with the limits 0, for a parameter outside its range (SNavCheckParameters), an input
    // coordinate beyond the integer units or a box whose grids pass the pools. BuildNavmesh
    // makes a new mesh, builds every tile (with buildAllTiles) and the cube grid of the
    // accurate triangles; false, logged, without vertices and triangles, when SetTile
    // refuses, or when the limits pass the runtime's pools.
    void SetParameter() { SetTile(); }
    bool SetTile();
    // The number of cubes the enabled triangles, the accurate triangles and the marking
    // volumes touch; 0, logged, without input or with a parameter out of range.
    uint32_t CaculCubeNeed();
    bool BuildNavmesh();
    bool BuildAllTiles();
    // Builds the tile under pos (navigation floats) into the mesh.
    bool BuildTile(const float* pos);
    // The voxel pipeline of tile (tx, ty) over bmin..bmax (real-world): a new[] tile block
    // the caller owns, or null (a refusing stage, or a parameter out of range, logs why).
    unsigned char* BuildTileMesh(int tx, int ty, const float* bmin, const float* bmax, int& dataSize);
    bool RemoveAllTiles();
    bool RemoveTile(const float* pos);
    // Cube edits at positions in navigation floats.
    bool BuildObstruct(const float* pos);
    bool BuildAllObstruct();
    bool RemoveObstruct(const float* pos);
    bool RemoveAllObstruct();
    // Whether the bricks at a logic point (x, depth y, height z of the map box) or one brick
    // above it are flagged.
    bool IsInObstruct(const SLogicVectorBase& p) const;
    // Whether an enabled input triangle crosses the box (real-world floats).
    bool HaveTris(const float* bmin, const float* bmax) const;
    void Cleanup() { FreeIntermediateResults(); }
    // Replace the geometry by a mesh from arrays or a text mesh file; the mesh is dropped.
    bool LoadMesh(const float* verts, int nverts, const unsigned int* tris, int ntris);
    bool LoadMesh(const char* path);
    void UnInit();
    uint32_t GetMaxTiles() const { return m_MaxTiles; }
    uint32_t GetMaxPolysPerTile() const { return m_MaxPolysPerTile; }
    uint32_t GetMaxCubes() const { return m_MaxCubes; }
    const SRCConfig& GetConfig() const { return m_Cfg; }
    const float* GetCurrentTileBox() const { return m_TileBox; }
    uint32_t GetCurrentTileColour() const { return m_TileColour; }
    uint32_t GetCurrentCubeColour() const { return m_CubeColour; }
    int32_t GetTileTriCount() const { return m_TileTriCount; }
    std::vector<int32_t>& GetAreaCost() { return m_AreaCost; }
    void SetKeepInterResults(int32_t keep) { m_KeepInterResults = keep; }
    // Tile columns and rows, and cubes per axis, of the geometry box; false (and 0) without
    // geometry or with a parameter out of range.
    bool TileGrid(int& tw, int& th) const;
    bool CubeGrid(int* counts) const;

    // The file set. SaveAll writes the main file (split: without tiles and cubes, the keys
    // of the cube file blocks holding cubes appended to keys); SaveToTileFile the split
    // set: main file, tile file, a cube file per block. Both are false when a file cannot be
    // made or fully written, or the block grid passes 100 blocks on an axis.
    bool SaveAll(const char* path, std::vector<unsigned int>& keys, unsigned int split);
    bool SaveToTileFile(const char* path);
    // Appends the paths a split save of path writes.
    void GetTilePathes(const std::string& path, std::vector<std::string>& out) const;
    // Loads one file of a split save (by its name's ending) into the mesh.
    bool LoadTileTileNav(const char* path);

    // Find-path tables: rebuilt from the geometry's points grouped by flag; saved as the
    // runtime's path table file (false before the file is made when a saved slot has no table).
    bool BuildFindPathTable();
    bool SaveFindPathTable(const char* path);

    // The drawing pass (draw option bits: 1 input triangles, 8 tile grid, 0x80 accurate
    // triangles, 32 volumes, 64 link triangles, 0x100 the path table of mask; the mesh's own
    // bits as the mesh drawing reads them) into the recorder, whose lists are then copied out.
    void GetDrawVertex(std::vector<SNavDBVertex>& points, std::vector<SNavDBVertex>& lines,
                       std::vector<std::vector<SNavDBVertex>>& chunks, unsigned int drawOptions,
                       unsigned int mask, const float* centre, float range);

    // The geometry's link and volume block (a new[] array the caller frees); false without geometry.
    bool CreatLinkAndVolumeDate(unsigned char*& data, unsigned int& size) const;
    // Gives a block to the geometry, made empty first when there is none.
    bool LoadLinkAndVolumeDate(const unsigned char* data, unsigned int size, unsigned int version);

    // Dynamic collision objects. Source meshes are added by unique, non-empty names.
    bool HaveDCollision(const std::string& name) const;
    void AddDCollisonMesh(const std::string& name, const std::vector<float>& verts,
                          std::vector<unsigned int>& flags, unsigned int fill);
    void LoadDCollisionMesh(const std::string& name, const std::vector<float>& verts,
                            std::vector<unsigned int> flags, unsigned int fill);
    // Voxelises every source mesh into the registry; true.
    bool BuildDCollison();
    // Empties the registry, its name map and the source meshes.
    void ClearDCollision();
    void AddDCollisionPair(const std::string& key, const std::string& value);
    // Sets (clear 0) or clears flag on the bricks of the objects called name whose centre
    // lies within radius of centre (object units).
    void SetDCollisionColor(const std::string& name, unsigned int flag, const float* centre, float radius,
                            unsigned int clear);
    // The registry as a shape file image (a new[] array the caller frees); false without a
    // name pair or memory.
    bool GetDCollisionData(unsigned char*& data, unsigned int& size) const;
    const std::vector<SNavDCollisonMesh>& GetDCollisionMeshes() const { return m_DCollMeshes; }

private:
    // Drops the mesh (and the search pools sized for it).
    void DropNavMesh();
    // Makes the search pools for the mesh's node count.
    void MakeSearchPools();
    void Notify(const char* stage, unsigned int step, unsigned int steps) const;
    // Geometry with its mesh and chunky index; logs when missing.
    bool HasBuildInput() const;
    // The parameters within their ranges; logs the refusal.
    bool ParametersFit() const;
    // Every real-world coordinate of the input (mesh vertices, volumes, links, link triangles,
    // find-path points) within kNavMaxRealCoord, as the build takes them to integer units;
    // logs the first that is not.
    bool InputFits() const;
    // The geometry box neither inverted nor needing more tiles or cubes an axis than the
    // pools and the cube positions can hold; logs why not.
    bool GridsFit() const;
    // Sets the tile, polygon and cube limits to 0; false.
    bool RefuseLimits();
    bool HasMeshAndGeom() const;
    float TileSide() const;
    float CubeSide() const;
    void TileBoxAt(int tx, int ty, float* bmin, float* bmax) const;
    void TileOf(const float* pos, int& tx, int& ty) const;
    // The tile under pos becomes the highlighted one in colour; false without an
    // initialised mesh, geometry or pos.
    bool HighlightTileAt(const float* pos, uint32_t colour, int& tx, int& ty);
    // visit(cube grid position) for every cube of the grid, x outermost, then y, then z;
    // after each x column, done(x, columns).
    template <typename Visit, typename Done>
    void ForEachGridCube(Visit&& visit, Done&& done) const {
        int n[3];
        CubeGrid(n);
        for (int x = 0; x < n[0]; ++x) {
            for (int y = 0; y < n[1]; ++y) {
                for (int z = 0; z < n[2]; ++z) {
                    const int c[3] = {x, y, z};
                    visit(c);
                }
            }
            done(x, n[0]);
        }
    }
    void CubeOf(const float* pos, int* cube) const;
    void CubeBoxAt(const int* cube, float* box) const;
    void CubeCentreAt(const int* cube, float* nav) const;
    void AddVolumeCubes(std::set<unsigned long long>& keys) const;
    void BuildCubes();
    // Replaces the tile at (tx, ty) by data, which the mesh takes (freed when refused).
    bool PlaceTile(int tx, int ty, unsigned char* data, int size);
    bool RemoveTileAt(int tx, int ty);
    unsigned char* RunTilePipeline(int tx, int ty, const float* bmin, const float* bmax, int& dataSize);
    unsigned char* MakeTileData(int tx, int ty, const float* bmin, const float* bmax, int& dataSize);
    bool StartOverWithGeom();
    // The cube file block grid of the mesh; false for an edge of 0 or over 100 blocks an axis.
    bool BlockLayout(int32_t* min, uint32_t* count) const;

    std::unique_ptr<SInputGeom> m_Geom;
    SDTNavMesh* m_NavMesh = nullptr;                        // reference counted
    uint8_t m_NavMeshDrawFlags = kDefaultNavMeshDrawFlags;  // handed to the mesh drawing
    SNavMeshParameter m_Par{};
    int32_t m_KeepInterResults = 0;  // 0: a tile build frees each result once the next stage has it
    SRCBuildTimes m_BuildTimes;
    // The intermediate results of the last tile build.
    std::unique_ptr<uint8_t[]> m_TriAreas;
    std::unique_ptr<SRCHeightfield> m_Solid;
    std::unique_ptr<SRCCompactHeightfield> m_Chf;
    std::unique_ptr<SRCContourSet> m_Cset;
    std::unique_ptr<SRCPolyMesh> m_Pmesh;
    std::unique_ptr<SRCPolyMeshDetail> m_Dmesh;
    SRCConfig m_Cfg{};
    uint32_t m_MaxTiles = 0;
    uint32_t m_MaxPolysPerTile = 0;
    uint32_t m_MaxCubes = 0;
    uint32_t m_CubeColour = kDefaultHighlightColour;  // the highlighted cube, drawn by the host's pass
    float m_CubeBox[6] = {};
    uint32_t m_TileColour = kDefaultHighlightColour;  // the highlighted tile
    float m_TileBox[6] = {};
    float m_TotalBuildTimeMs = 0;  // statistics of the last tile build
    float m_TileMemUsageKiB = 0;
    int32_t m_TileTriCount = 0;
    std::vector<int32_t> m_AreaCost;
    SDUDebugDraw m_DD;
    SNavEditorNotify m_Notify = nullptr;
    std::vector<SNavDCollisonMesh> m_DCollMeshes;
    std::unique_ptr<SDTNodePool> m_NodePool;
    std::unique_ptr<SDTNodeQueue> m_NodeQueue;
};
