/*
 * Checks the tree that groups triangles into chunks by their x,z bounds, and the rectangle query
 * over it. Row makes input whose bounds are easy to predict, SRCCreateChunkyTriMesh builds the
 * tree, and Query returns the indices of the leaf nodes hit, not triangle numbers. The nodes lie
 * in one flat array: a leaf has i >= 0, its first triangle, and a count n, while an inner node has
 * a negative i.
 */
#include "navbuild/zor_navchunkytrimesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// n unit triangles in a row along x (or along z), triangle i over [i, i + 1].
struct Row {
    // Triangles share no vertices, so a vertex index divided by 3 gives the number of its
    // triangle.
    Row(int n, bool alongZ) {
        for (int i = 0; i < n; ++i) {
            const float a = static_cast<float>(i);
            const float p[3][2] = {{a, 0}, {a + 1, 0}, {a, 0.5f}};
            for (const auto& q : p) {
                verts.push_back(alongZ ? q[1] : q[0]);
                verts.push_back(7);  // height plays no part
                verts.push_back(alongZ ? q[0] : q[1]);
            }
            for (int j = 0; j < 3; ++j) tris.push_back(i * 3 + j);
        }
    }
    std::vector<float> verts;
    std::vector<int> tris;
};

std::vector<int> Query(const SRCChunkyTriMesh& cm, float x0, float z0, float x1, float z1, int maxIds = 64) {
    const float bmin[2] = {x0, z0}, bmax[2] = {x1, z1};
    // One slot more than maxIds is allocated, then the list is cut to the count that the query
    // returned.
    std::vector<int> ids(static_cast<size_t>(maxIds) + 1, -1);
    ids.resize(static_cast<size_t>(SRCGetChunksInRect(&cm, bmin, bmax, ids.data(), maxIds)));
    return ids;
}

TEST(ChunkyTriMesh, NoTrianglesGiveNoNodeAndNoChunk) {
    SRCChunkyTriMesh cm;
    // Null arrays are accepted with a count of 0, but a chunk size of 0 is refused even then.
    ASSERT_TRUE(SRCCreateChunkyTriMesh(nullptr, nullptr, 0, 256, &cm));
    EXPECT_EQ(cm.nnodes, 0);
    EXPECT_EQ(cm.maxTrisPerChunk, 0);
    EXPECT_TRUE(Query(cm, -1e9f, -1e9f, 1e9f, 1e9f).empty());
    SRCChunkyTriMesh bad;
    EXPECT_FALSE(SRCCreateChunkyTriMesh(nullptr, nullptr, 0, 0, &bad));
}

TEST(ChunkyTriMesh, AChunkOrLessIsOneLeafInInputOrder) {
    const Row row(5, false);
    SRCChunkyTriMesh cm;
    ASSERT_TRUE(SRCCreateChunkyTriMesh(row.verts.data(), row.tris.data(), 5, 256, &cm));
    ASSERT_EQ(cm.nnodes, 1);
    EXPECT_EQ(cm.nodes[0].i, 0);
    EXPECT_EQ(cm.nodes[0].n, 5);
    EXPECT_EQ(cm.maxTrisPerChunk, 5);
    // Nothing is split, so nothing is sorted and the 15 indices keep their order.
    EXPECT_EQ(std::vector<int>(cm.tris, cm.tris + 15), row.tris);
    EXPECT_FLOAT_EQ(cm.nodes[0].bmin[0], 0);
    EXPECT_FLOAT_EQ(cm.nodes[0].bmax[0], 5);
    EXPECT_FLOAT_EQ(cm.nodes[0].bmax[1], 0.5f);
    // A rectangle that only touches the leaf's edge returns it; the leaf comes whole.
    EXPECT_EQ(Query(cm, 5, 0.5f, 6, 1), std::vector<int>{0});
    EXPECT_TRUE(Query(cm, 5.01f, 0, 6, 1).empty());
}

TEST(ChunkyTriMesh, TwoHundredFiftySevenTrianglesSplitInThreeNodes) {
    // Deeper along z than wide along x: the split sorts on z and halves 128 / 129.
    for (const bool alongZ : {false, true}) {
        Row row(257, alongZ);
        // Reverse the input so that only the sort brings the low half first.
        std::vector<int> reversed;
        for (int i = 256; i >= 0; --i)
            reversed.insert(reversed.end(), &row.tris[i * 3], &row.tris[i * 3 + 3]);
        SRCChunkyTriMesh cm;
        ASSERT_TRUE(SRCCreateChunkyTriMesh(row.verts.data(), reversed.data(), 257, 256, &cm));
        ASSERT_EQ(cm.nnodes, 3);
        // The root's i is minus the number of nodes in its tree, 3, which lets a query step over
        // the whole tree when the root's box is missed.
        EXPECT_EQ(cm.nodes[0].i, -3);
        EXPECT_EQ(cm.nodes[1].i, 0);
        EXPECT_EQ(cm.nodes[1].n, 128);
        // Leaves index the reordered triangles: the first holds 0..127 and the second starts at
        // 128.
        EXPECT_EQ(cm.nodes[2].i, 128);
        EXPECT_EQ(cm.nodes[2].n, 129);
        EXPECT_EQ(cm.maxTrisPerChunk, 129);
        const int axis = alongZ ? 1 : 0;
        // Triangle 127 ends at 128 and triangle 128 starts there, so the two leaves touch at 128
        // on the split axis.
        EXPECT_FLOAT_EQ(cm.nodes[1].bmax[axis], 128) << alongZ;
        EXPECT_FLOAT_EQ(cm.nodes[2].bmin[axis], 128) << alongZ;
        // Every triangle is in one leaf: the leaves' ranges hold a first corner each.
        std::vector<int> seen(257, 0);
        for (int i = 0; i < 257; ++i) ++seen[static_cast<size_t>(cm.tris[i * 3] / 3)];
        EXPECT_EQ(seen, std::vector<int>(257, 1));

        const float lo = 10, hi = 200;
        EXPECT_EQ(alongZ ? Query(cm, 0, lo, 1, lo + 1) : Query(cm, lo, 0, lo + 1, 1), std::vector<int>{1});
        EXPECT_EQ(alongZ ? Query(cm, 0, hi, 1, hi + 1) : Query(cm, hi, 0, hi + 1, 1), std::vector<int>{2});
        EXPECT_EQ(Query(cm, -1, -1, 300, 300), (std::vector<int>{1, 2}));
        EXPECT_EQ(Query(cm, -1, -1, 300, 300, 1), std::vector<int>{1}) << "cut at maxIds";
        EXPECT_TRUE(Query(cm, 400, 400, 500, 500).empty());
    }
}

TEST(ChunkyTriMesh, QueriesReturnTheOverlappingLeavesOfADeepTree) {
    const Row row(1000, false);
    SRCChunkyTriMesh cm;
    ASSERT_TRUE(SRCCreateChunkyTriMesh(row.verts.data(), row.tris.data(), 1000, 10, &cm));
    // If halved as above, 1000 triangles need seven splits in depth: 16 is still over 10, 8 is
    // not. That makes 128 leaves, well within the 512 ids allowed below.
    EXPECT_LE(cm.maxTrisPerChunk, 10);
    for (const auto& [x0, x1] :
         std::vector<std::pair<float, float>>{{0, 0}, {3.5f, 3.5f}, {95, 412}, {999, 2000}}) {
        std::vector<int> want;
        for (int i = 0; i < cm.nnodes; ++i) {
            const SRCChunkyTriMeshNode& n = cm.nodes[i];
            // The expected leaves come from a plain scan in array order, so the comparison also
            // fixes the order of the query's results. The z range is left out because each
            // triangle has a corner at z 0, where the query lies.
            if (n.i >= 0 && x0 <= n.bmax[0] && x1 >= n.bmin[0]) want.push_back(i);
        }
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(Query(cm, x0, 0, x1, 0, 512), want) << x0 << ".." << x1;
    }
}

}  // namespace
