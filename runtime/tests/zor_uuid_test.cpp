/*
 * Checks that a SUUID prints in its fixed 49-character form and that Generate fills it from the
 * wall clock, a counter, the thread, the process and a network card. Generated fields are compared
 * with values the test reads from the system itself. The last test generates ids on several
 * threads at once and collects their texts in one set to find duplicates.
 */
#include "runtime/zor_uuid.h"
#include "runtime/zor_regexp.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/zor_sysinfo.h"

namespace {

std::string Text(const SUUID& id) {
    return SLUUID(id).c_str();
}

uint64_t WallNow100ns() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return uint64_t(ts.tv_sec) * 10000000u + uint64_t(ts.tv_nsec) / 100u;
}

}  // namespace

TEST(UUID, TextForm) {
    EXPECT_EQ(Text(SUUID()), "00000000-0000-0000-00000000-000000000000-00000000");

    SUUID id;
    id.timeLow = 0x89abcdef;
    id.timeMid = 0x4567;
    id.timeHigh = 0x1123;
    id.clockSeq = 0x2a;
    const uint8_t node[6] = {0x02, 0xfc, 0x00, 0xa0, 0x0b, 0xff};
    memcpy(id.node, node, 6);
    id.thread = 0xbeef;
    id.process = 0x0102;
    EXPECT_EQ(Text(id), "89abcdef-4567-1123-0000002a-02fc00a00bff-beef0102");

    // Nine characters and the terminator fit, so the text is cut after the first dash.
    char cut[10];
    id.ToString(cut, sizeof(cut));
    EXPECT_STREQ(cut, "89abcdef-");
}

TEST(UUID, GeneratedFromWallClockCounterThreadProcessAndNode) {
    uint64_t before = WallNow100ns();
    SUUID a, b;
    ASSERT_EQ(SUUID::Generate(a), 1);
    ASSERT_EQ(SUUID::Generate(b), 1);
    uint64_t after = WallNow100ns();

    EXPECT_EQ(b.clockSeq, a.clockSeq + 1);
    for (const SUUID* id : {&a, &b}) {
        EXPECT_EQ(id->timeHigh & 0x1000, 0x1000);
        // Bit 12 of timeHigh is a fixed mark, so it is cleared before the three parts are joined:
        // 0x1123 contributes 0x123 from bit 48 up.
        uint64_t t = uint64_t(id->timeHigh & ~0x1000) << 48 | uint64_t(id->timeMid) << 32 | id->timeLow;
        EXPECT_GE(t, before);
        EXPECT_LE(t, after);
        EXPECT_EQ(id->thread, static_cast<uint32_t>(syscall(SYS_gettid)) & 0xFFFF);
        EXPECT_EQ(id->process, static_cast<uint32_t>(getpid()) & 0xFFFF);
    }
    _ZOR_NetInfo net{};
    ASSERT_TRUE(SGetNETInfo(net));
    EXPECT_EQ(0, memcmp(a.node, net.cards[0].hwAddr, 6));
    static const uint8_t kZero[6] = {};
    if (net.count > 0) {
        EXPECT_NE(0, memcmp(a.node, kZero, 6));
    }
}

TEST(UUID, DistinctAcrossManyCallsAndThreads) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 20000;
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // made has its full size before the threads start and each thread touches only made[t], so
        // no lock is needed. A failed Generate leaves a short list, which the size check below
        // reports.
        threads.emplace_back([&made, t] {
            made[t].reserve(kPerThread);
            for (int i = 0; i < kPerThread; ++i) {
                SUUID id;
                if (SUUID::Generate(id) == 1) made[t].push_back(Text(id));
            }
        });
    }
    for (auto& th : threads) th.join();

    static const char* const kShape =
        "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{8}-[0-9a-f]{12}-[0-9a-f]{8}";
    std::set<std::string> all;
    for (const auto& list : made) {
        ASSERT_EQ(list.size(), size_t(kPerThread));
        for (const std::string& text : list) {
            ASSERT_EQ(text.size(), 49u);
            all.insert(text);
        }
    }
    // The set drops equal texts, so 160000 entries mean that no id came twice.
    EXPECT_EQ(all.size(), size_t(kThreads) * kPerThread);
    EXPECT_TRUE(SRegexpMatch(kShape, all.begin()->c_str())) << *all.begin();
}
