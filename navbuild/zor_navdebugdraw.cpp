/*
 * Emits debug shapes as coloured vertices into an SDUDebugDraw, and records vertex batches for
 * later replay in SDUDisplayList. The append functions only send vertices, so several shapes can
 * share one batch that the caller has opened with a fitting primitive; the draw functions open and
 * close a batch of their own and mostly wrap the append ones. Round shapes read direction tables
 * built once on first use, while boxes share one corner order that the face and edge tables index.
 * A null draw target makes the shape functions do nothing.
 */
#include "navbuild/zor_navdebugdraw.h"

#include <array>
#include <cmath>
#include <utility>

#include "nav/zor_navgeom.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kCircleSegs = 40;
constexpr int kBallRings = 20;
constexpr int kCylinderSegs = 16;
constexpr int kArcSegs = 8;
constexpr float kArcPad = 0.05f;
// The arc is drawn from 0.05 to 0.95 of its length, so each of the 8 steps is 0.9 / 8 = 0.1125.
constexpr float kArcStep = (1.0f - 2.0f * kArcPad) / kArcSegs;
constexpr float kArrowMin = 0.001f;

// cos and sin of n directions round the circle, i / n of a turn each.
template <int N>
struct SDirections {
    // Cos and sin alternate, and the first direction is not repeated at the end, so a loop has to
    // join the last one to the first itself. With N = 16, i = 4 is a quarter turn, about (0, 1).
    std::array<float, 2 * N> d;
    SDirections() {
        for (int i = 0; i < N; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(N) * kPi * 2.0f;
            d[i * 2] = SNavCos(a);
            d[i * 2 + 1] = SNavSin(a);
        }
    }
};

const std::array<float, 2 * kCircleSegs>& CircleDirs() {
    static const SDirections<kCircleSegs> dirs;
    return dirs.d;
}

// The circle's directions in integer units.
const std::array<int32_t, 2 * kCircleSegs>& CircleDirsInt() {
    static const std::array<int32_t, 2 * kCircleSegs> dirs = [] {
        std::array<int32_t, 2 * kCircleSegs> d{};
        for (int i = 0; i < 2 * kCircleSegs; ++i) d[i] = FtoI(CircleDirs()[i]);
        return d;
    }();
    return dirs;
}

const std::array<float, 2 * kBallRings>& BallRings() {
    static const SDirections<kBallRings> dirs;
    return dirs.d;
}

const std::array<float, 2 * kCylinderSegs>& CylinderDirs() {
    static const SDirections<kCylinderSegs> dirs;
    return dirs.d;
}

// Scales the three colour lanes of col by factor / 256, keeping alpha.
unsigned int Shade(unsigned int col, unsigned int factor) {
    // A factor of at most 256 keeps each lane within its byte: 255 * 250 / 256 = 249. A larger one
    // could carry into the next lane.
    const unsigned int r = (col & 0xff) * factor / 256;
    const unsigned int g = ((col >> 8) & 0xff) * factor / 256;
    const unsigned int b = ((col >> 16) & 0xff) * factor / 256;
    return (col & 0xff000000u) | (b << 16) | (g << 8) | r;
}

// Exchanges the lowest and third bytes and keeps the other two: 0x80112233 becomes 0x80332211.
// Applying it twice restores the colour.
unsigned int SwapLanes(unsigned int col) {
    return (col & 0xff00ff00u) | ((col & 0xff) << 16) | ((col >> 16) & 0xff);
}

// Box corners 0..7 and the six faces, each as four corners.
constexpr int kFaces[6][4] = {{7, 6, 5, 4}, {0, 1, 2, 3}, {1, 5, 6, 2},
                              {3, 7, 4, 0}, {2, 6, 7, 3}, {0, 4, 5, 1}};
// The wire box: bottom edges, top edges, vertical edges.
constexpr int kWireEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                   {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Corners 0 to 3 run round the bottom and corner i + 4 lies straight above corner i. kFaces and
// kWireEdges depend on this order, so change all three together.
template <typename T>
std::array<std::array<T, 3>, 8> Corners(T minx, T miny, T minz, T maxx, T maxy, T maxz) {
    return {{{minx, miny, minz},
             {maxx, miny, minz},
             {maxx, miny, maxz},
             {minx, miny, maxz},
             {minx, maxy, minz},
             {maxx, maxy, minz},
             {maxx, maxy, maxz},
             {minx, maxy, maxz}}};
}

// Sends four vertices per face, 24 in all, so the open batch has to take quads.
template <typename T>
void AppendBoxOf(SDUDebugDraw* dd, const std::array<std::array<T, 3>, 8>& v, const unsigned int* fcol) {
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) dd->Vertex(v[kFaces[f][k]].data(), fcol[f]);
    }
}

template <typename T>
void DrawBoxOf(SDUDebugDraw* dd, const std::array<std::array<T, 3>, 8>& v, const unsigned int* fcol) {
    // Splits a face's four corners along one diagonal: face 0, with corners 7, 6, 5, 4, gives
    // triangles 7 6 5 and 5 4 7. A box is thus 36 vertices.
    static constexpr int kTris[6] = {0, 1, 2, 2, 3, 0};
    dd->Begin(SDU_DRAW_TRIS, 1.0f);
    for (int f = 0; f < 6; ++f) {
        for (int k : kTris) dd->Vertex(v[kFaces[f][k]].data(), fcol[f]);
    }
    dd->End();
}

// Passing 8 for edges stops before the vertical ones, and 12 takes them all.
template <typename T>
void AppendEdges(SDUDebugDraw* dd, const std::array<std::array<T, 3>, 8>& v, int edges, unsigned int col) {
    for (int e = 0; e < edges; ++e) {
        dd->Vertex(v[kWireEdges[e][0]].data(), col);
        dd->Vertex(v[kWireEdges[e][1]].data(), col);
    }
}

float ArcLift(float h, float t) {
    const float u = t * 2.0f - 1.0f;
    return h * (1.0f - u * u);
}

// d is the whole vector from start to end, not a unit direction, so t = 1 lands on the end point.
// The lift goes on y only, whatever the slope of the chord.
void EvalArc(const float* p0, const float* d, float h, float t, float* out) {
    out[0] = p0[0] + d[0] * t;
    out[1] = p0[1] + d[1] * t + ArcLift(h, t);
    out[2] = p0[2] + d[2] * t;
}

// Two barbs from p, back along the direction towards q; nothing when p and q coincide,
// which leave no direction.
void appendArrowHead(SDUDebugDraw* dd, const float* p, const float* q, float s, unsigned int col) {
    float az[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const float len = SNavSqrt(az[0] * az[0] + az[1] * az[1] + az[2] * az[2]);
    // Written as a negated test so that a NaN length is turned away as well as 0, before the
    // division.
    if (!(len > 0.0f)) return;
    for (float& c : az) c /= len;
    // A horizontal vector square to the direction, left unnormalised: it shortens as the direction
    // steepens, and for a vertical one it is zero, so both barbs fall on the same line. Otherwise
    // each barb goes s along the direction and up to s / 3 sideways.
    const float ax[3] = {az[2], 0.0f, -az[0]};
    for (float side : {1.0f, -1.0f}) {
        dd->Vertex(p, col);
        dd->Vertex(p[0] + az[0] * s + side * ax[0] * s / 3.0f, p[1] + az[1] * s + side * ax[1] * s / 3.0f,
                   p[2] + az[2] * s + side * ax[2] * s / 3.0f, col);
    }
}

}  // namespace

void SDUDebugDraw::AddVertexNoTrans(float x, float y, float z, unsigned int col) {
    Store({x, y, z, col});
}

void SDUDebugDraw::OpenChunk() {
    // The new chunk takes over the storage that Clear set aside. The spare is then reset, so a
    // further chunk opened before the next Clear starts from an empty one.
    m_TriChunks.emplace_back(std::move(m_SpareChunk));
    m_SpareChunk = {};
}

void SDUDebugDraw::Clear() {
    m_Points.clear();
    m_Lines.clear();
    // The first chunk is emptied and kept as the spare for OpenChunk, while the others are
    // released. With no chunk open, an earlier spare stays in place.
    if (!m_TriChunks.empty()) {
        m_SpareChunk = std::move(m_TriChunks.front());
        m_SpareChunk.clear();
    }
    m_TriChunks.clear();
}

SDUDisplayList::SDUDisplayList(int cap) {
    // The lower bound also matters for growth, since Vertex doubles the capacity and doubling 0
    // would never make room.
    resize(cap < kMinCapacity ? kMinCapacity : cap);
}

// Keeps the two arrays in step, three floats and one colour per vertex. m_Size is not adjusted, so
// n must not fall below it or Draw would read past the arrays.
void SDUDisplayList::resize(int n) {
    m_Pos.resize(static_cast<size_t>(n) * 3);
    m_Color.resize(static_cast<size_t>(n));
    m_Cap = n;
}

// A list holds one batch: the primitive and size given here apply to every vertex that Draw
// replays.
void SDUDisplayList::Begin(SDUDebugDrawPrimitives prim, float size) {
    Clear();
    m_ListPrim = prim;
    m_PrimSize = size;
}

void SDUDisplayList::Vertex(float x, float y, float z, unsigned int col) {
    // Grows one vertex early: with a capacity of 8 and 7 stored, it goes to 16 before writing. The
    // pointer below has to be taken after this, as resizing may move the storage.
    if (m_Size + 1 >= m_Cap) resize(m_Cap * 2);
    float* p = &m_Pos[static_cast<size_t>(m_Size) * 3];
    p[0] = x;
    p[1] = y;
    p[2] = z;
    m_Color[static_cast<size_t>(m_Size)] = col;
    ++m_Size;
}

void SDUDisplayList::Draw(SDUDebugDraw* dd) const {
    // An empty list returns before touching the target, so its depth mask stays unchanged.
    // Otherwise the mask set here is not put back afterwards.
    if (!dd || m_Size == 0) return;
    dd->DepthMask(m_Depth);
    dd->Begin(m_ListPrim, m_PrimSize);
    for (int i = 0; i < m_Size; ++i)
        dd->Vertex(&m_Pos[static_cast<size_t>(i) * 3], m_Color[static_cast<size_t>(i)]);
    dd->End();
}

// Each lane takes two bits of i, giving 1 to 4 times 63, so no lane drops below 63 or exceeds 252.
// For i = 33, bits 0 and 5 make the lowest lane 252 and leave the others at 63. Only the low six
// bits count, so i and i + 64 share a colour.
unsigned int SDUIntToCol(int i, int a) {
    const unsigned int b = static_cast<unsigned int>(i);
    auto bit = [b](int n) { return (b >> n) & 1u; };
    const unsigned int r = (bit(0) + bit(5) * 2 + 1) * 63;
    const unsigned int g = (bit(2) + bit(4) * 2 + 1) * 63;
    const unsigned int l2 = (bit(1) + bit(3) * 2 + 1) * 63;
    return (static_cast<unsigned int>(a) << 24) | (l2 << 16) | (g << 8) | r;
}

// Groups the bits differently from the packed overload and inverts the result, so the same i gives
// another colour. Each lane runs from about 0.75 for i = 0 down to about 0.01 for i = 63; col
// receives three floats and no alpha.
void SDUIntToCol(int i, float* col) {
    const unsigned int b = static_cast<unsigned int>(i);
    auto bit = [b](int n) { return static_cast<float>((b >> n) & 1u); };
    col[0] = 1.0f - (bit(0) + bit(3) * 2.0f + 1.0f) * 63.0f / 255.0f;
    col[1] = 1.0f - (bit(1) + bit(4) * 2.0f + 1.0f) * 63.0f / 255.0f;
    col[2] = 1.0f - (bit(2) + bit(5) * 2.0f + 1.0f) * 63.0f / 255.0f;
}

unsigned int SDUDarkenCol(unsigned int col) {
    // One shift halves all lanes at once, and the mask removes the bit that each lane would
    // receive from the one above. For example, 0xff804020 becomes 0xff402010, with alpha taken
    // from the unshifted colour.
    return (col & 0xff000000u) | ((col >> 1) & 0x007f7f7fu);
}

// Fills six entries in the order of kFaces: top, bottom, then maximum x, minimum x, maximum z and
// minimum z. A side lane of 200 becomes 109 on the bottom, 128 on the two maximum sides and 169 on
// the two minimum sides.
void SDUCalcBoxColors(unsigned int* fcol, unsigned int colTop, unsigned int colSide) {
    if (!fcol) return;
    fcol[0] = Shade(colTop, 250);
    fcol[1] = Shade(colSide, 140);
    fcol[2] = fcol[4] = Shade(colSide, 165);
    fcol[3] = fcol[5] = Shade(colSide, 217);
}

void SDUCalcBoxColors2(unsigned int* fcol, unsigned int colTop, unsigned int colSide) {
    if (!fcol) return;
    SDUCalcBoxColors(fcol, colTop, colSide);
    // The swap comes after shading and affects the results only, so both input colours use the
    // same lane order as in SDUCalcBoxColors.
    for (int i = 0; i < 6; ++i) fcol[i] = SwapLanes(fcol[i]);
}

void SDUAppendBox(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy, float maxz,
                  const unsigned int* fcol) {
    if (!dd || !fcol) return;
    AppendBoxOf(dd, Corners(minx, miny, minz, maxx, maxy, maxz), fcol);
}

void SDUAppendBox(SDUDebugDraw* dd, int minx, int miny, int minz, int maxx, int maxy, int maxz,
                  const unsigned int* fcol) {
    if (!dd || !fcol) return;
    AppendBoxOf(dd, Corners(minx, miny, minz, maxx, maxy, maxz), fcol);
}

void SDUDebugDrawBox(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy, float maxz,
                     const unsigned int* fcol) {
    if (!dd || !fcol) return;
    DrawBoxOf(dd, Corners(minx, miny, minz, maxx, maxy, maxz), fcol);
}

void SDUDebugDrawBox(SDUDebugDraw* dd, int minx, int miny, int minz, int maxx, int maxy, int maxz,
                     const unsigned int* fcol) {
    if (!dd || !fcol) return;
    DrawBoxOf(dd, Corners(minx, miny, minz, maxx, maxy, maxz), fcol);
}

void SDUAppendBoxWire(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                      float maxz, unsigned int col) {
    if (!dd) return;
    AppendEdges(dd, Corners(minx, miny, minz, maxx, maxy, maxz), 12, col);
}

void SDUAppendBoxWire(SDUDebugDraw* dd, int minx, int miny, int minz, int maxx, int maxy, int maxz,
                      unsigned int col) {
    if (!dd) return;
    AppendEdges(dd, Corners(minx, miny, minz, maxx, maxy, maxz), 12, col);
}

void SDUDebugDrawBoxWire(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                         float maxz, unsigned int col, float lineWidth) {
    if (!dd) return;
    dd->Begin(SDU_DRAW_LINES, lineWidth);
    SDUAppendBoxWire(dd, minx, miny, minz, maxx, maxy, maxz, col);
    dd->End();
}

// Uses the bottom and top edges only, where each corner ends two edges, so the 16 vertices hold
// every corner twice.
void SDUAppendBoxPoints(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                        float maxz, unsigned int col) {
    if (!dd) return;
    AppendEdges(dd, Corners(minx, miny, minz, maxx, maxy, maxz), 8, col);
}

void SDUDebugDrawGridXZ(SDUDebugDraw* dd, float ox, float oy, float oz, int w, int h, float size,
                        unsigned int col, float lineWidth) {
    if (!dd) return;
    dd->Begin(SDU_DRAW_LINES, lineWidth);
    // The inclusive bounds draw the closing border: w = 2 and h = 3 give 4 lines along x and 3
    // along z. Offsets are computed from i each time, so rounding does not build up across the
    // grid.
    for (int i = 0; i <= h; ++i) {
        dd->Vertex(ox, oy, oz + static_cast<float>(i) * size, col);
        dd->Vertex(ox + static_cast<float>(w) * size, oy, oz + static_cast<float>(i) * size, col);
    }
    for (int i = 0; i <= w; ++i) {
        dd->Vertex(ox + static_cast<float>(i) * size, oy, oz, col);
        dd->Vertex(ox + static_cast<float>(i) * size, oy, oz + static_cast<float>(h) * size, col);
    }
    dd->End();
}

// s is the half length, so each of the three lines is 2 s long.
void SDUAppendCross(SDUDebugDraw* dd, float x, float y, float z, float s, unsigned int col) {
    if (!dd) return;
    dd->Vertex(x - s, y, z, col);
    dd->Vertex(x + s, y, z, col);
    dd->Vertex(x, y - s, z, col);
    dd->Vertex(x, y + s, z, col);
    dd->Vertex(x, y, z - s, col);
    dd->Vertex(x, y, z + s, col);
}

void SDUDebugDrawCross(SDUDebugDraw* dd, float x, float y, float z, float s, unsigned int col,
                       float lineWidth) {
    if (!dd) return;
    dd->Begin(SDU_DRAW_LINES, lineWidth);
    SDUAppendCross(dd, x, y, z, s, col);
    dd->End();
}

void SDUAppendCircle(SDUDebugDraw* dd, float x, float y, float z, float r, unsigned int col) {
    if (!dd) return;
    const auto& d = CircleDirs();
    // j trails i by one and starts at the last direction, so the first segment, from 39 to 0,
    // closes the ring.
    for (int i = 0, j = kCircleSegs - 1; i < kCircleSegs; j = i++) {
        dd->Vertex(x + d[j * 2] * r, y, z + d[j * 2 + 1] * r, col);
        dd->Vertex(x + d[i * 2] * r, y, z + d[i * 2 + 1] * r, col);
    }
}

void SDUAppendCircle(SDUDebugDraw* dd, int x, int y, int z, int r, unsigned int col) {
    if (!dd) return;
    const auto& d = CircleDirsInt();
    const float rf = ItoF(r);
    // The cast cuts each offset towards zero, so the integer points never lie outside the exact
    // product on either axis.
    auto off = [rf](int32_t dir) { return static_cast<int>(rf * static_cast<float>(dir)); };
    for (int i = 0, j = kCircleSegs - 1; i < kCircleSegs; j = i++) {
        dd->Vertex(x + off(d[j * 2]), y, z + off(d[j * 2 + 1]), col);
        dd->Vertex(x + off(d[i * 2]), y, z + off(d[i * 2 + 1]), col);
    }
}

void SDUDebugDrawCircle(SDUDebugDraw* dd, float x, float y, float z, float r, unsigned int col,
                        float lineWidth) {
    if (!dd) return;
    dd->Begin(SDU_DRAW_LINES, lineWidth);
    SDUAppendCircle(dd, x, y, z, r, col);
    dd->End();
}

void SDUAppendBall(SDUDebugDraw* dd, const float* pos, float r, unsigned int col) {
    if (!dd || !pos) return;
    const auto& rings = BallRings();
    for (int k = 0; k < kBallRings; ++k) {
        // The table's cos gives the ring's height and its sin the radius, so k = 0 is the top pole
        // and k = 5 the equator. Past k = 10 the radius is negative, which traces the ring at the
        // same height again from the opposite side.
        SDUAppendCircle(dd, pos[0], pos[1] + r * rings[k * 2], pos[2], r * rings[k * 2 + 1], col);
    }
}

void SDUAppendCylinderWire(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                           float maxz, unsigned int col) {
    if (!dd) return;
    const auto& d = CylinderDirs();
    const float cx = (maxx + minx) / 2.0f, cz = (maxz + minz) / 2.0f;
    // Separate radii let a box that is not square in x and z give an ellipse.
    const float rx = (maxx - minx) / 2.0f, rz = (maxz - minz) / 2.0f;
    for (int i = 0, j = kCylinderSegs - 1; i < kCylinderSegs; j = i++) {
        for (float y : {miny, maxy}) {
            dd->Vertex(cx + d[j * 2] * rx, y, cz + d[j * 2 + 1] * rz, col);
            dd->Vertex(cx + d[i * 2] * rx, y, cz + d[i * 2 + 1] * rz, col);
        }
    }
    // Four uprights a quarter turn apart, which needs kCylinderSegs to stay a multiple of 4.
    for (int i = 0; i < kCylinderSegs; i += kCylinderSegs / 4) {
        dd->Vertex(cx + d[i * 2] * rx, miny, cz + d[i * 2 + 1] * rz, col);
        dd->Vertex(cx + d[i * 2] * rx, maxy, cz + d[i * 2 + 1] * rz, col);
    }
}

void SDUDebugDrawCylinderWire(SDUDebugDraw* dd, float minx, float miny, float minz, float maxx, float maxy,
                              float maxz, unsigned int col, float lineWidth) {
    if (!dd) return;
    dd->Begin(SDU_DRAW_LINES, lineWidth);
    SDUAppendCylinderWire(dd, minx, miny, minz, maxx, maxy, maxz, col);
    dd->End();
}

void SDUAppendArc(SDUDebugDraw* dd, float x0, float y0, float z0, float x1, float y1, float z1, float h,
                  float as0, float as1, unsigned int col) {
    if (!dd) return;
    const float p0[3] = {x0, y0, z0};
    const float d[3] = {x1 - x0, y1 - y0, z1 - z0};
    // h is a fraction of the distance between the ends: for ends 10 apart and h = 0.25, the arc
    // rises 2.5 above the middle of the chord.
    const float height = h * SNavSqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    float prev[3], pt[3];
    EvalArc(p0, d, height, kArcPad, prev);
    for (int i = 1; i <= kArcSegs; ++i) {
        EvalArc(p0, d, height, kArcPad + static_cast<float>(i) * kArcStep, pt);
        dd->Vertex(prev, col);
        dd->Vertex(pt, col);
        prev[0] = pt[0];
        prev[1] = pt[1];
        prev[2] = pt[2];
    }
    float p[3], q[3];
    // A head size of 0.001 or less means no arrow at that end. The second point lies further into
    // the curve, at 0.10 here and 0.90 for the other end, so the barbs open back over the arc and
    // the tip points outwards.
    if (as0 > kArrowMin) {
        EvalArc(p0, d, height, kArcPad, p);
        EvalArc(p0, d, height, kArcPad * 2.0f, q);
        appendArrowHead(dd, p, q, as0, col);
    }
    if (as1 > kArrowMin) {
        EvalArc(p0, d, height, 1.0f - kArcPad, p);
        EvalArc(p0, d, height, 1.0f - kArcPad * 2.0f, q);
        appendArrowHead(dd, p, q, as1, col);
    }
}

void SDUDebugDrawArc(SDUDebugDraw* dd, float x0, float y0, float z0, float x1, float y1, float z1, float h,
                     float as0, float as1, unsigned int col, float lineWidth) {
    if (!dd) return;
    dd->Begin(SDU_DRAW_LINES, lineWidth);
    SDUAppendArc(dd, x0, y0, z0, x1, y1, z1, h, as0, as1, col);
    dd->End();
}
