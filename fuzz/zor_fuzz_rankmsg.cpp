// The rank and constellation messages: the center's messages to the world ranking module (id 12:
// rank pages, instance times, first kills, self ranks, the purchase ranking, the activity rank
// data) and to the constellation module (id 13: the speed match), handed to the stocked world,
// addressed to alice or bob. Input: records of a head byte (bit 0 the player, bit 1 the module: 0
// ranking, 1 constellation), a u16 length and that many bytes after the module byte (missing
// bytes read 0).
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "social/zor_constellationmgr.h"
#include "social/zor_constellproto.h"
#include "social/zor_rankproto.h"
#include "social/zor_worldrankingmgr.h"

namespace {

constexpr int kMaxRecords = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        const bool constellation = (head & 2) != 0;
        bytes.insert(bytes.begin(), constellation ? constellproto::kCenterId : rankproto::kCenterId);
        const uint32_t id = round.Player(head & 1)->GetID();
        if (bytes.size() >= 6) std::memcpy(&bytes[2], &id, 4);
        if (constellation) {
            if (SConstellationMgr* mgr = SGetConstellationMgr())
                mgr->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        } else if (SWorldRankingMgr* mgr = SGetWorldRankingMgr()) {
            mgr->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        }
        round.CheckWorld();
    }
    return 0;
}
