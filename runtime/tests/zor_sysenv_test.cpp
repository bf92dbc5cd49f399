#include "runtime/zor_sysenv.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "runtime/zor_stream.h"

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

TEST(SysEnv, NamedSignalHelpersInstallTheirSignal) {
    struct Case {
        SSigHandler (*setup)(SSigHandler);
        int sig;
    };
    const Case cases[] = {
        {SSetupCHILDSignal, SIGCHLD}, {SSetupKILLSignal, SIGTERM}, {SSetupURGSignal, SIGURG}};
    for (const Case& c : cases) {
        g_Signalled = 0;
        SSigHandler before = c.setup(OnSignal);
        raise(c.sig);
        EXPECT_EQ(g_Signalled, c.sig);
        EXPECT_EQ(SSetupSigHandler(c.sig, before), OnSignal) << c.sig;
    }
}

TEST(SysEnv, AssertPrintWritesItsFixedLine) {
    SStrOutput out;
    SAssertPrint(out, "n > 0", "runtime/zor_x.cpp", 42);
    EXPECT_EQ(out.GetText(), "Zorath Assert: n > 0 [File:runtime/zor_x.cpp] [Line: 42]");
}

// Only a tracing debugger gets the trap; this test runs untraced, so the call returns.
TEST(SysEnv, DebugBreakTrapsOnlyUnderATracer) {
    struct Case {
        const char* status;
        int32_t tracer;
    };
    const Case cases[] = {{"Name:\tzorsvr\nTracerPid:\t0\nUid:\t1000\n", 0},
                          {"Name:\tzorsvr\nTracerPid:\t4711\nUid:\t1000\n", 4711},
                          {"Name:\tzorsvr\n", 0},
                          {"TracerPid:\t-3\n", 0},
                          {"TracerPid:\tx\n", 0}};
    for (const Case& c : cases) EXPECT_EQ(SParseTracerPid(c.status), c.tracer) << c.status;
    EXPECT_FALSE(SDebugBreak());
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
