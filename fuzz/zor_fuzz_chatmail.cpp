// The chat and mail families on the stocked world, with the mail window of both players open:
// client families 18 (chat requests) and 20 (mail requests) sent by alice or bob through the
// real message routine, and the center's chat (module 5) and mail (module 8) messages handed
// to the world's modules, mail ones addressed to the sender, among them the attachment blocks
// of an opened mail. Input: records of a head byte (bit 0 the sender, bits 1-2 the kind: 0
// family 18, 1 family 20, 2 center chat, 3 center mail), a length byte and that many bytes
// after the family or module byte (missing bytes read 0). After every record the world's
// items are where they are listed, and after a client record the two players together gained
// no item and no money (the center's answers give back what a request took, by design).
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/zor_fuzzgameinput.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "player/zor_wplayersvruistate.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldmailagentmgr.h"

namespace {

constexpr int kMaxRecords = 64;
constexpr uint8_t kFirstBytes[] = {18, 20, 5, 8};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    for (SPlayer* player : round.Players()) player->GetSvrUIState().OpenMail();
    zorfuzz::SHoldings held = zorfuzz::TakeHoldings(round.Players());
    size_t at = 0;
    for (int n = 0; n < kMaxRecords && at < size; ++n) {
        const uint8_t head = data[at++];
        const int sender = head & 1;
        const int kind = (head >> 1) & 3;
        const size_t length = at < size ? data[at++] : 0;
        std::vector<uint8_t> message(1 + length, 0);
        message[0] = kFirstBytes[kind];
        const size_t take = std::min(length, size - at);
        std::copy(data + at, data + at + take, message.begin() + 1);
        at += take;
        SPlayer* player = round.Player(sender);
        if (kind < 2) {
            round.Send(sender, message.data(), int32_t(message.size()));
        } else if (kind == 2) {
            if (SWorldChatMgr* chat = SGetWorldChatMgr())
                chat->ProcessCenterMsg(message.data(), int32_t(message.size()));
        } else if (SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr()) {
            const uint32_t id = player->GetID();
            if (message.size() >= 6) std::memcpy(&message[2], &id, 4);
            mail->ProcessCenterMsg(message.data(), int32_t(message.size()));
        }
        round.CheckWorld();
        const zorfuzz::SHoldings now = zorfuzz::TakeHoldings(round.Players());
        if (kind < 2) zorfuzz::Require(zorfuzz::CheckNotCreated(held, now));
        held = now;
    }
    return 0;
}
