// The league war's outside bytes, read by the center: byte 0 even, the rest as the saved war
// image of global record 2 on a war of its own (once read and written back, the image reads back
// to the same bytes; never more than 64 ranked leagues, each in a place of the levels); byte 0
// odd, the rest as the war server's league war message (cross-server message 5) handed to the
// fuzz center's league manager (a state message whose length field exceeds what arrived
// changes nothing). Input: the selector byte, then the bytes.
#include <cstdint>
#include <vector>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_leaguewar.h"
#include "runtime/zor_bytecodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Saved(const SLeagueActivity& war) {
    Bytes out(kLgWarImageRoom);
    out.resize(war.SaveToBuff(out.data(), uint32_t(out.size())));
    return out;
}

void Bounded(const SLeagueActivity& war) {
    if (war.GetRanked().size() > kLgWarLevels * kLgWarRanks) zorfuzz::Require("league war: more than 64 ranked");
    for (const auto& [name, d] : war.GetRanked())
        if (d.level >= kLgWarLevels || d.rank >= kLgWarRanks) zorfuzz::Require("league war: a place outside");
}

void Image(const uint8_t* data, size_t size) {
    SLeagueActivity first, second, third;
    if (first.LoadFromBuff(data, uint32_t(size)) == 0) return;
    Bounded(first);
    const Bytes once = Saved(first);
    second.LoadFromBuff(once.data(), uint32_t(once.size()));
    const Bytes twice = Saved(second);
    third.LoadFromBuff(twice.data(), uint32_t(twice.size()));
    if (Saved(third) != twice) zorfuzz::Require("league war: the image read back differs");
}

void Message(const uint8_t* data, size_t size) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (leagues == nullptr) return;
    const Bytes before = Saved(leagues->GetActivity());
    leagues->ProcessLgWarInfo(data, uint32_t(size));
    Bounded(leagues->GetActivity());
    SByteReader r(data, size);
    const bool state = size >= 3 && data[2] == 0;
    const uint32_t length = r.At<uint32_t>(3);
    if (state && r.Ok() && length > size - 7 && Saved(leagues->GetActivity()) != before)
        zorfuzz::Require("league war: a message longer than it arrived was read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    if (data[0] % 2 == 0)
        Image(data + 1, size - 1);
    else
        Message(data + 1, size - 1);
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
