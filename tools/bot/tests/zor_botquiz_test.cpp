// The quiz, verification and duel steps and the reading of the quiz question and verification picture.
#include "tools/bot/zor_botquiz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks both directions of the quiz, verification and duel traffic. The first test parses one
// typed line at a time and compares the resulting step with the gate call, function name first and
// arguments as text. The second builds server messages byte by byte and reads them back, editing
// one message in place, so its checks depend on their order.
TEST(BotQuiz, StepsBecomeGateCalls) {
    struct Case {
        std::string line;
        std::vector<std::string> call;  // empty: refused
    };
    // Opposite words share a function and differ in a fixed argument: open and close put 1 or 0
    // first, accept and refuse put 1 or 0 last. An open without a number sends 0 for it.
    const Case cases[] = {
        {"quiz open", {"ReqChgAnswerState", "1", "0"}},
        {"quiz open 4", {"ReqChgAnswerState", "1", "4"}},
        {"quiz close", {"ReqChgAnswerState", "0", "0"}},
        {"quiz answer 3 2", {"ReqAnswerQuestion", "3", "2"}},
        {"quiz prop 1 3", {"ReqUseProp", "1", "3"}},
        {"verify answer 65 66 67 68", {"RspVerification", "65", "66", "67", "68"}},
        {"verify change", {"RspChgBmp"}},
        {"verify close", {"RspCloseVerify"}},
        {"duel invite 12", {"ReqFight", "12"}},
        {"duel name bob", {"ReqFightByName", "bob"}},
        {"duel accept alice", {"ReplyInvite", "alice", "1"}},
        {"duel refuse alice", {"ReplyInvite", "alice", "0"}},
        {"quiz answer 3", {}},
        {"duel refuse", {}},
        {"quiz open 1 2", {}},
        {"duel hug bob", {}},
    };
    for (const Case& c : cases) {
        std::vector<bot::SStep> steps;
        std::string error;
        const bool parsed = bot::ParseSteps(c.line, steps, error);
        EXPECT_EQ(parsed, !c.call.empty()) << c.line;
        if (!parsed || c.call.empty()) continue;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].op, bot::SStepOp::kCall) << c.line;
        EXPECT_EQ(steps[0].args, c.call) << c.line;
    }
}

TEST(BotQuiz, TheQuestionAndThePictureAreRead) {
    bot::SServerMsg msg;
    msg.kind = bot::SMsgKind::kWorld;
    msg.code = bot::kMsgQuizQuestion;
    // Numbers are little-endian, so 3, 0, 0, 0 is id 3 and 5, 0, 0, 0 is 5 seconds. The last four
    // bytes order the choices counting from a = 0: 2, 0, 3, 1 prints as c a d b.
    msg.body = {140, 0, 3, 0, 0, 0, 1, 1, 5, 0, 0, 0, 2, 0, 3, 1};
    std::string name = "carol";
    name.resize(17, '\0');
    msg.body.insert(msg.body.end(), name.begin(), name.end());
    msg.body.insert(msg.body.end(), {20, 0, 0, 0});
    bot::SQuizQuestion q;
    ASSERT_TRUE(bot::ReadQuizQuestion(msg, q));
    EXPECT_EQ(q.ranks, (std::vector<std::pair<std::string, uint32_t>>{{"carol", 20}}));
    EXPECT_EQ(bot::DescribeQuizMsg(msg),
              "quiz question 1 (id 3) for 5 s, choices c a d b; ranking: carol=20");
    // With its last byte gone the ranking's score is cut, and the text falls back to a general
    // line instead of a partial question.
    msg.body.pop_back();
    EXPECT_EQ(bot::DescribeQuizMsg(msg), "quiz message");
    msg.code = bot::kMsgVerifyPicture;
    msg.body.assign(4099, 0);
    msg.body[0] = 141;
    msg.body[2] = 3;
    EXPECT_EQ(bot::DescribeQuizMsg(msg), "verification picture, 3 tries left");
    msg.code = 7;
    EXPECT_EQ(bot::DescribeQuizMsg(msg), "");
}

}  // namespace
