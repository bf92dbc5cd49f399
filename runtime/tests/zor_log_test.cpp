#include "runtime/zor_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/zor_regexp.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
    const std::string text = zortest::ReadFile(path);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    EXPECT_EQ(start, text.size()) << "the file ends inside a line";
    return lines;
}

// "T" stands for a date and time stamp, "S" for the 19 spaces of a continuation line.
void ExpectLine(const std::string& line, const std::string& want) {
    static const char* const kStamp = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";
    ASSERT_GE(line.size(), 19u) << line;
    std::string stamp = line.substr(0, 19);
    if (want[0] == 'T')
        EXPECT_TRUE(SRegexpMatch(kStamp, stamp.c_str())) << line;
    else
        EXPECT_EQ(stamp, std::string(19, ' '));
    EXPECT_EQ(line.substr(19), want.substr(1)) << line;
}

}  // namespace

TEST(Log, LinesReadStampArrowAndText) {
    const unsigned char block[] = {0x01, 0xAB};
    struct Case {
        const char* name;
        std::function<void(SLog&)> write;
        std::vector<std::string> lines;
    } cases[] = {
        {"values", [](SLog& l) { l << "a" << 5 << SOEndl(0); }, {"T -> a5"}},
        {"continuation", [](SLog& l) { l << "x" << SOEndl(1); }, {"S -> x"}},
        {"format joins the line", [](SLog& l) { l << "a", l.Out("%d", 3); }, {"T -> a3"}},
        {"plain texts are not logged",
         [](SLog& l) {
             l.Out("plain");
             l.Out(std::string("string"));
             l << SOEndl(0);
         },
         {"T -> "}},
        {"char as number, float, block",
         [&](SLog& l) { l << 'A' << ' ' << 0.5f << std::string("|") << SOBin(block, 2) << SOEndl(0); },
         {"T -> 65320.500000|01AB"}},
        {"two line ends", [](SLog& l) { l << "one" << SOEndl(0) << SOEndl(0); }, {"T -> one", "T -> "}},
        {"disabled collects and writes nothing",
         [](SLog& l) {
             l.SetEnabled(false);
             l << "lost" << SOEndl(0);
             l.Out("%s", "lost too");
             l.SetEnabled(true);
             l << "kept" << SOEndl(0);
         },
         {"T -> kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zortest::STempDir dir;
        const std::string path = dir.Path("run.log");
        SLog log(path.c_str());
        c.write(log);
        // Every line is on disk as soon as it is ended.
        std::vector<std::string> lines = Lines(path);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) ExpectLine(lines[i], c.lines[i]);
    }
}

TEST(Log, EachOpeningStartsAFileAndKeepsTheEarlierOnes) {
    zortest::STempDir dir;
    const std::string path = dir.Path("svrstartup.log");
    zortest::WriteFile(path, "old line\nanother\n");
    {
        SLog log(path.c_str());
        EXPECT_TRUE(Lines(path).empty());
        log << "new" << SOEndl(0);
    }
    std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    ExpectLine(lines[0], "T -> new");
    EXPECT_EQ(Lines(path + ".1"), (std::vector<std::string>{"old line", "another"}));
    // Six more starts: the last five files stay, the oldest goes.
    for (int start = 2; start <= 7; ++start) SLog(path.c_str()) << "start " << start << SOEndl(0);
    for (int n = 1; n <= SLog::kKeptLogs; ++n) {
        lines = Lines(path + "." + std::to_string(n));
        ASSERT_EQ(lines.size(), 1u) << n;
        ExpectLine(lines[0], "T -> start " + std::to_string(7 - n));
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".6"));

    SLog nowhere(dir.Path("no/such/dir/x.log").c_str());
    nowhere << "dropped" << SOEndl(0);
    nowhere.Out("%d", 1);
}
