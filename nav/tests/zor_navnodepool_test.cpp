/*
 * Checks the node pool and the priority queue used by path searches. The pool finds or creates
 * nodes by id up to a fixed capacity and reuses them after Clear; the queue holds pointers to
 * nodes and pops the lowest total first.
 */
#include "nav/zor_navnodepool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NavNodePool, HandsOutUpToItsCapacity) {
    SDTNodePool pool(8, 4);
    ASSERT_TRUE(pool.IsValid());
    std::vector<SDTNode*> nodes;
    for (uint32_t id = 100; id < 108; ++id) {
        SDTNode* n = pool.GetNode(id);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->id, id);
        // Leaves a mark that must be gone when the node is reused after Clear.
        n->cost = int32_t(id);
        nodes.push_back(n);
    }
    // Existing ids are still found in a full pool; only a new id gets null.
    EXPECT_EQ(pool.GetNode(108), nullptr) << "full";
    for (uint32_t id = 100; id < 108; ++id) {
        EXPECT_EQ(pool.GetNode(id), nodes[id - 100]);
        EXPECT_EQ(pool.FindNode(id), nodes[id - 100]);
    }
    EXPECT_EQ(pool.GetNodeAtIdx(pool.GetNodeIdx(nodes[3])), nodes[3]);
    // Index 0 stands for no node, so valid indexes start above it.
    EXPECT_EQ(pool.GetNodeAtIdx(0), nullptr);

    pool.Clear();
    EXPECT_EQ(pool.FindNode(100), nullptr);
    SDTNode* again = pool.GetNode(999);
    EXPECT_EQ(again, nodes[0]) << "index 0 handed out again";
    EXPECT_EQ(again->cost, 0);
}

TEST(NavNodePool, SharedBucketsKeepEveryNode) {
    SDTNodePool pool(16, 1);  // one bucket: every id shares it
    SDTNode* a = pool.GetNode(1);
    SDTNode* b = pool.GetNode(2);
    EXPECT_EQ(pool.FindNode(1), a);
    EXPECT_EQ(pool.FindNode(2), b);
    EXPECT_EQ(pool.FindNode(3), nullptr);
}

TEST(NavNodeQueue, PopsInTotalOrder) {
    SDTNode n[6];
    const int32_t totals[] = {5, 3, 3, 7, 1, 9};
    for (int i = 0; i < 6; ++i) n[i].total = totals[i];
    SDTNodeQueue q(6);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(q.Push(&n[i]));
    std::vector<int32_t> order;
    while (SDTNode* top = q.Pop()) order.push_back(top->total);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 3, 5, 7}));

    // Lowering a queued node's total moves it to the front.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(q.Push(&n[i]));
    EXPECT_FALSE(q.Push(&n[0])) << "full";
    n[5].total = 0;
    // The queue does not notice a changed total by itself; Modify has to follow the change to
    // restore the order.
    q.Modify(&n[5]);
    EXPECT_EQ(q.Pop(), &n[5]);
    EXPECT_EQ(q.Pop()->total, 1);
    q.Clear();
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.Pop(), nullptr);
}

}  // namespace
