// SDTNavMesh::CanVexWalk and LineCheck2D: a walking mover follows the ground of the brick
// grid column by column (keep the level, step down one brick or climb one) with room for
// its body above; the walk stops at the first column it cannot enter and says why. Reads
// the shared mesh only; the dynamic tests follow GetDynamicBrickFlag's thread rule.
#include "nav/zor_navbrickwalk.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navquery.h"

namespace {

constexpr int32_t kMaxColumns = 1023;  // columns of one LineCheck2D

}  // namespace

bool SDTNavMesh::CanVexWalk(const SNextPos* path, int32_t count, int32_t x, int32_t y, int32_t z,
                            int32_t recordCount, SDCollisionPar& par, SCollisionOutPar& out, int32_t& steps,
                            SWalkCollisionType& walkType, int32_t* positions, uint32_t mask,
                            uint32_t checkFlags, SDObstacleTable* table) const {
    out.type = COLLISION_NONE;
    out.face = 0;
    out.hit = nullptr;
    out.flags = 0;
    out.normal = nullptr;
    steps = 1;
    if (positions && recordCount > 0) {
        positions[0] = x;
        positions[1] = y;
        positions[2] = z;
    }
    if (count < 2) return count > 0;
    if (!path || !SNavGridUsable(*this)) return false;
    const int64_t column = SNavMoverColumn(*this, par);
    SNavBrickReader bricks(*this);
    void* shape = nullptr;
    // Flags of a brick that block (0 when free) by the dynamic, resp. the static test.
    auto dynamic = [&](int32_t bx, int64_t by, int32_t bz) -> uint32_t {
        if (!(checkFlags & kNavCheckDynamic)) return 0;
        shape = nullptr;
        const uint32_t f = GetDynamicBrickFlag(static_cast<uint32_t>(bx), static_cast<uint32_t>(by),
                                               static_cast<uint32_t>(bz), par, shape, table);
        return f & mask ? f : 0;
    };
    auto fixed = [&](int32_t bx, int64_t by, int32_t bz) -> uint32_t {
        if (!(checkFlags & kNavCheckStatic)) return 0;
        const uint32_t f = bricks.Flags(bx, static_cast<int32_t>(by), bz);
        return f & mask ? f : 0;
    };
    auto stop = [&](SWalkCollisionType why, uint32_t type, void* hit, uint32_t flags) {
        walkType = why;
        out.type = type;
        out.hit = static_cast<SNavCollisionShape*>(hit);
        out.flags = flags;
        return true;
    };
    // A block by the static test stops the walk.
    auto staticStop = [&](int32_t bx, int64_t by, int32_t bz) {
        const uint32_t f = fixed(bx, by, bz);
        return f && stop(WALK_COLLISION_BLOCKED, COLLISION_STATIC, nullptr, f);
    };
    // So does a block by the dynamic test, tried first.
    auto anyStop = [&](int32_t bx, int64_t by, int32_t bz) {
        const uint32_t f = dynamic(bx, by, bz);
        return f ? stop(WALK_COLLISION_BLOCKED, COLLISION_DYNAMIC, shape, f) : staticStop(bx, by, bz);
    };
    int64_t level = y;
    for (int32_t i = 1; i < count; ++i) {
        const int32_t nx = path[i].x, nz = path[i].z;
        const bool recorded = positions && i < recordCount;
        if (recorded) {
            positions[3 * i] = nx;
            positions[3 * i + 2] = nz;
        }
        if (!dynamic(nx, level + 1, nz) && !fixed(nx, level + 1, nz)) {
            for (int64_t l = level + column; l >= level + 1; --l) {
                if (staticStop(nx, l, nz)) return false;
            }
            // Ground at the level, else one brick below.
            const bool ground = dynamic(nx, level, nz) || fixed(nx, level, nz);
            if (!ground && (dynamic(nx, level - 1, nz) || fixed(nx, level - 1, nz))) {
                --level;
            } else if (!ground) {
                stop(WALK_COLLISION_NO_GROUND, COLLISION_NONE, nullptr, 0);
                return false;
            }
        } else {
            if (anyStop(x, level + 2, z) || staticStop(x, level + column + 1, z)) return false;
            for (int64_t l = level + column + 1; l >= level + 2; --l) {
                if (staticStop(nx, l, nz)) return false;
            }
            if (anyStop(nx, level + 2, nz)) return false;
            ++level;
        }
        if (recorded) positions[3 * i + 1] = static_cast<int32_t>(level);
        ++steps;
        x = nx;
        z = nz;
    }
    return true;
}

int32_t SDTNavMesh::LineCheck2D(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t z1, int32_t maxCount,
                                SDCollisionPar& par, SCollisionOutPar& out, int32_t& steps,
                                SWalkCollisionType& walkType, int32_t* positions, uint32_t mask,
                                uint32_t checkFlags, SDObstacleTable* table) const {
    const int32_t shift = m_Params.brickShift;
    if (maxCount <= 0 || !SNavGridUsable(*this)) {
        CanVexWalk(nullptr, 0, 0, 0, 0, 0, par, out, steps, walkType, positions, mask, checkFlags, table);
        return 0;
    }
    auto brick = [&](int32_t p, int axis) {
        return static_cast<int32_t>((int64_t{p} - m_Orig[axis]) >> shift);
    };
    SNextPos columns[kMaxColumns];
    int32_t n = 0;
    const bool whole =
        SNavWalkColumns(m_Orig[0], m_Orig[2], shift, x0, z0, x1, z1, [&](int32_t x, int32_t z) {
            if (n >= kMaxColumns || n >= maxCount) return false;
            columns[n++] = SNextPos{x, z};
            return true;
        });
    const bool walked = CanVexWalk(columns, n, brick(x0, 0), brick(y0, 1), brick(z0, 2), maxCount, par, out,
                                   steps, walkType, positions, mask, checkFlags, table);
    return whole && walked ? 1 : 0;
}
