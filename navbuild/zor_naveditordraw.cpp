// The editor engine's drawing pass: what the builder holds, as coloured vertices in the
// recorder's three lists, copied out for the host.
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navdtdebugdraw.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navinputgeom.h"
#include "navbuild/zor_navrcdebugdraw.h"

namespace {

// The whole drawOptions word is also handed to the mesh and tree drawing, so a new bit here must
// not collide with one read there.
constexpr unsigned int kDrawInputTris = 1;
constexpr unsigned int kDrawTileGrid = 8;
constexpr unsigned int kDrawVolumes = 32;
constexpr unsigned int kDrawLinkTris = 64;
constexpr unsigned int kDrawAccurateTris = 0x80;
constexpr unsigned int kDrawPathPolys = 0x100;
constexpr unsigned int kGridColour = 0x4000ffffu;
constexpr unsigned int kGeomBoxColour = 0x80ffffffu;

void DrawBox(SDUDebugDraw* dd, const float* box, unsigned int col, float width) {
    SDUDebugDrawBoxWire(dd, box[0], box[1], box[2], box[3], box[4], box[5], col, width);
}

}  // namespace

// Without geometry or its mesh the pass returns at once and leaves the caller's three vectors as
// they were. The order of the calls below is the order in which primitives reach the recorder. The
// pass itself has no step that empties the recorder first.
void SNavEditorHelper::GetDrawVertex(std::vector<SNavDBVertex>& points, std::vector<SNavDBVertex>& lines,
                                     std::vector<std::vector<SNavDBVertex>>& chunks, unsigned int drawOptions,
                                     unsigned int mask, const float* centre, float range) {
    if (!m_Geom || !m_Geom->GetMesh()) return;
    SDUDebugDraw* dd = &m_DD;
    const SRCMeshLoaderObj& mesh = *m_Geom->GetMesh();
    if (drawOptions & kDrawInputTris)
        SDUDebugDrawTriMesh(dd, mesh.getVerts(), mesh.getVertCount(), mesh.getTris(), mesh.getNormals(),
                            mesh.getTriCount(), nullptr);
    m_Geom->DrawOffMeshConnections(dd, 0);
    m_Geom->DrawFindPathPoint(dd);
    const float* gmin = m_Geom->GetMeshBoundsMin();
    const float* gmax = m_Geom->GetMeshBoundsMax();
    if (drawOptions & kDrawTileGrid) {
        int tw = 0, th = 0;
        TileGrid(tw, th);
        SDUDebugDrawGridXZ(dd, gmin[0], gmin[1], gmin[2], tw, th, TileSide(), kGridColour, 1.0f);
    }
    // The two highlight boxes are drawn whatever the options say. They start as zeros, so until a
    // tile or cube is highlighted they collapse to a point at the origin.
    DrawBox(dd, m_TileBox, m_TileColour, 2.0f);
    DrawBox(dd, m_CubeBox, m_CubeColour, 2.0f);
    const float geomBox[6] = {gmin[0], gmin[1], gmin[2], gmax[0], gmax[1], gmax[2]};
    DrawBox(dd, geomBox, kGeomBoxColour, 1.0f);
    if (drawOptions & kDrawAccurateTris) {
        // A box holds its low corner in 0 to 2 and its high corner in 3 to 5, so a cube from 0 to
        // 5.12 on x has its centre at 2.56.
        const float cubeCentre[3] = {(m_CubeBox[0] + m_CubeBox[3]) * 0.5f,
                                     (m_CubeBox[1] + m_CubeBox[4]) * 0.5f,
                                     (m_CubeBox[2] + m_CubeBox[5]) * 0.5f};
        SDUDebugDrawAccTri(dd, m_NavMesh, cubeCentre);
    }
    if (m_NavMesh) {
        // The node pool may be null here even with a mesh, because MakeSearchPools leaves it empty
        // when the node count is unusable.
        SDUDebugDrawNavMesh(dd, m_NavMesh, m_NavMeshDrawFlags, drawOptions, mask, centre, range,
                            m_NodePool.get());
        SDUDebugDrawNavMeshBVTree(dd, m_NavMesh, drawOptions);
    }
    if (drawOptions & kDrawVolumes) m_Geom->DrawConvexVolumes(dd, 0);
    if (drawOptions & kDrawLinkTris) m_Geom->DrawLinkTriangle(dd);
    if (drawOptions & kDrawPathPolys) SDUDebugDrawPathPoly(dd, m_NavMesh, mask);
    // Assignment replaces whatever the caller's vectors held before.
    points = m_DD.GetPoints();
    lines = m_DD.GetLines();
    chunks = m_DD.GetTriChunks();
}
