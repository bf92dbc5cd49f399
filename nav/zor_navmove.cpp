// Ground movement and position tests of a navigation object: a walk step over the brick
// grid with its stop point, the sideways-probing detection with the polygon check, the
// collision state of a point, free positions near a point, and the straight line checks.
#include <cmath>
#include <cstdlib>

#include "nav/zor_navbrickwalk.h"
#include "nav/zor_navframe.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navobstaclevisit.h"

namespace {

// Both walks share this cap. GetGroundNextPos keeps three ints per cell on the stack, 1023 * 3 * 4
// = 12276 bytes, so raising it grows that frame.
constexpr int32_t kWalkCells = 1023;
constexpr int32_t kStopInset = 10;                  // a blocked walk stops this far past the last free centre
constexpr SNavSceneCheckFlag kNavTestPosScene = 3;  // scene flags of the ground probe

// Largest r with r * r <= v, and 0 for a zero or negative v. A double carries 53 significant bits,
// so the first root of a large v may be off either way and the two loops settle it. For v = 24 the
// root 4.89 is cut to 4, and 25 > 24 keeps it there.
int64_t Isqrt(int64_t v) {
    if (v <= 0) return 0;
    int64_t r = static_cast<int64_t>(__builtin_sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// Writes all four fields, so nothing from an earlier check survives in a reused out.
void Reset(SCollisionOutPar& out, const SLogicVectorBase& pos, uint32_t type = COLLISION_NONE) {
    out.type = type;
    out.pos = pos;
    out.face = 0;
    out.hit = nullptr;
}

}  // namespace

// Null when the dynamic check is off, so the callers can hand the result straight to the mesh
// along with the same checkFlags.
SDObstacleTable* SNavigation::DynamicTable(const SDCollisionPar& par, uint32_t checkFlags) const {
    return (checkFlags & kNavCheckDynamic) ? GetObstacleTable(par.table) : nullptr;
}

// Adds to par.shapes the obstacles at from that the move leads away from, as long as the brick one
// above from.z still reports a flag in mask. Obstacles the move heads towards are not added.
void SNavigation::PassObstaclesAround(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                      SDCollisionPar& par, uint32_t mask, bool allAxes) const {
    SDObstacleTable* table = GetObstacleTable(par.table);
    if (!table) return;
    SNavFrame f(*m_Mesh);
    const uint32_t bx = static_cast<uint32_t>(from.x >> f.shift);
    const uint32_t by = static_cast<uint32_t>((int64_t{from.z} + f.brick) >> f.shift);
    // Logic y runs against the mesh depth axis, so the index counts from the far edge: with a
    // depth of 1000 and 16-unit bricks, y = 100 gives 900 >> 4 = 56.
    const uint32_t bz = static_cast<uint32_t>((int64_t{f.max[2]} - f.min[2] - from.y) >> f.shift);
    SNavVisitObstaclesAt(*table, from, par.mask, [&](const SNavCollisionShape& s) {
        void* hit = nullptr;
        if (!(m_Mesh->GetDynamicBrickFlag(bx, by, bz, par, hit, table) & mask)) return false;
        // Dot product of the move and the vector from the shape to the mover; positive means the
        // distance to the shape's position is growing. From x = 100 with a shape at 80, moving to
        // 150 gives 50 * 20 = 1000 and the shape is added; moving to 60 gives -40 * 20 = -800 and
        // it is not.
        int64_t away = (int64_t{to.x} - from.x) * (int64_t{from.x} - s.pos.x) +
                       (int64_t{to.y} - from.y) * (int64_t{from.y} - s.pos.y);
        // GetWalkCollisionType counts height as well; GetGroundNextPos judges the move in the x, y
        // plane alone.
        if (allAxes) away += (int64_t{to.z} - from.z) * (int64_t{from.z} - s.pos.z);
        if (away <= 0) return false;
        // Extras go behind the caller's own count shapes, and the bound test below keeps the write
        // inside the array.
        const uint32_t at = par.count + par.extra;
        if (at < static_cast<uint32_t>(kNavParShapes)) par.shapes[at] = const_cast<SNavCollisionShape*>(&s);
        ++par.extra;
        return false;
    });
}

// Common start of both walks: fills s and e with the clamped ends in mesh axes and shortens e to
// step. Returns false when the ends share one x and z, which also happens when clamping brings two
// outside points together; par is then left alone.
bool SNavigation::PrepareWalk(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                              int32_t step, uint32_t mask, uint32_t checkFlags, bool allAxes, int32_t* s,
                              int32_t* e) const {
    const SNavFrame f(*m_Mesh);
    f.ToMesh(from, s);
    f.ToMesh(to, e);
    f.Clamp(s);
    f.Clamp(e);
    const int64_t dx = int64_t{e[0]} - s[0], dz = int64_t{e[2]} - s[2];
    const int64_t d = Isqrt(dx * dx + dz * dz);
    if (d == 0) return false;
    // A step of 0 or less sets no limit. Only x and z are scaled, by step / d: from (0, 0) to
    // (300, 400) with step 100, d is 500 and the end becomes (60, 80). The 64-bit products keep
    // long moves from overflowing.
    if (step > 0 && d > step) {
        e[0] = static_cast<int32_t>(s[0] + dx * step / d);
        e[2] = static_cast<int32_t>(s[2] + dz * step / d);
    }
    // Takes the unshortened logic points, which is enough because only the sign of the direction
    // product matters there.
    if (checkFlags & kNavCheckDynamic) PassObstaclesAround(from, to, par, mask, allAxes);
    return true;
}

// Returns 1 when the walk gets to its end, trimmed to step, and 0 when it is blocked or has no
// length. A mesh that is not ready also gives 0, but leaves out untouched.
uint32_t SNavigation::GetGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                       SDCollisionPar& par, int32_t step, SCollisionOutPar& out,
                                       uint32_t mask, uint32_t checkFlags) {
    if (!IsMeshReady()) return 0;
    const SNavFrame f(*m_Mesh);
    int32_t s[3], e[3];
    if (!PrepareWalk(from, to, par, step, mask, checkFlags, false, s, e)) {
        Reset(out, from);
        return 0;
    }
    int32_t cells[kWalkCells * 3];
    int32_t steps = 0;
    SWalkCollisionType walkType = WALK_COLLISION_NONE;
    const int32_t walked =
        m_Mesh->LineCheck2D(s[0], s[1], s[2], e[0], e[2], kWalkCells, par, out, steps, walkType, cells, mask,
                            checkFlags, DynamicTable(par, checkFlags));
    if (!walked) {
        // The walk never left its first cell. The exact from goes back while out.type keeps what
        // the line check wrote; DetectGetGroundNextPos needs both to decide on its side probes.
        if (steps <= 1) {
            out.pos = from;
            return 0;
        }
        // The column after the last free one is where the walk was stopped.
        const int32_t* p = cells + 3 * (steps - 1);
        int32_t column = 0, bx = p[0], bz = p[2];
        // Walks the same line again to find the column with index steps, the first one not among
        // the free cells. If the line ends before that, bx and bz stay on the last free cell and
        // no inset is applied.
        SNavWalkColumns(f.min[0], f.min[2], f.shift, s[0], s[2], e[0], e[2], [&](int32_t x, int32_t z) {
            if (column++ == steps) {
                bx = x;
                bz = z;
                return false;
            }
            return true;
        });
        int32_t stop[3] = {f.Centre(p[0], 0), f.Centre(p[1], 1), f.Centre(p[2], 2)};
        // The stop point leaves the cell centre along one axis only, x before z. With the last
        // free column at x 7 and the blocked one at 8, it lies 10 units beyond the centre of 7.
        if (bx != p[0]) {
            stop[0] += bx > p[0] ? kStopInset : -kStopInset;
        } else if (bz != p[2]) {
            stop[2] += bz > p[2] ? kStopInset : -kStopInset;
        }
        out.pos = f.ToLogic(stop);
        return 0;
    }
    if (steps <= 0) {
        Reset(out, from);
        return 0;
    }
    const int32_t* last = cells + 3 * (steps - 1);
    // The walk decides the height, not the caller's target: the end takes the centre of the last
    // cell reached.
    const int32_t end[3] = {e[0], f.Centre(last[1], 1), e[2]};
    const int64_t ex = int64_t{end[0]} - s[0], ey = int64_t{end[1]} - s[1], ez = int64_t{end[2]} - s[2];
    const int64_t full = Isqrt(ex * ex + ey * ey + ez * ez);
    // PrepareWalk limited only the flat distance, so a climb can make the full path longer than
    // step. Moves of under half a brick across skip the trim, since a steep rise would otherwise
    // eat up nearly all of their sideways progress.
    if (step <= 0 || step >= full || std::llabs(ex) + std::llabs(ez) < f.brick / 2) {
        out.pos = f.ToLogic(end);
        return 1;
    }
    // Scales the path back to step in three dimensions: 100 across and 75 up make 125, so a step
    // of 100 keeps 80 across and 60 up. The test above guarantees full > step > 0, so the division
    // is sound.
    int32_t q[3] = {static_cast<int32_t>(s[0] + ex * step / full),
                    static_cast<int32_t>(s[1] + ey * step / full),
                    static_cast<int32_t>(s[2] + ez * step / full)};
    const int32_t qx = f.Cell(q[0], 0), qz = f.Cell(q[2], 2), qh = f.Cell(q[1], 1);
    // The straight slope from s to end may run below or above the cells really walked, so q is
    // pulled into the walked cell of its column. With 16-unit bricks and a cell base of 48, a
    // point that is too low goes to 52 and one that is too high to 60.
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t* c = cells + 3 * i;
        if (c[0] != qx || c[2] != qz) continue;
        const int32_t base = static_cast<int32_t>(f.min[1] + (int64_t{c[1]} << f.shift));
        if (qh < c[1]) {
            q[1] = base + f.brick / 4;
        } else if (qh > c[1]) {
            q[1] = base + f.brick - f.brick / 4;
        }
        out.pos = f.ToLogic(q);
        return 1;
    }
    // Rounding can put q in a column the walk did not list; the full end is used then.
    out.pos = f.ToLogic(end);
    return 1;
}

// Wraps GetGroundNextPos with two optional extras: a try to either side when the first step is
// blocked, and a test of the result against the mesh polygons. Equal from and to count as success.
uint32_t SNavigation::DetectGetGroundNextPos(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                             SDCollisionPar& par, int32_t step, SCollisionOutPar& out,
                                             uint32_t mask, uint32_t checkFlags, uint32_t probeSides,
                                             uint32_t meshCheck) {
    if (!IsMeshReady()) return 0;
    if (from.x == to.x && from.y == to.y && from.z == to.z) {
        Reset(out, from);
        return 1;
    }
    const SNavFrame f(*m_Mesh);
    uint32_t polys[2] = {};
    uint32_t polyCount = 0;
    int32_t start[3];
    f.ToMesh(from, start);
    if (meshCheck) {
        int32_t height = 0;
        // Goes in as the room in polys; the polygons are looked up at the start point, before any
        // walking.
        polyCount = 2;
        m_Mesh->FindLowPoint3(start, mask, &height, polys, polyCount);
    }
    uint32_t r = GetGroundNextPos(from, to, par, step, out, mask, checkFlags);
    // Only a walk that made no headway in x and y and reports a collision is probed. A walk that
    // stopped further on keeps its result.
    if (probeSides && out.pos.x == from.x && out.pos.y == from.y && out.type != COLLISION_NONE) {
        const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
        // The move turned by about 30 degrees each way, with 173 / 200 for the cosine and 1 / 2
        // for the sine: a move of (200, 0) gives sides (173, 100) and (173, -100).
        const SLogicVectorBase sideA{static_cast<int32_t>(from.x + dx * 173 / 200 - dy / 2),
                                     static_cast<int32_t>(from.y + dx / 2 + dy * 173 / 200), to.z};
        const SLogicVectorBase sideB{static_cast<int32_t>(from.x + dx * 173 / 200 + dy / 2),
                                     static_cast<int32_t>(from.y + dy * 173 / 200 - dx / 2), to.z};
        SCollisionOutPar outA = out, outB = out;
        const uint32_t ra = GetGroundNextPos(from, sideA, par, step, outA, mask, checkFlags);
        const uint32_t rb = GetGroundNextPos(from, sideB, par, step, outB, mask, checkFlags);
        auto reach = [&](const SCollisionOutPar& o) {
            const int64_t ox = int64_t{o.pos.x} - from.x, oy = int64_t{o.pos.y} - from.y;
            return ox * ox + oy * oy;
        };
        // The probe that gets further in the plane wins and brings its own return value; a tie
        // goes to side B.
        const bool takeA = reach(outA) > reach(outB);
        out = takeA ? outA : outB;
        r = takeA ? ra : rb;
    }
    if (polyCount > 0) {
        int32_t stop[3];
        f.ToMesh(out.pos, stop);
        uint32_t blocked = 0;
        for (uint32_t i = 0; i < polyCount; ++i) {
            blocked += m_Mesh->Raycast(polys[i], start, stop, mask, nullptr, nullptr, nullptr, 0) != 0;
        }
        // The move is refused only if the ray from every polygon found is blocked, so one clear
        // ray is enough. With no polygon found the test is skipped.
        if (blocked == polyCount) {
            Reset(out, from, COLLISION_MESH);
            return 0;
        }
    }
    return r;
}

// Returns 0 for a free position, 1 when only the feet's brick is blocked and 2 when the body's
// brick is. The callers here reject only 2, so feet inside ground are acceptable. A mesh that is
// not ready reads as free.
uint32_t SNavigation::GetLogicPosType(const SLogicVectorBase& pos, SDCollisionPar& par, SCollisionOutPar& out,
                                      uint32_t mask, uint32_t checkFlags) {
    Reset(out, pos);
    if (!IsMeshReady()) return 0;
    const SNavFrame f(*m_Mesh);
    int32_t p[3];
    f.ToMesh(pos, p);
    f.Clamp(p);
    SDObstacleTable* table = DynamicTable(par, checkFlags);
    const uint32_t bx = static_cast<uint32_t>(pos.x >> f.shift);
    const uint32_t bz = static_cast<uint32_t>((int64_t{f.max[2]} - f.min[2] - pos.y) >> f.shift);
    // Level 1 is the brick above the feet (the body), level 0 the feet's own brick.
    for (int32_t level = 1; level >= 0; --level) {
        if ((checkFlags & kNavCheckStatic) &&
            (m_Mesh->GetCollionFlag(p[0], p[1] + level * f.brick, p[2]) & mask)) {
            out.type = COLLISION_STATIC;
            return static_cast<uint32_t>(level + 1);
        }
        if (checkFlags & kNavCheckDynamic) {
            void* hit = nullptr;
            const uint32_t by = static_cast<uint32_t>((int64_t{pos.z} + level * f.brick) >> f.shift);
            if (m_Mesh->GetDynamicBrickFlag(bx, by, bz, par, hit, table) & mask) {
                out.type = COLLISION_DYNAMIC;
                out.hit = static_cast<SNavCollisionShape*>(hit);
                return static_cast<uint32_t>(level + 1);
            }
        }
    }
    return 0;
}

// Tries pos itself, then offsets of -2, 0 and 2 on each axis, and takes the first hit in loop
// order, not the nearest. This helps only close to a brick border. out is written just before a
// successful return, so pos and out may be the same object, as in GroundNextPosUnCheck.
bool SNavigation::FindNearNoneCollsion(const SLogicVectorBase& pos, SLogicVectorBase& out,
                                       SDCollisionPar& par, uint32_t mask, uint32_t checkFlags) {
    SCollisionOutPar probe;
    if (GetLogicPosType(pos, par, probe, mask, checkFlags) != 2) {
        out = pos;
        return true;
    }
    for (int32_t dx = -2; dx <= 2; dx += 2) {
        for (int32_t dy = -2; dy <= 2; dy += 2) {
            for (int32_t dz = -2; dz <= 2; dz += 2) {
                const SLogicVectorBase p{pos.x + dx, pos.y + dy, pos.z + dz};
                if (GetLogicPosType(p, par, probe, mask, checkFlags) != 2) {
                    out = p;
                    return true;
                }
            }
        }
    }
    return false;
}

// Climbs one brick at a time from pos.z until the body's brick is free. The empty vector stands
// both for no free level below the map top and for a mesh that is not ready.
SLogicVectorBase SNavigation::FindValidPos(const SLogicVectorBase& pos, SDCollisionPar& par, uint32_t mask,
                                           uint32_t checkFlags) {
    if (!IsMeshReady()) return {};
    const SNavFrame f(*m_Mesh);
    SCollisionOutPar probe;
    for (int64_t z = pos.z; z < int64_t{f.max[1]} - f.min[1]; z += f.brick) {
        const SLogicVectorBase p{pos.x, pos.y, static_cast<int32_t>(z)};
        if (GetLogicPosType(p, par, probe, mask, checkFlags) != 2) return p;
    }
    return {};
}

// Tests the brick above the feet, the same one GetLogicPosType calls level 1.
uint32_t SNavigation::IsObstruct(const SLogicVectorBase& pos) {
    if (!IsMeshReady()) return 0;
    const SNavFrame f(*m_Mesh);
    int32_t p[3];
    f.ToMesh(SLogicVectorBase{pos.x, pos.y, pos.z + f.brick}, p);
    return m_Mesh->IsObstruct(p);
}

uint32_t SNavigation::IsObstruct(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    if (!IsMeshReady()) return 0;
    const SNavFrame f(*m_Mesh);
    int32_t pa[3], pb[3], lo[3], hi[3];
    f.ToMesh(SLogicVectorBase{a.x, a.y, a.z + f.brick}, pa);
    f.ToMesh(SLogicVectorBase{b.x, b.y, b.z + f.brick}, pb);
    // The depth axis runs against logic y: order every axis for the box walk.
    for (int i = 0; i < 3; ++i) {
        lo[i] = pa[i] < pb[i] ? pa[i] : pb[i];
        hi[i] = pa[i] < pb[i] ? pb[i] : pa[i];
    }
    return m_Mesh->IsObstruct(lo, hi) ? 1 : 0;
}

// Shared body of LineCheck and LogicLineCheck; true means something was hit. A raised line runs
// one brick higher and is not clamped to the map. Without a hit out is reset to the target point.
bool SNavigation::CheckLine(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                            SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags, bool raised) {
    if (!IsMeshReady()) return false;
    const SNavFrame f(*m_Mesh);
    const int32_t lift = raised ? f.brick : 0;
    int32_t s[3], e[3];
    f.ToMesh(SLogicVectorBase{from.x, from.y, from.z + lift}, s);
    f.ToMesh(SLogicVectorBase{to.x, to.y, to.z + lift}, e);
    if (!raised) {
        f.Clamp(s);
        f.Clamp(e);
    }
    if (!m_Mesh->LineCheck(s, e, par, out, mask, checkFlags, DynamicTable(par, checkFlags))) {
        Reset(out, to);
        return false;
    }
    // The line check reports mesh coordinates, so the lift has to come off the height before the
    // conversion to logic axes.
    const int32_t hit[3] = {out.pos.x, out.pos.y - lift, out.pos.z};
    out.pos = f.ToLogic(hit);
    // Flipping both bits swaps the two codes: 4 ^ 12 = 8 and 8 ^ 12 = 4.
    if (out.face == 4 || out.face == 8) out.face ^= 12;  // mesh height and depth are logic z and y
    return true;
}

bool SNavigation::LineCheck(const SLogicVectorBase& from, const SLogicVectorBase& to, SDCollisionPar& par,
                            SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags) {
    return CheckLine(from, to, par, out, mask, checkFlags, false);
}

// One brick up, so the line passes at body level rather than through the ground under the feet.
bool SNavigation::LogicLineCheck(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                 SDCollisionPar& par, SCollisionOutPar& out, uint32_t mask,
                                 uint32_t checkFlags) {
    return CheckLine(from, to, par, out, mask, checkFlags, true);
}

// Runs the same walk as GetGroundNextPos but keeps no cells and returns only the kind of collision
// met.
uint32_t SNavigation::GetWalkCollisionType(const SLogicVectorBase& from, const SLogicVectorBase& to,
                                           SDCollisionPar& par, int32_t step, SCollisionOutPar& out,
                                           uint32_t mask, uint32_t checkFlags) {
    if (!IsMeshReady()) return 0;
    int32_t s[3], e[3];
    if (!PrepareWalk(from, to, par, step, mask, checkFlags, true, s, e)) {
        Reset(out, from);
        return 0;
    }
    int32_t steps = 0;
    SWalkCollisionType walkType = WALK_COLLISION_NONE;
    m_Mesh->LineCheck2D(s[0], s[1], s[2], e[0], e[2], kWalkCells, par, out, steps, walkType, nullptr, mask,
                        checkFlags, DynamicTable(par, checkFlags));
    return static_cast<uint32_t>(walkType);
}

// Float front end of DetectGetGroundNextPos, without the polygon test. The target takes the
// start's height, read before the start may be nudged out of a blocked brick; if no free spot is
// near, the start stays as it was.
uint32_t SNavigation::GroundNextPosUnCheck(float x, float y, float z, float toX, float toY,
                                           SDCollisionPar& par, float& outX, float& outY, float& outZ,
                                           uint32_t probeSides, uint32_t mask, uint32_t checkFlags) {
    SLogicVectorBase start{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z)};
    const SLogicVectorBase target{static_cast<int32_t>(toX), static_cast<int32_t>(toY), start.z};
    FindNearNoneCollsion(start, start, par, mask, checkFlags);
    if (start.x == target.x && start.y == target.y) {
        outX = toX;
        outY = toY;
        outZ = z;
        return 1;
    }
    // Rounded distance between the float points, not the truncated ones. Going from 10.9 to 11.1
    // gives 0, which means no limit, so the walk still heads for the target at 11.
    const int32_t step = static_cast<int32_t>(std::hypot(toX - x, toY - y) + 0.5f);
    SCollisionOutPar out;
    const uint32_t r = DetectGetGroundNextPos(start, target, par, step, out, mask, checkFlags, probeSides, 0);
    // Gives back the fraction lost by truncating the target, but only on success: a target of 20.6
    // walks to 20 and returns 20.6. A blocked walk returns whole units.
    outX = static_cast<float>(out.pos.x) + (r ? toX - std::trunc(toX) : 0.0f);
    outY = static_cast<float>(out.pos.y) + (r ? toY - std::trunc(toY) : 0.0f);
    outZ = static_cast<float>(out.pos.z);
    return r;
}

// Works directly in the mesh's axes, without a frame conversion, and hands over both the rounded
// point and the exact one.
int32_t SNavigation::GetGroundAccuratePos(const float* pos, float* out, float range) {
    if (!IsMeshReady() || !pos || !out) return 0;
    const int32_t p[3] = {static_cast<int32_t>(pos[0] + 0.5f), static_cast<int32_t>(pos[1] + 0.5f),
                          static_cast<int32_t>(pos[2] + 0.5f)};
    return m_Mesh->GetBrickAccurateHight(p, pos, out, range);
}

// Finds the ground under (x, y) with a vertical line from height plus one brick, capped at the map
// top, down to the map floor. z stays unchanged if nothing is hit, but is already written when the
// final position test fails.
bool SNavigation::TestPos(int32_t x, int32_t y, SDCollisionPar& par, SCollisionOutPar& out, int32_t& z,
                          int32_t height, uint32_t mask, uint32_t checkFlags) {
    if (!IsMeshReady()) return false;
    const SNavFrame f(*m_Mesh);
    int32_t a[3], b[3];
    f.ToMesh(SLogicVectorBase{x, y, 0}, a);
    const int64_t top = int64_t{f.min[1]} + f.brick + height;
    a[1] = static_cast<int32_t>(top < f.max[1] ? top : f.max[1]);
    b[0] = a[0];
    b[1] = f.min[1];
    b[2] = a[2];
    uint32_t hit = 0;
    if (checkFlags & kNavCheckDynamic) {
        hit = m_Mesh->LineCheck(a, b, par, out, mask, checkFlags, DynamicTable(par, checkFlags));
    } else {
        int32_t cell[3] = {};
        // Without dynamic obstacles a fast probe finds the first cell, and the exact check then
        // starts at most 16 bricks above it instead of at the top.
        if (!m_Mesh->LineCheckFast(a, b, kNavTestPosScene, 1, cell)) return false;
        const int64_t lowered = int64_t{cell[1]} + 16 * int64_t{f.brick};
        if (lowered < a[1]) a[1] = static_cast<int32_t>(lowered);
        hit = m_Mesh->LineCheck(a, b, par, out, mask, checkFlags & ~kNavCheckDynamic, nullptr);
    }
    if (!hit) return false;
    // Takes off the brick added to the line's top: with the floor at 0 and 16-unit bricks, a hit
    // at 48 gives z = 32. The test that follows resets out, so on return it describes the
    // position, not the line hit.
    z = static_cast<int32_t>(int64_t{out.pos.y} - f.brick - f.min[1]);
    return GetLogicPosType(SLogicVectorBase{x, y, z}, par, out, mask, checkFlags) != 2;
}

int32_t SNavigation::LineCheckFast(const float* from, const float* to, SNavSceneCheckFlag flags) {
    int32_t a[3], b[3];
    if (!IsMeshReady() || !GraphicSegment(from, to, a, b)) return 0;
    return m_Mesh->LineCheckFast(a, b, flags, 0, nullptr);
}

// count is cleared on failure, so a caller that loops over it reads no nodes.
bool SNavigation::LineCheckNode(const float* from, const float* to, SLineCheckNodeRes* nodes, uint32_t& count,
                                SNavSceneCheckFlag flags) {
    int32_t a[3], b[3];
    if (!IsMeshReady() || !GraphicSegment(from, to, a, b)) {
        count = 0;
        return false;
    }
    return m_Mesh->LineCheckNode(a, b, nodes, count, flags);
}

// Rounds and clamps a segment already in mesh axes. It uses m_Mesh unchecked, which is why both
// callers test IsMeshReady first in the same condition.
bool SNavigation::GraphicSegment(const float* from, const float* to, int32_t* a, int32_t* b) const {
    if (!from || !to) return false;
    const SNavFrame f(*m_Mesh);
    for (int i = 0; i < 3; ++i) {
        a[i] = static_cast<int32_t>(from[i] + 0.5f);
        b[i] = static_cast<int32_t>(to[i] + 0.5f);
    }
    f.Clamp(a);
    f.Clamp(b);
    return true;
}
