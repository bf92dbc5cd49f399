// The battle race pages of the center to the world battle race module (module message 17: the
// qualifying ranking, the flower and egg ranking, the finals bracket and one match's details),
// handed to the stocked world, addressed to alice or bob. Input: records of a head byte (bit 0
// the player), a u16 length and that many bytes after the module byte (missing bytes read 0).
#include <cstring>
#include <vector>

#include "center/zor_battleracemgr.h"
#include "center/zor_battleraceproto.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"

namespace {

constexpr int kMaxRecords = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        bytes.insert(bytes.begin(), brproto::kCenterModule);
        const uint32_t id = round.Player(head & 1)->GetID();
        if (bytes.size() >= 6) std::memcpy(&bytes[2], &id, 4);
        if (SBattleRaceMgr* mgr = SGetBattleRaceMgr()) mgr->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        round.CheckWorld();
    }
    return 0;
}
