// The input formats of the game-family fuzz targets, shared by the targets that read them and
// the seed writer that writes them: the families and trade steps a record's selector picks,
// the stand-ins for ids the fuzzer cannot know, and builders of one record from a client
// packet the test client's writers made. Plain data and functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"

namespace zorfuzz {

using SBytes = std::vector<uint8_t>;

constexpr int kGamePlayers = 2;
// The players' ids (alice, bob), as trade calls name them.
constexpr uint32_t kGamePlayerIds[kGamePlayers] = {11, 12};
// Where the round's actors stand: beside the sample wall (x = 16384), within a trade's reach;
// bob 100 units east of alice, the wolf 300 east and 100 north.
constexpr int32_t kGameStandX = 16000, kGameStandY = 8000;

// gamebody: families picked by bits 3-7 of a record's head.
constexpr uint8_t kBodyFamilies[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 17, 22};
// gameitem: families, then trade steps, picked by bits 1-7 of a record's head.
constexpr uint8_t kItemFamilies[] = {12, 13, 14, 15, 16};
struct STradeStep {
    const char* name;
    int args;
};
constexpr STradeStep kTradeSteps[] = {{"ReqTrade", 1},   {"RspTrade", 3},    {"TradeMoney", 1},
                                      {"TradeLock", 0},  {"TradeUnlock", 0}, {"TradeDecide", 0},
                                      {"CancelTrade", 0}};
constexpr size_t kItemChoices = std::size(kItemFamilies) + std::size(kTradeSteps);

// An item or actor id below these in an id field stands for the n-th (modulo their count)
// item listed by alice and then bob, or for alice's body, bob's body and the wolf: the ids
// the world hands out are not the fuzzer's to know.
constexpr uint32_t kItemStandIns = 256;
constexpr uint32_t kActorStandIns = 16;

// gamebody: the packet (family first) of player sender, with steps (0-3) world steps after it.
inline SBytes BodyRecord(int sender, int steps, const SBytes& packet) {
    size_t selector = 0;
    while (selector < std::size(kBodyFamilies) && kBodyFamilies[selector] != packet[0]) ++selector;
    SBytes r{uint8_t(sender | (steps << 1) | (selector << 3))};
    r.insert(r.end(), packet.begin() + 1, packet.end());
    return r;
}

// gameitem: an item packet of family 12, 13, 14 or 16 (family 15 adds its length byte).
inline SBytes ItemRecord(int sender, const SBytes& packet) {
    size_t selector = 0;
    while (selector < std::size(kItemFamilies) && kItemFamilies[selector] != packet[0]) ++selector;
    SBytes r{uint8_t(sender | (selector << 1))};
    if (packet[0] == 15) r.push_back(uint8_t(packet.size() - 1));
    r.insert(r.end(), packet.begin() + 1, packet.end());
    return r;
}

// gameitem: trade step `step` of kTradeSteps with its arguments.
inline SBytes TradeRecord(int sender, size_t step, const std::vector<int32_t>& args) {
    SBytes r{uint8_t(sender | ((std::size(kItemFamilies) + step) << 1))};
    const size_t head = r.size();
    r.resize(head + 4 * args.size());
    SByteWriter out(r.data() + head, 4 * args.size());
    for (int32_t v : args) out.I32(v);
    return r;
}

// gamescript: a call of player sender of a gate name with packed values.
inline SBytes ScriptRecord(int sender, const std::string& name, const SBytes& packed) {
    SBytes r(1 + name.size() + 2, 0);
    SByteWriter(r.data(), r.size()).U8(uint8_t(sender)).CText(name).U8(uint8_t(packed.size()));
    r.insert(r.end(), packed.begin(), packed.end());
    return r;
}

}  // namespace zorfuzz
