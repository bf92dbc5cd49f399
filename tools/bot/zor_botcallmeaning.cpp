/*
 * Looks a script call up by name in a fixed table and fills its sentence from the call's own
 * numbers and texts. CallMeaning keeps no state, and an empty result means there is nothing to add
 * to the plain text of the call.
 */
#include "tools/bot/zor_botcallmeaning.h"

#include <cctype>

#include "tools/bot/zor_botformat.h"

namespace bot {

namespace {

constexpr struct {
    const char* name;
    const char* meaning;
} kMeanings[] = {
    {"ReqTrade", "player $0 asks you to trade: trade accept $0, or trade refuse $0"},
    {"StartTrade", "the trade with player $0 is open: trade money N, trade put CELL, then trade lock"},
    {"TradeNotiMoney", "the partner offers $0 money"},
    {"TradeSelfLk", "your offer is locked: trade confirm once the partner's is locked too"},
    {"TradeOpLk", "the partner locked the offer"},
    {"TradeSelfUlk", "your offer is unlocked"},
    {"TradeOpUlk", "the partner unlocked the offer"},
    {"TradeSelfOK", "you confirmed the trade"},
    {"TradeOpOK", "the partner confirmed the trade"},
    {"TradeDone", "the trade is done"},
    {"CancelTrade", "the trade is cancelled (reason $1)"},
    {"TInvite", "@0's team $0 invites you: team accept $0"},
    {"CTeam", "you lead the new team $0"},
    {"IBRes",
     "cash shop result $0 (0 done, 1 busy or asked too soon, 2 not enough money, 3 failed, 5 not enough "
     "premium currency, 8 the bag is full)"},
    {"FOnReqAddFrd", "@0 asks to be your friend: friend accept @0"},
};

}  // namespace

std::string CallMeaning(const SClientCall& call) {
    for (const auto& m : kMeanings) {
        if (call.name != m.name) continue;
        std::string text;
        for (const char* p = m.meaning; *p != '\0'; ++p) {
            // A placeholder is one digit after the sign, so it reaches indexes 0 to 9; a sign
            // without a digit is copied as it stands. Reading p[1] stays in bounds, as it is at
            // worst the closing zero.
            const bool number = *p == '$', word = *p == '@';
            if ((!number && !word) || !std::isdigit(static_cast<unsigned char>(p[1]))) {
                text += *p;
                continue;
            }
            // This increment steps onto the digit and the loop's own steps past it: TInvite with
            // number 7 and text Ann gives "Ann's team 7 invites you: team accept 7".
            const size_t i = size_t(*++p - '0');
            if (number && i >= call.values.size()) return "";
            if (word && i >= call.texts.size()) return "";
            text += number ? Number(call.values[i]) : call.texts[i];
        }
        return text;
    }
    return "";
}

}  // namespace bot
