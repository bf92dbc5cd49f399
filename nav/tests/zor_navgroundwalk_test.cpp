#include <gtest/gtest.h>

#include <vector>

#include "nav/zor_navquery.h"
#include "zor_navbrickscene.h"

namespace {

constexpr int32_t kFloor = 2;  // the ground bricks' height

// Ground at height 2 along the row z 1 (and z 0..3 around it), with a step, a two-brick
// wall, a low lintel and a hole of two bricks' depth in separate stretches of the row.
SBrickScene WalkScene() {
    SBrickScene scene;
    scene.desc.walkLength = 2.0f;  // column limit 6 bricks
    scene.Fill(0, kFloor, 0, 60, kFloor, 3, 1);
    scene.Set(4, 3, 1, 1);                  // step at x 4
    scene.Fill(14, 3, 1, 14, 4, 1, 1 | 8);  // wall at x 14
    scene.Set(24, 4, 1, 2);                 // lintel two bricks above the ground
    scene.Cube(2, 0, 0).bricks.clear();     // x 32..47: no ground at all ...
    scene.Set(34, 0, 1, 1);                 // ... but two bricks further down
    return scene;
}

struct SWalk {
    bool ok;
    int32_t steps;
    SWalkCollisionType why;
    SCollisionOutPar out;
    std::vector<int32_t> levels;
};

SWalk Walk(const SDTNavMesh& mesh, int32_t x0, int32_t x1, SDCollisionPar& par, uint32_t checks = 3) {
    std::vector<SDTNavMesh::SNextPos> path;
    for (int32_t x = x0; x <= x1; ++x) path.push_back({x, 1});
    std::vector<int32_t> pos(3 * path.size(), -7);
    SWalk w{};
    w.why = WALK_COLLISION_NONE;
    w.ok = mesh.CanVexWalk(path.data(), int32_t(path.size()), x0, kFloor, 1, int32_t(path.size()), par, w.out,
                           w.steps, w.why, pos.data(), ~0u, checks, nullptr);
    for (int32_t i = 0; i < w.steps; ++i) w.levels.push_back(pos[3 * i + 1]);
    return w;
}

SNavCollisionShape Capsule(int32_t height, int32_t radius) {
    SNavCollisionShape s;
    s.kind = NAV_SHAPE_CAPSULE;
    s.a = height;
    s.b = radius;
    return s;
}

class NavGroundWalk : public NavBrickTest {};

TEST_F(NavGroundWalk, StepClimbAndDrop) {
    SDTNavMesh* mesh = Load(WalkScene());
    SNavCollisionShape tall = Capsule(100, 20), short_ = Capsule(40, 20);
    struct Case {
        int32_t x0, x1;
        SNavBaseShape* mover;
        uint32_t checks;
        bool ok;
        std::vector<int32_t> levels;
        SWalkCollisionType why;
        uint32_t type, flags;
    } cases[] = {
        {6, 11, nullptr, 3, true, {2, 2, 2, 2, 2, 2}, WALK_COLLISION_NONE, 0, 0},
        // Up the step and down again.
        {1, 6, nullptr, 3, true, {2, 2, 2, 3, 2, 2}, WALK_COLLISION_NONE, 0, 0},
        // The wall: both bricks ahead blocked.
        {11, 16, nullptr, 3, false, {2, 2, 2}, WALK_COLLISION_BLOCKED, 1, 9},
        // A drop of two bricks: no ground within reach.
        {29, 35, nullptr, 3, false, {2, 2, 2}, WALK_COLLISION_NO_GROUND, 0, 0},
        // The lintel two bricks up stops a mover of two bricks' clearance only.
        {21, 26, nullptr, 3, true, {2, 2, 2, 2, 2, 2}, WALK_COLLISION_NONE, 0, 0},
        {21, 26, &short_, 3, true, {2, 2, 2, 2, 2, 2}, WALK_COLLISION_NONE, 0, 0},
        {21, 26, &tall, 3, false, {2, 2, 2}, WALK_COLLISION_BLOCKED, 1, 2},
        // Tall movers need the room above the step too: the bricks up to 2 + 3 are free.
        {1, 6, &tall, 3, true, {2, 2, 2, 3, 2, 2}, WALK_COLLISION_NONE, 0, 0},
        // Without tests nothing is ground.
        {6, 11, nullptr, 0, false, {2}, WALK_COLLISION_NO_GROUND, 0, 0},
    };
    for (const Case& c : cases) {
        SDCollisionPar par;
        par.owner = c.mover;
        const SWalk w = Walk(*mesh, c.x0, c.x1, par, c.checks);
        EXPECT_EQ(w.ok, c.ok) << c.x0;
        EXPECT_EQ(w.levels, c.levels) << c.x0;
        EXPECT_EQ(w.why, c.why) << c.x0;
        EXPECT_EQ(w.out.type, c.type) << c.x0;
        EXPECT_EQ(w.out.flags, c.flags) << c.x0;
        EXPECT_EQ(w.out.hit, nullptr);
    }
}

TEST_F(NavGroundWalk, DynamicShapeOverTheClimb) {
    SDTNavMesh* mesh = Load(WalkScene());
    SNavCollisionShape mover;
    SNavCollisionShape post = Capsule(0, 10);
    post.pos = SLogicVectorBase{3 * 32 + 16, 4096 - 32 - 16, 4 * 32 + 16};  // over brick (3, 4, 1)
    SDCollisionPar par;
    par.owner = &mover;
    par.shapes[0] = &post;
    par.count = 1;
    const SWalk w = Walk(*mesh, 1, 6, par);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.steps, 3);
    EXPECT_EQ(w.why, WALK_COLLISION_BLOCKED);
    EXPECT_EQ(w.out.type, COLLISION_DYNAMIC);
    EXPECT_EQ(w.out.hit, &post);
    EXPECT_EQ(w.out.flags, 1u);
    // Static only: the post is not seen.
    EXPECT_TRUE(Walk(*mesh, 1, 6, par, kNavCheckStatic).ok);
}

TEST_F(NavGroundWalk, ShortLists) {
    SDTNavMesh* mesh = Load(WalkScene());
    SDCollisionPar par;
    SCollisionOutPar out;
    SWalkCollisionType why = WALK_COLLISION_NONE;
    int32_t steps = 0;
    const SDTNavMesh::SNextPos one[1] = {{5, 1}};
    EXPECT_TRUE(mesh->CanVexWalk(one, 1, 5, kFloor, 1, 0, par, out, steps, why, nullptr, ~0u, 3, nullptr));
    EXPECT_EQ(steps, 1);
    steps = 0;
    EXPECT_FALSE(mesh->CanVexWalk(one, 0, 5, kFloor, 1, 0, par, out, steps, why, nullptr, ~0u, 3, nullptr));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(why, WALK_COLLISION_NONE);
}

TEST_F(NavGroundWalk, LineCheck2DBuildsColumns) {
    SDTNavMesh* mesh = Load(WalkScene());
    const int32_t y = kFloor * 32 + 5;
    struct Case {
        int32_t x0, z0, x1, z1, maxCount;
        int32_t result, steps;
        std::vector<int32_t> columns;  // x, z per walked column
    } cases[] = {
        {0, 0, 100, 40, 1023, 1, 5, {0, 0, 1, 0, 2, 0, 2, 1, 3, 1}},
        {100, 40, 0, 0, 1023, 1, 5, {3, 1, 2, 1, 2, 0, 1, 0, 0, 0}},
        {31, 0, 33, 31, 1023, 1, 2, {0, 0, 1, 0}},  // the end column added at once
        {40, 40, 40, 100, 1023, 1, 3, {1, 1, 1, 2, 1, 3}},
        {0, 40, 320, 40, 3, 0, 3, {0, 1, 1, 1, 2, 1}},  // cut at three columns
        {0, 40, 0, 40, 1, 1, 1, {0, 1}},
        {0, 40, 40000, 40, 5000, 0, 14, {}},  // up to the wall, and past 1023 columns
    };
    for (const Case& c : cases) {
        SDCollisionPar par;
        SCollisionOutPar out;
        SWalkCollisionType why = WALK_COLLISION_NONE;
        int32_t steps = 0;
        std::vector<int32_t> pos(3 * 1023, -1);
        EXPECT_EQ(mesh->LineCheck2D(c.x0, y, c.z0, c.x1, c.z1, c.maxCount, par, out, steps, why, pos.data(),
                                    ~0u, 1, nullptr),
                  c.result)
            << c.x0 << "," << c.z0 << " -> " << c.x1 << "," << c.z1;
        EXPECT_EQ(steps, c.steps) << c.x1;
        if (c.columns.empty()) continue;
        std::vector<int32_t> columns;
        for (int32_t i = 0; i < steps; ++i) {
            columns.push_back(pos[3 * i]);
            columns.push_back(pos[3 * i + 2]);
            EXPECT_EQ(pos[3 * i + 1], kFloor);
        }
        EXPECT_EQ(columns, c.columns) << c.x1;
    }
    SDCollisionPar par;
    SCollisionOutPar out;
    out.type = COLLISION_STATIC;
    SWalkCollisionType why = WALK_COLLISION_NONE;
    int32_t steps = 9;
    EXPECT_EQ(mesh->LineCheck2D(0, y, 0, 100, 0, 0, par, out, steps, why, nullptr, ~0u, 1, nullptr), 0);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(out.type, COLLISION_NONE);
}

}  // namespace
