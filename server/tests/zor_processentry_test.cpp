// The console's stop rule: only the first character of each complete line counts.
#include "server/zor_processentry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ConsoleLines, OnlyALineBeginningWithQStops) {
    struct {
        std::vector<std::string> feeds;
        bool stop;
    } cases[] = {
        {{"q\n"}, true},
        {{"Quit now\n"}, true},
        {{"q"}, false},  // not a line until its end arrives
        {{"q", "\n"}, true},
        {{" q\n"}, false},
        {{"\n"}, false},
        {{"x\nq\n"}, true},
        {{std::string(1000, 'x') + "\n"}, false},
        {{std::string(300, 'x'), "q\n"}, false},  // the rest of a long line is dropped
        {{std::string(1000, 'x') + "\n", "q\n"}, true},
    };
    for (const auto& c : cases) {
        SConsoleLines lines;
        bool stop = false;
        for (const std::string& f : c.feeds)
            stop = lines.Feed(f.data(), static_cast<uint32_t>(f.size())) || stop;
        EXPECT_EQ(stop, c.stop) << c.feeds[0].substr(0, 20);
    }
}

}  // namespace
