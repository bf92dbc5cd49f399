#include "tools/bot/zor_bottrade.h"

#include <cstring>

#include "itemlist/zor_itemlistproto.h"
#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

constexpr uint8_t kFamilyMove = 13;

struct STradeStep {
    const char* word;
    const char* sub;
    const char* gate;
    size_t args;             // numbers the step takes from the text
    std::vector<int> fixed;  // numbers the gate gets after them
    // The values of the optional words after those, where the text leaves them out: the gate's
    // function takes every one of its numbers, and a call without one fails as a bad packet.
    std::vector<int> optional = {};
};

// An equipment view of every section, with tag and value 0.
constexpr int kViewAll =
    int(kViewBase | kViewAppearance | kViewBattle | kViewElement | kViewEquip | kViewPetMount);

const std::vector<STradeStep>& Steps() {
    static const std::vector<STradeStep> steps = {
        {"trade", "invite", "ReqTrade", 1, {}},     {"trade", "accept", "RspTrade", 1, {1}},
        {"trade", "refuse", "RspTrade", 1, {0}},    {"trade", "money", "TradeMoney", 1, {}},
        {"trade", "lock", "TradeLock", 0, {}},      {"trade", "unlock", "TradeUnlock", 0, {}},
        {"trade", "confirm", "TradeDecide", 0, {}}, {"trade", "cancel", "CancelTrade", 0, {}},
        {"view", "item", "ViewItem", 2, {}},        {"view", "equip", "ViewEquip", 1, {}, {kViewAll, 0, 0}},
    };
    return steps;
}

}  // namespace

bool ParseTradeStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                    std::string& error) {
    // Putting an item into the offer is the family 13 move from the bag to the offer's row.
    if (word == "trade" && !args.empty() && args[0] == "put") {
        if (args.size() < 2) {
            error = "too few arguments: trade put";
            return false;
        }
        step = {SStepOp::kMove,
                {std::to_string(kPlaceItemBox), args[1], "0", std::to_string(kPlaceTrade),
                 args.size() > 2 ? args[2] : "0", "0"}};
        return true;
    }
    for (const STradeStep& s : Steps()) {
        if (word != s.word || args.empty() || args[0] != s.sub) continue;
        if (args.size() < 1 + s.args) {
            error = "too few arguments: " + word + " " + args[0];
            return false;
        }
        step = {SStepOp::kCall, {s.gate}};
        step.args.insert(step.args.end(), args.begin() + 1, args.begin() + 1 + long(s.args));
        for (int v : s.fixed) step.args.push_back(std::to_string(v));
        // What follows (a refusal's reason, an equipment view's mask) goes along.
        step.args.insert(step.args.end(), args.begin() + 1 + long(s.args), args.end());
        for (size_t i = args.size() - 1 - s.args; i < s.optional.size(); ++i)
            step.args.push_back(std::to_string(s.optional[i]));
        return true;
    }
    error = "unknown step: " + word + (args.empty() ? "" : " " + args[0]);
    return false;
}

const char* TradeStepHelp() {
    return "  trade invite ID            invite the player of that id to trade\n"
           "  trade accept|refuse ID [R] answer the invitation of that player (refusal reason R)\n"
           "  trade money N              offer N money\n"
           "  trade put CELL [SLOT]      put the item of bag cell CELL into the offer (its slot)\n"
           "  trade lock|unlock|confirm|cancel\n"
           "  view item OWNER ITEM       view an item of the player OWNER\n"
           "  view equip OWNER [MASK [TAG VALUE]]\n"
           "                             view the equipment of the player OWNER (MASK: sections,\n"
           "                             1 base 2 looks 4 battle 8 elements 16 equipment 32 pet and\n"
           "                             mount; all by default)\n";
}

Bytes MovePlacePacket(uint8_t srcPlace, int16_t srcX, uint8_t dstPlace, int16_t dstX) {
    Bytes p(11, 0);
    SByteWriter w(p.data(), p.size());
    w.U8(kFamilyMove).U8(srcPlace).I16(srcX).Skip(2).U8(dstPlace).I16(dstX);
    return p;
}

}  // namespace bot
