/*
 * Tests an allocator that hands out adjacent pieces of fixed-size frames and takes a new frame
 * when the current one cannot hold a request. GetUsedMem counts whole frames, not the bytes asked
 * for.
 */
#include "runtime/zor_framealloc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FrameAlloc, BumpsWithinAFrameAndStartsANewOneWhenTheRestIsShort) {
    SMiniFrameAlloc frames(32768);
    EXPECT_EQ(frames.GetUsedMem(), 0u) << "no frame before the first request";
    EXPECT_EQ(frames.Alloc(32769), nullptr);
    auto* a = static_cast<char*>(frames.Alloc(20000));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(frames.GetUsedMem(), 32768u);
    auto* b = static_cast<char*>(frames.Alloc(20000));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(frames.GetUsedMem(), 65536u) << "the 12768 bytes left could not hold it";
    // The second frame has 32768 - 20000 = 12768 bytes left, so this request fits exactly and no
    // third frame is taken.
    auto* c = static_cast<char*>(frames.Alloc(12768));
    EXPECT_EQ(c, b + 20000) << "no alignment: the next block follows directly";
    EXPECT_EQ(frames.GetUsedMem(), 65536u);
    std::memset(a, 1, 20000);
    std::memset(b, 2, 20000);
    std::memset(c, 3, 12768);
    // Its last byte surviving the other two fills shows that the blocks do not overlap.
    EXPECT_EQ(a[19999], 1);
    EXPECT_NE(frames.Alloc(32768), nullptr) << "a whole frame";
    frames.Free(a);
    frames.FreeAll();
    EXPECT_EQ(frames.GetUsedMem(), 0u);
    EXPECT_NE(frames.Alloc(0), nullptr) << "an empty request still gets a valid pointer";
    EXPECT_EQ(frames.GetUsedMem(), 32768u);
}

TEST(FrameAlloc, CreationRules) {
    SMiniFrameAlloc frames;
    EXPECT_EQ(frames.Alloc(1), nullptr) << "not created";
    EXPECT_FALSE(frames.Create(0));
    EXPECT_FALSE(frames.Create(-5));
    EXPECT_TRUE(frames.Create(16));
    EXPECT_FALSE(frames.Create(16));
    // The largest size_t would wrap around if added to an offset, yet it must be refused.
    EXPECT_EQ(frames.Alloc(static_cast<size_t>(-1)), nullptr);
    EXPECT_NE(frames.Alloc(16), nullptr);
}

}  // namespace
