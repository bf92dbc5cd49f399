/*
 * Plays fuzz input as a series of steps on one game round. Each record starts with a head byte
 * that picks the sender and a table row, and the row leads to a raw packet or a script call. Both
 * read their bytes through Take, which moves one shared cursor. After each step the world is
 * checked and the players' holdings are compared with those before it.
 */
#include "fuzz/zor_fuzzsteps.h"

#include <algorithm>
#include <vector>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_playermsg.h"

namespace zorfuzz {

namespace {

constexpr int kMaxRecords = 64;
constexpr size_t kMaxText = 31;
constexpr uint8_t kUse = 12, kDecompose = 15, kThrow = 16;

// Up to n bytes at at (missing ones 0); at moves past them.
std::vector<uint8_t> Take(const uint8_t* data, size_t size, size_t& at, size_t n) {
    std::vector<uint8_t> out(n, 0);
    // The cursor may run past the end, so it is clamped before the subtraction, which would
    // otherwise wrap. With size 10, at 8 and n 4, two bytes are copied, two stay 0 and at becomes
    // 12, which also ends the loop in PlaySteps.
    const size_t take = std::min(n, size - std::min(at, size));
    std::copy(data + std::min(at, size), data + std::min(at, size) + take, out.begin());
    at += n;
    return out;
}

// The item id fields of a packet: one at byte 1 (use, throw) or the list after a decomposition's count.
void StandIn(const SGameRound& round, std::vector<uint8_t>& packet) {
    const uint8_t family = packet[0];
    const size_t first = family == kDecompose ? 5 : 1;
    // An end of 0 skips the loop for other families. A decompose packet of 12 bytes has one whole
    // id at 5; the 3 bytes left at 9 stay as they are.
    const size_t end = family == kUse || family == kThrow ? 5 : family == kDecompose ? packet.size() : 0;
    for (size_t at = first; at + 4 <= end; at += 4) round.PutItemStandIn(packet, at);
}

void SendFamily(SGameRound& round, int sender, uint8_t family, const uint8_t* data, size_t size, size_t& at) {
    const int32_t fixed = g_C2SProtoSize[family];
    // Length counts the family byte, which comes from the table row and not from the input, hence
    // the length - 1 below.
    const size_t length = fixed != kC2SAnyLength ? size_t(fixed) : 1 + size_t(Take(data, size, at, 1)[0]);
    std::vector<uint8_t> packet = Take(data, size, at, length - 1);
    packet.insert(packet.begin(), family);
    StandIn(round, packet);
    round.Send(sender, packet.data(), int32_t(packet.size()));
}

void Call(SGameRound& round, int sender, const SGameStep& step, const uint8_t* data, size_t size, size_t& at) {
    uint8_t args[256];
    SScriptValPacker packer(args, sizeof args);
    for (const char* kind = step.args; *kind != 0; ++kind) {
        if (*kind == 's') {
            // Text is cut at kMaxText, and c_str ends it at the first zero byte.
            const size_t length = std::min<size_t>(Take(data, size, at, 1)[0], kMaxText);
            const std::vector<uint8_t> raw = Take(data, size, at, length);
            packer.PushVal(std::string(raw.begin(), raw.end()).c_str());
            continue;
        }
        const std::vector<uint8_t> raw = Take(data, size, at, 4);
        uint32_t value = SByteReader(raw.data(), raw.size()).U32();
        if (*kind == 'm') value = round.ItemStandIn(value);
        // A small value becomes a real player's id; larger ones pass unchanged, so unknown ids are
        // tried too.
        if (*kind == 'p' && value < uint32_t(kGamePlayers)) value = kGamePlayerIds[value];
        packer.PushVal(int(value));
    }
    round.Call(sender, step.name, args, packer.GetPackedSize());
}

}  // namespace

void PlaySteps(const SGameStep* table, size_t count, const uint8_t* data, size_t size,
               const std::function<void(SGameRound&)>& prepare) {
    SGameRound round;
    if (prepare) prepare(round);
    SHoldings held = TakeHoldings(round.Players());
    size_t at = 0;
    for (int n = 0; n < kMaxRecords && at < size; ++n) {
        const uint8_t head = data[at++];
        // Head 7 means sender 1 and, in a table of 3 rows, row 3 % 3 = 0. The count must not be 0,
        // and rows past index 127 are out of reach.
        const SGameStep& step = table[(head >> 1) % count];
        if (step.family != 0)
            SendFamily(round, head & 1, step.family, data, size, at);
        else
            Call(round, head & 1, step, data, size, at);
        round.CheckWorld();
        const SHoldings now = TakeHoldings(round.Players());
        if (!step.mayCreate) Require(CheckNotCreated(held, now));
        // Moves on after steps that may create as well, so their items are not held against the
        // next step.
        held = now;
    }
    for (SPlayer* player : round.Players()) Require(CheckSaveLoad(player->GetItemList(), round.Scratch()));
}

}  // namespace zorfuzz
