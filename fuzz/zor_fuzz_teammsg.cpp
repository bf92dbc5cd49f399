// The team channel: the center's team messages (module 6, sub-ids 0 to 8) handed to the world
// team module of the stocked world, with alice the captain of one team, the
// receiving player's id of the addressed messages taken from the sender bit; and the worlds'
// team message (module 5) on the fuzz server's center. Input: records of a head byte (bit 0
// the player, bit 1 the center side), a length byte and that many bytes after the module byte
// (missing bytes read 0); the center's records run after the world's. After every world
// record the world's items are where they are listed.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wplayerteamagent.h"

namespace {

constexpr int kMaxRecords = 64;
constexpr uint32_t kTeam = 4294966297u;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The center's records run after the world's round, on the center core alone.
    std::vector<std::vector<uint8_t>> toCenter;
    {
        zorfuzz::SGameRound round;
        SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
        if (teams == nullptr) return 0;
        teams->CrtReg(kTeam);
        round.Player(0)->GetTeamAgent().Create(kTeam);
        size_t at = 0;
        for (int n = 0; n < kMaxRecords && at < size; ++n) {
            const uint8_t head = data[at++];
            const size_t length = at < size ? data[at++] : 0;
            std::vector<uint8_t> message(1 + length, 0);
            const size_t take = std::min(length, size - at);
            std::copy(data + at, data + at + take, message.begin() + 1);
            at += take;
            if ((head & 2) != 0) {
                message[0] = 5;
                toCenter.push_back(std::move(message));
                continue;
            }
            message[0] = 6;
            const uint32_t id = round.Player(head & 1)->GetID();
            if (message.size() >= 6) std::memcpy(&message[2], &id, 4);
            teams->ProcessCenterMsg(message.data(), int32_t(message.size()));
            teams->Active();
            round.CheckWorld();
        }
        round.Player(0)->GetTeamAgent().Destroy();
        round.Player(1)->GetTeamAgent().Destroy();
        teams->DtyReg(kTeam);
    }
    if (toCenter.empty()) return 0;
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    if (SCenterTeamMgr* mgr = SGetCenterTeamMgr())
        for (const std::vector<uint8_t>& m : toCenter) mgr->ProcessWorldMsg(1, m.data(), int32_t(m.size()));
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
