// The client's body and skill families on the stocked world: families 3 to 11 (positions,
// turns, jumps, dodges, runs and steps of the actor set), 17 (casts and turns of the skill
// module) and 22 (the player set's system report), sent by alice or bob through the real
// message routine, with the world stepped between messages. Input: records of a head byte
// (bit 0 the sender, bits 1-2 the world steps after the message, bits 3-7 the family, a
// selector into kBodyFamilies) and the family's bytes after its family byte, as many as the
// gate's size table gives (missing ones read 0); actor ids below kActorStandIns stand for the
// round's actors. After every message the bodies are on their map, every listed item is live
// where it is listed, and neither player gained an item or money.
#include <algorithm>
#include <vector>

#include "fuzz/zor_fuzzgameinput.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_playermsg.h"

namespace {

constexpr int kMaxRecords = 64;
constexpr uint8_t kPosReq = 5, kAutoCast = 17;
constexpr int32_t kCastAtActor = -1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    const zorfuzz::SHoldings start = zorfuzz::TakeHoldings(round.Players());
    size_t at = 0;
    for (int n = 0; n < kMaxRecords && at < size; ++n) {
        const uint8_t head = data[at++];
        const uint8_t family = zorfuzz::kBodyFamilies[(head >> 3) % std::size(zorfuzz::kBodyFamilies)];
        const size_t length = size_t(g_C2SProtoSize[family]);
        std::vector<uint8_t> packet(length, 0);
        packet[0] = family;
        const size_t take = std::min(length - 1, size - at);
        std::copy(data + at, data + at + take, packet.begin() + 1);
        at += take;
        if (family == kPosReq) round.PutActorStandIn(packet, 1);
        const int32_t p1 = family == kAutoCast ? SByteReader(packet.data(), packet.size()).At<int32_t>(4) : 0;
        if (family == kAutoCast && p1 == kCastAtActor) round.PutActorStandIn(packet, 8);
        round.Send(head & 1, packet.data(), int32_t(length));
        for (int s = 0; s < ((head >> 1) & 3); ++s) round.Step();
        round.CheckWorld();
        zorfuzz::Require(zorfuzz::CheckNotCreated(start, zorfuzz::TakeHoldings(round.Players())));
    }
    return 0;
}
