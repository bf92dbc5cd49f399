#include "runtime/zor_sysenv.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile sig_atomic_t g_Signalled = 0;
void OnSignal(int sig) {
    g_Signalled = sig;
}

rlimit Limit(int resource) {
    rlimit l{};
    getrlimit(resource, &l);
    return l;
}

}  // namespace

TEST(SysEnv, SignalHandlerInstallAndPrevious) {
    SSigHandler before = SSetupSigHandler(SIGUSR1, OnSignal);
    raise(SIGUSR1);
    EXPECT_EQ(g_Signalled, SIGUSR1);
    EXPECT_EQ(SSetupSigHandler(SIGUSR1, before), OnSignal);
    EXPECT_EQ(SSetupSigHandler(SIGKILL, OnSignal), nullptr);  // cannot be caught
}

TEST(SysEnv, OpenFileLimitOnlyRaisesTheSoftLimit) {
    rlimit start = Limit(RLIMIT_NOFILE);
    ASSERT_GT(start.rlim_max, 200u);
    rlimit low = start;
    low.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);

    EXPECT_TRUE(SSetMaxOFCount(100));
    EXPECT_EQ(Limit(RLIMIT_NOFILE).rlim_cur, 100u);
    EXPECT_TRUE(SSetMaxOFCount(50));  // already enough: never lowered
    EXPECT_EQ(Limit(RLIMIT_NOFILE).rlim_cur, 100u);
    EXPECT_EQ(Limit(RLIMIT_NOFILE).rlim_max, start.rlim_max);
    if (start.rlim_max < 0xFFFFFFFFu) {
        EXPECT_FALSE(SSetMaxOFCount(static_cast<uint32_t>(start.rlim_max) + 1));  // beyond the hard limit
        EXPECT_EQ(Limit(RLIMIT_NOFILE).rlim_cur, start.rlim_max);
        EXPECT_EQ(Limit(RLIMIT_NOFILE).rlim_max, start.rlim_max);
    }
    setrlimit(RLIMIT_NOFILE, &start);
}

TEST(SysEnv, CoreDumpRaisesSoftToHard) {
    rlimit start = Limit(RLIMIT_CORE);
    rlimit off = start;
    off.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &off), 0);
    EXPECT_TRUE(SEnableCoreDump());
    EXPECT_EQ(Limit(RLIMIT_CORE).rlim_cur, start.rlim_max);
    EXPECT_EQ(Limit(RLIMIT_CORE).rlim_max, start.rlim_max);
    EXPECT_TRUE(SDebugDump("./", "gamesvr", nullptr));
    setrlimit(RLIMIT_CORE, &start);
}

TEST(SysEnv, LastErrorIsPerThread) {
    SSetLastError(30001);
    int other = 0;
    std::thread([&] {
        SSetLastError(5);
        other = SGetLastError();
    }).join();
    EXPECT_EQ(other, 5);
    EXPECT_EQ(SGetLastError(), 30001);

    char desc[128];
    EXPECT_STREQ(SGetErrorDesc(ENOENT, desc, sizeof(desc)), strerror(ENOENT));
    char small[4];
    EXPECT_EQ(std::string(SGetErrorDesc(ENOENT, small, sizeof(small))),
              std::string(strerror(ENOENT)).substr(0, 3));
}

TEST(SysEnv, BacktraceLinesAreBoundedAndTerminated) {
    char lines[ZOR_BACKTRACE_FRAMES][ZOR_BACKTRACE_LINE];
    memset(lines, 'x', sizeof(lines));
    int n = SBacktrace(lines);
    ASSERT_GT(n, 0);
    ASSERT_LE(n, ZOR_BACKTRACE_FRAMES);
    for (int i = 0; i < n; ++i) {
        size_t len = strnlen(lines[i], ZOR_BACKTRACE_LINE);
        EXPECT_LT(len, ZOR_BACKTRACE_LINE);
        EXPECT_GT(len, 0u);
    }
}

TEST(SysEnv, TraceWritesTextAsItStands) {
    testing::internal::CaptureStdout();
    STraceDebugString("100% %s\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100% %s\n");
    EXPECT_FALSE(SIsDebuging());
}
