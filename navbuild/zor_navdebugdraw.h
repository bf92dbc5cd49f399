// The drawing interface of the navigation builder and its two implementations. SDUDebugDraw
// is at once the interface every drawing function emits coloured vertices through and the
// collector behind it: it turns each vertex into navigation floats (the editor host's
// coordinates) and keeps it in one of three lists (points, line segments, triangles in
// chunks). SDUDisplayList records one batch unconverted and replays it into another
// target. The primitive helpers (boxes, grid, cross, circles, ball, cylinder, arcs with
// arrow heads) and the colour helpers complete the interface; the direction tables of the
// round shapes are made once per process. A collector or list belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nav/zor_navgeom.h"
#include "nav/zor_navlinetypes.h"

enum SDUDebugDrawPrimitives {
    SDU_DRAW_POINTS = 0,
    SDU_DRAW_LINES = 1,
    SDU_DRAW_TRIS = 2,
    SDU_DRAW_QUADS = 3,  // the collector drops these vertices
};

class SDUDebugDraw {
public:
    // Triangle vertices one chunk holds: a multiple of 3, so no triangle spans two chunks.
    static constexpr size_t kChunkVertices = 1000002;

    SDUDebugDraw() = default;
    virtual ~SDUDebugDraw() = default;
    SDUDebugDraw(const SDUDebugDraw&) = delete;
    SDUDebugDraw& operator=(const SDUDebugDraw&) = delete;

    virtual void DepthMask(unsigned int) {}
    // The size (line width or point size) means nothing to the collector.
    virtual void Begin(SDUDebugDrawPrimitives prim, float = 1.0f) { m_Prim = prim; }
    // Real-world floats.
    virtual void Vertex(const float* p, unsigned int col) { AddVertex(p[0], p[1], p[2], col); }
    virtual void Vertex(float x, float y, float z, unsigned int col) { AddVertex(x, y, z, col); }
    // Integer navigation units.
    virtual void Vertex(const int* p, unsigned int col) { AddVertex(p[0], p[1], p[2], col); }
    virtual void Vertex(int x, int y, int z, unsigned int col) { AddVertex(x, y, z, col); }
    virtual void End() {}

    void SetDrawPrimitives(SDUDebugDrawPrimitives prim) { m_Prim = prim; }
    // Stores a real-world point times the world scale.
    void AddVertex(float x, float y, float z, unsigned int col) { Store(NavVertex(x, y, z, col)); }
    // Stores an integer point times 0.01 and then the world scale, in single precision.
    void AddVertex(int x, int y, int z, unsigned int col) { Store(NavVertex(x, y, z, col)); }
    // Stores a point as it is.
    void AddVertexNoTrans(float x, float y, float z, unsigned int col);
    // Empties the three lists, freeing every triangle chunk; the primitive stays.
    void Clear();

    const std::vector<SNavDBVertex>& GetPoints() const { return m_Points; }
    const std::vector<SNavDBVertex>& GetLines() const { return m_Lines; }
    const std::vector<std::vector<SNavDBVertex>>& GetTriChunks() const { return m_TriChunks; }

protected:
    // The stored forms of a real-world and of an integer point (as TansRealWorTo and ItoF,
    // in line: every drawn vertex passes here).
    static SNavDBVertex NavVertex(float x, float y, float z, unsigned int col) {
        const float s = g_fScale;
        return {x * s, y * s, z * s, col};
    }
    static SNavDBVertex NavVertex(int x, int y, int z, unsigned int col) {
        const float s = g_fScale;
        return {static_cast<float>(x) * 0.01f * s, static_cast<float>(y) * 0.01f * s,
                static_cast<float>(z) * 0.01f * s, col};
    }
    SDUDebugDrawPrimitives GetDrawPrimitives() const { return m_Prim; }

private:
    // Appends v to the list of the current primitive; quads are dropped.
    void Store(const SNavDBVertex& v) {
        switch (m_Prim) {
            case SDU_DRAW_POINTS:
                m_Points.push_back(v);
                break;
            case SDU_DRAW_LINES:
                m_Lines.push_back(v);
                break;
            case SDU_DRAW_TRIS:
                // Chunks fill in order, so only the last one can have room.
                if (m_TriChunks.empty() || m_TriChunks.back().size() >= kChunkVertices) OpenChunk();
                m_TriChunks.back().push_back(v);
                break;
            default:
                break;
        }
    }
    void OpenChunk();

    SDUDebugDrawPrimitives m_Prim = SDU_DRAW_POINTS;
    std::vector<SNavDBVertex> m_Points;
    std::vector<SNavDBVertex> m_Lines;  // consecutive pairs are segments
    std::vector<std::vector<SNavDBVertex>> m_TriChunks;
    // The storage of the first chunk a Clear emptied, taken up again by the next chunk.
    std::vector<SNavDBVertex> m_SpareChunk;
};

// One recorded batch: its vertices unconverted, its depth mask, primitive and size. The
// integer Vertex forms are the collector's own, which store into this object's lists.
class SDUDisplayList : public SDUDebugDraw {
public:
    static constexpr int kMinCapacity = 8;

    // Capacity cap, at least kMinCapacity.
    explicit SDUDisplayList(int cap);

    using SDUDebugDraw::Vertex;
    void DepthMask(unsigned int flag) override { m_Depth = flag; }
    // Empties the list, then records the primitive and its size.
    void Begin(SDUDebugDrawPrimitives prim, float size = 1.0f) override;
    void Vertex(const float* p, unsigned int col) override { Vertex(p[0], p[1], p[2], col); }
    // Doubles the capacity first when the vertex would fill it: a slot is always kept free.
    void Vertex(float x, float y, float z, unsigned int col) override;
    void End() override {}

    // Makes room for n vertices, keeping those held.
    void resize(int n);
    void Clear() { m_Size = 0; }
    // Replays the batch into dd: depth mask, Begin, every vertex, End; nothing when empty.
    void Draw(SDUDebugDraw* dd) const;

    int GetSize() const { return m_Size; }
    int GetCapacity() const { return m_Cap; }

private:
    std::vector<float> m_Pos;  // 3 per vertex of capacity
    std::vector<unsigned int> m_Color;
    int m_Size = 0;
    int m_Cap = 0;
    unsigned int m_Depth = 1;
    SDUDebugDrawPrimitives m_ListPrim = SDU_DRAW_LINES;
    float m_PrimSize = 1.0f;
};

// Colour of id i (64 distinguishable ones) with alpha a.
unsigned int SDUIntToCol(int i, int a);
// The float colour of id i in col[0..2].
void SDUIntToCol(int i, float* col);
// col with its three colour lanes halved, alpha kept.
unsigned int SDUDarkenCol(unsigned int col);
// The six face colours of a box (top, bottom, max x, min x, max z, min z), shaded.
void SDUCalcBoxColors(unsigned int* fcol, unsigned int colTop, unsigned int colSide);
// The same with colour lanes 0 and 2 of each face exchanged.
void SDUCalcBoxColors2(unsigned int* fcol, unsigned int colTop, unsigned int colSide);

// Box helpers. The Append forms emit into the current batch; the Draw forms open and close
// their own (the named primitive and width).
void SDUAppendBox(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy, float maxz,
                  const unsigned int* fcol);  // quads, 24 vertices
void SDUAppendBox(SDUDebugDraw* dd, int minx, int miny, int minz, int maxx, int maxy, int maxz,
                  const unsigned int* fcol);
void SDUDebugDrawBox(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy, float maxz,
                     const unsigned int* fcol);  // triangles, 36 vertices
void SDUDebugDrawBox(SDUDebugDraw* dd, int minx, int miny, int minz, int maxx, int maxy, int maxz,
                     const unsigned int* fcol);
void SDUAppendBoxWire(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                      float maxz,
                      unsigned int col);  // 12 edges
void SDUAppendBoxWire(SDUDebugDraw* dd, int minx, int miny, int minz, int maxx, int maxy, int maxz,
                      unsigned int col);
void SDUDebugDrawBoxWire(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                         float maxz, unsigned int col, float lineWidth);
void SDUAppendBoxPoints(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                        float maxz, unsigned int col);  // bottom and top edges

// h + 1 lines along x, then w + 1 along z, of a grid of w x h cells of side size.
void SDUDebugDrawGridXZ(SDUDebugDraw* dd, float ox, float oy, float oz, int w, int h, float size,
                        unsigned int col, float lineWidth);
void SDUAppendCross(SDUDebugDraw* dd, float x, float y, float z, float s, unsigned int col);
void SDUDebugDrawCross(SDUDebugDraw* dd, float x, float y, float z, float s, unsigned int col,
                       float lineWidth);
// A horizontal circle of 40 segments.
void SDUAppendCircle(SDUDebugDraw* dd, float x, float y, float z, float r, unsigned int col);
// The same in integer units: the directions as integers, each offset truncated.
void SDUAppendCircle(SDUDebugDraw* dd, int x, int y, int z, int r, unsigned int col);
void SDUDebugDrawCircle(SDUDebugDraw* dd, float x, float y, float z, float r, unsigned int col,
                        float lineWidth);
// 20 horizontal circles on the sphere of radius r round pos.
void SDUAppendBall(SDUDebugDraw* dd, const float* pos, float r, unsigned int col);
void SDUAppendCylinderWire(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                           float maxz, unsigned int col);
void SDUDebugDrawCylinderWire(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                              float maxz, unsigned int col, float lineWidth);
// A parabola of 8 segments from p0 to p1 rising h times their distance, with arrow heads
// of size as0 at the start and as1 at the end (none at 0.001 or below).
void SDUAppendArc(SDUDebugDraw* dd, float x0, float y0, float z0, float x1, float y1, float z1, float h,
                  float as0, float as1, unsigned int col);
void SDUDebugDrawArc(SDUDebugDraw* dd, float x0, float y0, float z0, float x1, float y1, float z1, float h,
                     float as0, float as1, unsigned int col, float lineWidth);
