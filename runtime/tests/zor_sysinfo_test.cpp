#include "runtime/zor_sysinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

std::string CpuEntry(int i, const std::string& flags) {
    return "processor\t: " + std::to_string(i) +
           "\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\nmodel name\t: Test CPU @ 2.00GHz\n"
           "stepping\t: 7\nmicrocode\t: 0x1\nflags\t\t: " +
           flags + "\n\n";
}

}  // namespace

TEST(SysInfo, ProcessorDescriptionAndCount) {
    std::string text;
    for (int i = 0; i < 48; ++i) text += CpuEntry(i, "fpu mmx sse sse2 ssse3 sse4_1 sse4_2 avx");
    _ZOR_CpuInfo info{};
    ASSERT_TRUE(SParseCPUInfo(text.c_str(), info));
    EXPECT_EQ(info.count, 32u);
    EXPECT_STREQ(info.vendor, "GenuineIntel");
    EXPECT_STREQ(info.modelName, "Test CPU @ 2.00GHz");
    EXPECT_EQ(info.family, 6u);
    EXPECT_EQ(info.model, 85u);
    EXPECT_EQ(info.stepping, 7u);
    EXPECT_EQ(info.features, kCpuMmx | kCpuSse | kCpuSse2 | kCpuSsse3 | kCpuSse41 | kCpuSse42);

    _ZOR_CpuInfo one{};
    ASSERT_TRUE(SParseCPUInfo(CpuEntry(0, "sse").c_str(), one));
    EXPECT_EQ(one.count, 1u);

    // Texts longer than their fields are cut and terminated.
    std::string wide = "processor : 0\nvendor_id : " + std::string(40, 'V') +
                       "\nmodel name : " + std::string(100, 'M') + "\nflags : " + std::string(600, 'f') +
                       "\n";
    _ZOR_CpuInfo cut{};
    ASSERT_TRUE(SParseCPUInfo(wide.c_str(), cut));
    EXPECT_EQ(strlen(cut.vendor), 15u);
    EXPECT_EQ(strlen(cut.modelName), 63u);
    EXPECT_EQ(strlen(cut.flags), 500u);

    _ZOR_CpuInfo none{};
    EXPECT_FALSE(SParseCPUInfo("no processors here\n", none));
    EXPECT_EQ(none.count, 0u);
}

TEST(SysInfo, FeatureBitsNeedWholeFlagsFollowedByASpace) {
    struct Case {
        const char* flags;
        uint32_t features;
    } cases[] = {
        {"fpu sse sse2 ssse3 sse4_1 sse4_2",
         kCpuSse | kCpuSse2 | kCpuSsse3 | kCpuSse41},  // last has no space
        {"misalignsse mmxext sse2 ", kCpuSse2},
        {"mmx ", kCpuMmx},
        {"", 0},
    };
    for (const Case& c : cases) {
        _ZOR_CpuInfo info{};
        snprintf(info.flags, sizeof(info.flags), "%s", c.flags);
        SGetCPUFeature(info);
        EXPECT_EQ(info.features, c.features) << c.flags;
    }
}

TEST(SysInfo, LoadFromIdleTicks) {
    _ZOR_CpuInfo info{};
    info.count = 3;
    const char* first = "cpu  9 9 9 9\ncpu0 1 2 3 1000\ncpu1 1 2 3 500\ncpu2 1 2 3 7\n";
    const char* second = "cpu  9 9 9 9\ncpu0 1 2 3 1050\ncpu1 1 2 3 500\ncpu2 1 2 3 1007\n";
    SSampleCPULoad(first, 5000, info);
    EXPECT_EQ(info.lastSample, 5000u);
    SSampleCPULoad(second, 6000, info);
    EXPECT_EQ(info.cpus[0].load, 51u);  // 100 - min(100, 5000 / 101)
    EXPECT_EQ(info.cpus[1].load, 100u);
    EXPECT_EQ(info.cpus[2].load, 0u);
    EXPECT_EQ(info.avgLoad, (51u + 100u + 0u) / 3);
    EXPECT_EQ(info.cpus[0].lastIdle, 1050u);
    EXPECT_EQ(info.lastSample, 6000u);
}

TEST(SysInfo, TrafficRatesByInterfaceName) {
    _ZOR_NetInfo info{};
    info.count = 2;
    snprintf(info.cards[0].name, sizeof(info.cards[0].name), "eth1");
    snprintf(info.cards[1].name, sizeof(info.cards[1].name), "wlp3s0");
    const char* header =
        "Inter-|   Receive                            |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs\n";
    std::string t0 = std::string(header) +
                     "  eth10: 999 9 0 0 0 0 0 0 999 9 0 0 0 0 0 0\n"
                     "   eth1: 1000 10 0 0 0 0 0 0 2000 20 0 0 0 0 0 0\n"
                     " wlp3s0: 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    std::string t1 = std::string(header) +
                     "  eth10: 999 9 0 0 0 0 0 0 999 9 0 0 0 0 0 0\n"
                     "   eth1: 5000 50 0 0 0 0 0 0 2400 24 0 0 0 0 0 0\n"
                     " wlp3s0: 300 3 0 0 0 0 0 0 30 1 0 0 0 0 0 0\n";
    SSampleNetLoad(t0.c_str(), 100, info);
    SSampleNetLoad(t1.c_str(), 104, info);
    EXPECT_EQ(info.cards[0].rxRate, 1000u);
    EXPECT_EQ(info.cards[0].txRate, 100u);
    EXPECT_EQ(info.cards[0].rxPackets, 50u);
    EXPECT_EQ(info.cards[0].txPackets, 24u);
    EXPECT_EQ(info.cards[1].rxBytes, 300u);
    EXPECT_EQ(info.cards[1].rxRate, 75u);
    // A second sample within the same second divides by one.
    SSampleNetLoad(t1.c_str(), 104, info);
    EXPECT_EQ(info.cards[0].rxRate, 0u);
    EXPECT_EQ(info.lastSample, 104u);
}

namespace {

// A pretend host: interface name -> hardware address byte, or absent when the query fails.
const std::map<std::string, uint8_t>* g_Host = nullptr;

bool FakeQuery(const char* name, _ZOR_NetCard& card) {
    auto it = g_Host->find(name);
    if (it == g_Host->end()) return false;
    card.hwAddr[5] = it->second;
    return true;
}

}  // namespace

TEST(SysInfo, InterfacesAreTakenInOrderWhateverTheirNames) {
    struct Case {
        std::vector<const char*> names;
        std::map<std::string, uint8_t> answering;
        std::vector<std::string> kept;
    } cases[] = {
        {{"lo", "eth0", "eth1"}, {{"eth1", 1}}, {"eth1"}},
        {{"lo", "enp0s31f6", "wlp3s0"}, {{"enp0s31f6", 2}, {"wlp3s0", 3}}, {"enp0s31f6", "wlp3s0"}},
        {{"a", "b", "c", "d", "e", "f"},
         {{"a", 1}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}},
         {"a", "c", "d", "e"}},
        {{"lo"}, {}, {}},
    };
    for (const Case& c : cases) {
        g_Host = &c.answering;
        _ZOR_NetInfo info{};
        SCollectNetCards(info, c.names.data(), c.names.size(), FakeQuery);
        ASSERT_EQ(info.count, c.kept.size());
        for (uint32_t i = 0; i < info.count; ++i) {
            EXPECT_EQ(info.cards[i].number, i);
            EXPECT_EQ(info.cards[i].name, c.kept[i]);
            EXPECT_EQ(info.cards[i].hwAddr[5], c.answering.at(c.kept[i]));
        }
    }
    g_Host = nullptr;
}

TEST(SysInfo, ThisHost) {
    SSysInfoInit();
    unsigned cpus = std::thread::hardware_concurrency();
    _ZOR_CpuInfo cpu{};
    ASSERT_TRUE(SGetCPUInfo(cpu));
    EXPECT_EQ(cpu.count, cpus < 32 ? cpus : 32u);
    EXPECT_LE(cpu.avgLoad, 100u);

    // A record already filled keeps its description; only the load is sampled again.
    _ZOR_CpuInfo mine{};
    mine.count = 1;
    snprintf(mine.vendor, sizeof(mine.vendor), "mine");
    EXPECT_TRUE(SGetCPUInfo(mine));
    EXPECT_STREQ(mine.vendor, "mine");
    EXPECT_EQ(mine.count, 1u);
    EXPECT_NE(mine.cpus[0].lastIdle, 0u);

    _ZOR_NetInfo net{};
    ASSERT_TRUE(SGetNETInfo(net));
    EXPECT_NE(net.hostName[0], 0);
    EXPECT_NE(strstr(net.sysName, "Linux_"), nullptr);
    static const uint8_t kZero[6] = {};
    for (uint32_t i = 0; i < net.count; ++i) {
        const _ZOR_NetCard& card = net.cards[i];
        EXPECT_STRNE(card.name, "lo");
        EXPECT_NE(memcmp(card.hwAddr, kZero, 6), 0) << card.name;
        char hw[20];
        snprintf(hw, sizeof(hw), "%02X-%02X-%02X-%02X-%02X-%02X", card.hwAddr[0], card.hwAddr[1],
                 card.hwAddr[2], card.hwAddr[3], card.hwAddr[4], card.hwAddr[5]);
        EXPECT_STREQ(card.hwText, hw);
        EXPECT_GT(card.mtu, 0u);
    }
}

TEST(SysInfo, ProcFileAndLineHelpers) {
    zortest::STempDir dir;
    zortest::WriteFile(dir.Path("f"), "  alpha 1\n\tbeta 2\ngamma");
    char buf[8];
    uint32_t size = sizeof(buf);
    ASSERT_TRUE(SCacheProcFile(dir.Path("f").c_str(), buf, size));
    EXPECT_EQ(size, 7u);
    EXPECT_STREQ(buf, "  alpha");
    uint32_t zero = 0;
    EXPECT_FALSE(SCacheProcFile(dir.Path("f").c_str(), buf, zero));
    size = sizeof(buf);
    EXPECT_FALSE(SCacheProcFile(dir.Path("missing").c_str(), buf, size));

    const char* text = "  alpha 1\n\tbeta 2\ngamma";
    EXPECT_EQ(SFindLine(text, "alpha"), text);
    EXPECT_EQ(SFindLine(text, "beta"), text + 10);
    EXPECT_EQ(SFindLine(text, "gamma"), text + 18);
    EXPECT_EQ(SFindLine(text, "delta"), nullptr);
    EXPECT_EQ(SNextLine(text + 18), nullptr);
}
