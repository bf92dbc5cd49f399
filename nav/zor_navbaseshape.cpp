/*
 * Measures the navigation's collision shapes and tests them against each other in whole numbers.
 * What a, b, c and d hold depends on kind, so SetShapeBox, the size getters and the tests must
 * agree on it; for a grid object, a is its index in the registry. ShapeIntersetShape breaks most
 * pairs down into points taken from the second shape, and PointIntersetShape decides each of them
 * against the first. Squared distances are compared in 64 bits, which avoids both roots and
 * overflow.
 */
#include "runtime/zor_navbaseshape.h"

#include <cstdlib>

#include "nav/zor_dcollision.h"
#include "nav/zor_navinit.h"
#include "runtime/zor_logicint.h"
#include "runtime/zor_logicmath.h"

using namespace zor_logicint;

namespace {

// The navigation's math instance; the process-wide one (identical tables) until navigation starts.
const SLogicMath& NavMath() {
    return G_NavIntMath ? *G_NavIntMath : g_MathUtility;
}

// Sizes of 19 or less count as 20 in the point test.
int32_t Floor20(int32_t v) {
    return v <= 19 ? 20 : v;
}
// The floor is squared too: radius 19 or less gives 400, that is 20 * 20.
int64_t FlooredSq(int32_t r) {
    return r <= 19 ? 400 : Sq64(r);
}

SLogicVectorBase Sub(const SLogicVectorBase& p, const SLogicVectorBase& q) {
    return SLogicVectorBase{Sub32(p.x, q.x), Sub32(p.y, q.y), Sub32(p.z, q.z)};
}

bool InRange(int64_t lo, int64_t v, int64_t hi) {
    return lo <= v && v <= hi;
}

// boxMax is inclusive, so a box from 0 to 127 has extent 127, one less than the units it covers.
int32_t Extent(const SDCollision& o, int axis) {
    return Sub32(o.boxMax[axis], o.boxMin[axis]);
}

// True when no brick is empty: a grid of 8 x 4 x 8 needs 256 entries in the list. Callers may then
// treat the object as one solid body.
bool IsFullGrid(const SDCollision& o) {
    return static_cast<int64_t>(o.fastFind[kDColAllBricks].size()) == int64_t{o.dim[0]} * o.dim[1] * o.dim[2];
}

// Null for other kinds and for an index the registry does not resolve; callers must check before
// use.
const SDCollision* FindObject(const SNavBaseShape& s) {
    return s.kind == NAV_SHAPE_DCOLLISION ? SDTNavMesh::GetDCollision(s.a) : nullptr;
}

// below and above are separate because some shapes stand on their position, as the sector does,
// while others are centred on it.
void SetBox(const SLogicVectorBase& p, int32_t rx, int32_t ry, int32_t below, int32_t above,
            SLogicVectorBase& outMin, SLogicVectorBase& outMax) {
    outMin = SLogicVectorBase{Sub32(p.x, rx), Sub32(p.y, ry), Sub32(p.z, below)};
    outMax = SLogicVectorBase{Add32(p.x, rx), Add32(p.y, ry), Add32(p.z, above)};
}

}  // namespace

// An object's height is its local y extent, since its frame is y up. A capsule's is the distance
// between its cap centres, without the caps.
int32_t SNavBaseShape::GetShapeHeight() const {
    switch (kind) {
        case NAV_SHAPE_DCOLLISION: {
            const SDCollision* o = FindObject(*this);
            return o ? Extent(*o, 1) : 0;
        }
        case NAV_SHAPE_SPHERE:
        case NAV_SHAPE_CYLINDER:
        case NAV_SHAPE_CAPSULE:
            return a;
        case NAV_SHAPE_BOX:
        case NAV_SHAPE_SECTOR:
            return c;
        default:
            return 0;
    }
}

int32_t SNavBaseShape::GetShapeRadius() const {
    switch (kind) {
        case NAV_SHAPE_DCOLLISION: {
            const SDCollision* o = FindObject(*this);
            return o ? NavMath().Sqrt(SqSum64(Extent(*o, 0), Extent(*o, 1), 0)) / 2 : 0;
        }
        case NAV_SHAPE_SPHERE:
            return a;
        case NAV_SHAPE_BOX:
            // Half sizes 30 and 40 give 50, the circle round the box's footprint.
            return NavMath().Sqrt(SqSum64(a, b, 0));
        case NAV_SHAPE_CYLINDER:
        case NAV_SHAPE_CAPSULE:
        case NAV_SHAPE_SECTOR:
            return b;
        default:
            return 0;
    }
}

void SNavBaseShape::GetShapeBox(SLogicVectorBase& outMin, SLogicVectorBase& outMax) const {
    GetShapeBox(pos, outMin, outMax);
}

void SNavBaseShape::GetShapeBox(const SLogicVectorBase& p, SLogicVectorBase& outMin,
                                SLogicVectorBase& outMax) const {
    switch (kind) {
        case NAV_SHAPE_NONE:
            outMin = outMax = p;
            return;
        case NAV_SHAPE_DCOLLISION: {
            const SDCollision* o = FindObject(*this);
            if (!o) break;
            // The whole diagonal is used on each side, so the turn of the object need not be
            // known: extents 100, 200 and 200 reach 300 from p.
            int32_t r = NavMath().Sqrt(SqSum64(Extent(*o, 0), Extent(*o, 1), Extent(*o, 2)));
            SetBox(p, r, r, r, r, outMin, outMax);
            return;
        }
        case NAV_SHAPE_SPHERE:
            SetBox(p, a, a, a, a, outMin, outMax);
            return;
        case NAV_SHAPE_BOX:
            SetBox(p, a, b, c, c, outMin, outMax);
            return;
        case NAV_SHAPE_CYLINDER:
            SetBox(p, b, b, b, a, outMin, outMax);
            return;
        case NAV_SHAPE_CAPSULE:
            // The caps add the radius at both ends: a = 100 and b = 30 span z from -30 to 130
            // around p.
            SetBox(p, b, b, b, Add32(b, a), outMin, outMax);
            return;
        case NAV_SHAPE_SECTOR:
            SetBox(p, b, b, 0, c, outMin, outMax);
            return;
        default:
            break;
    }
    // Reached by an unresolved object or an unlisted kind: both corners are the world origin, not
    // p.
    outMin = outMax = SLogicVectorBase{};
}

bool SNavBaseShape::BoxOverlaps(const SNavBaseShape& other) const {
    SLogicVectorBase amin, amax, bmin, bmax;
    GetShapeBox(amin, amax);
    other.GetShapeBox(bmin, bmax);
    // Boxes that merely touch overlap, as all bounds are inclusive.
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

// Takes half sizes. Round shapes get the circle round the x, y rectangle and twice size.z as
// height: (30, 40, 50) makes a cylinder with radius 50 and height 100. Position, angles and d stay
// as they were, so a sector's opening must be set separately.
void SNavBaseShape::SetShapeBox(const SLogicVectorBase& size, uint32_t objectIndex) {
    switch (kind) {
        case NAV_SHAPE_DCOLLISION:
            a = static_cast<int32_t>(objectIndex);
            break;
        case NAV_SHAPE_SPHERE:
            a = NavMath().Sqrt(SqSum64(size.x, size.y, size.z));
            break;
        case NAV_SHAPE_BOX:
            a = size.x;
            b = size.y;
            c = size.z;
            break;
        case NAV_SHAPE_CYLINDER:
        case NAV_SHAPE_CAPSULE:
            a = Mul32(2, size.z);
            b = NavMath().Sqrt(SqSum64(size.x, size.y, 0));
            break;
        case NAV_SHAPE_SECTOR:
            a = 0;
            b = NavMath().Sqrt(SqSum64(size.x, size.y, 0));
            c = Mul32(2, size.z);
            break;
        default:
            break;
    }
}

namespace {

// Angular distance (0..32768) between the sector's facing and the direction of (dx, dy).
int32_t SectorAngleOff(const SLogicMath& m, const SNavBaseShape& s, int32_t dx, int32_t dy) {
    // The remainder keeps the sign of angleZ, so negatives are shifted up: -16384 becomes 49152.
    int32_t a0 = s.angleZ >= 0 ? s.angleZ % 65536 : s.angleZ % 65536 + 65536;
    int32_t e = std::abs(m.RotByZAxis(dx, dy) - a0);
    // Takes the short way round: directions 1000 and 65000 differ by 64000, which folds to 1536.
    return e > 32768 ? 65536 - e : e;
}

// Whether a horizontal offset with squared length h2 lies between the sector's radii.
bool InSectorRing(const SNavBaseShape& s, int64_t h2) {
    return Sq64(s.a) <= h2 && h2 <= Sq64(s.b);
}

// Undoes one rotation: (u, v) turned back by angle, each product 64-bit, each quotient cut to 32 bits.
void TurnBack(const SLogicMath& m, int32_t angle, int32_t unit, int32_t& u, int32_t& v) {
    if (angle == 0) return;
    int32_t na = Sub32(0, angle);
    int64_t s = m.AngleSin(na);
    int64_t c = m.AngleCos(na);
    // Both results are computed before either is stored, as each needs the old u and v. The
    // division by unit removes the scale of the sine and cosine.
    int32_t nu = Div64To32(c * u - s * v, unit);
    int32_t nv = Div64To32(c * v + s * u, unit);
    u = nu;
    v = nv;
}

}  // namespace

int32_t SLogicMath::PointIntersetShape(const SLogicVectorBase& p, const SNavBaseShape& s) const {
    const SLogicVectorBase d = Sub(p, s.pos);
    switch (s.kind) {
        case NAV_SHAPE_DCOLLISION: {
            const SDCollision* o = FindObject(s);
            if (!o) return 0;
            SLogicVectorBase r;
            // Turns the offset into the object's frame; the call below then swaps axes from z up
            // to y up. CellsInShape makes the opposite trip, so the two must change together.
            RotVectorByZAxis(d, Sub32(-16384, s.angleZ), r);
            return o->GetFlag(r.x, r.z, Sub32(0, r.y)) == 1 ? 1 : 0;
        }
        case NAV_SHAPE_SPHERE:
            return FlooredSq(s.a) >= SqSum64(d.x, d.y, d.z) ? 1 : 0;
        case NAV_SHAPE_BOX: {
            int32_t x = d.x, y = d.y, z = d.z;
            // The turns are undone in the order Z, Y, X; another order would give a different
            // point once two angles are set.
            TurnBack(*this, s.angleZ, m_P, x, y);  // about Z: (x, y)
            TurnBack(*this, s.angleY, m_P, z, x);  // about Y: (z, x)
            TurnBack(*this, s.angleX, m_P, y, z);  // about X: (y, z)
            int64_t hx = Floor20(s.a), hy = Floor20(s.b), hz = Floor20(s.c);
            // With d set, the box starts at its position and runs forward along its own x: a = 50
            // covers 0 to 100 instead of -50 to 50.
            bool inX = s.d == 0 ? InRange(-hx, x, hx) : InRange(0, x, 2 * hx);
            return inX && InRange(-hy, y, hy) && InRange(-hz, z, hz) ? 1 : 0;
        }
        case NAV_SHAPE_CYLINDER: {
            // The sum is 64-bit, so a high position cannot wrap round.
            if (!InRange(s.pos.z, p.z, int64_t{s.pos.z} + s.a)) return 0;
            int64_t r = Floor20(s.b);
            return SqSum64(d.x, d.y, 0) <= r * r ? 1 : 0;
        }
        case NAV_SHAPE_CAPSULE: {
            int64_t r2 = FlooredSq(s.b);
            int64_t h2 = SqSum64(d.x, d.y, 0);
            if (InRange(s.pos.z, p.z, int64_t{s.pos.z} + s.a) && h2 <= r2) return 1;
            // Past the body, the point is tried against a sphere at each end. With a = 100 and b =
            // 30, a point 120 up and 20 aside gives 400 + 400 = 800, within 900.
            int64_t top = int64_t{p.z} - s.pos.z - s.a;
            if (h2 + top * top <= r2) return 1;
            int64_t bottom = int64_t{s.pos.z} - p.z;
            return h2 + bottom * bottom <= r2 ? 1 : 0;
        }
        case NAV_SHAPE_SECTOR: {
            if (!InRange(0, int64_t{p.z} - s.pos.z, s.c)) return 0;
            if (!InSectorRing(s, SqSum64(d.x, d.y, 0))) return 0;
            // d is the full opening, so half of it lies on either side of the facing.
            return SectorAngleOff(*this, s, d.x, d.y) <= s.d / 2 ? 1 : 0;
        }
        default:
            return 0;
    }
}

namespace {

// Samples the column standing on base every 32 units up to its height (at most 1000)
// against a copy of the box grown by the given amount.
int32_t ColumnInBox(const SLogicMath& m, const SNavBaseShape& box, int32_t grow, const SLogicVectorBase& base,
                    int32_t height) {
    if (height < 0) return 0;
    // The cap bounds the work to 32 samples, the last at 992.
    if (height > 999) height = 1000;
    SNavBaseShape grown = box;
    grown.reserved = 0;
    // Growing the box by the other body's thickness lets a thin line of points stand in for that
    // body.
    grown.a = Add32(grown.a, grow);
    grown.b = Add32(grown.b, grow);
    grown.c = Add32(grown.c, grow);
    for (int32_t k = 0; k <= height; k += 32) {
        SLogicVectorBase pt{base.x, base.y, Add32(base.z, k)};
        if (m.PointIntersetShape(pt, grown)) return 1;
    }
    return 0;
}

// Tests the centre of every occupied cell of b's object, placed in the world, against a.
int32_t CellsInShape(const SLogicMath& m, const SNavBaseShape& a, const SNavBaseShape& b,
                     const SDCollision& o) {
    const int32_t half = static_cast<int32_t>(static_cast<uint32_t>(o.brickSize) >> 1);
    for (const SCompressDCol& cell : o.fastFind[kDColAllBricks]) {
        const uint8_t idx[3] = {cell.x, cell.y, cell.z};
        int32_t c[3];
        // With boxMin -64, index 3 and brick size 16, the centre is -64 + 48 + 8 = -8.
        for (int i = 0; i < 3; ++i) c[i] = Add32(Add32(o.boxMin[i], Mul32(idx[i], o.brickSize)), half);
        SLogicVectorBase w;
        m.TransDeltaLocalToWorld(c[0], Sub32(0, c[2]), c[1], Add32(b.angleZ, 16384), b.angleY, b.angleX, w.x,
                                 w.y, w.z);
        SLogicVectorBase pt{Add32(w.x, b.pos.x), Add32(w.y, b.pos.y), Add32(w.z, b.pos.z)};
        if (m.PointIntersetShape(pt, a)) return 1;
    }
    return 0;
}

}  // namespace

// The order of the arguments matters: a is the shape that gets tested, b mostly supplies the
// points, so swapping them can change the answer.
int32_t SLogicMath::ShapeIntersetShape(const SNavBaseShape& a, const SNavBaseShape& b) const {
    if (a.kind > NAV_SHAPE_SECTOR || b.kind > NAV_SHAPE_SECTOR) return 0;
    if (a.kind == NAV_SHAPE_SECTOR && b.kind == NAV_SHAPE_CAPSULE) {
        // The height ranges must meet: a capsule with a = 100 may start up to 100 below the
        // sector's base, or up to c above it.
        if (!InRange(-int64_t{b.a}, int64_t{b.pos.z} - a.pos.z, a.c)) return 0;
        SLogicVectorBase d = Sub(b.pos, a.pos);
        if (!InSectorRing(a, SqSum64(d.x, d.y, 0))) return 0;
        return SectorAngleOff(*this, a, d.x, d.y) < a.d / 2 ? 1 : 0;
    }
    if (a.kind == NAV_SHAPE_BOX && b.kind == NAV_SHAPE_DCOLLISION) {
        const SDCollision* o = FindObject(b);
        if (!o) return 0;
        if (o->fastFind[kDColAllBricks].size() > 300 && IsFullGrid(*o)) {
            // A large solid grid is replaced by a thick column to avoid testing hundreds of cells.
            // The thickness is the mean half extent: 60, 120 and 60 give 240 / 6 = 40.
            int32_t grow = Div32(Add32(Add32(Extent(*o, 0), Extent(*o, 1)), Extent(*o, 2)), 6);
            return ColumnInBox(*this, a, grow, b.pos, b.GetShapeHeight());
        }
        return CellsInShape(*this, a, b, *o);
    }
    if (a.kind == NAV_SHAPE_BOX && b.kind == NAV_SHAPE_CAPSULE) return ColumnInBox(*this, a, b.b, b.pos, b.a);
    if (b.kind == NAV_SHAPE_DCOLLISION) {
        const SDCollision* o = FindObject(b);
        if (!o) return 0;
        // A grid without gaps is settled by bounding boxes alone; one with gaps needs its cells.
        if (IsFullGrid(*o)) return a.BoxOverlaps(b) ? 1 : 0;
        return CellsInShape(*this, a, b, *o);
    }
    // For the remaining pairs b counts as a single point, whatever its size.
    return PointIntersetShape(b.pos, a);
}
