// Drawing a navigation mesh through SDUDebugDraw: the detail triangles, inner and outer
// polygon edges, off-mesh connections and vertices of the tiles near a point, the bricks of
// the cubes near it, the bounding-volume trees, the accurate triangles, the polygons a path
// table serves, one highlighted polygon, the bricks of the dynamic collision objects and a
// source collision mesh of the editor. The mesh is only read; the functions run on the
// editor's thread.
#pragma once

#include <cstdint>
#include <string>

#include "navbuild/zor_navdebugdraw.h"

class SDTNavMesh;
class SDTNodePool;
class SNavEditorHelper;
struct SDTMeshTile;

// Draw option bits of SDUDebugDrawNavMesh and SDUDebugDrawNavMeshBVTree.
constexpr unsigned int kNavDrawTiles = 2;
constexpr unsigned int kNavDrawBricks = 4;
constexpr unsigned int kNavDrawBVTree = 16;
// Mesh option bits.
constexpr uint8_t kNavDrawClosedList = 1;
constexpr uint8_t kNavDrawOffMeshCons = 2;

// Cubes farther than this from the centre (real-world units) are never drawn.
constexpr float kNavDrawCubeRange = 30.0f;

// The colour of brick flags: the lowest set bit decides.
unsigned int SDUDebugDrawGetDrawColor(unsigned int flag);

// Tiles whose centre lies nearer than range to centre on the ground plane, and the bricks
// sharing a bit with brickMask of the cubes nearer than range (and 30 real-world units) in
// space; centre and range are navigation floats. Mesh option kNavDrawClosedList highlights
// the polygons in the closed list of closed, the node pool of the caller's last search (the
// mesh's searches run on their caller's pool); none highlights nothing.
void SDUDebugDrawNavMesh(SDUDebugDraw* dd, const SDTNavMesh* mesh, uint8_t meshOptions,
                         unsigned int drawOptions, unsigned int brickMask, const float* centre, float range,
                         const SDTNodePool* closed = nullptr);
// The inner edges (inner not 0: colours by neighbour, col unused) or the outer edges (in
// col) of the ground polygons of tile, traced along the detail mesh. Returns, in inner
// mode, how many tile-border edges have a link.
int drawPolyBoundaries(SDUDebugDraw* dd, const SDTMeshTile* tile, unsigned int col, float lineWidth,
                       unsigned int inner);
// The squared ground-plane distance from pt to the line through p and q (to p when they meet).
float distancePtLine2d(const float* pt, const float* p, const float* q);
// One polygon or off-mesh connection in col with alpha 0x40; nothing for an unknown reference.
void SDUDebugDrawNavMeshPoly(SDUDebugDraw* dd, const SDTNavMesh* mesh, unsigned int ref, unsigned int col);
// The leaves of every tile's bounding-volume tree, when drawOptions has kNavDrawBVTree.
void SDUDebugDrawNavMeshBVTree(SDUDebugDraw* dd, const SDTNavMesh* mesh, unsigned int drawOptions);
// Every accurate triangle; centre must be given but is not otherwise used.
void SDUDebugDrawAccTri(SDUDebugDraw* dd, const SDTNavMesh* mesh, const float* centre);
// The polygons the path table of pathFlag serves, each in a batch of its own.
void SDUDebugDrawPathPoly(SDUDebugDraw* dd, const SDTNavMesh* mesh, unsigned int pathFlag);
// The bricks whose flags meet mask of the registered dynamic collision objects called name.
void SDUDebugDrawNavDCollision(SDUDebugDraw* dd, std::string name, unsigned int mask);
// The triangles of the helper's source collision meshes called name, unscaled.
void SDUDebugDrawNavCollisionMesh(SDUDebugDraw* dd, SNavEditorHelper* helper, std::string name);
