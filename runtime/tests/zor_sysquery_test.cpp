#include "runtime/zor_sysquery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(SysQuery, MemoryFigures) {
    struct Case {
        const char* text;
        bool ok;
        uint64_t total, free;
    } cases[] = {
        {"MemTotal:       16318480 kB\nMemFree:         1023456 kB\nMemAvailable:    9000000 kB\n", true,
         16318480, 1023456},
        {"MemFree:  5 kB\nMemTotal: 9 kB\n", true, 9, 5},
        {"MemTotal:       16318480 kB\n", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        _ZOR_MemInfo info{};
        EXPECT_EQ(SParseMEMInfo(c.text, info), c.ok) << c.text;
        EXPECT_EQ(info.totalKB, c.total);
        EXPECT_EQ(info.freeKB, c.free);
    }
    _ZOR_MemInfo mine{};
    ASSERT_TRUE(SGetMEMInfo(mine));
    EXPECT_GT(mine.totalKB, 0u);
    EXPECT_LE(mine.freeKB, mine.totalKB);
}

// Mount points the fake file systems answer for, with their total size.
const std::map<std::string, uint64_t> kSpace = {
    {"/", 1000}, {"/etc/hosts", 1000}, {"/mnt/my disk", 500}, {"/boot", 200}, {"/proc", 1}};

bool FakeSpace(const char* mountPoint, _ZOR_DiskEntry& disk) {
    auto it = kSpace.find(mountPoint);
    if (it == kSpace.end()) return false;
    disk.totalBytes = it->second;
    disk.freeBytes = it->second / 2;
    disk.availBytes = it->second / 4;
    return true;
}

TEST(SysQuery, DisksAreTheDeviceMountsOncePerDevice) {
    const char* mounts =
        "overlay / overlay rw,relatime 0 0\n"
        "proc /proc proc rw,nosuid 0 0\n"
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "/dev/sda1 /etc/hosts ext4 rw,relatime 0 0\n"
        "/dev/sdb1 /mnt/my\\040disk vfat rw 0 0\n"
        "/dev/sdc1 /gone ext3 rw 0 0\n"
        "/dev/nvme0n1p2 /boot ext2 rw 0 0";
    _ZOR_DiskInfo info{};
    ASSERT_EQ(SCollectDisks(mounts, info, FakeSpace), 3u);
    struct Want {
        const char *device, *mountPoint, *type;
        uint64_t total;
    } want[] = {{"/dev/sda1", "/", "ext4", 1000},
                {"/dev/sdb1", "/mnt/my disk", "vfat", 500},
                {"/dev/nvme0n1p2", "/boot", "ext2", 200}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(info.disks[i].device, want[i].device);
        EXPECT_STREQ(info.disks[i].mountPoint, want[i].mountPoint);
        EXPECT_STREQ(info.disks[i].type, want[i].type);
        EXPECT_EQ(info.disks[i].totalBytes, want[i].total);
        EXPECT_EQ(info.disks[i].availBytes, want[i].total / 4);
    }
    // No more than kMaxDisks entries, however many devices are mounted.
    std::string many;
    for (uint32_t i = 0; i < kMaxDisks + 5; ++i) many += "/dev/d" + std::to_string(i) + " / ext4 rw 0 0\n";
    EXPECT_EQ(SCollectDisks(many.c_str(), info, FakeSpace), kMaxDisks);

    _ZOR_DiskInfo mine{};
    ASSERT_TRUE(SGetDISKInfo(mine));
    for (uint32_t i = 0; i < mine.count; ++i) {
        EXPECT_EQ(strncmp(mine.disks[i].device, "/dev/", 5), 0);
        EXPECT_LE(mine.disks[i].availBytes, mine.disks[i].freeBytes);
        EXPECT_LE(mine.disks[i].freeBytes, mine.disks[i].totalBytes);
    }
}

TEST(SysQuery, ProcessFromItsThreeFiles) {
    const char* status =
        "Name:\tmy (odd) proc\nState:\tS (sleeping)\nUid:\t1000\t1000\t1000\t1000\nThreads:\t7\n";
    const char* stat = "4242 (my (odd) proc) S 1 4242 4242 0 -1 4194560 1500 0 3 0 120 45 0 0 20 0 7 0";
    const char* statm = "2500 300 100 50 0 900 0\n";
    _ZOR_ProcInfo p{};
    ASSERT_TRUE(SParseProcFiles(stat, status, statm, 4096, p));
    EXPECT_EQ(p.pid, 4242);
    EXPECT_EQ(p.ppid, 1);
    EXPECT_STREQ(p.name, "my (odd) proc");
    EXPECT_EQ(p.state, 'S');
    EXPECT_EQ(p.uid, 1000u);
    EXPECT_EQ(p.threads, 7u);
    EXPECT_EQ(p.vmBytes, 2500u * 4096);
    EXPECT_EQ(p.rssBytes, 300u * 4096);
    EXPECT_EQ(p.userTicks, 120u);
    EXPECT_EQ(p.systemTicks, 45u);

    struct Bad {
        const char *stat, *status, *statm;
    } bad[] = {
        {"4242 my proc S 1 2 3", status, statm},  // no command in parentheses
        {"4242 (p) S 1 4242", status, statm},     // cut short
        {stat, "Name:\tp\nUid:\t1000\n", statm},  // no thread count
        {stat, status, "2500\n"},                 // no resident size
        {nullptr, status, statm},
    };
    for (const Bad& b : bad) {
        _ZOR_ProcInfo q{};
        EXPECT_FALSE(SParseProcFiles(b.stat, b.status, b.statm, 4096, q)) << (b.stat ? b.stat : "null");
    }
}

TEST(SysQuery, ProcessListHoldsThisProcessAndRespectsItsSize) {
    std::vector<_ZOR_ProcInfo> list(1 << 16);
    uint32_t count = 0;
    ASSERT_TRUE(SGetPROCList(list.data(), static_cast<uint32_t>(list.size()), count));
    const _ZOR_ProcInfo* self = nullptr;
    for (uint32_t i = 0; i < count; ++i)
        if (list[i].pid == getpid()) self = &list[i];
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->ppid, getppid());
    EXPECT_EQ(self->uid, getuid());
    EXPECT_GE(self->threads, 1u);
    EXPECT_GT(self->rssBytes, 0u);
    EXPECT_GE(self->vmBytes, self->rssBytes);
    uint32_t few = 99;
    ASSERT_TRUE(SGetPROCList(list.data(), 1, few));
    EXPECT_EQ(few, 1u);
    ASSERT_TRUE(SGetPROCList(list.data(), 0, few));
    EXPECT_EQ(few, 0u);
}

TEST(SysQuery, DisplayAdaptersFromTheVGALines) {
    const char* text =
        "00:00.0 Host bridge: Intel Corporation Xeon E3-1200 v6/7th Gen Core Processor Host Bridge\n"
        "00:02.0 VGA compatible controller: Intel Corporation HD Graphics 620 (rev 02)\n"
        "00:1f.3 Audio device: Intel Corporation Sunrise Point-LP HD Audio (rev 21)\n"
        "01:00.0 VGA compatible controller: NVIDIA Corporation GP108M [GeForce MX150] (rev a1)";
    _ZOR_DispInfo info{};
    SParseDISPInfo(text, info);
    ASSERT_EQ(info.count, 2u);
    EXPECT_STREQ(info.names[0], "Intel Corporation HD Graphics 620 (rev 02)");
    EXPECT_STREQ(info.names[1], "NVIDIA Corporation GP108M [GeForce MX150] (rev a1)");
    SParseDISPInfo("00:00.0 Host bridge: none\n", info);
    EXPECT_EQ(info.count, 0u);

    // This machine may have no lspci or no adapter; the answer agrees with the record.
    _ZOR_DispInfo mine{};
    EXPECT_EQ(SGetDISPInfo(mine), mine.count > 0);
    for (uint32_t i = 0; i < mine.count; ++i) EXPECT_NE(mine.names[i][0], 0);
}

}  // namespace
