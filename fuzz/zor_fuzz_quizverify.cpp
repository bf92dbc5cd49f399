// The quiz and verification messages: the center's messages to the world quiz module (id 14: a
// question with the ranking, the final ranking) and to the verification module (id 15: a picture),
// handed to the stocked world, each followed by a player of the round opening the quiz panel and
// asking for another verification picture, so that what was stored is also sent. Input: records of a
// head byte (bit 0 the player, bit 1 the module: 0 quiz, 1 verification), a u16 length and that many
// bytes after the module byte.
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "task/zor_answermgr.h"
#include "task/zor_quizverifyproto.h"
#include "task/zor_worldverifymgr.h"

namespace {

constexpr int kMaxRecords = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        const bool verify = (head & 2) != 0;
        bytes.insert(bytes.begin(), verify ? quizproto::kCenterVerify : quizproto::kCenterQuiz);
        if (verify) {
            if (SWorldVerifyMgr* mgr = SGetWorldVerifyMgr())
                mgr->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        } else if (SAnswerMgr* mgr = SGetAnswerMgr()) {
            mgr->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        }
        SPlayer* player = round.Player(head & 1);
        player->GetAnswer().ReqChgAnswerState(1, 0);
        player->GetVerify().RspChgBmp();
        round.CheckWorld();
    }
    return 0;
}
