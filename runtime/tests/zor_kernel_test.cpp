#include "runtime/zor_kernel.h"

#include <gtest/gtest.h>

#include "runtime/zor_sysinfo.h"
#include "runtime/zor_thread.h"

// Starting the kernel fills the system information, so that later callers only copy it.
TEST(Kernel, StartFillsTheSystemRecordsAndTicks) {
    ASSERT_EQ(SKernelInit(), 1);
    _ZOR_CpuInfo cpu{};
    ASSERT_TRUE(SGetCPUInfo(cpu));
    EXPECT_GE(cpu.count, 1u);
    _ZOR_NetInfo net{};
    ASSERT_TRUE(SGetNETInfo(net));
    EXPECT_NE(net.sysName[0], 0);

    uint32_t first = SKernelTick();
    SThreadSleep(20);
    EXPECT_GE(SKernelTick() - first, 19u);
    SKernelUninit();
}
