// The messages of the quiz and of the verification challenge: the center's quiz rankings (world module
// 14) and verification pictures (world module 15), and the client's quiz question (family 140) and
// verification picture (family 141). The readers accept only messages of exactly their layout's length;
// the writers give the length written, 0 when the buffer is too small. Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quizproto {

constexpr uint8_t kCenterQuiz = 14;
constexpr uint8_t kSubRank = 0;   // a new question with the ranking
constexpr uint8_t kSubFinal = 1;  // the final top 20
constexpr uint32_t kNameField = 17;
constexpr uint32_t kRankEntryLen = kNameField + 4;
constexpr uint32_t kMaxRank = 20;
constexpr uint32_t kRankHead = 8;
constexpr uint32_t kFinalHead = 3;

constexpr uint8_t kClientQuiz = 140;
constexpr uint8_t kClientQuestion = 0;
constexpr uint32_t kQuestionHead = 16;
constexpr uint32_t kQuestionMsgMax = kQuestionHead + kRankEntryLen * kMaxRank;

constexpr uint8_t kCenterVerify = 15;
constexpr uint8_t kSubBmp = 0;
constexpr uint32_t kBmpBytes = 4096;
constexpr uint32_t kBmpMsgLen = 2 + kBmpBytes + 16;
constexpr uint8_t kClientVerify = 141;
constexpr uint8_t kClientBmp = 0;
constexpr uint32_t kClientBmpLen = 3 + kBmpBytes;

}  // namespace quizproto

constexpr uint32_t kQuizChoiceNum = 4;
constexpr uint32_t kQuizLastQuestion = 30;
constexpr uint32_t kQuizNoQuestion = 0xFFFFFFFF;  // the question id of the preparation round

// One ranking entry: the role name (16 characters and a NUL) and the score.
struct SAnswerRankDetailInfo {
    char name[quizproto::kNameField];
    uint32_t score;
};

// One verification picture: the center's 4096-byte image and its four character codes in reading order.
struct SVerifyBmpInfo {
    uint8_t image[quizproto::kBmpBytes];
    uint32_t codes[4];
};

// The center's sub 0: question id and number and up to 20 entries, each name's 17th byte forced to NUL.
bool SReadQuizRank(const uint8_t* msg, size_t length, uint32_t& questionId, uint32_t& questionNum,
                   std::vector<SAnswerRankDetailInfo>& ranks);
// The center's sub 1: up to 20 player ids, best first.
bool SReadQuizFinal(const uint8_t* msg, size_t length, std::vector<uint32_t>& playerIds);
// The center's picture message.
bool SReadVerifyBmp(const uint8_t* msg, size_t length, SVerifyBmpInfo& bmp);

// Family 140: the question, the seconds since it started here, the choice order and the ranking.
uint32_t SWriteQuizQuestion(uint8_t* out, size_t cap, uint32_t questionId, uint32_t questionNum,
                            uint32_t elapsed, const uint32_t (&order)[kQuizChoiceNum],
                            const std::vector<SAnswerRankDetailInfo>& ranks);
// Family 141: the tries left (low byte) and the image.
uint32_t SWriteVerifyBmp(uint8_t* out, size_t cap, int32_t tries, const SVerifyBmpInfo& bmp);
