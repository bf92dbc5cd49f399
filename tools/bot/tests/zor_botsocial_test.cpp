// The chat and mail steps of the test client: each becomes the packet the client sends, or the
// gate call of the mail window, and a step with too few arguments is refused.
#include "tools/bot/zor_botsocial.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Prints up to n leading bytes as lower-case hex, so that the tests can compare packets as text.
// One script of seven steps is parsed and its packets are checked by size and prefix; opening the
// mail window is the exception and becomes a gate call. A second test expects incomplete or
// unknown steps to fail with a message.
std::string Hex(const bot::Bytes& bytes, size_t n) {
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n && i < bytes.size(); ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

TEST(BotSocial, StepsBecomeTheClientsPackets) {
    std::vector<bot::SStep> steps;
    std::string error;
    ASSERT_TRUE(
        bot::ParseSteps("say 2 hello all;tell Bob hi there;mail open;mail list 1;mail read 7;"
                        "mail take 2;mail send Bob 100 0 5,6 Gift a sword",
                        steps, error))
        << error;
    ASSERT_EQ(steps.size(), 7u);
    // A packet is kept as raw bytes in the step's first argument. Copying by iterators keeps the
    // NULs inside it, which a C string would stop at.
    const auto bytes = [&](size_t i) { return bot::Bytes(steps[i].args[0].begin(), steps[i].args[0].end()); };
    EXPECT_EQ(steps[0].op, bot::SStepOp::kSend);
    EXPECT_EQ(Hex(bytes(0), 100), "12000200000068656c6c6f20616c6c00");
    // Two leading bytes and a 17-byte name make 19; "hi there" with its NUL makes 9.
    EXPECT_EQ(bytes(1).size(), 19u + 9u);
    EXPECT_EQ(Hex(bytes(1), 6), "1201426f6200");
    EXPECT_EQ(steps[2].op, bot::SStepOp::kCall);
    EXPECT_EQ(steps[2].args, std::vector<std::string>{"OpenMail"});
    EXPECT_EQ(bytes(3).size(), 260u);
    EXPECT_EQ(Hex(bytes(3), 4), "14000100");
    EXPECT_EQ(Hex(bytes(4), 6), "140107000000");
    EXPECT_EQ(Hex(bytes(5), 9), "1403020000000fffff");
    const bot::Bytes send = bytes(6);
    ASSERT_EQ(send.size(), 310u + 8u);
    EXPECT_EQ(Hex(send, 4), "1406426f");
    EXPECT_EQ(send[283], 2) << "two items";
    // Seventeen bytes from 275: money 100 (0x64), a zero, the item count 2 at 283, then the ids 5
    // and 6, four bytes each.
    EXPECT_EQ(Hex(bot::Bytes(send.begin() + 275, send.begin() + 292), 17),
              "6400000000000000020500000006000000");
    EXPECT_EQ(send[308], 8) << "the text with its NUL";
}

TEST(BotSocial, StepsWithTooFewArgumentsAreRefused) {
    for (const char* text : {"say 2", "tell Bob", "mail read", "mail send Bob 1 0 - T", "mail fly"}) {
        std::vector<bot::SStep> steps;
        std::string error;
        EXPECT_FALSE(bot::ParseSteps(text, steps, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
