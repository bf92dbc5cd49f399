// The center's league messages to the world league module ([11][0..39] and beyond): registration
// and unregistration, the full information and every other entry, handed to the stocked world.
// Input: records of a head byte (bit 0 the player or league: alice or bob, "league-a" or
// "league-b"; bit 1 set: the id field is left as the input gives it), a u16 length and that many
// bytes after the module byte (missing bytes read 0). A league id field gets one of the two
// ids, a player id field the player's, and a registration always carries the address of the
// target's own shared block of that league, as the center's messages do; after it both players
// are present members of that league.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "league/zor_leaguemgr.h"
#include "league/zor_leagueproto.h"
#include "player/zor_player.h"

namespace {

constexpr int kMaxRecords = 32;
const char* const kLeagues[2] = {"league-a", "league-b"};

SCWLeagueShrData& Block(int which) {
    static SCWLeagueShrData blocks[2];
    return blocks[which];
}

bool LeagueKeyed(uint8_t sub) {
    return sub < leagueproto::kC2WSyncInfoTaskBase || sub == leagueproto::kC2WSyncInfoWarLimit ||
           sub == leagueproto::kC2WSyncInfoApplyLeaderState;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace leagueproto;
    zorfuzz::SGameRound round;
    SLeagueMgr* leagues = SGetLeagueMgr();
    if (leagues == nullptr) return 0;
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        bytes.insert(bytes.begin(), kCenterId);
        const int which = head & 1;
        const bool keepIds = (head & 2) != 0;
        const uint8_t sub = bytes.size() >= 2 ? bytes[1] : 0;
        if (!keepIds && LeagueKeyed(sub) && bytes.size() >= kBodyAt) {
            std::memset(&bytes[kLeagueAt], 0, kIdSize);
            std::memcpy(&bytes[kLeagueAt], kLeagues[which], std::strlen(kLeagues[which]));
        } else if (!keepIds && !LeagueKeyed(sub) && bytes.size() >= kPlayerAt + 4) {
            const uint32_t id = round.Player(which)->GetID();
            std::memcpy(&bytes[kPlayerAt], &id, 4);
        }
        if (sub == kC2WReg && bytes.size() >= kRegLen) {
            const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(&Block(which)));
            std::memcpy(&bytes[kRegShrAt], &address, 8);
        }
        // A registration whose id the input keeps would point at nothing of ours: never sent.
        if (sub == kC2WReg && keepIds) continue;
        leagues->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        // Both players are members present, so the league's packets reach their clients.
        if (sub == kC2WReg)
            for (SPlayer* player : round.Players()) leagues->AttachWorld(player, kLeagues[which]);
        round.CheckWorld();
    }
    return 0;
}
