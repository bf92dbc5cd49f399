// The friend messages: the center's friend messages (module 7: all friends, friend added,
// friend state changed, and any other sub-id) handed to the stocked world's friend module,
// addressed to alice or bob, and the stored private messages of an offline operation as the
// database returns them to the center's friend facet. Input: records of a head byte (bit 0 the
// player, bit 1 the kind: 0 a center message, 1 a stored message row), a u16 length and that
// many bytes (after the module byte of a center message; missing bytes read 0).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "social/zor_cplayerfriends.h"
#include "social/zor_worldfriendagentmgr.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr int kMaxRecords = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    SCPlayerFriends stored;
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        if ((head & 2) == 0) {
            bytes.insert(bytes.begin(), uint8_t(SWorldFriendAgentMgr::kIds.centerId));
            const uint32_t id = round.Player(head & 1)->GetID();
            if (bytes.size() >= 6) std::memcpy(&bytes[2], &id, 4);
            if (SWorldFriendAgentMgr* friends = SGetWorldFriendAgentMgr())
                friends->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
            round.CheckWorld();
        } else {
            playertest::SFakeResult result;
            result.rows = {{"1", "sender", "4", std::string(bytes.begin(), bytes.end()), "1000"}};
            stored.OnLoadPrivateMsg(&result);
        }
    }
    return 0;
}
