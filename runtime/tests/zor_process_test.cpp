/*
 * Starts real child processes and checks what they print, how they end and how the parent waits
 * for them. Output drives the command-line cases: it makes a pipe, starts the child on it, reads
 * to the end and then collects the exit code. The other tests pass argument vectors, limit a wait,
 * kill a child and exit with a code.
 */
#include "runtime/zor_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "runtime/zor_pipe.h"

namespace {

// Runs the command line with its output on a pipe; returns the output once the child ends.
std::string Output(const char* cmdLine, int32_t* exitCode) {
    SPIPEHANDLE out;
    EXPECT_TRUE(SPipeCreate(out));
    int32_t in = open("/dev/null", O_RDONLY);
    const int32_t parentEnds[2] = {out.readFd, -1};
    int32_t pid = SProcessCreate(cmdLine, out.writeFd, in, parentEnds, 0);
    // Forgotten here so that SPipeClose gets just the read end. The read loop below can end only
    // once no process holds a write end open.
    out.writeFd = -1;
    EXPECT_GT(pid, 0);
    std::string text;
    char buf[256];
    uint32_t got = 0;
    while (SPipeRead(out, buf, sizeof(buf), &got)) text.append(buf, got);
    SPipeClose(out);
    // The wait comes after the pipe is drained: a child blocked on a full pipe would not end, and
    // this wait has no limit.
    EXPECT_TRUE(SProcessWait(pid, exitCode, kProcessWaitForever));
    return text;
}

}  // namespace

TEST(Process, CommandLinesAndExitCodes) {
    // The limit of 10 in the first case counts the program name: printf, its format and the
    // letters a to h make ten, so i to l are not printed.
    struct Case {
        const char* cmdLine;
        std::string output;
        int32_t exitCode;
    } cases[] = {
        {"printf %s. a b c d e f g h i j k l", "a.b.c.d.e.f.g.h.", 0},  // only the first 10 arguments
        {"printf %s| \"two words\" x", "two words|x|", 0},
        {"false", "", 1},
        {"zor-no-such-program --help", "", kProcessExecFailed},
        {"ls /zor-no-such-dir", "", 2},  // standard error goes to the same pipe
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdLine);
        int32_t code = -100;
        std::string text = Output(c.cmdLine, &code);
        // The wording of the ls message belongs to the system, so the test looks just for the path
        // in it.
        if (c.exitCode == 2)
            EXPECT_NE(text.find("zor-no-such-dir"), std::string::npos) << text;
        else
            EXPECT_EQ(text, c.output);
        EXPECT_EQ(code, c.exitCode);
    }
}

TEST(Process, ArgumentVectorReachesTheProgramAsItIs) {
    // Shell syntax in an argument is just text: nothing runs it.
    const char* argv[] = {"printf", "%s\\n", "$(echo hi); touch /tmp/zor-never", "a\"b", nullptr};
    SPIPEHANDLE out;
    ASSERT_TRUE(SPipeCreate(out));
    const int32_t parentEnds[2] = {out.readFd, -1};
    int32_t pid = SProcessCreate(argv, out.writeFd, open("/dev/null", O_RDONLY), parentEnds, 0);
    out.writeFd = -1;
    ASSERT_GT(pid, 0);
    std::string text;
    char buf[256];
    uint32_t got = 0;
    while (SPipeRead(out, buf, sizeof(buf), &got)) text.append(buf, got);
    SPipeClose(out);
    int32_t code = -1;
    ASSERT_TRUE(SProcessWait(pid, &code, kProcessWaitForever));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, "$(echo hi); touch /tmp/zor-never\na\"b\n");
    EXPECT_NE(access("/tmp/zor-never", F_OK), 0);

    const char* empty[] = {nullptr};
    EXPECT_EQ(SProcessCreate(empty, -1, -1, nullptr, 0), -1);
    EXPECT_EQ(SProcessCreate(static_cast<const char*>(nullptr), -1, -1, nullptr, 0), -1);
}

TEST(Process, WaitWithALimitAndKill) {
    const char* argv[] = {"sleep", "30", nullptr};
    int32_t pid = SProcessCreate(argv, -1, -1, nullptr, 0);
    ASSERT_GT(pid, 0);
    // 99 is a marker: a wait that runs out of time must leave the code untouched.
    int32_t code = 99;
    EXPECT_FALSE(SProcessWait(pid, &code, 200));
    EXPECT_EQ(code, 99);
    EXPECT_TRUE(SProcessKill(pid));
    EXPECT_TRUE(SProcessWait(pid, &code, 10000));
    // A killed child has no exit code of its own, and the wait reports -1.
    EXPECT_EQ(code, -1);
    SProcessClose(pid);

    // For the system's kill, 0 and negative numbers address process groups or many processes at
    // once, so the wrapper has to refuse them.
    for (int32_t bad : {-1, 0, -5}) {
        EXPECT_FALSE(SProcessKill(bad)) << bad;
        EXPECT_FALSE(SProcessWait(bad, &code, 0)) << bad;
    }
    EXPECT_EQ(SProcessGetCurID(), static_cast<int32_t>(getpid()));
    EXPECT_EQ(SProcessGetID(1234), 1234);
}

TEST(Process, ExitEndsTheProcessWithItsCode) {
    // The statement runs in a child of the test program, which therefore survives the exit.
    EXPECT_EXIT(SProcessExit(7), ::testing::ExitedWithCode(7), "");
    EXPECT_EXIT(SProcessExit(0), ::testing::ExitedWithCode(0), "");
}
