// The auction families on the stocked world, with the auction window of both players open and both
// markets open: client family 21 sent by alice or bob through the real message routine, and the
// center's auction messages 9/0..9/4 handed to the world's module, addressed to the sender. Input:
// records of a head byte (bit 0 the sender, bit 1 the kind: 0 family 21, 1 center module 9), a u16
// length and that many bytes after the family or module byte (missing bytes read 0). After every
// record the world's items are where they are listed, and after a client record the two players
// together gained no item and no money.
#include <cstring>
#include <vector>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "player/zor_wplayersvruistate.h"
#include "server/zor_centershrdata.h"
#include "social/zor_aucproto.h"
#include "social/zor_worldaucagentmgr.h"

namespace {

constexpr int kMaxRecords = 64;
constexpr uint8_t kCenterAuction = 9;
constexpr int32_t kShrSaleMarket = 7;
constexpr int32_t kShrReqMarket = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    for (SPlayer* player : round.Players()) player->GetSvrUIState().OpenAuction();
    SChgCenterComShrData(kShrSaleMarket, 1);
    SChgCenterComShrData(kShrReqMarket, 1);
    zorfuzz::SHoldings held = zorfuzz::TakeHoldings(round.Players());
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        const int sender = head & 1;
        const bool center = (head & 2) != 0;
        bytes.insert(bytes.begin(), center ? kCenterAuction : aucproto::kClientFamily);
        if (!center) {
            round.Send(sender, bytes.data(), int32_t(bytes.size()));
        } else if (SWorldAucAgentMgr* auc = SGetWorldAucAgentMgr()) {
            const uint32_t id = round.Player(sender)->GetID();
            if (bytes.size() >= 6) std::memcpy(&bytes[2], &id, 4);
            auc->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        }
        round.CheckWorld();
        const zorfuzz::SHoldings now = zorfuzz::TakeHoldings(round.Players());
        if (!center) zorfuzz::Require(zorfuzz::CheckNotCreated(held, now));
        held = now;
    }
    SChgCenterComShrData(kShrSaleMarket, 0);
    SChgCenterComShrData(kShrReqMarket, 0);
    return 0;
}
