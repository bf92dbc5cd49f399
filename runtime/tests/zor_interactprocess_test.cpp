#include "runtime/zor_interactprocess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/zor_process.h"
#include "runtime/zor_time.h"

namespace {

constexpr uint32_t kPatienceMs = 10000;

// ReadLine until a line arrives or the patience runs out.
bool NextLine(SSysCommand& cmd, std::string& line, uint32_t size = 256) {
    std::vector<char> buf(size);
    uint32_t start = SGetMilliSecondes();
    while (SGetMilliSecondes() - start < kPatienceMs) {
        if (cmd.ReadLine(buf.data(), size)) {
            line = buf.data();
            return true;
        }
        EXPECT_EQ(buf[0], 0);
        SThreadSleep(1);
    }
    return false;
}

// NextLine until the text ends in a line feed: a reader that gives up mid-line hands out the
// part it took, and the rest follows with the next reads.
bool NextWholeLine(SSysCommand& cmd, std::string& line) {
    line.clear();
    std::string part;
    while (line.empty() || line.back() != '\n') {
        if (!NextLine(cmd, part)) return false;
        line += part;
    }
    return true;
}

int32_t Finish(SSysCommand& cmd) {
    int32_t code = -100;
    EXPECT_TRUE(SProcessWait(cmd.GetPid(), &code, kPatienceMs));
    cmd.Close();
    return code;
}

}  // namespace

TEST(InteractProcess, PipedInputAndOutput) {
    SSysCommand cat;
    const char* argv[] = {"cat", nullptr};
    ASSERT_TRUE(cat.Execute(argv));
    // More than both rings hold, so that both threads wait on full rings and pipes.
    for (int i = 0; i < 500; ++i) {
        std::string text = "line " + std::to_string(i);
        uint32_t start = SGetMilliSecondes();
        while (!cat.WriteLine(text.c_str())) {
            ASSERT_LT(SGetMilliSecondes() - start, kPatienceMs);
            SThreadSleep(1);
        }
        if (i % 10 == 9) {
            for (int j = i - 9; j <= i; ++j) {
                std::string line;
                ASSERT_TRUE(NextWholeLine(cat, line));
                EXPECT_EQ(line, "line " + std::to_string(j) + "\n");
            }
        }
    }
    ASSERT_TRUE(cat.WriteSTD("no line feed", 12));
    cat.Close();  // cat sees the end of its input and ends
    int32_t code = -1;
    EXPECT_TRUE(SProcessWait(cat.GetPid(), &code, kPatienceMs));
    EXPECT_EQ(code, 0);
}

TEST(InteractProcess, LinesOfOutput) {
    SSysCommand cmd;
    const char* argv[] = {"printf", "one\\ntwo\\nabcdefghij\\ntail", nullptr};
    ASSERT_TRUE(cmd.Execute(argv));
    std::string line;
    ASSERT_TRUE(NextLine(cmd, line));
    EXPECT_EQ(line, "one\n");
    ASSERT_TRUE(NextLine(cmd, line));
    EXPECT_EQ(line, "two\n");
    EXPECT_EQ(Finish(cmd), 0);
    // A line longer than the buffer gives an empty result and stays for a larger one.
    char small[8] = {'x'};
    EXPECT_FALSE(cmd.ReadLine(small, sizeof(small)));
    EXPECT_EQ(small[0], 0);
    ASSERT_TRUE(NextLine(cmd, line));
    EXPECT_EQ(line, "abcdefghij\n");
    // The last line without a line feed is handed out as it is.
    ASSERT_TRUE(NextLine(cmd, line));
    EXPECT_EQ(line, "tail");
    char none[8] = {'x'};
    EXPECT_FALSE(cmd.ReadLine(none, sizeof(none)));
    EXPECT_EQ(none[0], 0);
}

TEST(InteractProcess, OutputLargerThanTheRingArrivesWholeAndInOrder) {
    SSysCommand cmd;
    const char* argv[] = {"seq", "1", "3000", nullptr};
    ASSERT_TRUE(cmd.Execute(argv));
    for (int i = 1; i <= 3000; ++i) {
        std::string line;
        ASSERT_TRUE(NextWholeLine(cmd, line)) << i;
        ASSERT_EQ(line, std::to_string(i) + "\n");
    }
    EXPECT_EQ(Finish(cmd), 0);
}

// Raw reads hand out at most 1024 bytes, fewer when asked, and the bytes come in order.
TEST(InteractProcess, RawOutputInBlocksOfAtMostTheLargestPacket) {
    SSysCommand cmd;
    const char* argv[] = {"seq", "1", "2000", nullptr};
    ASSERT_TRUE(cmd.Execute(argv));
    std::string expected;
    for (int i = 1; i <= 2000; ++i) expected += std::to_string(i) + "\n";
    std::string got;
    uint32_t largest = 0;
    uint32_t start = SGetMilliSecondes();
    while (got.size() < expected.size() && SGetMilliSecondes() - start < kPatienceMs) {
        uint32_t n = got.size() < 100 ? 7 : 0;
        if (n == 0) SThreadSleep(5);  // lets the reader fill the ring past one block
        const uint8_t* block = cmd.ReadSTD(&n);
        if (block == nullptr) {
            EXPECT_EQ(n, 0u);
            SThreadSleep(1);
            continue;
        }
        EXPECT_LE(n, got.size() < 100 ? 7u : SInteractProcess::kMaxPacket);
        largest = std::max(largest, n);
        got.append(reinterpret_cast<const char*>(block), n);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(largest, SInteractProcess::kMaxPacket) << "a full ring is read in the largest blocks";
    EXPECT_EQ(Finish(cmd), 0);
}

TEST(InteractProcess, MissingProgramAndWritesThatDoNotFit) {
    SSysCommand cmd;
    const char* argv[] = {"zor-no-such-program", nullptr};
    ASSERT_TRUE(cmd.Execute(argv));
    EXPECT_FALSE(cmd.Execute(argv));  // already running
    std::string big(1025, 'b');
    EXPECT_FALSE(cmd.WriteSTD(big.data(), 1025));
    EXPECT_TRUE(cmd.WriteSTD(big.data(), 1024));
    EXPECT_EQ(Finish(cmd), kProcessExecFailed);
    EXPECT_FALSE(cmd.IsRunning());

    const char* empty[] = {nullptr};
    EXPECT_FALSE(cmd.Execute(empty));
    EXPECT_FALSE(cmd.Execute(nullptr));
}

// Writing to a child that has already ended fails quietly instead of ending this process.
TEST(InteractProcess, InputForAnEndedChildIsNotFatal) {
    SSysCommand cmd;
    const char* argv[] = {"true", nullptr};
    ASSERT_TRUE(cmd.Execute(argv));
    int32_t code = -1;
    ASSERT_TRUE(SProcessWait(cmd.GetPid(), &code, kPatienceMs));
    EXPECT_TRUE(cmd.WriteLine("anyone there?"));
    SThreadSleep(50);
    cmd.Close();
    EXPECT_EQ(code, 0);
}
