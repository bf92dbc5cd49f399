/*
 * Checks that the user and host names from the runtime equal the output of the system's own
 * commands. FirstLine runs a command and hands back its first line as the expected text. A table
 * then pairs a getter with its command and calls the getter with roomy, exact, short and null
 * buffers.
 */
#include "runtime/zor_platform.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/zor_interactprocess.h"
#include "runtime/zor_process.h"
#include "runtime/zor_time.h"

namespace {

// The first line a program prints, without its line feed.
std::string FirstLine(const char* const* argv) {
    SSysCommand cmd;
    EXPECT_TRUE(cmd.Execute(argv));
    char buf[512] = {};
    std::string line;
    // Pieces are joined until one ends in a line feed, so a line that arrives over several reads
    // comes back whole. The loop gives up after 10000 ms.
    for (uint32_t start = SGetMilliSecondes(); SGetMilliSecondes() - start < 10000;) {
        if (cmd.ReadLine(buf, sizeof buf)) {
            line += buf;
            if (!line.empty() && line.back() == '\n') break;
        }
        SThreadSleep(1);
    }
    EXPECT_TRUE(SProcessWait(cmd.GetPid(), nullptr, 10000));
    cmd.Close();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace

// The names agree with what the system's own programs print, and are never cut.
TEST(Platform, UserAndComputerNames) {
    struct Case {
        bool (*get)(char*, size_t);
        const char* argv[3];
    };
    const Case cases[] = {{SGetUserName, {"id", "-un", nullptr}},
                          {SGetComputerName, {"uname", "-n", nullptr}}};
    for (const Case& c : cases) {
        const std::string expected = FirstLine(c.argv);
        ASSERT_FALSE(expected.empty()) << c.argv[0];
        char buf[256];
        ASSERT_TRUE(c.get(buf, sizeof buf)) << c.argv[0];
        EXPECT_EQ(buf, expected);
        // The size counts the terminating zero: a three-letter name needs 4 bytes, and with 3 the
        // call fails and leaves an empty string.
        ASSERT_TRUE(c.get(buf, expected.size() + 1)) << "exactly fits";
        EXPECT_EQ(buf, expected);
        EXPECT_FALSE(c.get(buf, expected.size())) << "one byte short";
        EXPECT_STREQ(buf, "");
        EXPECT_FALSE(c.get(nullptr, 16));
        EXPECT_FALSE(c.get(buf, 0));
    }
}
