// SDTNavMesh::FindLevelFath, FindLevelFathAccurate and FindCubeFath: best-first searches
// over brick columns whose every step is a ground walk, with the caller's node pool and open
// list (never the mesh's own: a mesh is shared by the world cores). The level searches reach
// a column at most once; the cube search keys its nodes by column and level and improves a
// node a cheaper way reaches. An unreachable end gives the path to the node that came closest.
#include <cstdlib>

#include "nav/zor_navbrickwalk.h"
#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "nav/zor_navquery.h"

namespace {

// The two bits above the three ten-bit fields; with them set, no key is ever 0.
constexpr uint32_t kKeyTag = 0xC0000000;
constexpr int32_t kKeyBias = 512;  // a key field holds 512 + the offset from the start
constexpr uint32_t kKeyField = 0x3FF;
constexpr uint32_t kHeightBits = kKeyField << 10;
// A walk includes the column it starts from, so a step of 2 needs 3. A longer step in SGridRules
// needs a larger value here, as it sizes the arrays in Search.
constexpr int kMaxWalk = 3;  // columns of one step's walk

uint32_t Key(int32_t dx, int32_t dy, int32_t dz) {
    // The x offset sits in the top field, the level in the middle, z at the bottom: offsets 1, 0
    // and -2 are stored as 513, 512 and 510.
    return kKeyTag | ((static_cast<uint32_t>(dx + kKeyBias) & kKeyField) << 20) |
           ((static_cast<uint32_t>(dy + kKeyBias) & kKeyField) << 10) |
           (static_cast<uint32_t>(dz + kKeyBias) & kKeyField);
}

int32_t KeyX(uint32_t key) {
    return static_cast<int32_t>((key >> 20) & kKeyField) - kKeyBias;
}
int32_t KeyZ(uint32_t key) {
    return static_cast<int32_t>(key & kKeyField) - kKeyBias;
}

bool InKeyRange(int32_t offset) {
    // Must be asked before Key, whose mask would fold an offset of 512 onto the field of -512 and
    // merge two distant columns.
    return offset >= -kKeyBias && offset < kKeyBias;
}

// One search's step length and goal (two bricks and within one of the end, or one brick and
// exactly the end column), and whether its keys and costs take the level in.
struct SGridRules {
    // With a step of 2 only columns at even offsets from the start are reached, so an end at an
    // odd offset is never hit exactly; that is why this step goes with the tolerance of one
    // column.
    int32_t step;
    bool exact;
    bool cube;
};

struct SGridQuery {
    const SDTNavMesh& mesh;
    SDCollisionPar& par;
    SCollisionOutPar& out;
    uint32_t mask;
    uint32_t checkFlags;
    SDObstacleTable* table;
};

int32_t BrickOf(const SDTNavMesh& mesh, const int32_t* p, int axis) {
    int32_t origin[3];
    mesh.GetMapMin(origin);
    // The shift rounds down, so a point just below the map's minimum lands in brick -1 rather than
    // 0.
    return static_cast<int32_t>((int64_t{p[axis]} - origin[axis]) >> mesh.GetParams()->brickShift);
}

// Writes the path from the start node to result; its entries carry each node's level.
int32_t WritePath(SDTNodePool& pool, SDTNode* result, int32_t sy, uint32_t* path, int32_t maxPath) {
    uint32_t prev = 0;
    // Bounded by the pool: a chain never holds more nodes than were handed out.
    int32_t guard = pool.GetNodeCount();
    for (SDTNode* n = result; n && guard-- > 0;) {
        SDTNode* parent = pool.GetNodeAtIdx(n->parent);
        // Turns the parent links around in place, so the chain can then be read from the start
        // node forwards without a second buffer. The links no longer lead back to the start
        // afterwards.
        n->parent = prev;
        prev = pool.GetNodeIdx(n);
        n = parent;
    }
    int32_t count = 0;
    // When maxPath is too small, the entries nearest the start are kept.
    for (SDTNode* n = pool.GetNodeAtIdx(prev); n && count < maxPath; n = pool.GetNodeAtIdx(n->parent)) {
        // Replaces the level bits of the key by the node's own level, since the keys of the level
        // searches carry none: level 7 with a start at 5 is written as 514.
        const uint32_t level = static_cast<uint32_t>(n->aux - sy + kKeyBias) & kKeyField;
        path[count++] = (n->id & ~kHeightBits) | (level << 10);
    }
    return count;
}

int32_t Search(const SGridRules& rules, const SGridQuery& q, const int32_t* start, const int32_t* end,
               uint32_t* path, int32_t maxPath, SDTNodePool* pool, SDTNodeQueue* queue) {
    if (!start || !end || !path || !pool || !queue || maxPath <= 0 || !SNavGridUsable(q.mesh)) return 0;
    const int32_t sx = BrickOf(q.mesh, start, 0), sy = BrickOf(q.mesh, start, 1),
                  sz = BrickOf(q.mesh, start, 2);
    const int32_t ex = BrickOf(q.mesh, end, 0), ey = BrickOf(q.mesh, end, 1), ez = BrickOf(q.mesh, end, 2);
    // Start and end share a brick, so the path is that single entry, and pool and queue stay as
    // they were.
    if (sx == ex && sy == ey && sz == ez) {
        path[0] = Key(0, 0, 0);
        return 1;
    }
    pool->Clear();
    queue->Clear();
    // The level searches put -512, stored as 0, in the level field of each key, so FindNode
    // recognises a column whatever level it was reached at.
    SDTNode* first = pool->GetNode(Key(0, rules.cube ? 0 : -kKeyBias, 0));
    if (!first) return 0;
    first->cost = 0;
    first->total = rules.cube ? VCubedDist(sx, sy, sz, ex, ey, ez) : VLevelDist(sx, sz, ex, ez);
    first->aux = sy;
    first->flags = SDTNode::kNodeOpen;
    queue->Push(first);
    SDTNode* best = first;
    int32_t bestH = first->total;
    SDTNode* result = nullptr;
    static const int32_t kDirs[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    while (!queue->Empty()) {
        SDTNode* node = queue->Pop();
        node->flags = SDTNode::kNodeClosed;
        const int32_t x = sx + KeyX(node->id), z = sz + KeyZ(node->id), y = node->aux;
        // Compares columns only, so even the cube search may finish at a level other than the
        // end's.
        const bool goal = rules.exact ? x == ex && z == ez : std::abs(x - ex) < 2 && std::abs(z - ez) < 2;
        if (goal) {
            result = node;
            break;
        }
        const SDTNode* parent = pool->GetNodeAtIdx(node->parent);
        for (const auto& dir : kDirs) {
            const int32_t tx = x + rules.step * dir[0], tz = z + rules.step * dir[1];
            if (!InKeyRange(tx - sx) || !InKeyRange(tz - sz)) continue;
            uint32_t key = Key(tx - sx, -kKeyBias, tz - sz);
            // The cube search cannot test this yet, as its key needs the level that the walk has
            // still to find.
            if (!rules.cube && ((parent && parent->id == key) || pool->FindNode(key))) continue;
            SDTNavMesh::SNextPos columns[kMaxWalk];
            const int32_t count = rules.step + 1;
            for (int32_t k = 0; k < count; ++k) columns[k] = {x + k * dir[0], z + k * dir[1]};
            int32_t levels[3 * kMaxWalk];
            int32_t steps = 0;
            SWalkCollisionType why = WALK_COLLISION_NONE;
            if (!q.mesh.CanVexWalk(columns, count, x, y, z, count, q.par, q.out, steps, why, levels, q.mask,
                                   q.checkFlags, q.table))
                continue;
            // The walk writes three values per column with the level in the middle, so for a step
            // of 2 this reads index 7.
            const int32_t ty = levels[3 * rules.step + 1];
            const int32_t mx = x + dir[0], mz = z + dir[1];
            // With the tolerance in force, the middle column of the step is tested, not the one it
            // lands on.
            const bool arrived =
                rules.exact ? tx == ex && tz == ez : std::abs(mx - ex) < 2 && std::abs(mz - ez) < 2;
            int32_t g = node->cost, h = 0;
            if (rules.cube) {
                if (!InKeyRange(ty - sy)) continue;
                key = Key(tx - sx, ty - sy, tz - sz);
                if (parent && parent->id == key) continue;
                if (!arrived) {
                    // A step adds half the distance to its first column, 5 on flat ground, while h
                    // counts 10 per brick. Ten bricks from the end, a straight step of 2 lowers h
                    // from 100 to 80 and adds only 5, so the search presses towards the end and
                    // does not promise the cheapest path.
                    g += VCubedDist(x, y, z, mx, ty, mz) / 2;
                    h = VCubedDist(tx, ty, tz, ex, ey, ez);
                } else {
                    // With h left at 0, the remaining distance is charged to g instead, which
                    // still ranks arrivals against each other.
                    g += VCubedDist(tx, ty, tz, ex, ey, ez);
                }
            } else if (!arrived) {
                g += VLevelDist(x, z, mx, mz) / 2;
                h = VLevelDist(tx, tz, ex, ez);
            } else if (!rules.exact) {
                g += VLevelDist(tx, tz, ex, ez);
            }
            SDTNode* known = rules.cube ? pool->FindNode(key) : nullptr;
            // Only a strictly cheaper way may take over a known node; a closed one is then opened
            // again.
            if (known && (known->flags & (SDTNode::kNodeOpen | SDTNode::kNodeClosed)) &&
                g + h >= known->total)
                continue;
            SDTNode* next = known ? known : pool->GetNode(key);
            // An exhausted pool drops this step, and the search goes on with the nodes it has.
            if (!next) continue;
            const bool queued = known && (known->flags & SDTNode::kNodeOpen);
            next->cost = g;
            next->total = g + h;
            next->parent = pool->GetNodeIdx(node);
            next->aux = ty;
            next->flags = SDTNode::kNodeOpen;
            // A node still in the queue has just had its total changed, so it is moved to its new
            // place; pushing it again would list it twice.
            if (queued) {
                queue->Modify(next);
            } else if (!queue->Push(next)) {
                continue;
            }
            // Ranks by remaining distance alone, and the first of equally near nodes stays.
            if (h < bestH) {
                best = next;
                bestH = h;
            }
        }
    }
    // The count does not tell a partial path from a full one; a caller who needs to know must
    // compare the last entry with the end.
    return WritePath(*pool, result ? result : best, sy, path, maxPath);
}

}  // namespace

int32_t SDTNavMesh::FindLevelFath(const int32_t* start, const int32_t* end, uint32_t* path, int32_t maxPath,
                                  SDTNodePool* pool, SDTNodeQueue* queue, SDCollisionPar& par,
                                  SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags,
                                  SDObstacleTable* table) const {
    return Search(SGridRules{2, false, false}, SGridQuery{*this, par, out, mask, checkFlags, table}, start,
                  end, path, maxPath, pool, queue);
}

int32_t SDTNavMesh::FindLevelFathAccurate(const int32_t* start, const int32_t* end, uint32_t* path,
                                          int32_t maxPath, SDTNodePool* pool, SDTNodeQueue* queue,
                                          SDCollisionPar& par, SCollisionOutPar& out, uint32_t mask,
                                          uint32_t checkFlags, SDObstacleTable* table) const {
    return Search(SGridRules{1, true, false}, SGridQuery{*this, par, out, mask, checkFlags, table}, start,
                  end, path, maxPath, pool, queue);
}

int32_t SDTNavMesh::FindCubeFath(const int32_t* start, const int32_t* end, uint32_t* path, int32_t maxPath,
                                 SDTNodePool* pool, SDTNodeQueue* queue, SDCollisionPar& par,
                                 SCollisionOutPar& out, uint32_t mask, uint32_t checkFlags,
                                 SDObstacleTable* table) const {
    return Search(SGridRules{2, false, true}, SGridQuery{*this, par, out, mask, checkFlags, table}, start,
                  end, path, maxPath, pool, queue);
}
