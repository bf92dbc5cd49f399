// Drawing the editor objects of the input geometry: convex volumes, off-mesh links,
// find-path points and link triangles, in real-world floats.
#include "navbuild/zor_navdebugdraw.h"
#include "navbuild/zor_navdtdebugdraw.h"
#include "navbuild/zor_navinputgeom.h"

namespace {

// Turns the stored editor objects into coloured triangles, lines and points for a debug-draw sink.
// Each drawing method returns at once on a null sink and otherwise sends its vertices between
// Begin and End, so their number must fit the primitive: threes for triangles, twos for lines. The
// methods only read the object's lists and do not depend on one another's order.
constexpr float kPointLift = 0.1f;
constexpr float kLinkPost = 0.2f;
constexpr float kLinkCircleLift = 0.1f;
constexpr float kArcHeight = 0.25f;
constexpr float kArrowSize = 0.6f;
constexpr unsigned int kLinkEndColour = 0x40000000u;
constexpr unsigned int kLinkArcColour = 0xC0C00080u;
constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr float kBallRadius = 1.0f;
constexpr float kBallLift = 0.4f;

}  // namespace

void SInputGeom::DrawConvexVolumes(SDUDebugDraw* dd, unsigned int) const {
    if (!dd) return;
    // Paired with DepthMask(1) at the end; a return added in between would leave the mask off for
    // later drawing.
    dd->DepthMask(0);
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    for (int i = 0; i < m_VolumeCount; ++i) {
        const SConvexVolume& v = m_Volumes[i];
        const unsigned int c = SDUDebugDrawGetDrawColor(static_cast<unsigned int>(v.area));
        const unsigned int dark = SDUDarkenCol(c);
        // k trails j by one corner and starts at the last, which closes the outline: 4 corners
        // give the pairs 3-0, 0-1, 1-2 and 2-3.
        for (int j = 0, k = v.nverts - 1; j < v.nverts; k = j++) {
            const float* vj = &v.verts[j * 3];
            const float* vk = &v.verts[k * 3];
            // The top is a fan from corner 0, which fills the outline only when it is convex. The
            // two pairs touching corner 0 give triangles without area, so 4 corners send 4 top
            // triangles and 2 of them show.
            dd->Vertex(v.verts[0], v.hmax, v.verts[2], c);
            dd->Vertex(vj[0], v.hmax, vj[2], c);
            dd->Vertex(vk[0], v.hmax, vk[2], c);
            // The wall under edge k-j is a quad cut along the diagonal from k's bottom to j's top.
            dd->Vertex(vk[0], v.hmin, vk[2], dark);
            dd->Vertex(vk[0], v.hmax, vk[2], c);
            dd->Vertex(vj[0], v.hmax, vj[2], c);
            dd->Vertex(vk[0], v.hmin, vk[2], dark);
            dd->Vertex(vj[0], v.hmax, vj[2], c);
            dd->Vertex(vj[0], v.hmin, vj[2], dark);
        }
    }
    dd->End();
    dd->Begin(SDU_DRAW_LINES, 2.0f);
    for (int i = 0; i < m_VolumeCount; ++i) {
        const SConvexVolume& v = m_Volumes[i];
        const unsigned int c = SDUIntToCol(v.area, 220);
        const unsigned int dark = SDUDarkenCol(c);
        for (int j = 0, k = v.nverts - 1; j < v.nverts; k = j++) {
            const float* vj = &v.verts[j * 3];
            const float* vk = &v.verts[k * 3];
            // Each pair adds its bottom edge, its top edge and the upright at k. Since k visits
            // each corner once, no upright repeats: 4 corners give 12 lines.
            dd->Vertex(vk[0], v.hmin, vk[2], dark);
            dd->Vertex(vj[0], v.hmin, vj[2], dark);
            dd->Vertex(vk[0], v.hmax, vk[2], c);
            dd->Vertex(vj[0], v.hmax, vj[2], c);
            dd->Vertex(vk[0], v.hmin, vk[2], dark);
            dd->Vertex(vk[0], v.hmax, vk[2], c);
        }
    }
    dd->End();
    dd->Begin(SDU_DRAW_POINTS, 3.0f);
    for (int i = 0; i < m_VolumeCount; ++i) {
        const SConvexVolume& v = m_Volumes[i];
        const unsigned int c = SDUDarkenCol(SDUIntToCol(v.area, 255));
        for (int j = 0; j < v.nverts; ++j) {
            const float* p = &v.verts[j * 3];
            // The faces and edges flatten the outline to hmin and hmax; this point alone shows the
            // corner's own stored height.
            dd->Vertex(p[0], p[1] + kPointLift, p[2], c);
            dd->Vertex(p[0], v.hmin, p[2], c);
            dd->Vertex(p[0], v.hmax, p[2], c);
        }
    }
    dd->End();
    dd->DepthMask(1);
}

void SInputGeom::DrawOffMeshConnections(SDUDebugDraw* dd, unsigned int) const {
    if (!dd) return;
    dd->DepthMask(0);
    dd->Begin(SDU_DRAW_LINES, 2.0f);
    for (int i = 0; i < m_OffMeshConCount; ++i) {
        const float* v = &m_OffMeshConVerts[i * 6];
        const float r = m_OffMeshConRads[i];
        // e is the offset of an end within the link's six floats: 0 for the first, 3 for the
        // second.
        for (int e = 0; e < 6; e += 3) {
            dd->Vertex(v[e], v[e + 1], v[e + 2], kLinkEndColour);
            dd->Vertex(v[e], v[e + 1] + kLinkPost, v[e + 2], kLinkEndColour);
        }
        SDUAppendCircle(dd, v[0], v[1] + kLinkCircleLift, v[2], r, kLinkEndColour);
        SDUAppendCircle(dd, v[3], v[4] + kLinkCircleLift, v[5], r, kLinkEndColour);
        // Bit 0 of the direction gives the first end an arrowhead too; without it that size is 0.
        SDUAppendArc(dd, v[0], v[1], v[2], v[3], v[4], v[5], kArcHeight,
                     (m_OffMeshConDirs[i] & 1) ? kArrowSize : 0.0f, kArrowSize, kLinkArcColour);
    }
    dd->End();
    dd->DepthMask(1);
}

void SInputGeom::DrawFindPathPoint(SDUDebugDraw* dd) const {
    if (!dd) return;
    dd->Begin(SDU_DRAW_LINES, 2.0f);
    for (const SFindPathPoint& p : m_FindPathPoints) {
        const float at[3] = {p.pos[0], p.pos[1] + kBallLift, p.pos[2]};
        SDUAppendBall(dd, at, kBallRadius, SDUDebugDrawGetDrawColor(p.value));
    }
    dd->End();
}

void SInputGeom::DrawLinkTriangle(SDUDebugDraw* dd) const {
    if (!dd) return;
    dd->DepthMask(0);
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    for (const STriangles& t : m_LinkTris) {
        const unsigned int c = SDUDebugDrawGetDrawColor(t.flag);
        dd->Vertex(t.a, c);
        dd->Vertex(t.b, c);
        dd->Vertex(t.c, c);
    }
    dd->End();
    dd->Begin(SDU_DRAW_LINES, 2.0f);
    for (const STriangles& t : m_LinkTris) {
        const unsigned int c = SDUDebugDrawGetDrawColor(t.flag);
        dd->Vertex(t.a, kWhite);
        dd->Vertex(t.b, kWhite);
        dd->Vertex(t.b, kWhite);
        dd->Vertex(t.c, kWhite);
        // Edge a-c keeps the flag's colour, so b can be told as the corner where the two white
        // edges meet.
        dd->Vertex(t.a, c);
        dd->Vertex(t.c, c);
    }
    dd->End();
    dd->DepthMask(1);
}
