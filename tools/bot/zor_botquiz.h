// What the test client does and reads of the quiz, the verification challenge and duels: the steps
// "quiz ...", "verify ..." and "duel ..." turned into calls of the world's gate functions, and the
// readable text of the quiz question (140) and the verification picture (141). Plain functions; safe
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgQuizQuestion = 140;
constexpr uint8_t kMsgVerifyPicture = 141;

bool IsQuizStep(const std::string& word);
// "quiz open [Q]" | "quiz close" | "quiz answer Q POS" | "quiz prop PROP Q" |
// "verify answer C0 C1 C2 C3" | "verify change" | "verify close" | "duel invite ID" |
// "duel name NAME" | "duel accept NAME" | "duel refuse NAME": the call step of the gate function;
// false, with the reason in error, for a wrong number of arguments or an unknown step.
bool ParseQuizStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                   std::string& error);
// The terminal's help lines of those steps.
const char* QuizStepHelp();

// A quiz question: the question id and number, the seconds since its start, the table choice shown
// at each position and the ranking.
struct SQuizQuestion {
    uint32_t id = 0, number = 0, elapsed = 0;
    uint8_t order[4] = {};
    std::vector<std::pair<std::string, uint32_t>> ranks;
};
// False for a message that is no whole quiz question.
bool ReadQuizQuestion(const SServerMsg& msg, SQuizQuestion& out);

// The readable text of a quiz question or a verification picture; "" for any other message.
std::string DescribeQuizMsg(const SServerMsg& msg);

}  // namespace bot
