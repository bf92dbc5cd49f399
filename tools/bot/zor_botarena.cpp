/*
 * Decodes three pet arena messages, the candidates, a fight's result and a ladder page, into
 * structs and words them as text. IsArena gates the readers by message kind, family and sub, and
 * the readers then check the size before they take fields in wire order. DescribeArenaMsg tries
 * them one after the other and gives an empty text when none accepts the message.
 */
#include "tools/bot/zor_botarena.h"

#include "pet/zor_creatureproto.h"
#include "pet/zor_crtfight.h"
#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

constexpr size_t kHead = 2;  // family, sub
constexpr size_t kCandidatesHead = 3;
constexpr size_t kPageHead = 9;

// The size test must stand before the two index reads, which would otherwise run past a shorter
// body.
bool IsArena(const SServerMsg& msg, uint8_t sub) {
    return msg.kind == SMsgKind::kWorld && msg.body.size() >= kHead && msg.body[0] == kCrtFamily &&
           msg.body[1] == sub;
}

// Makes a string of its own from the view, so the filled structs do not depend on the message body
// staying alive.
std::string Field(SByteReader& in, size_t size) {
    return std::string(in.TextView(size));
}

// Whatever is neither a win nor a loss reads as a draw, unknown values included.
const char* ResultWord(uint32_t result) {
    return result == crt_fight_win ? "won" : result == crt_fight_lose ? "lost" : "drew";
}

}  // namespace

// The body must be the 3-byte head and whole rows; the head alone is valid and gives an empty
// list. out is reset after these checks, so a refused message leaves it as it was.
bool ReadArenaCandidates(const SServerMsg& msg, SArenaCandidates& out) {
    if (!IsArena(msg, creature_msg_challenger) || msg.body.size() < kCandidatesHead ||
        (msg.body.size() - kCandidatesHead) % kCrtMsgChallengerRow != 0)
        return false;
    SByteReader in(msg.body.data(), msg.body.size());
    in.Skip(kHead);
    out = SArenaCandidates();
    out.whole = in.U8() != 0;
    while (in.Left() >= kCrtMsgChallengerRow) {
        // These fields together must take up exactly kCrtMsgChallengerRow bytes; a change to one
        // side alone would shift the rows that follow.
        SArenaCandidate c;
        c.rank = in.U16();
        c.petTemplate = in.U16();
        c.owner = Field(in, kCrtFightNameLen);
        c.profession = in.U8();
        c.fightValue = in.U32();
        out.list.push_back(c);
    }
    return true;
}

bool ReadArenaFight(const SServerMsg& msg, SArenaFight& out) {
    if (!IsArena(msg, creature_msg_fightresult) || msg.body.size() != kCrtMsgFightResultSize) return false;
    SByteReader in(msg.body.data(), msg.body.size());
    in.Skip(kHead);
    out = SArenaFight();
    out.key = Field(in, kCrtFightUUIDLen);
    out.otherOwner = Field(in, kCrtFightNameLen);
    out.otherProfession = in.U8();
    // Both pets have the same layout, the own one first, so the order of this list is the order on
    // the wire.
    for (SArenaPet* pet : {&out.own, &out.other}) {
        pet->uuid = Field(in, kCrtFightUUIDLen);
        pet->name = Field(in, kCrtFightNameLen);
        pet->petTemplate = in.U16();
    }
    // One byte holds two values, the result in the high four bits and the rank change in the low
    // four: 35 gives result 2 and change 3.
    const uint32_t state = in.U8();
    out.result = state / 16;
    out.rankChange = state % 16;
    out.challenger = in.U8();
    out.money = in.U32();
    out.bindMoney = in.U32();
    out.rankAfter = in.U16();
    return in.Ok();
}

bool ReadArenaPage(const SServerMsg& msg, SArenaPage& out) {
    if (!IsArena(msg, creature_msg_rank) || msg.body.size() < kPageHead) return false;
    SByteReader in(msg.body.data(), msg.body.size());
    in.Skip(kHead);
    out = SArenaPage();
    out.total = in.U32();
    out.from = in.U16();
    const uint32_t n = in.U8();
    for (uint32_t i = 0; i < n && in.Left() >= kCrtMsgRankRow; ++i) {
        const uint32_t rank = in.U16();
        out.rows.emplace_back(rank, Field(in, kCrtFightNameLen));
    }
    // A page with fewer rows than its count is refused: with a count of 10 and 7 whole rows the
    // result is false, though out already holds those 7.
    return out.rows.size() == n;
}

// The readers check for different subs and reset their own struct, so a refused attempt leaves
// nothing behind for the next.
std::string DescribeArenaMsg(const SServerMsg& msg) {
    SArenaCandidates offer;
    if (ReadArenaCandidates(msg, offer)) {
        std::string text = offer.whole ? "arena candidates:" : "arena candidate changed:";
        for (const SArenaCandidate& c : offer.list)
            text += " rank " + std::to_string(c.rank) + " " + c.owner + " (pet template " +
                    std::to_string(c.petTemplate) + ", strength " + std::to_string(c.fightValue) + ")";
        return text;
    }
    SArenaFight fight;
    if (ReadArenaFight(msg, fight)) {
        return std::string("arena fight ") + fight.key + ": your " + fight.own.name + " " +
               ResultWord(fight.result) + " against " + fight.other.name + " of " + fight.otherOwner +
               (fight.challenger != 0 ? " (you challenged)" : " (you were challenged)") + ", rank now " +
               std::to_string(fight.rankAfter) + ", money " + std::to_string(fight.money) + ", bound money " +
               std::to_string(fight.bindMoney);
    }
    SArenaPage page;
    if (ReadArenaPage(msg, page)) {
        std::string text = "arena ladder of " + std::to_string(page.total) + ":";
        for (const auto& [rank, role] : page.rows) text += " " + std::to_string(rank) + " " + role;
        return text;
    }
    return "";
}

}  // namespace bot
