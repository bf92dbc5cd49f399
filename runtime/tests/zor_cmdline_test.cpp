/*
 * Checks splitting a command line into arguments and joining arguments into one. The splitter
 * yields one argument per call and returns where the next begins, or null after the last, so
 * callers loop on its result. Joining quotes an argument that holds a blank and reports whether
 * the text fitted.
 */
#include "runtime/zor_cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const char* cmd) {
    std::vector<std::string> args;
    const char* p = cmd;
    // The bound ends the loop even if the parser never returns null. The argument is stored before
    // that check because the last one arrives together with null.
    for (int guard = 0; guard < 20; ++guard) {
        char arg[ZOR_CMD_ARG_SIZE];
        p = SParseCommandLine(p, arg);
        args.emplace_back(arg);
        if (p == nullptr) break;
    }
    return args;
}

using Args = std::vector<std::string>;

}  // namespace

// One blank separates arguments, so two in a row give an empty one between them. A closing quote
// ends its argument even without a blank: x"y z"w gives "xy z" and "w".
TEST(CommandLine, Split) {
    struct Case {
        const char* cmd;
        Args want;
    } cases[] = {
        {"/bin/sh -c \"ls -l /tmp\"", {"/bin/sh", "-c", "ls -l /tmp"}},
        {"prog", {"prog"}},
        {"\"quoted\"", {"quoted"}},
        {"a b c", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"trailing ", {"trailing"}},
        {"a  b", {"a", "", "b"}},
        {"x\"y z\"w v", {"xy z", "w", "v"}},
        {"open \"quote", {"open", "quote"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.cmd), c.want) << c.cmd;
}

TEST(CommandLine, ArgumentsAreCutAndOutIsOptional) {
    std::string longArg(400, 'q');
    std::string cmd = longArg + " next";
    char arg[ZOR_CMD_ARG_SIZE];
    // The copy is cut to the buffer, but the returned position still passes the whole 400
    // characters.
    const char* next = SParseCommandLine(cmd.c_str(), arg);
    EXPECT_EQ(std::string(arg), std::string(ZOR_CMD_ARG_SIZE - 1, 'q'));
    EXPECT_STREQ(next, "next");
    EXPECT_STREQ(SParseCommandLine("a b", nullptr), "b");
    EXPECT_EQ(SParseCommandLine(nullptr, arg), nullptr);
}

TEST(CommandLine, Join) {
    const char* args[] = {"run", "two words", "x"};
    char out[64];
    EXPECT_TRUE(SCatCommandLine(out, sizeof(out), args, 2));
    EXPECT_STREQ(out, " run \"two words\"");
    // The joined text replaces what out held before, and each argument is preceded by a blank, the
    // first included.
    EXPECT_TRUE(SCatCommandLine(out, 19, args, 3));  // 18 characters and the terminator
    EXPECT_STREQ(out, " run \"two words\" x");
    EXPECT_FALSE(SCatCommandLine(out, 18, args, 3));
    EXPECT_TRUE(SCatCommandLine(out, sizeof(out), args, 0));
    EXPECT_STREQ(out, "");
}
