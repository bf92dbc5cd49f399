// The client's power family 23 on the stocked world: alice holds powers in her store and first
// equipment room, extra-store entries, fragments, bound money and cost items, and sends the
// requests through the real message routine. Input: records of a sub byte, a length byte and
// that many bytes after the two header bytes (missing bytes read 0); a power id field below 64
// stands for the power of that rank in the list. After every request the list holds, and at
// the end its saved record loads back and saves the same.
#include <vector>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzpower.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"

namespace {

constexpr int kMaxRecords = 64;
constexpr uint32_t kStandIns = 64;
constexpr uint32_t kPowerSwitch = 9;

// The id fields of subs 1 (one) and 7 (two), stood in for the powers of the list by slot order.
void StandIn(SPlayerPowerList& list, std::vector<uint8_t>& packet) {
    std::vector<uint32_t> ids;
    for (uint32_t room = 0; room < kPowerRoomNum; ++room) {
        for (int32_t pos = 0; pos < list.GetRoom(room)->GetSize(); ++pos) {
            if (const SPower* power = list.FindPowerByPos(room, pos)) ids.push_back(power->GetID());
        }
    }
    const uint8_t sub = packet[1];
    const size_t fields = sub == power_req_rmv ? 1 : sub == power_req_devour ? 2 : 0;
    for (size_t k = 0; k < fields && 2 + 4 * k + 4 <= packet.size(); ++k) {
        const uint32_t value = SByteReader(packet.data(), packet.size()).At<uint32_t>(2 + 4 * k);
        if (value < kStandIns && !ids.empty())
            SByteWriter(packet.data() + 2 + 4 * k, 4).U32(ids[value % ids.size()]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    SPlayer& alice = *round.Player(0);
    SChgGlobalFuncSwitchEnable(kPowerSwitch, 1);
    SPlayerPowerList& list = alice.GetPowerList();
    list.Unit();
    list.Init(alice.GetIndex());
    list.LoadFromBuff(nullptr, 0);
    for (uint32_t t : {1u, 2u, 3u, 4u}) list.AddToRoom(t, 0, int32_t(t - 1), 0, 0);
    list.AddToRoom(5, 1, 0, 0, 0);
    for (uint32_t t : {1u, 6u, 7u}) list.AddToExStore(t);
    list.ChgPowerListSyncAttr(Powerdef::powerlist_fragment_cnt, 40);
    alice.GetItemList().SetBindMoney(1000, 0);
    alice.TaskAddItemStr("2,2,4,1", 20, 0, 0, 0);
    size_t at = 0;
    for (int n = 0; n < kMaxRecords && at + 2 <= size && !round.Kicked(0); ++n) {
        const uint8_t sub = data[at++];
        const size_t length = data[at++];
        std::vector<uint8_t> packet{kPowerReqFamily, sub};
        for (size_t k = 0; k < length; ++k) packet.push_back(at < size ? data[at++] : 0);
        // The family 23 ids of the list: a sub of the table or one past it.
        packet[1] = uint8_t(sub % (power_req_num + 1));
        StandIn(list, packet);
        round.Send(0, packet.data(), int32_t(packet.size()));
        zorfuzz::Require(zorfuzz::CheckPowerList(list));
    }
    zorfuzz::Require(zorfuzz::CheckPowerRecordRound(list, alice.GetIndex()));
    list.Unit();
    list.Init(alice.GetIndex());
    SChgGlobalFuncSwitchEnable(kPowerSwitch, 0);
    return 0;
}
