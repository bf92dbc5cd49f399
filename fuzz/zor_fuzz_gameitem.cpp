// The client's item families on the stocked world, with trades between its two players:
// families 12 to 16 (use, move, split, decompose, throw, handed by the item module to the
// sender's item list) and the trade steps of the gate (kTradeSteps), all sent by alice or bob
// through the real message routine. Input: records of a head byte (bit 0 the sender, bits 1-7
// a selector into kItemFamilies and then kTradeSteps) and then, for a family of fixed size,
// its bytes after the family byte as the gate's size table gives them; for family 15, a
// length byte and that many bytes; for a trade step, its whole-number arguments (i32 each).
// Missing bytes read 0; item ids below kItemStandIns stand for the players' items. After every
// message every listed item is live where it is listed and listed once, no item is stray, and
// (but after a use or a decomposition, which turn items into others by design) the two
// players together gained no item and no money; at the end each player's saved item list
// loads back with the same stacks in the same places.
#include <algorithm>
#include <vector>

#include "fuzz/zor_fuzzgameinput.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_playermsg.h"

namespace {

constexpr int kMaxRecords = 64;
constexpr uint8_t kUse = 12, kDecompose = 15, kThrow = 16;

// Up to n bytes at at (missing ones 0); at moves past them.
std::vector<uint8_t> Take(const uint8_t* data, size_t size, size_t& at, size_t n) {
    std::vector<uint8_t> out(n, 0);
    const size_t take = std::min(n, size - at);
    std::copy(data + at, data + at + take, out.begin());
    at += take;
    return out;
}

// The item id fields of a packet: one at byte 1 (use, throw) or the list after a decomposition's count.
void StandIn(const zorfuzz::SGameRound& round, std::vector<uint8_t>& packet) {
    const uint8_t family = packet[0];
    const size_t first = family == kDecompose ? 5 : 1;
    const size_t end = family == kUse || family == kThrow ? 5 : family == kDecompose ? packet.size() : 0;
    for (size_t at = first; at + 4 <= end; at += 4) round.PutItemStandIn(packet, at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zorfuzz::kItemFamilies;
    using zorfuzz::kTradeSteps;
    zorfuzz::SGameRound round;
    zorfuzz::SHoldings held = zorfuzz::TakeHoldings(round.Players());
    size_t at = 0;
    for (int n = 0; n < kMaxRecords && at < size; ++n) {
        const uint8_t head = data[at++];
        const size_t choice = (head >> 1) % zorfuzz::kItemChoices;
        bool mayCreate = false;
        if (choice < std::size(kItemFamilies)) {
            const uint8_t family = kItemFamilies[choice];
            const int32_t fixed = g_C2SProtoSize[family];
            const size_t length =
                fixed != kC2SAnyLength ? size_t(fixed) : 1 + size_t(Take(data, size, at, 1)[0]);
            std::vector<uint8_t> packet = Take(data, size, at, length - 1);
            packet.insert(packet.begin(), family);
            StandIn(round, packet);
            round.Send(head & 1, packet.data(), int32_t(packet.size()));
            mayCreate = family == kUse || family == kDecompose;
        } else {
            const zorfuzz::STradeStep& step = kTradeSteps[choice - std::size(kItemFamilies)];
            const std::vector<uint8_t> raw = Take(data, size, at, 4 * size_t(step.args));
            uint8_t args[64];
            SScriptValPacker packer(args, sizeof args);
            SByteReader values(raw.data(), raw.size());
            for (int a = 0; a < step.args; ++a) packer.PushVal(int(values.I32()));
            round.Call(head & 1, step.name, args, packer.GetPackedSize());
        }
        round.CheckWorld();
        const zorfuzz::SHoldings now = zorfuzz::TakeHoldings(round.Players());
        if (!mayCreate) zorfuzz::Require(zorfuzz::CheckNotCreated(held, now));
        held = now;
    }
    for (SPlayer* player : round.Players())
        zorfuzz::Require(zorfuzz::CheckSaveLoad(player->GetItemList(), round.Scratch()));
    return 0;
}
