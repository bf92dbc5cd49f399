/*
 * Turns the data of the voxel, contour and mesh stages into coloured quads, triangles, lines and
 * points sent to a debug draw object. The drawing functions do nothing when that object is null,
 * and they put each batch of one primitive kind between its own Begin and End, so batches follow
 * one another and never nest. Grid data becomes world positions as bmin plus cells times cs, or
 * times ch for heights, often raised a little to stay clear of the surface below. Small templates
 * walk the spans and take height or colour as a callable. Nothing is kept between calls and the
 * stage data is only read.
 */
#include "navbuild/zor_navrcdebugdraw.h"

#include <cstdint>

#include "nav/zor_navgeom.h"
#include "navbuild/zor_navdebugdraw.h"
#include "navbuild/zor_navrcarea.h"
#include "navbuild/zor_navrccontour.h"
#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navrcmesh.h"
#include "navbuild/zor_navrcmeshdetail.h"

namespace {

// The top byte of a colour is its alpha: 0x40 is 64 of 255, about a quarter opaque.
constexpr unsigned int kWalkableColour = 0x4000c0ffu;
constexpr unsigned int kNullColour = 0x40000000u;
constexpr unsigned int kInnerEdgeColour = 0x20003040u;
constexpr unsigned int kBoundaryColour = 0xdc003040u;
constexpr unsigned int kPolyVertColour = 0xdc000000u;
constexpr unsigned int kDetailColour = 0x40000000u;
constexpr unsigned int kLinkArcColour = 0xc4000000u;
// Fills the unused vertex slots of a short polygon and also marks an edge without a neighbour.
constexpr uint16_t kNoIndex = 0xFFFF;
// In world units, not cells. It lifts edges and points above the faces, which are drawn with a
// lift of 0.
constexpr float kPolyLift = 0.1f;
constexpr float kArcHeight = 0.25f;
constexpr float kArrowSize = 0.6f;
// Must stay equal to the border-vertex bit that the contour builder puts into a vertex's fourth
// int.
constexpr unsigned int kBorderVertex = 0x10000;
constexpr unsigned int kNeighbourMask = 0xFFFF;

unsigned int Grey(unsigned int a) {
    return 0xff000000u | a << 16 | a << 8 | a;
}

// The marked colour of shade a: a in lane 2, a / 4 in lane 1, a / 16 in lane 0.
unsigned int Marked(unsigned int a) {
    // A shade of 160 gives 160, 40 and 10 in the three lanes.
    return 0xff000000u | a << 16 | (a / 4) << 8 | (a / 16);
}

unsigned int Shade(const float* n, float scale) {
    // Only the x and y parts of the normal count. For a unit normal the sum stays between about
    // 0.6 and 3.4, so a scale up to 255 fits a byte. A triangle facing straight up gives 3 * 150 /
    // 4 = 112 at scale 150 and 191 at scale 255.
    return static_cast<unsigned int>(static_cast<int>((n[0] + 2.0f + n[1]) * scale * 0.25f)) & 0xff;
}

void TriVerts(SDUDebugDraw* dd, const float* verts, const int* t, unsigned int col) {
    for (int k = 0; k < 3; ++k) dd->Vertex(&verts[t[k] * 3], col);
}

unsigned int AreaColour(unsigned int area) {
    if (area == kSRCWalkableArea) return kWalkableColour;
    if (area == kSRCNullArea) return kNullColour;
    // Other areas get a colour derived from their id, fully opaque.
    return SDUIntToCol(static_cast<int>(area), 255);
}

// Boxes of every span of the heightfield, faces coloured by pick(span area).
template <typename Pick>
void DrawSpans(SDUDebugDraw* dd, const SRCHeightfield& hf, Pick&& pick) {
    // pick must return a pointer to six face colours that stay valid until the box is appended;
    // the callers here pass arrays on their own stack.
    const float* o = hf.bmin;
    dd->Begin(SDU_DRAW_QUADS, 1.0f);
    for (int z = 0; z < hf.height; ++z) {
        for (int x = 0; x < hf.width; ++x) {
            const float fx = o[0] + x * hf.cs, fz = o[2] + z * hf.cs;
            // A column is a linked list of spans and may be empty. Both ends of a span are in cell
            // heights above bmin.
            for (const SRCSpan* s = hf.spans[x + z * hf.width]; s; s = s->next) {
                SDUAppendBox(dd, fx, o[1] + s->smin * hf.ch, fz, fx + hf.cs, o[1] + s->smax * hf.ch,
                             fz + hf.cs, pick(s->area));
            }
        }
    }
    dd->End();
}

// A horizontal quad over every compact span at height(span), coloured by colour(span index).
template <typename Height, typename Colour>
void DrawCompactSpans(SDUDebugDraw* dd, const SRCCompactHeightfield& chf, Height&& height, Colour&& colour) {
    const float cs = chf.cs;
    dd->Begin(SDU_DRAW_QUADS, 1.0f);
    // y is the grid row here and maps to world z; the height comes from the span.
    for (int y = 0; y < chf.height; ++y) {
        for (int x = 0; x < chf.width; ++x) {
            const float fx = chf.bmin[0] + x * cs, fz = chf.bmin[2] + y * cs;
            const SRCCompactCell& c = chf.cells[x + y * chf.width];
            for (uint32_t i = c.index, n = c.index + c.count; i < n; ++i) {
                const float fy = chf.bmin[1] + height(chf.spans[i]) * chf.ch;
                // Asked once per span, so the four corners share one colour.
                const unsigned int col = colour(i);
                dd->Vertex(fx, fy, fz, col);
                dd->Vertex(fx, fy, fz + cs, col);
                dd->Vertex(fx + cs, fy, fz + cs, col);
                dd->Vertex(fx + cs, fy, fz, col);
            }
        }
    }
    dd->End();
}

void ContourVertex(const SRCContourSet& cset, const int* v, int contour, float* out) {
    out[0] = cset.bmin[0] + v[0] * cset.cs;
    // One cell above the floor, and one more for contours with an odd index: height 5 is drawn at
    // 6 for contour 2 and at 7 for contour 3. Two rings along a shared border are thus drawn apart
    // when one index is odd and the other even.
    out[1] = cset.bmin[1] + (v[1] + 1 + (contour & 1)) * cset.ch;
    out[2] = cset.bmin[2] + v[2] * cset.cs;
}

// Rings (raw or simplified) of every contour, then their vertices.
void DrawRings(SDUDebugDraw* dd, const SRCContourSet& cset, float alpha, bool raw, float width,
               float pointSize) {
    // alpha is expected as 0 to 1 and becomes 0 to 255.
    const int a = static_cast<int>(alpha * 255.0f);
    dd->Begin(SDU_DRAW_LINES, width);
    for (int i = 0; i < cset.nconts; ++i) {
        const SRCContour& c = cset.conts[i];
        const int* verts = raw ? c.rverts : c.verts;
        const int n = raw ? c.nrverts : c.nverts;
        // A hole merged into its outline has no simplified vertices and a null ring, so reading
        // its first vertex must be avoided.
        if (n == 0) continue;
        const unsigned int col = SDUIntToCol(c.reg, a);
        float p[3];
        ContourVertex(cset, &verts[0], i, p);
        dd->Vertex(p, col);
        // A line list needs both ends of each line, so inner vertices are sent twice and the first
        // one closes the ring: A, B, C goes out as A B, B C, C A.
        for (int j = 1; j < n; ++j) {
            ContourVertex(cset, &verts[j * 4], i, p);
            dd->Vertex(p, col);
            dd->Vertex(p, col);
        }
        ContourVertex(cset, &verts[0], i, p);
        dd->Vertex(p, col);
    }
    dd->End();
    dd->Begin(SDU_DRAW_POINTS, pointSize);
    for (int i = 0; i < cset.nconts; ++i) {
        const SRCContour& c = cset.conts[i];
        const int* verts = raw ? c.rverts : c.verts;
        const int n = raw ? c.nrverts : c.nverts;
        const unsigned int col = SDUDarkenCol(SDUIntToCol(c.reg, a));
        for (int j = 0; j < n; ++j) {
            const int* v = &verts[j * 4];
            float p[3];
            ContourVertex(cset, v, i, p);
            // Vertices with the border flag are drawn white and two cell heights higher, which
            // sets them off from the ring's darkened colour.
            if (static_cast<unsigned int>(v[3]) & kBorderVertex) {
                p[1] += cset.ch * 2.0f;
                dd->Vertex(p, static_cast<unsigned int>(a & 0xff) << 24 | 0xffffffu);
            } else {
                dd->Vertex(p, col);
            }
        }
    }
    dd->End();
}

void PolyVertex(const SRCPolyMesh& m, uint16_t i, float lift, float* out) {
    const uint16_t* v = &m.verts[i * 3];
    out[0] = m.bmin[0] + v[0] * m.cs;
    // The stored height is in cells and is raised by one cell height; lift is added on top in
    // world units.
    out[1] = m.bmin[1] + (v[1] + 1) * m.ch + lift;
    out[2] = m.bmin[2] + v[2] * m.cs;
}

// The edges of every polygon whose neighbour slot is (boundary) or is not 0xFFFF.
void DrawPolyEdges(SDUDebugDraw* dd, const SRCPolyMesh& m, bool boundary, unsigned int col, float width) {
    const int nvp = m.nvp;
    dd->Begin(SDU_DRAW_LINES, width);
    for (int i = 0; i < m.npolys; ++i) {
        // A polygon takes nvp * 2 slots: first its vertex indices, then for each edge its
        // neighbour.
        const uint16_t* p = &m.polys[i * nvp * 2];
        for (int j = 0; j < nvp; ++j) {
            if (p[j] == kNoIndex) break;
            // An edge shared by two polygons is listed in both and so drawn twice in the inner
            // pass.
            if ((p[nvp + j] == kNoIndex) != boundary) continue;
            // The last used vertex connects back to the first. With nvp = 6 and a triangle, slot 3
            // is empty, so edge 2 runs from vertex 2 to vertex 0.
            const int nj = (j + 1 >= nvp || p[j + 1] == kNoIndex) ? 0 : j + 1;
            float a[3], b[3];
            PolyVertex(m, p[j], kPolyLift, a);
            PolyVertex(m, p[nj], kPolyLift, b);
            dd->Vertex(a, col);
            dd->Vertex(b, col);
        }
    }
    dd->End();
}

// The detail edges whose flags are (outline) or are not 0; inner ones once each.
void DrawDetailEdges(SDUDebugDraw* dd, const SRCPolyMeshDetail& d, bool outline, float width) {
    dd->Begin(SDU_DRAW_LINES, width);
    for (int i = 0; i < d.nmeshes; ++i) {
        // Four numbers per submesh: first vertex, vertex count, first triangle, triangle count.
        // The vertex indices in a triangle count from the submesh's first vertex.
        const uint16_t* m = &d.meshes[i * 4];
        const float* verts = &d.verts[m[0] * 3];
        const uint8_t* tris = &d.tris[m[2] * 4];
        for (int j = 0; j < m[3]; ++j) {
            const uint8_t* t = &tris[j * 4];
            for (int k = 0, kp = 2; k < 3; kp = k++) {
                // The fourth byte packs two bits per edge, with the edge starting at corner kp at
                // bit kp * 2. A value of 0x10 marks only the edge from corner 2 to corner 0 as
                // outline.
                const int ef = (t[3] >> (kp * 2)) & 0x3;
                if ((ef != 0) != outline) continue;
                // Two triangles of the same winding run along a shared edge in opposite
                // directions, so taking it only where the index rises draws it once.
                if (!outline && t[kp] >= t[k]) continue;
                dd->Vertex(&verts[t[kp] * 3], kDetailColour);
                dd->Vertex(&verts[t[k] * 3], kDetailColour);
            }
        }
    }
    dd->End();
}

}  // namespace

void SDUDebugDrawTriMesh(SDUDebugDraw* dd, const float* verts, int, const int* tris, const float* normals,
                         int ntris, const unsigned char* flags) {
    if (!dd || !verts || !tris || !normals) return;
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    for (int i = 0; i < ntris; ++i) {
        const unsigned int a = Shade(&normals[i * 3], 150.0f);
        // Without flags all triangles are grey. With them, a zero flag gives the marked colour.
        TriVerts(dd, verts, &tris[i * 3], !flags || flags[i] ? Grey(a) : Marked(a));
    }
    dd->End();
}

void SDUDebugDrawTriMeshSlope(SDUDebugDraw* dd, const float* verts, int, const int* tris,
                              const float* normals, int ntris, float walkableSlopeAngle) {
    if (!dd || !verts || !tris || !normals) return;
    // The y part of a unit normal is the cosine of the slope, so steeper means smaller. At 45
    // degrees the threshold is about 0.707: a 60 degree slope has 0.5 and is marked, flat ground
    // has 1 and is grey.
    const float threshold = SNavCos(walkableSlopeAngle / 180.0f * 3.14159265f);
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    for (int i = 0; i < ntris; ++i) {
        const float* n = &normals[i * 3];
        const unsigned int a = Shade(n, 255.0f);
        TriVerts(dd, verts, &tris[i * 3], n[1] < threshold ? Marked(a) : Grey(a));
    }
    dd->End();
}

void SDUDebugDrawHeightfieldSolid(SDUDebugDraw* dd, const SRCHeightfield& hf) {
    if (!dd) return;
    unsigned int fcol[6];
    SDUCalcBoxColors(fcol, 0xffffffffu, 0xffffffffu);
    DrawSpans(dd, hf, [&](unsigned int) { return fcol; });
}

void SDUDebugDrawHeightfieldWalkable(SDUDebugDraw* dd, const SRCHeightfield& hf) {
    if (!dd) return;
    unsigned int plain[6], walkable[6], marked[6];
    SDUCalcBoxColors(plain, 0xff403020u, 0xffd9d9d9u);
    SDUCalcBoxColors(walkable, 0xff4d8ca5u, 0xffd9d9d9u);
    SDUCalcBoxColors(marked, 0xff802666u, 0xffd9d9d9u);
    // Bit 2 is tested first, so an area with both low bits set takes the marked colours. An area
    // with neither is plain.
    DrawSpans(dd, hf, [&](unsigned int area) { return (area & 2) ? marked : (area & 1) ? walkable : plain; });
}

void SDUDebugDrawCompactHeightfieldSolid(SDUDebugDraw* dd, const SRCCompactHeightfield& chf) {
    if (!dd) return;
    // One cell above the floor, whereas the region view below draws at the floor height itself.
    DrawCompactSpans(
        dd, chf, [](const SRCCompactSpan& s) { return s.y + 1; },
        [&](uint32_t i) { return AreaColour(chf.areas[i]); });
}

void SDUDebugDrawCompactHeightfieldRegions(SDUDebugDraw* dd, const SRCCompactHeightfield& chf) {
    if (!dd) return;
    // Region 0 means the span belongs to no region and gets the faint null colour.
    DrawCompactSpans(
        dd, chf, [](const SRCCompactSpan& s) { return s.y; },
        [&](uint32_t i) { return chf.spans[i].reg ? SDUIntToCol(chf.spans[i].reg, 192) : kNullColour; });
}

void SDUDebugDrawCompactHeightfieldDistance(SDUDebugDraw* dd, const SRCCompactHeightfield& chf) {
    if (!dd || !chf.dist) return;
    // Maps the largest distance to full white: with a maximum of 51 the scale is 5, and a distance
    // of 10 gives grey 50. A maximum below 1 would divide by zero, so it uses 255 instead.
    const float scale = chf.maxDistance >= 1 ? 255.0f / chf.maxDistance : 255.0f;
    DrawCompactSpans(
        dd, chf, [](const SRCCompactSpan& s) { return s.y + 1; },
        [&](uint32_t i) { return Grey(static_cast<unsigned int>(chf.dist[i] * scale) & 0xff); });
}

void getContourCenter(const SRCContour* cont, const float* orig, float cs, float ch, float* centre) {
    // Averages the simplified vertices, which is not the centre of the area: corners crowded on
    // one side pull the point that way. The result lies 4 cell heights above the average floor. A
    // null or empty contour gives (0, 0, 0) without the grid origin.
    centre[0] = centre[1] = centre[2] = 0;
    if (!cont || cont->nverts == 0) return;
    for (int i = 0; i < cont->nverts; ++i) {
        const int* v = &cont->verts[i * 4];
        centre[0] += static_cast<float>(v[0]);
        centre[1] += static_cast<float>(v[1]);
        centre[2] += static_cast<float>(v[2]);
    }
    const float s = 1.0f / static_cast<float>(cont->nverts);
    centre[0] = orig[0] + centre[0] * s * cs;
    centre[1] = orig[1] + centre[1] * s * ch + 4.0f * ch;
    centre[2] = orig[2] + centre[2] * s * cs;
}

void SDUDebugDrawRegionConnections(SDUDebugDraw* dd, const SRCContourSet& cset, float alpha) {
    if (!dd) return;
    auto firstOf = [&](unsigned int reg) -> const SRCContour* {
        for (int i = 0; i < cset.nconts; ++i) {
            if (cset.conts[i].reg == reg) return &cset.conts[i];
        }
        return nullptr;
    };
    dd->Begin(SDU_DRAW_LINES, 2.0f);
    for (int i = 0; i < cset.nconts; ++i) {
        const SRCContour& c = cset.conts[i];
        float a[3];
        getContourCenter(&c, cset.bmin, cset.cs, cset.ch, a);
        for (int j = 0; j < c.nverts; ++j) {
            const unsigned int reg = static_cast<unsigned int>(c.verts[j * 4 + 3]) & kNeighbourMask;
            // 0 is a wall. Skipping lower ids draws a pair from one side only: regions 3 and 7 are
            // joined from 3's contour, once for each of its edges that faces 7.
            if (reg == 0 || reg < c.reg) continue;
            const SRCContour* other = firstOf(reg);
            // The region across may have no contour in the set, and then there is nothing to link
            // to.
            if (!other) continue;
            float b[3];
            getContourCenter(other, cset.bmin, cset.cs, cset.ch, b);
            SDUAppendArc(dd, a[0], a[1], a[2], b[0], b[1], b[2], kArcHeight, kArrowSize, kArrowSize,
                         kLinkArcColour);
        }
    }
    dd->End();
    // The remainder keeps the value within one byte for the colour function.
    const int alphaByte = static_cast<int>(alpha * 255.0f) % 256;
    dd->Begin(SDU_DRAW_POINTS, 7.0f);
    for (int i = 0; i < cset.nconts; ++i) {
        float p[3];
        getContourCenter(&cset.conts[i], cset.bmin, cset.cs, cset.ch, p);
        dd->Vertex(p, SDUDarkenCol(SDUIntToCol(cset.conts[i].reg, alphaByte)));
    }
    dd->End();
}

void SDUDebugDrawContours(SDUDebugDraw* dd, const SRCContourSet& cset, float alpha) {
    if (dd) DrawRings(dd, cset, alpha, false, 2.5f, 3.0f);
}

void SDUDebugDrawRawContours(SDUDebugDraw* dd, const SRCContourSet& cset, float alpha) {
    if (dd) DrawRings(dd, cset, alpha, true, 2.0f, 2.0f);
}

void SDUDebugDrawPolyMesh(SDUDebugDraw* dd, const SRCPolyMesh& m) {
    if (!dd) return;
    const int nvp = m.nvp;
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    // A fan needs at least three vertex slots; with a smaller nvp no faces are drawn.
    for (int i = 0; nvp > 2 && i < m.npolys; ++i) {
        const uint16_t* p = &m.polys[i * nvp * 2];
        const unsigned int col = AreaColour(m.areas[i]);
        for (int j = 2; j < nvp && p[j] != kNoIndex; ++j) {
            // Fans out from the first vertex: 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3). This
            // covers the polygon exactly only when it is convex.
            const uint16_t corner[3] = {p[0], p[j - 1], p[j]};
            for (uint16_t c : corner) {
                float v[3];
                PolyVertex(m, c, 0.0f, v);
                dd->Vertex(v, col);
            }
        }
    }
    dd->End();
    // Edges come after the faces, first the thin inner ones and then the wider boundary, with the
    // vertices last.
    DrawPolyEdges(dd, m, false, kInnerEdgeColour, 1.5f);
    DrawPolyEdges(dd, m, true, kBoundaryColour, 2.5f);
    dd->Begin(SDU_DRAW_POINTS, 3.0f);
    for (int i = 0; i < m.nverts; ++i) {
        float v[3];
        PolyVertex(m, static_cast<uint16_t>(i), kPolyLift, v);
        dd->Vertex(v, kPolyVertColour);
    }
    dd->End();
}

void SDUDebugDrawPolyMeshDetail(SDUDebugDraw* dd, const SRCPolyMeshDetail& d) {
    if (!dd) return;
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    for (int i = 0; i < d.nmeshes; ++i) {
        const uint16_t* m = &d.meshes[i * 4];
        // Coloured by submesh index, so all triangles of one submesh share a colour.
        const unsigned int col = SDUIntToCol(i, 192);
        for (int j = 0; j < m[3]; ++j) {
            const uint8_t* t = &d.tris[(m[2] + j) * 4];
            // Triangle corners are local to the submesh and need its first vertex added: with m[0]
            // = 100, corner 2 is vertex 102.
            for (int k = 0; k < 3; ++k) dd->Vertex(&d.verts[(m[0] + t[k]) * 3], col);
        }
    }
    dd->End();
    DrawDetailEdges(dd, d, false, 1.0f);
    DrawDetailEdges(dd, d, true, 2.0f);
    dd->Begin(SDU_DRAW_POINTS, 3.0f);
    for (int i = 0; i < d.nmeshes; ++i) {
        const uint16_t* m = &d.meshes[i * 4];
        for (int j = 0; j < m[1]; ++j) dd->Vertex(&d.verts[(m[0] + j) * 3], kDetailColour);
    }
    dd->End();
}
