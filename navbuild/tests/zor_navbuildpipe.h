// The voxel stages run over a triangle scene in the order of the tiled build driver, one
// tile at a time, and a runtime mesh made for the scene to add their blocks to: for the
// builder's end-to-end tests and its fuzz target. Header only; one thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navrcarea.h"
#include "navbuild/zor_navrccontour.h"
#include "navbuild/zor_navrcfilter.h"
#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navrcmesh.h"
#include "navbuild/zor_navrcmeshdetail.h"
#include "navbuild/zor_navrcregion.h"
#include "navbuild/zor_navtiledata.h"

namespace navbuildtest {

// The build parameters the stages read (real-world units), with the editor's defaults.
struct SBuildSettings {
    float cellSize = 0.16f, cellHeight = 0.16f;
    float agentHeight = 1.8f, agentRadius = 0.4f, agentMaxClimb = 0.32f, agentMaxSlope = 45;
    float regionMinSize = 50, regionMergeSize = 20;
    float edgeMaxLen = 12, edgeMaxError = 1.3f;
    int vertsPerPoly = 6;
    float detailSampleDist = 6, detailSampleMaxError = 1;
    int tileSize = 128;
    bool monotone = false;  // the sweep regions in place of the watershed
};

// Indexed triangles with one enable flag each (1: built), and the scene's box.
struct SScene {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned int> flags;  // read at a triangle's first vertex index / 3

    int AddVertex(float x, float y, float z) {
        verts.insert(verts.end(), {x, y, z});
        return static_cast<int>(verts.size() / 3 - 1);
    }
    // One triangle with vertices of its own, so its flag is read at its own index.
    void AddTriangle(const float* a, const float* b, const float* c, unsigned int flag = 1) {
        const int i = AddVertex(a[0], a[1], a[2]);
        AddVertex(b[0], b[1], b[2]);
        AddVertex(c[0], c[1], c[2]);
        tris.insert(tris.end(), {i, i + 1, i + 2});
        flags.push_back(flag);
    }
    // The quad a, b, c, d as two triangles (a, b, c) and (a, c, d).
    void AddQuad(const float* a, const float* b, const float* c, const float* d) {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
    // A floor between x0..x1 and z0..z1, rising from y0 at x0 to y1 at x1, facing up.
    void AddSlope(float x0, float x1, float z0, float z1, float y0, float y1) {
        const float a[3] = {x0, y0, z0}, b[3] = {x0, y0, z1}, c[3] = {x1, y1, z1}, d[3] = {x1, y1, z0};
        AddQuad(a, b, c, d);
    }
    void AddFloor(float x0, float x1, float z0, float z1, float y) { AddSlope(x0, x1, z0, z1, y, y); }
    // A wall along x = x0 from z0 to z1 between heights y0 and y1.
    void AddWallX(float x0, float z0, float z1, float y0, float y1) {
        const float a[3] = {x0, y0, z0}, b[3] = {x0, y1, z0}, c[3] = {x0, y1, z1}, d[3] = {x0, y0, z1};
        AddQuad(a, b, c, d);
    }
    void AddWallZ(float z0, float x0, float x1, float y0, float y1) {
        const float a[3] = {x0, y0, z0}, b[3] = {x1, y0, z0}, c[3] = {x1, y1, z0}, d[3] = {x0, y1, z0};
        AddQuad(a, b, c, d);
    }
    // A closed box: its top and four sides.
    void AddBox(float x0, float x1, float z0, float z1, float y0, float y1) {
        AddFloor(x0, x1, z0, z1, y1);
        AddWallX(x0, z0, z1, y0, y1);
        AddWallX(x1, z0, z1, y0, y1);
        AddWallZ(z0, x0, x1, y0, y1);
        AddWallZ(z1, x0, x1, y0, y1);
    }
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
    // The scene as OBJ text: a "v" row per vertex, an "f" row per triangle (from 1).
    std::string ObjText() const {
        std::string out;
        char row[96];
        for (size_t i = 0; i + 2 < verts.size(); i += 3) {
            std::snprintf(row, sizeof(row), "v %.9g %.9g %.9g\n", verts[i], verts[i + 1], verts[i + 2]);
            out += row;
        }
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            std::snprintf(row, sizeof(row), "f %d %d %d\n", tris[i] + 1, tris[i + 1] + 1, tris[i + 2] + 1);
            out += row;
        }
        return out;
    }
    void Bounds(float* bmin, float* bmax) const {
        SRCCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);
    }
};

// The tile build configuration derived from the settings, as the driver derives it.
struct STileConfig {
    explicit STileConfig(const SBuildSettings& s)
        : cs(s.cellSize),
          ch(s.cellHeight),
          tileSize(s.tileSize),
          walkableHeight(static_cast<int>(std::ceil(s.agentHeight / s.cellHeight))),
          walkableClimb(static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight))),
          walkableRadius(static_cast<int>(std::ceil(s.agentRadius / s.cellSize))),
          borderSize(walkableRadius + 3),
          size(tileSize + 2 * borderSize),
          maxEdgeLen(static_cast<int>(s.edgeMaxLen / s.cellSize)),
          minRegionArea(static_cast<int>(s.regionMinSize * s.regionMinSize)),
          mergeRegionArea(static_cast<int>(s.regionMergeSize * s.regionMergeSize)),
          detailSampleDist(s.detailSampleDist < 0.9f ? 0 : s.cellSize * s.detailSampleDist),
          detailSampleMaxError(s.cellHeight * s.detailSampleMaxError) {}
    float cs, ch;
    int tileSize, walkableHeight, walkableClimb, walkableRadius, borderSize, size, maxEdgeLen;
    int minRegionArea, mergeRegionArea;
    float detailSampleDist, detailSampleMaxError;
};

// Tile columns and rows over the box.
inline void TileGrid(const float* bmin, const float* bmax, const SBuildSettings& s, int& tw, int& th) {
    int gw = 0, gh = 0;
    SRCCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    tw = (gw + s.tileSize - 1) / s.tileSize;
    th = (gh + s.tileSize - 1) / s.tileSize;
}

// Runs every stage for tile (tx, ty) of the scene's box; the tile's block, or null when a
// stage refuses or the tile holds no contour.
inline std::unique_ptr<unsigned char[]> BuildTile(const SScene& scene, const SBuildSettings& s, int tx,
                                                  int ty, int& dataSize) {
    const STileConfig cfg(s);
    float gmin[3], gmax[3];
    scene.Bounds(gmin, gmax);
    const float side = cfg.tileSize * cfg.cs;
    const float tmin[3] = {gmin[0] + tx * side, gmin[1], gmin[2] + ty * side};
    const float tmax[3] = {gmin[0] + (tx + 1) * side, gmax[1], gmin[2] + (ty + 1) * side};
    const float widen = cfg.borderSize * cfg.cs;
    const float bmin[3] = {tmin[0] - widen, tmin[1], tmin[2] - widen};
    const float bmax[3] = {tmax[0] + widen, tmax[1], tmax[2] + widen};

    SRCHeightfield solid;
    if (!SRCCreateHeightfield(solid, cfg.size, cfg.size, bmin, bmax, cfg.cs, cfg.ch)) return nullptr;
    const int nv = static_cast<int>(scene.verts.size() / 3), nt = scene.TriangleCount();
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    SRCMarkWalkableTriangles(s.agentMaxSlope, scene.verts.data(), nv, scene.tris.data(), nt, areas.data());
    SRCRasterizeTriangles(scene.verts.data(), nv, scene.tris.data(), areas.data(), nt, solid,
                          scene.flags.data(), cfg.walkableClimb);
    SRCFilterLowHangingWalkableObstacles(cfg.walkableClimb, solid);
    SRCFilterLedgeSpans(cfg.walkableHeight, cfg.walkableClimb, solid);
    SRCFilterWalkableLowHeightSpans(cfg.walkableHeight, solid);

    SRCCompactHeightfield chf;
    if (!SRCBuildCompactHeightfield(cfg.walkableHeight, cfg.walkableClimb, 1, solid, chf)) return nullptr;
    if (!SRCErodeArea(kSRCWalkableArea, cfg.walkableRadius, chf)) return nullptr;
    if (!SRCBuildDistanceField(chf)) return nullptr;
    const bool regions =
        s.monotone ? SRCBuildRegionsMonotone(chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)
                   : SRCBuildRegions(chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) return nullptr;
    SRCContourSet cset;
    if (!SRCBuildContours(chf, s.edgeMaxError, cfg.maxEdgeLen, cset) || cset.nconts == 0) return nullptr;
    SRCPolyMesh pmesh;
    if (!SRCBuildPolyMesh(cset, s.vertsPerPoly, pmesh)) return nullptr;
    SRCPolyMeshDetail dmesh;
    if (!SRCBuildPolyMeshDetail(pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, dmesh))
        return nullptr;
    if (s.vertsPerPoly > kDTMaxVertsPerPoly) return nullptr;

    std::vector<uint8_t> polyAreas;
    SDTNavMeshCreateParams params;
    if (!SDTTileParamsOf(pmesh, dmesh, cfg.borderSize, tx, ty, tmin, tmax, polyAreas, params)) return nullptr;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.tileSize = cfg.tileSize;
    unsigned char* data = nullptr;
    if (!SDTCreateNavMeshData(&params, &data, &dataSize)) return nullptr;
    return std::unique_ptr<unsigned char[]>(data);
}

inline int32_t Log2Ceil(uint32_t v) {
    int32_t r = 0;
    while ((1u << r) < v) ++r;
    return r;
}

// The runtime mesh parameters of the scene's box, as the driver fills them but for the
// tile pool.
inline SDTNavMeshParams MeshParams(const float* bmin, const float* bmax, const SBuildSettings& s) {
    SDTNavMeshParams p{};
    VcopyFtoI(p.bmin, bmin);
    VcopyFtoI(p.bmax, bmax);
    p.tileWidth = p.tileHeight = FtoI(s.tileSize * s.cellSize);
    p.tileShift = std::min(Log2Ceil(static_cast<uint32_t>(s.tileSize)), 10);
    p.cellShift = std::min(Log2Ceil(static_cast<uint32_t>(FtoI(s.cellSize))), 10);
    int tw = 0, th = 0;
    TileGrid(bmin, bmax, s, tw, th);
    // One slot more than the tiles: the runtime's references of the last slot of a full
    // power-of-two pool carry into the salt and lead nowhere.
    const int32_t bits = std::min(Log2Ceil(static_cast<uint32_t>(tw * th + 1)), 18);
    p.maxTiles = 1 << bits;
    p.maxPolys = 1 << (22 - bits);
    p.maxNodes = 16384;
    p.maxCubes = 1;
    p.cubeSize = 512;
    p.brickSize = 32;
    p.cubeBrickShift = 4;
    p.brickShift = 5;
    return p;
}

// Builds every tile of the scene into mesh (which takes each block); the number added.
inline int BuildMesh(const SScene& scene, const SBuildSettings& s, SDTNavMesh& mesh) {
    float bmin[3], bmax[3];
    scene.Bounds(bmin, bmax);
    const SDTNavMeshParams params = MeshParams(bmin, bmax, s);
    if (!mesh.Init(&params)) return 0;
    int tw = 0, th = 0, added = 0;
    TileGrid(bmin, bmax, s, tw, th);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            int size = 0;
            std::unique_ptr<unsigned char[]> data = BuildTile(scene, s, tx, ty, size);
            if (!data) continue;
            if (mesh.AddTile(data.get(), size, kNavTileFreeData, 0)) {
                data.release();
                ++added;
            }
        }
    }
    return added;
}

}  // namespace navbuildtest
