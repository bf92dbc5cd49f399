// SDTNavMesh::GetDynamicBrickFlag: whether a mover placed at a brick's centre collides
// with a dynamic shape (the obstacle table's shapes around the brick, or the caller's
// list). Brick coordinates are mesh-frame (y up); shapes live in the logic frame (z up,
// logic y running against the mesh depth). Runs on the owning core's thread: the area
// search marks the shapes it collects (their stamp) and clears the marks before returning.
#include <algorithm>
#include <array>

#include "nav/zor_dcollision.h"
#include "nav/zor_navinit.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_obstacletable.h"
#include "runtime/zor_logicint.h"
#include "runtime/zor_logicmath.h"

using namespace zor_logicint;

namespace {

constexpr int32_t kQuarterTurn = 16384;
constexpr int32_t kAreaStep = 32;       // the fine grid of the obstacle tables
constexpr uint32_t kAreaMaxSteps = 30;  // a mover wider than this sees no dynamic shape
constexpr size_t kAreaMaxShapes = 512;  // candidates of one area search
constexpr int kTableLevels = 3;
constexpr int kOverflowEntry = kObstacleEntries - 1;  // chain of shapes with mixed masks
constexpr uint32_t kCapsuleHitFlags = 1;

const SLogicMath& NavMath() {
    return G_NavIntMath ? *G_NavIntMath : g_MathUtility;
}

// Size by which of two shapes the larger contains the other.
int32_t ShapeSize(const SNavBaseShape& s) {
    switch (s.kind) {
        case NAV_SHAPE_DCOLLISION: {
            const SDCollision* o = SDTNavMesh::GetDCollision(static_cast<uint32_t>(s.a));
            if (!o) return 0;
            const int64_t span = (int64_t{o->boxMax[0]} + o->boxMax[1] + o->boxMax[2]) -
                                 (int64_t{o->boxMin[0]} + o->boxMin[1] + o->boxMin[2]);
            return Wrap32(span / 6 * 10);
        }
        case NAV_SHAPE_SPHERE:
            return s.a;
        case NAV_SHAPE_BOX:
            return Wrap32((int64_t{s.a} + s.b + s.c) / 3);
        case NAV_SHAPE_CYLINDER:
        case NAV_SHAPE_CAPSULE:
            return s.b;
        default:
            return 0;
    }
}

// Whether container (placed at c) holds the point p at which other stands; flags of the hit.
uint32_t Contains(const SNavBaseShape& container, const SLogicVectorBase& c, const SNavBaseShape& other,
                  const SLogicVectorBase& p) {
    if (container.kind == NAV_SHAPE_DCOLLISION) {
        const SDCollision* o = SDTNavMesh::GetDCollision(static_cast<uint32_t>(container.a));
        if (!o) return 0;
        const SLogicVectorBase v{Sub32(p.x, c.x), Sub32(p.y, c.y), Sub32(p.z, c.z)};
        SLogicVectorBase r;
        NavMath().RotVectorByZAxis(v, Sub32(-kQuarterTurn, container.angleZ), r);
        return o->GetFlag(r.x, r.z, Wrap32(-int64_t{r.y}));
    }
    if (container.kind != NAV_SHAPE_CAPSULE) return 0;
    const int64_t h = container.a, r2 = Sq64(container.b);
    const int64_t dxy2 = Sq64(Sub32(p.x, c.x)) + Sq64(Sub32(p.y, c.y));
    const int64_t cz = c.z, pz = p.z;
    if (other.kind != NAV_SHAPE_CAPSULE) {
        const bool inBody = cz <= pz && pz <= cz + h && dxy2 <= r2;
        const int64_t top = pz - cz - h, bottom = cz - pz;
        return inBody || dxy2 + top * top <= r2 || dxy2 + bottom * bottom <= r2 ? kCapsuleHitFlags : 0;
    }
    if (dxy2 > r2) return 0;
    const int64_t h2 = other.a;
    if (cz <= pz + h2 && pz <= cz + h) return kCapsuleHitFlags;
    const int64_t gap = cz >= pz + h2 ? cz - (pz + h2) : cz + h - pz;
    return dxy2 + gap * gap <= r2 ? kCapsuleHitFlags : 0;
}

// Mover m at p against candidate s at q: the larger of the two is the container.
uint32_t PairTest(const SNavBaseShape& m, const SLogicVectorBase& p, const SNavBaseShape& s,
                  const SLogicVectorBase& q) {
    return ShapeSize(m) < ShapeSize(s) ? Contains(s, q, m, p) : Contains(m, p, s, q);
}

class SDynamicProbe {
public:
    SDynamicProbe(const SDTNavMesh& mesh, SDCollisionPar& par, SDObstacleTable* table)
        : m_Par(par), m_Table(table) {
        int32_t lo[3], hi[3];
        mesh.GetMapBox(lo, hi);
        m_H = Sub32(hi[2], lo[2]);
        m_Brick = mesh.GetParams()->brickSize;
        m_Shift = mesh.GetParams()->brickShift;
    }

    // Logic-frame centre of brick (x, y, z).
    SLogicVectorBase Centre(uint32_t x, uint32_t y, uint32_t z) const {
        const int32_t half = m_Brick / 2;
        return SLogicVectorBase{Wrap32(int64_t{static_cast<int32_t>(x << m_Shift)} + half),
                                Wrap32(int64_t{m_H} - static_cast<int32_t>(z << m_Shift) - half),
                                Wrap32(int64_t{static_cast<int32_t>(y << m_Shift)} + half)};
    }

    uint32_t Run(const SLogicVectorBase& at, SNavCollisionShape*& hit) {
        const SNavBaseShape* mover = m_Par.owner;
        if (!m_Table) {
            if (!mover) return 0;
            const uint32_t n = std::min<uint32_t>(m_Par.count, kNavParShapes);
            for (uint32_t i = 0; i < n; ++i) {
                if (const uint32_t f = Test(at, m_Par.shapes[i], hit)) return f;
            }
            return 0;
        }
        if (!mover) return 0;
        return mover->reserved == 0 ? PointSearch(at, hit) : AreaSearch(at, hit);
    }

private:
    uint32_t Test(const SLogicVectorBase& at, SNavCollisionShape* s, SNavCollisionShape*& hit) const {
        if (!s) return 0;
        const uint32_t f = PairTest(*m_Par.owner, at, *s, Snapped(s->pos));
        if (f) hit = s;
        return f;
    }

    // Centre of the brick holding a shape's position.
    SLogicVectorBase Snapped(const SLogicVectorBase& s) const {
        const int32_t half = m_Brick / 2, grid = ~(m_Brick - 1);
        return SLogicVectorBase{Wrap32(int64_t{half} + (s.x & grid)),
                                Wrap32(int64_t{m_H} - (Sub32(m_H, s.y) & grid) - half),
                                Wrap32(int64_t{half} + (s.z & grid))};
    }

    bool Ignored(const SNavCollisionShape* s) const {
        if (s == m_Par.owner) return true;
        const uint32_t n = std::min<uint64_t>(uint64_t{m_Par.count} + m_Par.extra, kNavParShapes);
        return std::find(m_Par.shapes, m_Par.shapes + n, s) != m_Par.shapes + n;
    }

    // Calls take(node shape) for every shape of the chains considered at pos, until it returns true.
    template <class Take>
    bool ForChains(const SLogicVectorBase& pos, Take&& take) const {
        SDNodeSlot* slots[kTableLevels];
        m_Table->GetCollision(pos, slots);
        for (SDNodeSlot* slot : slots) {
            if (!slot) continue;
            for (int e = 0; e < kObstacleEntries; ++e) {
                if (slot->entry[e] == kObstacleNoNode) continue;
                const SDNode* first = m_Table->GetPoolNode(slot->entry[e]);
                if (!first) continue;
                const bool matches = first->shape && (first->shape->mask & m_Par.mask);
                if (!matches && e != kOverflowEntry) continue;
                for (const SDNode* node = first; node; node = node->next) {
                    if (node->shape && take(node->shape)) return true;
                }
            }
        }
        return false;
    }

    uint32_t PointSearch(const SLogicVectorBase& at, SNavCollisionShape*& hit) const {
        uint32_t flags = 0;
        ForChains(at, [&](SNavCollisionShape* s) {
            if (Ignored(s)) return false;
            flags = Test(at, s, hit);
            return flags != 0;
        });
        return flags;
    }

    // Probe placements of the mover in its column, by its kind.
    int32_t Placements() const {
        const SNavBaseShape& m = *m_Par.owner;
        switch (m.kind) {
            case NAV_SHAPE_CYLINDER:
            case NAV_SHAPE_CAPSULE:
                return m.a / kAreaStep;
            case NAV_SHAPE_BOX:
                return NavMath().Sqrt(SqSum64(m.a, m.b, m.c)) / 16;
            default:
                return 1;
        }
    }

    uint32_t AreaSearch(const SLogicVectorBase& at, SNavCollisionShape*& hit) const {
        SLogicVectorBase lo, hi;
        m_Par.owner->GetShapeBox(at, lo, hi);
        const int64_t spanX = int64_t{hi.x} - lo.x, spanY = int64_t{hi.y} - lo.y;
        if (static_cast<uint64_t>(spanX / kAreaStep) > kAreaMaxSteps ||
            static_cast<uint64_t>(spanY / kAreaStep) > kAreaMaxSteps)
            return 0;
        std::array<SNavCollisionShape*, kAreaMaxShapes> found;
        size_t count = 0;
        const uintptr_t mark = reinterpret_cast<uintptr_t>(&found);
        for (int64_t x = lo.x; x <= hi.x; x += kAreaStep) {
            for (int64_t y = lo.y; y <= hi.y; y += kAreaStep) {
                ForChains(SLogicVectorBase{Wrap32(x), Wrap32(y), at.z}, [&](SNavCollisionShape* s) {
                    if (s->stamp != mark && count < kAreaMaxShapes) {
                        s->stamp = mark;
                        found[count++] = s;
                    }
                    return false;
                });
            }
        }
        for (size_t i = 0; i < count; ++i) found[i]->stamp = 0;
        const int32_t n = Placements();
        for (size_t i = 0; i < count && n > 0; ++i) {
            if (Ignored(found[i])) continue;
            SLogicVectorBase p = at;
            for (int32_t k = 0; k < n; ++k, p.z = Add32(p.z, kAreaStep)) {
                if (const uint32_t f = Test(p, found[i], hit)) return f;
            }
        }
        return 0;
    }

    SDCollisionPar& m_Par;
    SDObstacleTable* m_Table;
    int32_t m_H = 0;  // map depth: logic y = m_H - mesh depth offset
    int32_t m_Brick = 0;
    int32_t m_Shift = 0;
};

}  // namespace

uint32_t SDTNavMesh::GetDynamicBrickFlag(uint32_t x, uint32_t y, uint32_t z, SDCollisionPar& par,
                                         void*& hitShape, SDObstacleTable* table) const {
    hitShape = nullptr;
    if (m_Params.brickShift < 1 || m_Params.brickShift > 30) return 0;
    SDynamicProbe probe(*this, par, table);
    SNavCollisionShape* hit = nullptr;
    const uint32_t flags = probe.Run(probe.Centre(x, y, z), hit);
    if (flags) hitShape = hit;
    return flags;
}
