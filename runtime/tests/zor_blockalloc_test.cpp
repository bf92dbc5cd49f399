#include "runtime/zor_blockalloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

TEST(BlockAlloc, GeometryFromBlockSizeAndCountHint) {
    struct Case {
        int32_t blockSize, countHint;
        int32_t perPage, maxPages;
        uint64_t pageSize;
    };
    const Case cases[] = {
        {4, -1, 511, -1, 4096}, {7, 1000, 511, 2, 4096}, {8, 1000, 511, 2, 4096}, {100, 100, 40, 3, 4096},
        {4088, 2, 1, 2, 4096},  {5000, 3, 1, 3, 5008},   {5000, -1, 1, -1, 5008}, {12, 0, 340, 0, 4096},
    };
    for (const Case& c : cases) {
        SMiniBlockAlloc pool(c.blockSize, c.countHint);
        EXPECT_EQ(pool.GetPageNum(), c.perPage) << c.blockSize;
        EXPECT_EQ(pool.GetMaxPageNum(), c.maxPages) << c.blockSize;
        EXPECT_EQ(pool.GetUsedMem(), 0u);
        void* p = pool.Alloc();
        EXPECT_EQ(p != nullptr, c.maxPages != 0) << c.blockSize;
        EXPECT_EQ(pool.GetUsedMem(), c.maxPages != 0 ? c.pageSize : 0) << c.blockSize;
    }
    SMiniBlockAlloc pool;
    EXPECT_FALSE(pool.Create(0, 10));
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_TRUE(pool.Create(1, 10));
    EXPECT_FALSE(pool.Create(1, 10));
}

TEST(BlockAlloc, PagesUpToTheLimitThenNullAndLastFreedFirst) {
    SMiniBlockAlloc pool(5000, 3);
    std::vector<char*> blocks;
    for (int k = 0; k < 3; ++k) {
        blocks.push_back(static_cast<char*>(pool.Alloc()));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), k, 5000);
    }
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetUsedMem(), 3u * 5008);
    pool.Free(blocks[1]);
    pool.Free(nullptr);
    EXPECT_EQ(pool.Alloc(), blocks[1]);
    pool.Clear();
    EXPECT_EQ(pool.GetUsedMem(), 0u);
    EXPECT_NE(pool.Alloc(), nullptr) << "a cleared pool grows again";
}

TEST(BlockAlloc, BlocksOfAPageAreDistinctAndDoNotOverlap) {
    SMiniBlockAlloc pool(12, -1);
    std::set<char*> seen;
    std::vector<char*> blocks;
    for (int k = 0; k < 340 * 2 + 1; ++k) {
        auto* b = static_cast<char*>(pool.Alloc());
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(seen.insert(b).second);
        std::memset(b, k & 0x7F, 12);
        blocks.push_back(b);
    }
    EXPECT_EQ(pool.GetUsedMem(), 3u * 4096);
    // The last block of a page comes first, the rest follow downwards.
    EXPECT_EQ(blocks[1], blocks[0] - 12);
    for (size_t k = 0; k < blocks.size(); ++k) {
        EXPECT_EQ(blocks[k][0], static_cast<char>(k & 0x7F));
        EXPECT_EQ(blocks[k][11], static_cast<char>(k & 0x7F));
    }
}

TEST(BlockAlloc, AFreedHalfGivesItsWholePagesBackAndTheRestStaysUsable) {
    struct Case {
        int32_t blockSize;
        bool keepOnePerPage;  // one live block on each page: no page is wholly free
    };
    for (const Case c : {Case{5000, false}, Case{100, false}, Case{100, true}}) {
        SMiniBlockAlloc pool(c.blockSize, -1);
        const int32_t perPage = pool.GetPageNum();
        std::vector<void*> blocks;
        for (int32_t k = 0; k < 100 * perPage; ++k) blocks.push_back(pool.Alloc());
        const uint64_t full = pool.GetUsedMem();
        std::vector<void*> live;
        for (size_t k = 0; k < blocks.size(); ++k) {
            if (c.keepOnePerPage && k % size_t(perPage) == 0) {
                live.push_back(blocks[k]);
                std::memset(blocks[k], 0x5A, size_t(c.blockSize));
            } else {
                pool.Free(blocks[k]);
            }
        }
        if (c.keepOnePerPage) {
            EXPECT_EQ(pool.GetUsedMem(), full) << c.blockSize;
        } else {
            EXPECT_LE(pool.GetUsedMem(), full / 3) << c.blockSize;
        }
        // The free list still hands out distinct blocks that do not touch the live ones.
        std::set<void*> seen(live.begin(), live.end());
        for (int32_t k = 0; k < 100 * perPage - int32_t(live.size()); ++k) {
            void* b = pool.Alloc();
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(seen.insert(b).second) << c.blockSize;
            std::memset(b, 0, size_t(c.blockSize));
        }
        for (void* b : live) EXPECT_EQ(static_cast<uint8_t*>(b)[c.blockSize - 1], 0x5A) << c.blockSize;
    }
}

}  // namespace
