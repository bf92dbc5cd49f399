// The player league facet on the stocked world: the center's player messages 24..39 and the
// client's league gate calls. Input: records (head, u16 length, bytes; missing bytes read 0) of a
// head byte whose bit 0 picks alice or bob and bit 1 the kind: a center message (kind 0: the
// bytes after the module byte, the sub folded into 24..39 and the player id set to the
// player's), or a gate call (kind 1: a byte picking the league gate, then packed values as the
// client sends them). After "league-a" is registered both players can hold it.
#include <cstring>
#include <iterator>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "league/zor_leaguemgr.h"
#include "league/zor_leagueproto.h"
#include "player/zor_player.h"

namespace {

constexpr int kMaxRecords = 32;
constexpr const char* kLeague = "league-a";
constexpr const char* kGates[] = {
    "LgCrt",        "LgApply",        "LgRespond",       "LgCancelResp",  "LgInvite",         "LgReplyInvite",
    "LgQuit",       "LgKick",         "LgPromot",        "LgResign",      "LgModPosPower",    "LgChgName",
    "LgChgPosName", "LgModBulletin",  "LgModDeclaration", "LgSetTax",     "LgReplyApplyIn",   "LgSrhLgLs",
    "LgSrhMem",     "LgSrhCoreMem",   "LgSrhLandApplyPly", "LgStoreGold", "LgBuild",          "LgExchange",
    "LgReceiveExchgItem", "LgApplyLand", "LgWarLimit",   "LgSignupWar",   "LgToWarMap",       "LgToMap",
    "LgToSelfHouse", "LgDiscussSkill", "LgCancelBuild",
};

SCWLeagueShrData& Block() {
    static SCWLeagueShrData block;
    return block;
}

// Registers the league with the block and sends its full information.
void Register(SLeagueMgr& leagues) {
    using namespace leagueproto;
    std::vector<uint8_t> reg(kRegLen, 0);
    reg[0] = kCenterId;
    reg[1] = kC2WReg;
    std::memcpy(&reg[kLeagueAt], kLeague, std::strlen(kLeague));
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(&Block()));
    std::memcpy(&reg[kRegShrAt], &address, 8);
    leagues.ProcessCenterMsg(reg.data(), int32_t(reg.size()));
    std::vector<uint8_t> all(kAllHeadLen, 0);
    all[0] = kCenterId;
    all[1] = kC2WSyncInfoAll;
    std::memcpy(&all[kLeagueAt], kLeague, std::strlen(kLeague));
    std::memcpy(&all[kAllNameAt], "Lions", 5);
    all[kAllLevelAt] = 3;
    all[kAllLevelAt + 1] = 1;
    leagues.ProcessCenterMsg(all.data(), int32_t(all.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace leagueproto;
    zorfuzz::SGameRound round;
    SLeagueMgr* leagues = SGetLeagueMgr();
    if (leagues == nullptr) return 0;
    Register(*leagues);
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        const int p = head & 1;
        if ((head & 2) == 0) {
            bytes.insert(bytes.begin(), kCenterId);
            if (bytes.size() < 2) bytes.push_back(0);
            bytes[1] = uint8_t(kC2WSyncPlayerFirst + bytes[1] % (kC2WSubNum - kC2WSyncPlayerFirst));
            if (bytes.size() >= kPlayerAt + 4) {
                const uint32_t id = round.Player(p)->GetID();
                std::memcpy(&bytes[kPlayerAt], &id, 4);
            }
            // An attach names the registered league.
            if (bytes[1] == kC2WSyncPlayerFirst && bytes.size() >= kPlayerInfoLen) {
                std::memset(&bytes[kPlayerKeyAt], 0, kIdSize);
                std::memcpy(&bytes[kPlayerKeyAt], kLeague, std::strlen(kLeague));
            }
            leagues->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        } else if (!bytes.empty()) {
            const char* gate = kGates[bytes[0] % std::size(kGates)];
            round.Call(p, gate, bytes.data() + 1, int32_t(bytes.size() - 1));
        }
        round.CheckWorld();
    }
    Register(*leagues);  // again: no second mirror
    return 0;
}
