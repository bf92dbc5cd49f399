/*
 * Decodes the center's quiz and picture messages and encodes the client's, field by field through
 * a byte reader or writer. Each reader checks the module, sub id and exact length before it fills
 * the list or picture, so a message refused there leaves those as they were. A null buffer counts
 * as having size 0, whatever length or capacity was passed.
 */
#include "task/zor_quizverifyproto.h"

#include "runtime/zor_bytecodec.h"

using namespace quizproto;

bool SReadQuizRank(const uint8_t* msg, size_t length, uint32_t& questionId, uint32_t& questionNum,
                   std::vector<SAnswerRankDetailInfo>& ranks) {
    SByteReader in(msg, msg != nullptr ? length : 0);
    const uint8_t module = in.U8(), sub = in.U8();
    // These two outputs are set before the checks, so the caller must not rely on them after a
    // false return.
    questionId = in.U32();
    questionNum = in.U8();
    const uint32_t n = in.U8();
    // The count is capped before the resize and also fixes the length: 2 entries need 8 + 21 * 2 =
    // 50 bytes.
    if (!in.Ok() || module != kCenterQuiz || sub != kSubRank || n > kMaxRank ||
        length != kRankHead + kRankEntryLen * n)
        return false;
    ranks.resize(n);
    for (SAnswerRankDetailInfo& entry : ranks) {
        in.Bytes(entry.name, kNameField);
        entry.name[kNameField - 1] = '\0';
        entry.score = in.U32();
    }
    return in.Ok();
}

bool SReadQuizFinal(const uint8_t* msg, size_t length, std::vector<uint32_t>& playerIds) {
    SByteReader in(msg, msg != nullptr ? length : 0);
    const uint8_t module = in.U8(), sub = in.U8();
    const uint32_t n = in.U8();
    if (!in.Ok() || module != kCenterQuiz || sub != kSubFinal || n > kMaxRank || length != kFinalHead + 4 * n)
        return false;
    playerIds.resize(n);
    for (uint32_t& id : playerIds) id = in.U32();
    return in.Ok();
}

bool SReadVerifyBmp(const uint8_t* msg, size_t length, SVerifyBmpInfo& bmp) {
    SByteReader in(msg, msg != nullptr ? length : 0);
    const uint8_t module = in.U8(), sub = in.U8();
    if (!in.Ok() || module != kCenterVerify || sub != kSubBmp || length != kBmpMsgLen) return false;
    in.Bytes(bmp.image, kBmpBytes);
    for (uint32_t& code : bmp.codes) code = in.U32();
    return in.Ok();
}

uint32_t SWriteQuizQuestion(uint8_t* out, size_t cap, uint32_t questionId, uint32_t questionNum,
                            uint32_t elapsed, const uint32_t (&order)[kQuizChoiceNum],
                            const std::vector<SAnswerRankDetailInfo>& ranks) {
    // The count byte, the loop and the returned length share this capped n, so a list of 25 sends
    // its first 20 entries in 16 + 21 * 20 = 436 bytes.
    const uint32_t n = ranks.size() < kMaxRank ? uint32_t(ranks.size()) : kMaxRank;
    SByteWriter w(out, out != nullptr ? cap : 0);
    w.U8(kClientQuiz)
        .U8(kClientQuestion)
        .U32(questionId)
        .U8(uint8_t(questionNum))
        .U8(uint8_t(n))
        .U32(elapsed);
    for (uint32_t choice : order) w.U8(uint8_t(choice));
    for (uint32_t i = 0; i < n; ++i) w.Bytes(ranks[i].name, kNameField).U32(ranks[i].score);
    return w.Ok() ? kQuestionHead + kRankEntryLen * n : 0;
}

// The four codes of the picture are left out, so the client receives only the tries and the image.
uint32_t SWriteVerifyBmp(uint8_t* out, size_t cap, int32_t tries, const SVerifyBmpInfo& bmp) {
    SByteWriter w(out, out != nullptr ? cap : 0);
    w.U8(kClientVerify).U8(kClientBmp).U8(uint8_t(tries)).Bytes(bmp.image, kBmpBytes);
    return w.Ok() ? kClientBmpLen : 0;
}
