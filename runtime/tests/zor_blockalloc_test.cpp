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

// Steps a trim to its end; the pages given back.
uint32_t TrimToEnd(SMiniBlockAlloc& pool, uint32_t maxBlocks = 1000) {
    uint32_t given = 0, released = 0;
    while (pool.TrimStep(maxBlocks, released)) given += released;
    return given + released;
}

// A pool gives its wholly free pages back at the free that leaves most of it free, or, when
// its owner trims it in steps, only through the steps.
TEST(BlockAlloc, AFreedHalfGivesItsWholePagesBackAndTheRestStaysUsable) {
    struct Case {
        int32_t blockSize;
        bool keepOnePerPage;  // one live block on each page: no page is wholly free
        bool inSteps;
    };
    for (const Case c : {Case{5000, false, false}, Case{100, false, false}, Case{100, true, false},
                         Case{5000, false, true}, Case{100, false, true}, Case{100, true, true}}) {
        SMiniBlockAlloc pool(c.blockSize, -1);
        if (c.inSteps) pool.TrimInSteps();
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
        if (c.inSteps) {
            EXPECT_EQ(pool.GetUsedMem(), full) << "a free gives nothing back";
            TrimToEnd(pool);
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

// Blocks taken and freed while a trim's steps run, at each of its stages: a taken block's
// page stays and the block keeps what was written into it; a block freed meanwhile is not
// given back under the trim but handed out again; and once all are free, a trim leaves the
// pool no page.
TEST(BlockAlloc, BlocksTakenOrFreedBetweenTrimStepsStayWithTheirPages) {
    struct Case {
        const char* when;
        int steps;  // trim steps of 400 blocks before the pool is used again
    };
    const Case cases[] = {
        {"as the trim begins", 1},
        {"while it counts", 3},
        {"once all are counted", 11},
        {"while pages go back", 12},
    };
    constexpr int32_t kBlockSize = 100;
    for (const Case& c : cases) {
        SMiniBlockAlloc pool(kBlockSize, -1);
        pool.TrimInSteps();
        const int32_t perPage = pool.GetPageNum();  // 40: 100 pages, 4,000 blocks
        std::vector<void*> blocks;
        for (int32_t k = 0; k < 100 * perPage; ++k) blocks.push_back(pool.Alloc());
        std::vector<void*> late(blocks.begin(), blocks.begin() + 2 * perPage);
        for (size_t k = late.size(); k < blocks.size(); ++k) pool.Free(blocks[k]);
        uint32_t released = 0, given = 0;
        for (int s = 0; s < c.steps; ++s) {
            ASSERT_TRUE(pool.TrimStep(400, released)) << c.when;
            given += released;
        }
        // Used again between two steps: taken blocks written, the late ones freed.
        std::set<void*> live;
        for (int32_t k = 0; k < 3 * perPage; ++k) {
            void* b = pool.Alloc();
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(live.insert(b).second) << c.when;
            std::memset(b, 0x3C, kBlockSize);
        }
        for (void* b : late) pool.Free(b);
        given += TrimToEnd(pool, 400);
        EXPECT_GT(given, 0u) << c.when;
        EXPECT_GE(pool.GetUsedMem(), 3u * 4096) << c.when << ": the taken blocks' pages stay";
        for (int32_t k = 0; k < 2 * perPage; ++k) {
            void* b = pool.Alloc();
            ASSERT_TRUE(live.insert(b).second) << c.when << ": a block in use handed out again";
            std::memset(b, 0x3C, kBlockSize);
        }
        for (void* b : live) {
            const auto* bytes = static_cast<const uint8_t*>(b);
            ASSERT_EQ(bytes[0], 0x3C) << c.when;
            ASSERT_EQ(bytes[kBlockSize - 1], 0x3C) << c.when;
            pool.Free(b);
        }
        // Enough blocks to be worth a trim again, then all free.
        std::vector<void*> again;
        for (int32_t k = 0; k < 100 * perPage; ++k) again.push_back(pool.Alloc());
        for (void* b : again) pool.Free(b);
        TrimToEnd(pool);
        EXPECT_EQ(pool.GetUsedMem(), 0u) << c.when << ": with every block free every page goes back";
        EXPECT_NE(pool.Alloc(), nullptr) << c.when;
    }
}

}  // namespace
