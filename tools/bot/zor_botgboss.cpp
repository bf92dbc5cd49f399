/*
 * Decodes a packed script call into a board of ranked places and renders that board as one line of
 * text. ReadBossBoard checks the message kind and the call's name, then reads the values strictly
 * in the order they were packed. Text, Number and Field report false at the first value that does
 * not match, and that ends the whole read.
 */
#include "tools/bot/zor_botgboss.h"

#include <string_view>
#include <type_traits>

#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"

namespace bot {

namespace {

// The characters sit between a 16-bit length and a closing zero byte; the zero has to be consumed
// here, or the next value's tag would be read from the wrong place.
bool Text(SByteReader& in, std::string& out) {
    if (in.U8() != kPackString) return false;
    const std::string_view text = in.Prefixed<uint16_t>();
    out.assign(text);
    return in.U8() == 0 && in.Ok();
}

bool Number(SByteReader& in, int32_t& out) {
    const uint8_t tag = in.U8();
    if (tag == kPackInt)
        out = in.I32();
    else if (tag == kPackUint)
        out = int32_t(in.U32());
    else
        return false;
    return in.Ok();
}

// One keyed field of a place's table: the key must be the one expected.
template <class T>
bool Field(SByteReader& in, const char* key, T& value) {
    std::string name;
    if (!Text(in, name) || name != key) return false;
    if constexpr (std::is_same_v<T, std::string>)
        return Text(in, value);
    else
        return Number(in, value);
}

}  // namespace

// Another message leaves out as it was, but one that fails after the name check leaves it reset
// and perhaps half filled, so out counts only on true.
bool ReadBossBoard(const SServerMsg& msg, SBossBoard& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < 3 || b[0] != kMsgClientCall) return false;
    SByteReader in(b.data(), b.size());
    if (in.Skip(1).Prefixed<uint8_t>() != "BossB" || in.U8() != 0) return false;
    int32_t n = 0;
    out = SBossBoard{};
    if (!Text(in, out.killer) || !Number(in, n) || !Number(in, out.lifeLimit) || n < 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        SBossPlace p;
        if (in.U8() != kPackTable || !Field(in, "Nm", p.name) || !Field(in, "Prf", p.profession) ||
            !Field(in, "Dmg", p.damage) || !Field(in, "Dir", p.trend) || in.U8() != kPackNil)
            return false;
        out.places.push_back(p);
    }
    return Number(in, out.ownRank);
}

std::string DescribeBossBoard(const SBossBoard& board) {
    std::string text = "boss board of life " + std::to_string(board.lifeLimit) + ", killer " +
                       (board.killer.empty() ? "none" : board.killer) + ", your rank " +
                       std::to_string(board.ownRank);
    for (size_t i = 0; i < board.places.size(); ++i) {
        const SBossPlace& p = board.places[i];
        // A negative trend reads as "up": first place with profession 2, damage 500 and trend -1
        // gives "; 1. NAME (profession 2) 500 up".
        text += "; " + std::to_string(i + 1) + ". " + p.name + " (profession " +
                std::to_string(p.profession) + ") " + std::to_string(p.damage) +
                (p.trend < 0   ? " up"
                 : p.trend > 0 ? " down"
                               : "");
    }
    return text;
}

}  // namespace bot
