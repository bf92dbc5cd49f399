// Activity signup played by the test client against the center's queues of the sample's task
// script: a signup through the sample's gate is shown at once ("Sigup" with the activity and the
// synced attribute 4), and a second request sent before the center answered the first is refused
// with player message 30; the center's queue answers the quit ("Sigup" 0 with reason 0), and a
// signup for an activity without a queue is shown, then taken back by the center's refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botdescribe.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint32_t kActivity = 2;
constexpr uint8_t kChat = 126, kSysMsgId = 0, kPlayerMsg = 3, kPending = 30;
// Message 19: a synced attribute (its number in bits 0..6 of byte 1) and its value.
constexpr uint8_t kMsgSyncAttr = 19, kActivityAttr = 4;

// The player message codes (chat type 3) b got.
std::vector<int> PlayerMsgs(const bot::SBot& b) {
    std::vector<int> codes;
    for (const bot::SServerMsg& m : b.Received())
        if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 4 && m.body[0] == kChat &&
            m.body[1] == kSysMsgId && m.body[2] == kPlayerMsg)
            codes.push_back(m.body[3]);
    return codes;
}

bool HasAttr(const bot::SBot& b, uint8_t attr, int32_t value) {
    for (const bot::SServerMsg& m : b.Received())
        if (m.kind == bot::SMsgKind::kWorld && m.body.size() >= 6 && m.body[0] == kMsgSyncAttr &&
            (m.body[1] & 0x7F) == attr &&
            int32_t(uint32_t(m.body[2]) | uint32_t(m.body[3]) << 8 | uint32_t(m.body[4]) << 16 |
                    uint32_t(m.body[5]) << 24) == value)
            return true;
    return false;
}

// What b got, for a failure's message.
std::string Seen(const bot::SBot& b) {
    std::string out;
    for (const bot::SServerMsg& m : b.Received()) out += "\n  " + bot::Describe(m);
    return out;
}

class SignupE2E : public e2e::SBotTest {};

TEST_F(SignupE2E, ASignupIsShownAtOnceAndTheCenterQueueAnswers) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& b = players.New(e2e::Unique("sa"));
    b.KeepMessages(true);
    ASSERT_TRUE(players.Enter(b, e2e::Unique("sr"))) << b.Error();
    // Both requests leave together: the second finds the first unanswered.
    ASSERT_TRUE(players.Run(b, "signup " + std::to_string(kActivity) + ";signup 3")) << b.Error();
    ASSERT_TRUE(players.Until([&] {
        return !CallsOf(b, "Sigup").empty() && HasAttr(b, kActivityAttr, kActivity) && !PlayerMsgs(b).empty();
    })) << Seen(b);
    EXPECT_EQ(CallsOf(b, "Sigup")[0].values, (std::vector<double>{kActivity, 0}));
    EXPECT_EQ(PlayerMsgs(b), std::vector<int>{kPending});

    // The queue's quit answer, reason 0, clears the signup.
    ASSERT_TRUE(players.Run(b, "signup quit") && players.Until([&] {
        return CallsOf(b, "Sigup").size() >= 2 && HasAttr(b, kActivityAttr, 0);
    })) << Seen(b);
    EXPECT_EQ(CallsOf(b, "Sigup")[1].values, (std::vector<double>{0, 0}));

    // No queue for activity 9: shown at once, then refused by the center.
    ASSERT_TRUE(players.Run(b, "signup 9") && players.Until([&] { return CallsOf(b, "Sigup").size() >= 4; }))
        << Seen(b);
    EXPECT_EQ(CallsOf(b, "Sigup")[2].values, (std::vector<double>{9, 0}));
    EXPECT_EQ(CallsOf(b, "Sigup")[3].values, (std::vector<double>{0, 0}));
}

}  // namespace
