// Flights of a navigation object: a straight move through the brick grid and the dynamic
// obstacles that stops or slides along the face it hits and lands on solid ground, its
// float form, the jump search built on it, and the bounding spheres of obstacle shapes.
#include <algorithm>
#include <cstdlib>

#include "nav/zor_dcollision.h"
#include "nav/zor_navframe.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navobstaclevisit.h"
#include "runtime/zor_logicmath.h"

namespace {

constexpr int32_t kUnit = 65536;
constexpr int32_t G_DirHight[] = {1024, 591, 1773, 271, 3822};  // tan 45, 30, 60, 15, 75 in 1/1024
constexpr uint32_t kJumpFirstMode = kNavSetPosZ;
constexpr uint32_t kJumpLaterMode = kNavSetPosX | kNavSetPosY | kNavSetPosZ;
constexpr int32_t kJumpMaxSteps = 4096;  // a jump that has not come down by then is given up

int64_t Dist(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y, dz = int64_t{a.z} - b.z;
    return g_MathUtility.Sqrt(dx * dx + dy * dy + dz * dz);
}

// Only an exact face of 2, 4 or 8 gives a normal; face 0 gives a zero vector. The sign is positive
// whichever side was hit.
void FaceNormal(SCollisionOutPar& out) {
    if (!out.normal) return;
    *out.normal =
        SLogicVectorBase{out.face == 2 ? kUnit : 0, out.face == 4 ? kUnit : 0, out.face == 8 ? kUnit : 0};
}

int32_t Clamp(int64_t v, int32_t hi) {
    return static_cast<int32_t>(v < 0 ? 0 : v > hi ? hi : v);
}

}  // namespace

// Moves the target of a flight sideways when it would come down on the top of a standing capsule,
// then lets PassObstaclesAround adjust it further. The distance is measured from the unclamped to,
// while the shift goes to the clamped target.
void SNavigation::PushAwayFromTops(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                   SLogicVectorBase& target, const SLogicVectorBase& start,
                                   SDCollisionPar& par, uint32_t mask) const {
    SDObstacleTable* table = GetObstacleTable(par.table);
    if (!table) return;
    SNavVisitObstaclesAt(*table, from, par.mask, [&](const SNavCollisionShape& s) {
        if (s.kind != NAV_SHAPE_CAPSULE || s.c != 0) return false;
        const int64_t height = s.a, radius = s.b;
        const SLogicVectorBase top{s.pos.x, s.pos.y, static_cast<int32_t>(s.pos.z + height + radius)};
        const int64_t dist = Dist(top, to);
        const int64_t hx = int64_t{to.x} - top.x, hy = int64_t{to.y} - top.y;
        const int64_t h = g_MathUtility.Sqrt(hx * hx + hy * hy);
        // Directly above the top there is no sideways direction, and h would be a zero divisor.
        if (dist >= 2 * radius || h == 0) return false;
        // Pushes by what is missing to two radii: with radius 50 and to 60 units beside the top at
        // the same height, the shift is 40, which leaves 100.
        target.x = static_cast<int32_t>(target.x + hx * (2 * radius - dist) / h);
        target.y = static_cast<int32_t>(target.y + hy * (2 * radius - dist) / h);
        const int64_t body = s.pos.z + height;
        // A flight that starts below the capsule's upper end may not climb past it; it keeps its
        // starting height.
        if (start.z < body && target.z >= body) target.z = start.z;
        return true;
    });
    PassObstaclesAround(from, target, par, mask, true);
}

// Returns 1 when the way is free, and callers then use the target they asked for, as FlyToUnCheck
// and FindJumpPath do. Returns 0 when the flight was stopped or has landed, with the place in out,
// and also when there is no usable mesh, with out untouched.
uint32_t SNavigation::FlyTo(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                            SCollisionOutPar& out, SNavCollisionSetPos setPos, uint32_t mask,
                            uint32_t checkFlags) {
    SLogicVectorBase size;
    if (!IsMeshReady() || !GetMapSize(size)) return 0;
    const SLogicVectorBase f{Clamp(from.x, size.x), Clamp(from.y, size.y), Clamp(from.z, size.z)};
    SLogicVectorBase t{Clamp(to.x, size.x), Clamp(to.y, size.y), Clamp(to.z, size.z)};
    if (checkFlags & kNavCheckDynamic) PushAwayFromTops(from, to, t, f, par, mask);

    SCollisionOutPar hit;
    if (!LogicLineCheck(f, t, par, hit, mask, checkFlags)) {
        // The copy from hit below would replace the caller's normal pointer, so it is kept aside
        // and put back.
        SLogicVectorBase* normal = out.normal;
        // Whether the flight descends is judged from the move as asked: on ground at the bottom of
        // the map box the clamped target stands level with the start, and a fall onto it must
        // still land instead of sliding on until the box's edge.
        if (to.z < from.z) {
            SCollisionOutPar ground;
            const uint32_t type = GetLogicPosType(t, par, ground, mask, checkFlags);
            if (type == 1) {
                out.pos = t;
                out.face = 8;
                out.type = ground.type;
                out.hit = ground.hit;
                FaceNormal(out);
                return 0;
            }
            hit = ground;
        }
        out = hit;
        out.normal = normal;
        return 1;
    }
    if (setPos & kNavSetPosStop) {
        out.pos = hit.pos;
    } else {
        // Slide: the axes the hit face leaves open may still reach the target.
        SLogicVectorBase s = hit.pos;
        // An axis takes the target's value only if the hit face doesn't block it and setPos allows
        // it. After a hit on face 2 with all three flags, x stays at the hit while y and z go on
        // to the target.
        if (!(hit.face & 2) && (setPos & kNavSetPosX)) s.x = t.x;
        if (!(hit.face & 4) && (setPos & kNavSetPosY)) s.y = t.y;
        if (!(hit.face & 8) && (setPos & kNavSetPosZ)) s.z = t.z;
        SCollisionOutPar move;
        // A hit on face 8 skips the ground step and slides by a plain line check, which is also
        // the fallback when the ground step fails.
        if (hit.face == 8 || !GetGroundNextPos(hit.pos, s, par, 0, move, mask, checkFlags)) {
            LogicLineCheck(hit.pos, s, par, move, mask, checkFlags);
        }
        out.pos = move.pos;
        // Height still missing after the slide is tried as a separate vertical move from the point
        // reached.
        if (out.pos.z != t.z) {
            LogicLineCheck(out.pos, SLogicVectorBase{out.pos.x, out.pos.y, t.z}, par, move, mask, checkFlags);
            out.pos = move.pos;
        }
    }
    // Type, face and shape describe the first hit, even when the slide afterwards met something
    // else.
    out.type = hit.type;
    out.face = hit.face;
    out.hit = hit.hit;
    FaceNormal(out);
    return 0;
}

void SNavigation::FlyToUnCheck(float x, float y, float z, float toX, float toY, float toZ,
                               SDCollisionPar& par, float& outX, float& outY, float& outZ,
                               SNavCollisionSetPos setPos, uint32_t mask, uint32_t checkFlags) {
    SLogicVectorBase start{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z)};
    const SLogicVectorBase target{static_cast<int32_t>(toX), static_cast<int32_t>(toY),
                                  static_cast<int32_t>(toZ)};
    // The start is passed for both parameters, so FlyTo sets out from whatever point the search
    // leaves in it.
    FindNearNoneCollsion(start, start, par, mask, checkFlags);
    SCollisionOutPar out;
    if (FlyTo(start, target, par, out, setPos, mask, checkFlags)) {
        // A free flight returns the caller's floats themselves, so their fractions survive the
        // integer calculation.
        outX = toX;
        outY = toY;
        outZ = toZ;
        return;
    }
    outX = static_cast<float>(out.pos.x);
    outY = static_cast<float>(out.pos.y);
    outZ = static_cast<float>(out.pos.z);
}

// Tries the slopes of G_DirHight in order, solves a launch velocity for each and flies it step by
// step; the first one that gets through is returned. Gravity is negative and counts per step.
// Velocity is written only on success.
bool SNavigation::FindJumpPath(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t gravity,
                               int32_t maxHeight, int32_t maxSpeed, SDCollisionPar& par,
                               SLogicVectorBase& velocity, uint32_t /*mask*/, uint32_t /*checkFlags*/) {
    // Without a downward pull there is no flight time to solve for.
    if (!IsMeshReady() || gravity >= 0 || maxHeight < 1) return false;
    const int64_t g = gravity;
    const int64_t hx = int64_t{to.x} - from.x, hy = int64_t{to.y} - from.y;
    const int64_t h = g_MathUtility.Sqrt(hx * hx + hy * hy);
    // The launch speed that just reaches maxHeight: gravity -2 and height 100 give the root of
    // 400, so 20.
    const int64_t vmax = g_MathUtility.Sqrt(-2 * g * maxHeight);
    const bool down = from.z >= to.z;
    for (int32_t factor : G_DirHight) {
        const int64_t rise = factor * h / 1024;
        // Not the peak of the curve, but the point straight above the lower end that a line of the
        // tried slope from the higher end reaches. Gravity needs t steps to fall from there to the
        // lower end. Level, with distance 500, slope 1024 and gravity -10, that is 500 units and
        // 10 steps, so 50 forward and 50 up per step.
        const int64_t apex = (down ? from.z : to.z) + rise;
        const int64_t t = g_MathUtility.Sqrt((apex - (down ? to.z : from.z)) * 2 / -g);
        if (t <= 0) continue;
        const int64_t vx = down ? hx / t : -((int64_t{from.x} - to.x) / t);
        const int64_t vy = down ? hy / t : -((int64_t{from.y} - to.y) / t);
        const int64_t speed = g_MathUtility.Sqrt(vx * vx + vy * vy);
        // maxSpeed limits the horizontal part alone. A speed of 0 is refused, so a jump straight
        // up is never returned.
        if (speed > maxSpeed || speed <= 0) continue;
        // An upward jump is solved as the reverse flight from the target, so the slope applies to
        // the landing. With distance 200, a climb of 300 and gravity -10, apex is 500 and t is 10;
        // the launch is 100 - 20 = 80, and 10 steps rise 800 - 500 = 300.
        const int64_t vz = down ? (apex - from.z) / t : -(g * t + (apex - to.z) / t);
        if (vz > vmax) continue;

        SLogicVectorBase p = from;
        int64_t w = vz;
        auto nextOf = [&](const SLogicVectorBase& at) {
            // Half the gravity is added per step so that the sum follows the solved curve: a
            // launch of 50 at gravity -10 rises 45, then 35, then 25.
            return SLogicVectorBase{static_cast<int32_t>(at.x + vx), static_cast<int32_t>(at.y + vy),
                                    static_cast<int32_t>(at.z + g / 2 + w)};
        };
        SLogicVectorBase next = nextOf(p);
        const int64_t d0 = Dist(next, p);
        int64_t previous = Dist(next, to);
        // The first step must bring the jump closer and be no longer than what then remains;
        // otherwise this slope is skipped.
        if (!(previous < Dist(from, to) && d0 <= previous)) continue;
        for (int32_t step = 0; step < kJumpMaxSteps; ++step) {
            par.extra = 0;
            SCollisionOutPar out;
            const bool free =
                FlyTo(p, next, par, out, step == 0 ? kJumpFirstMode : kJumpLaterMode, 3, 3) != 0;
            // Only the first step may be blocked, and the jump goes on from where it stopped. A
            // later block gives up this slope and moves on to the next.
            if (!free && step > 0) break;
            p = free ? next : out.pos;
            w += g;
            next = nextOf(p);
            const int64_t d = Dist(next, to);
            // The jump counts as arrived when the next step would no longer come closer, or would
            // end nearer to the target than the length of the first step.
            if (d >= previous || d < d0) {
                velocity = SLogicVectorBase{static_cast<int32_t>(vx), static_cast<int32_t>(vy),
                                            static_cast<int32_t>(vz)};
                return true;
            }
            previous = d;
        }
    }
    return false;
}

// Returns false for an unknown kind or a missing collision object, with centre and radius left as
// they were.
bool SNavigation::GetDCollisionBox(SNavCollisionShape& shape, SLogicVectorBase& centre, int32_t& radius) {
    switch (shape.kind) {
        case NAV_SHAPE_DCOLLISION: {
            const SDCollision* object = SDTNavMesh::GetDCollision(static_cast<uint32_t>(shape.a));
            if (!object) return false;
            centre = shape.pos;
            // Half the average edge, not the half diagonal: edges of 60, 30 and 30 give 120 / 6 =
            // 20.
            radius = (object->boxMax[0] - object->boxMin[0] + object->boxMax[1] - object->boxMin[1] +
                      object->boxMax[2] - object->boxMin[2]) /
                     6;
            return true;
        }
        case NAV_SHAPE_SPHERE:
            centre = shape.pos;
            radius = shape.a;
            return true;
        case NAV_SHAPE_BOX:
            centre = shape.pos;
            radius = std::max({shape.a, shape.b, shape.c});
            return true;
        case NAV_SHAPE_CYLINDER:
        case NAV_SHAPE_CAPSULE:
            // The position is the lower end, so the centre moves up by half of a. With a = 100 and
            // b = 30 the centre is 50 up and the radius 80, which reaches the same 130 that
            // PushAwayFromTops takes as a capsule's top.
            centre = SLogicVectorBase{shape.pos.x, shape.pos.y, shape.pos.z + shape.a / 2};
            radius = shape.a / 2 + shape.b;
            return true;
        default:
            return false;
    }
}
