#include "server/zor_logicrand.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/zor_testcore.h"

namespace {

TEST(LogicRand, FixedSeedGivesTheKnownSequence) {
    uint32_t state = 1;
    EXPECT_EQ(SLogicRandStep(state), 41);
    EXPECT_EQ(state, 2745024u);

    zortest::STestWorldCore core;
    zortest::SOnCore on(&core);
    core.RandSeed() = 1;
    EXPECT_EQ(SLogicRand(32768), 41);
    EXPECT_EQ(core.RandSeed(), 2745024u);
    EXPECT_EQ(SLogicRand(0), 0);
    EXPECT_EQ(core.RandSeed(), 2745024u);  // n = 0 draws nothing
    core.RandSeed() = 1;
    EXPECT_EQ(SLogicRand(-1), 41);  // a negative n is a large unsigned modulus
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(SLogicRand(1), 0);
        EXPECT_FALSE(SLogicRandPercent(0));
        EXPECT_TRUE(SLogicRandPercent(100));
        EXPECT_TRUE(SLogicRandPercent(100, i));
        int32_t v = SLogicRand(7, i);
        EXPECT_TRUE(v >= 0 && v < 7);
    }
    EXPECT_EQ(SLogicRand(0, 5), 0);
}

TEST(LogicRand, CoresKeepTheirOwnSequences) {
    zortest::STestWorldCore a, b;
    a.RandSeed() = 12345;
    b.RandSeed() = 12345;
    std::vector<int32_t> alone, mixed;
    {
        zortest::SOnCore on(&a);
        for (int i = 0; i < 20; ++i) alone.push_back(SLogicRand(1000));
    }
    a.RandSeed() = 12345;
    for (int i = 0; i < 20; ++i) {
        {
            zortest::SOnCore on(&a);
            mixed.push_back(SLogicRand(1000));
        }
        zortest::SOnCore on(&b);
        SLogicRand(1000);
        SLogicRand(1000);
    }
    EXPECT_EQ(mixed, alone);
    // Off the cores the process-wide seed is used.
    g_RandomSeed = 1;
    EXPECT_EQ(SLogicRand(32768), 41);
    EXPECT_EQ(SGetSvrRandSeed(), 2745024u);
}

TEST(LogicRand, BitHelpers) {
    struct Case {
        int32_t value, bit, get;
    } gets[] = {{static_cast<int32_t>(0x80000000), 31, -1},
                {5, 32, 0},
                {5, -1, 0},
                {5, 0, 1},
                {5, 1, 0},
                {5, 2, 1},
                {0x40000000, 30, 1}};
    for (const Case& c : gets) EXPECT_EQ(SGetValBit(c.value, c.bit), c.get) << c.value << " " << c.bit;
    struct Chg {
        int32_t value, bit, set, result;
    } chgs[] = {{5, 40, 1, 0},
                {5, -1, 0, 0},
                {5, 1, 1, 7},
                {5, 0, 0, 4},
                {0, 31, 1, static_cast<int32_t>(0x80000000)}};
    for (const Chg& c : chgs) EXPECT_EQ(SGetChgedValBit(c.value, c.bit, c.set), c.result);
}

}  // namespace
