#include "runtime/zor_memalloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/zor_memprofiler.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

uint8_t TagOf(void* p) {
    return static_cast<uint8_t*>(p)[-1];
}

TEST(MemAlloc, PicksTheSmallestFittingLevelOrTheHeap) {
    // Given out of order: the levels are sorted by size.
    const SMINIMEM_ALLOC_LEVEL levels[] = {{64, -1}, {16, -1}};
    SMiniMemAlloc mem;
    EXPECT_EQ(mem.Alloc(1), nullptr) << "not created";
    ASSERT_TRUE(mem.Create(levels, 2));
    EXPECT_FALSE(mem.Create(levels, 2));
    struct Case {
        size_t n;
        uint8_t tag;
    };
    const Case cases[] = {{0, 0}, {16, 0}, {17, 1}, {64, 1}, {65, 255}, {100000, 255}};
    for (const Case& c : cases) {
        void* p = mem.Alloc(c.n);
        ASSERT_NE(p, nullptr) << c.n;
        EXPECT_EQ(TagOf(p), c.tag) << c.n;
        std::memset(p, 0xAB, c.n);
        mem.Free(p);
    }
    EXPECT_EQ(mem.GetMemUsed(), 2u * 4096) << "one page per level; heap blocks do not count";
    // A freed block is the next one of its level.
    void* a = mem.Alloc(10);
    mem.Free(a);
    EXPECT_EQ(mem.Alloc(12), a);
    mem.Free(nullptr);
    mem.Clear();
    EXPECT_EQ(mem.Alloc(1), nullptr);
    EXPECT_EQ(mem.GetMemUsed(), 0u);
}

TEST(MemAlloc, AnExhaustedLevelGivesNull) {
    // 4088 / 17 = 240 blocks on the one page the hint allows.
    const SMINIMEM_ALLOC_LEVEL levels[] = {{16, 1}};
    SMiniMemAlloc mem(levels, 1);
    for (int k = 0; k < 240; ++k) ASSERT_NE(mem.Alloc(16), nullptr) << k;
    EXPECT_EQ(mem.Alloc(16), nullptr);
    void* big = mem.Alloc(17);
    ASSERT_NE(big, nullptr);
    mem.Free(big);
}

TEST(MemProfiler, CountsSizesAndDumpsThemByCount) {
    SMemAllocProfiler prof;
    void* blocks[6];
    const size_t sizes[] = {32, 8, 32, 32, 100, 8};
    for (int k = 0; k < 6; ++k) {
        blocks[k] = prof.Alloc(sizes[k]);
        ASSERT_NE(blocks[k], nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[k]) % 16, 0u);
        std::memset(blocks[k], 0x5C, sizes[k]);
    }
    EXPECT_EQ(prof.GetMemUsed(), 212u);
    prof.Free(blocks[4]);
    prof.Free(nullptr);
    EXPECT_EQ(prof.GetMemUsed(), 112u);
    for (int k : {0, 1, 2, 3, 5}) prof.Free(blocks[k]);
    EXPECT_EQ(prof.GetMemUsed(), 0u);

    zortest::STempDir dir;
    const std::string path = dir.Path("memprofile.txt");
    ASSERT_TRUE(prof.DumpProfile(path.c_str()));
    EXPECT_EQ(zortest::ReadFile(path),
              "------------------ Mem Profile -----------------------\n"
              "MemSize\tAllocTimes\n"
              "100\t1\n"
              "8\t2\n"
              "32\t3\n"
              "------------------ End -------------------------------\n"
              "\n");
    EXPECT_FALSE(prof.DumpProfile("/nonexistent-dir/profile.txt"));
    prof.Clear();
    ASSERT_TRUE(prof.DumpProfile(path.c_str()));
}

}  // namespace
