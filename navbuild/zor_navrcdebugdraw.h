// The drawings of the build stages (real-world floats through an SDUDebugDraw): the input
// triangles shaded by their normals, the solid and walkable spans of a heightfield, the
// compact heightfield by area, region and distance, contours with their region links, the
// polygon mesh and the detail mesh. The editor's drawing pass shows the input triangles;
// the others draw the intermediate results a tile build keeps.
#pragma once

struct SRCHeightfield;
struct SRCCompactHeightfield;
struct SRCContour;
struct SRCContourSet;
struct SRCPolyMesh;
struct SRCPolyMeshDetail;
class SDUDebugDraw;

// Grey by the normal; with flags, a triangle whose flag byte is 0 is marked.
void SDUDebugDrawTriMesh(SDUDebugDraw* dd, const float* verts, int nverts, const int* tris,
                         const float* normals, int ntris, const unsigned char* flags);
// Marked where the normal is steeper than walkableSlopeAngle degrees.
void SDUDebugDrawTriMeshSlope(SDUDebugDraw* dd, const float* verts, int nverts, const int* tris,
                              const float* normals, int ntris, float walkableSlopeAngle);
void SDUDebugDrawHeightfieldSolid(SDUDebugDraw* dd, const SRCHeightfield& hf);
void SDUDebugDrawHeightfieldWalkable(SDUDebugDraw* dd, const SRCHeightfield& hf);
void SDUDebugDrawCompactHeightfieldSolid(SDUDebugDraw* dd, const SRCCompactHeightfield& chf);
void SDUDebugDrawCompactHeightfieldRegions(SDUDebugDraw* dd, const SRCCompactHeightfield& chf);
void SDUDebugDrawCompactHeightfieldDistance(SDUDebugDraw* dd, const SRCCompactHeightfield& chf);
void SDUDebugDrawRegionConnections(SDUDebugDraw* dd, const SRCContourSet& cset, float alpha);
void SDUDebugDrawContours(SDUDebugDraw* dd, const SRCContourSet& cset, float alpha);
void SDUDebugDrawRawContours(SDUDebugDraw* dd, const SRCContourSet& cset, float alpha);
void SDUDebugDrawPolyMesh(SDUDebugDraw* dd, const SRCPolyMesh& mesh);
void SDUDebugDrawPolyMeshDetail(SDUDebugDraw* dd, const SRCPolyMeshDetail& dmesh);
// The average of the contour's simplified vertices, raised by 4 cell heights, into centre.
void getContourCenter(const SRCContour* cont, const float* orig, float cs, float ch, float* centre);
