#include "nav/zor_navbrickwalk.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "nav/zor_navquery.h"
#include "zor_navbrickscene.h"

namespace {

using SCell = std::array<int32_t, 3>;

std::vector<SCell> Walk(int32_t shift, SCell start, SCell end) {
    const int32_t origin[3] = {0, 0, 0};
    std::vector<SCell> cells;
    SNavCellWalk walk(origin, shift, start.data(), end.data());
    walk.Run([&](const SNavCellWalk& w) {
        cells.push_back({w.Cell()[0], w.Cell()[1], w.Cell()[2]});
        return false;
    });
    return cells;
}

TEST(NavBrickWalk, CellOrder) {
    struct Case {
        int32_t shift;
        SCell start, end;
        std::vector<SCell> cells;
    } cases[] = {
        // Octant cells: x major, the y crossing at x = 512 ties with the x boundary: x first.
        {8, {0, 0, 0}, {1000, 500, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 1, 0}}},
        // z major, the two minors cross together: y before x.
        {8, {0, 0, 0}, {300, 300, 600}, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 2}, {1, 1, 2}}},
        // Bricks, all three equal: x dominant, depth before height on equal crossings.
        {5,
         {0, 0, 0},
         {100, 100, 100},
         {{0, 0, 0},
          {1, 0, 0},
          {1, 0, 1},
          {1, 1, 1},
          {2, 1, 1},
          {2, 1, 2},
          {2, 2, 2},
          {3, 2, 2},
          {3, 2, 3},
          {3, 3, 3}}},
        // The last layer steps depth past the end brick (1, 2, 2).
        {5,
         {120, 33, 20},
         {43, 68, 86},
         {{3, 1, 0}, {3, 1, 1}, {2, 1, 1}, {2, 1, 2}, {1, 1, 2}, {1, 2, 2}, {1, 2, 3}}},
        {5, {5, 5, 5}, {20, 30, 10}, {{0, 0, 0}}},
        // Below the origin the bricks are negative.
        {5, {-1, 40, 40}, {40, 40, 40}, {{-1, 1, 1}, {0, 1, 1}, {1, 1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(c.shift, c.start, c.end), c.cells) << c.start[0] << "," << c.end[0];
}

TEST(NavBrickWalk, LongSegmentsStayExact) {
    // Past 8192 units along the dominant axis 32-bit products would wrap; the walk still
    // ends in the end brick and every step moves one brick along one axis.
    const SCell start{3, 7, 11}, end{200003, 150007, 190011};
    const std::vector<SCell> cells = Walk(5, start, end);
    EXPECT_EQ(cells.back(), (SCell{200003 >> 5, 150007 >> 5, 190011 >> 5}));
    for (size_t i = 1; i < cells.size(); ++i) {
        int moved = 0;
        for (int k = 0; k < 3; ++k) moved += std::abs(cells[i][k] - cells[i - 1][k]);
        ASSERT_EQ(moved, 1) << i;
    }
    EXPECT_EQ(cells.size(), size_t((200003 >> 5) + (150007 >> 5) - (7 >> 5) + (190011 >> 5) + 1));
}

class NavLineCheck : public NavBrickTest {};

SNavCollisionShape Capsule(int32_t height, int32_t radius) {
    SNavCollisionShape s;
    s.kind = NAV_SHAPE_CAPSULE;
    s.a = height;
    s.b = radius;
    return s;
}

TEST_F(NavLineCheck, StopsAtTheFirstBlockedBrick) {
    SBrickScene scene(70000);               // the patterns behind escapes with wide indices
    scene.desc.walkLength = 2.0f;           // column limit 6 bricks
    scene.Fill(5, 0, 0, 5, 3, 15, 1 | 16);  // a wall across x brick 5
    scene.Set(8, 6, 1, 4);                  // a brick over the walked row at height 4
    scene.Set(0, 6, 1, 1);                  // next to the layer below the origin
    scene.Set(1, 2, 3, 1);                  // one brick beyond the end brick (1, 2, 2)
    SDTNavMesh* mesh = Load(scene);
    SNavCollisionShape tall = Capsule(150, 20), mid = Capsule(140, 20), low = Capsule(40, 20);
    struct Case {
        SCell start, end;
        SNavBaseShape* mover;
        uint32_t mask, checks;
        uint32_t result;
        SCell pos;
        uint32_t face, flags;
    } cases[] = {
        {{10, 10, 10}, {20, 20, 20}, nullptr, ~0u, 3, 0, {}, 0, 0},
        {{165, 40, 40}, {400, 40, 40}, nullptr, ~0u, 1, 1, {176, 48, 48}, 0, 17},
        {{165, 40, 40}, {165, 40, 40}, nullptr, ~0u, 1, 1, {176, 48, 48}, 0, 17},
        {{40, 40, 40}, {300, 40, 40}, nullptr, ~0u, 1, 1, {159, 40, 40}, 2, 17},
        {{300, 40, 40}, {10, 40, 40}, nullptr, ~0u, 1, 1, {193, 40, 40}, 2, 17},
        {{40, 40, 40}, {300, 40, 40}, nullptr, ~0u, 0, 0, {}, 0, 0},
        {{40, 40, 40}, {300, 40, 40}, nullptr, 0, 3, 0, {}, 0, 0},
        {{40, 40, 40}, {300, 40, 40}, nullptr, 4, 1, 0, {}, 0, 0},
        // The row at height 4 passes under the brick at height 6 ...
        {{40, 150, 40}, {400, 150, 40}, nullptr, ~0u, 1, 0, {}, 0, 0},
        {{40, 150, 40}, {400, 150, 40}, &low, ~0u, 1, 0, {}, 0, 0},
        {{40, 150, 40}, {400, 150, 40}, &mid, ~0u, 1, 0, {}, 0, 0},
        // ... unless the mover's column of three bricks reaches it.
        {{40, 150, 40}, {400, 150, 40}, &tall, ~0u, 1, 1, {255, 150, 40}, 2, 4},
        // From the layer below the origin: the centre of the blocked brick.
        {{-10, 200, 40}, {300, 200, 40}, nullptr, ~0u, 1, 1, {16, 208, 48}, 0, 1},
        // The last layer's extra brick blocks.
        {{120, 33, 20}, {43, 68, 86}, nullptr, ~0u, 1, 1, {}, 8, 1},
    };
    for (const Case& c : cases) {
        SDCollisionPar par;
        par.owner = c.mover;
        SCollisionOutPar out;
        out.flags = 99;
        const uint32_t r = mesh->LineCheck(c.start.data(), c.end.data(), par, out, c.mask, c.checks, nullptr);
        ASSERT_EQ(r, c.result) << c.start[0] << "," << c.start[1] << " -> " << c.end[0];
        if (!r) {
            EXPECT_EQ(out.type, COLLISION_NONE);
            EXPECT_EQ(out.flags, 99u);
            continue;
        }
        EXPECT_EQ(out.type, COLLISION_STATIC);
        EXPECT_EQ(out.hit, nullptr);
        EXPECT_EQ(out.face, c.face);
        EXPECT_EQ(out.flags, c.flags);
        if (c.pos != SCell{}) {
            EXPECT_EQ((SCell{out.pos.x, out.pos.y, out.pos.z}), c.pos);
        }
    }
    // The extra brick: stopped inside brick (1, 2, 2), entered by the depth step.
    SDCollisionPar par;
    SCollisionOutPar out;
    const int32_t from[3] = {120, 33, 20}, to[3] = {43, 68, 86};
    ASSERT_EQ(mesh->LineCheck(from, to, par, out, ~0u, 1, nullptr), 1u);
    EXPECT_EQ(out.pos.x >> 5, 1);
    EXPECT_EQ(out.pos.y >> 5, 2);
    EXPECT_EQ(out.pos.z >> 5, 2);
}

TEST_F(NavLineCheck, DynamicHitKeepsFlags) {
    SBrickScene scene;
    SDTNavMesh* mesh = Load(scene);
    SNavCollisionShape mover;  // a point
    SNavCollisionShape post = Capsule(0, 10);
    post.pos = SLogicVectorBase{6 * 32 + 16, 4096 - 32 - 16, 32 + 16};  // over brick (6, 1, 1)
    SDCollisionPar par;
    par.owner = &mover;
    par.shapes[0] = &post;
    par.count = 1;
    SCollisionOutPar out;
    out.flags = 77;
    const int32_t from[3] = {40, 40, 40}, to[3] = {400, 40, 40};
    ASSERT_EQ(mesh->LineCheck(from, to, par, out, ~0u, kNavCheckStatic | kNavCheckDynamic, nullptr), 1u);
    EXPECT_EQ(out.type, COLLISION_DYNAMIC);
    EXPECT_EQ(out.hit, &post);
    EXPECT_EQ(out.flags, 77u);
    EXPECT_EQ(out.face, 2u);
    EXPECT_EQ(out.pos.x, 6 * 32 - 1);
    par.count = 0;
    EXPECT_EQ(mesh->LineCheck(from, to, par, out, ~0u, kNavCheckDynamic, nullptr), 0u);
}

// The bricks GetLineCheckPix lists are the bricks the line check walks: a post in the
// k-th listed brick stops the check there, inside the (k-1)-th brick, across the face
// between the two.
TEST_F(NavLineCheck, BrickListsFollowTheWalk) {
    SBrickScene scene;
    SDTNavMesh* mesh = Load(scene);
    std::mt19937 rng(20261221);
    std::uniform_int_distribution<int32_t> coord(-64, 1200);
    SNavCollisionShape mover;
    SNavCollisionShape post = Capsule(0, 10);
    SDCollisionPar par;
    par.owner = &mover;
    par.shapes[0] = &post;
    constexpr int32_t kMax = 256;
    for (int i = 0; i < 10000; ++i) {
        const SCell a{coord(rng), coord(rng), coord(rng)}, b{coord(rng), coord(rng), coord(rng)};
        std::vector<int32_t> cells(3 * kMax);
        int32_t n = -1;
        std::vector<SNavDBVertex> verts;
        mesh->GetLineCheckPix(a.data(), b.data(), verts, cells.data(), &n, kMax);
        ASSERT_GT(n, 0);
        ASSERT_LT(n, kMax);
        ASSERT_TRUE(verts.empty());
        SCollisionOutPar out;
        par.count = 0;
        ASSERT_EQ(mesh->LineCheck(a.data(), b.data(), par, out, ~0u, kNavCheckDynamic, nullptr), 0u);
        par.count = 1;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t* q = &cells[3 * k];
            post.pos = SLogicVectorBase{q[0] * 32 + 16, 4096 - q[2] * 32 - 16, q[1] * 32 + 16};
            ASSERT_EQ(mesh->LineCheck(a.data(), b.data(), par, out, ~0u, kNavCheckDynamic, nullptr), 1u);
            ASSERT_EQ(out.hit, &post);
            const int32_t pos[3] = {out.pos.x, out.pos.y, out.pos.z};
            const int32_t* p = k > 0 ? &cells[3 * (k - 1)] : q;
            const bool centre = k == 0 || p[0] == -1 || p[1] == -1 || p[2] == -1;
            uint32_t face = 0;
            for (int axis = 0; axis < 3; ++axis) {
                if (centre) {
                    ASSERT_EQ(pos[axis], q[axis] * 32 + 16) << i << " " << k;
                } else {
                    ASSERT_EQ(pos[axis] >> 5, p[axis]) << i << " " << k;
                    ASSERT_GT(pos[axis] & 31, 0);
                    if (p[axis] != q[axis]) face |= 2u << axis;
                }
            }
            ASSERT_EQ(out.face, face) << i << " " << k;
        }
    }
}

TEST_F(NavLineCheck, BrickListForms) {
    SBrickScene scene;
    SDTNavMesh* mesh = Load(scene);
    const int32_t from[3] = {0, 0, 0}, to[3] = {100, 100, 100};  // ten bricks
    int32_t cells[3 * 4];
    int32_t n = -1;
    std::vector<SNavDBVertex> verts;
    mesh->GetLineCheckPix(from, to, verts, cells, &n, 4);
    EXPECT_EQ(n, 4);
    ASSERT_EQ(verts.size(), 12u);  // the six bricks past the array, two corners each
    EXPECT_EQ(std::vector<int32_t>(cells, cells + 12),
              (std::vector<int32_t>{0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(verts[0].x, 64.0f);  // brick (2, 1, 1)
    EXPECT_EQ(verts[0].y, 32.0f);
    EXPECT_EQ(verts[1].x, 96.0f);
    EXPECT_EQ(verts[11].z, 128.0f);  // brick (3, 3, 3)
    verts.clear();
    mesh->GetLineCheckPix(from, to, verts, nullptr, &n, 4);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(verts.size(), 20u);
    verts.clear();
    mesh->GetLineCheckPix(from, from, verts, cells, &n, 0);
    EXPECT_EQ(verts.size(), 2u);

    // Flat walk at the start's height: columns (0,0), (1,0), (2,0), (2,1), (3,1) ...
    const int32_t flatFrom[3] = {0, 100, 0}, flatTo[3] = {100, 900, 40};
    verts.clear();
    mesh->GetLineCheck2DPix(flatFrom, flatTo, verts);
    ASSERT_EQ(verts.size(), 10u);
    EXPECT_EQ(verts[6].x, 64.0f);
    EXPECT_EQ(verts[6].y, 96.0f);
    EXPECT_EQ(verts[6].z, 32.0f);
    // ... and the end column added when the walk stops short of it.
    const int32_t shortFrom[3] = {31, 0, 0}, shortTo[3] = {33, 0, 31};
    verts.clear();
    mesh->GetLineCheck2DPix(shortFrom, shortTo, verts);
    ASSERT_EQ(verts.size(), 4u);
    EXPECT_EQ(verts[2].x, 32.0f);
}

}  // namespace
