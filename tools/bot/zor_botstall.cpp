/*
 * Turns typed shop, stall and throw steps into an SStep and describes the NPC shop's messages.
 * ParseStallStep handles "throw" by itself, as raw packet bytes to send, and looks the other steps
 * up in one table that maps two words to the name of a gate function and its argument count.
 * DescribeShopMsg joins what the server sent, the price fixes and the rows it names, with the shop
 * table in BotData(), which supplies the items and base prices. No state is kept between calls.
 */
#include "tools/bot/zor_botstall.h"

#include <cstdlib>
#include <map>

#include "itemlist/zor_globalbuysellmgr.h"
#include "itemlist/zor_itemlistproto.h"
#include "runtime/zor_bytecodec.h"
#include "tools/bot/zor_botdata.h"
#include "tools/bot/zor_botformat.h"

namespace bot {

namespace {

constexpr uint8_t kFamilyThrow = 16;

// One step of the table: word and sub select it, gate is the function name put in front of the
// arguments. For a text step args is not looked at.
struct SGateStep {
    const char* word;
    const char* sub;
    const char* gate;
    size_t args;  // numbers the step takes; a text step takes the rest as one text
    bool text;
};

// Searched from the top for the pair of word and sub. No pair occurs twice, so the order of the
// rows does not matter.
constexpr SGateStep kGateSteps[] = {
    {"shop", "open", "OpenShop", 1, false},       {"shop", "buy", "ShopBuy", 2, false},
    {"shop", "sell", "ShopSell", 2, false},       {"shop", "buyback", "ShopBuyBack", 2, false},
    {"shop", "repair", "ShopRepair", 1, false},   {"stall", "open", "OpenStall", 1, false},
    {"stall", "close", "CloseStall", 0, false},   {"stall", "view", "ViewStall", 1, false},
    {"stall", "extend", "StallExtend", 1, false}, {"stall", "add", "StallAdd", 2, false},
    {"stall", "rmv", "StallRmv", 1, false},       {"stall", "addpet", "StallAddPet", 2, false},
    {"stall", "rmvpet", "StallRmvPet", 1, false}, {"stall", "buy", "StallBuy", 2, false},
    {"stall", "buypet", "StallBuyPet", 1, false}, {"stall", "name", "StallName", 0, true},
    {"stall", "intro", "StallIntro", 0, true},    {"stall", "chat", "StallChat", 0, true},
};

}  // namespace

bool IsStallStep(const std::string& word) {
    return word == "shop" || word == "stall" || word == "throw";
}

// On success step is replaced as a whole and error is left alone; on failure only error is
// written.
bool ParseStallStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                    std::string& error) {
    if (word == "throw") {
        if (args.size() != 1) {
            error = "wrong number of arguments: throw";
            return false;
        }
        const Bytes packet = ThrowPacket(uint32_t(std::strtoul(args[0].c_str(), nullptr, 10)));
        // Built from an iterator range, so zero bytes inside the packet are kept; a C string would
        // end at the first one.
        step = {SStepOp::kSend, {std::string(packet.begin(), packet.end())}};
        return true;
    }
    for (const SGateStep& s : kGateSteps) {
        if (word != s.word || args.empty() || args[0] != s.sub) continue;
        // args still includes the sub-word, hence the extra one: "shop buy 3 10" arrives as buy,
        // 3, 10, and 3 equals 1 + 2. A text step needs the sub-word and at least one word of text.
        if (s.text ? args.size() < 2 : args.size() != 1 + s.args) {
            error = "wrong number of arguments: " + word + " " + args[0];
            return false;
        }
        step = {SStepOp::kCall, {s.gate}};
        if (!s.text) {
            step.args.insert(step.args.end(), args.begin() + 1, args.end());
            return true;
        }
        // The words are joined again with single blanks, so Big and Sale become one quoted
        // argument, "Big Sale".
        std::string text = args[1];
        for (size_t i = 2; i < args.size(); ++i) text += " " + args[i];
        step.args.push_back("\"" + text + "\"");
        return true;
    }
    // Reached by an unknown second word and also by a missing one: "shop" alone gives "unknown
    // step: shop".
    error = "unknown step: " + word + (args.empty() ? "" : " " + args[0]);
    return false;
}

const char* StallStepHelp() {
    return "  shop open SHOP             open NPC shop SHOP (1..9, 49)\n"
           "  shop buy ROW N             buy N of the open shop's row ROW\n"
           "  shop sell|buyback ID N     sell N of item ID to the shop, or buy N of it back\n"
           "  shop repair ID             repair item ID at the open shop\n"
           "  stall open SECONDS         open a stall for SECONDS (paid in whole units)\n"
           "  stall close                close the own stall or the view of another\n"
           "  stall view OWNER           view the stall of the player OWNER\n"
           "  stall extend SECONDS       buy more time for the own stall\n"
           "  stall add|addpet ID PRICE  list item (pet) ID at PRICE\n"
           "  stall rmv|rmvpet ID        take item (pet) ID off the stall\n"
           "  stall buy ID N             buy N of item ID of the viewed stall\n"
           "  stall buypet ID            buy pet ID of the viewed stall\n"
           "  stall name|intro|chat TEXT rename the stall, set its introduction, or write on its board\n"
           "  throw ID                   throw away the held item ID\n";
}

// One family byte and four id bytes fill the buffer exactly, so another field would need a larger
// one.
Bytes ThrowPacket(uint32_t itemId) {
    Bytes p(5, 0);
    SByteWriter(p.data(), p.size()).U8(kFamilyThrow).U32(itemId);
    return p;
}

// Every code other than kS2CShopRefresh is read as an opened shop, so callers must pass only these
// two messages.
std::string DescribeShopMsg(const SServerMsg& msg) {
    SByteReader in(msg.body.data(), msg.body.size());
    in.Skip(1);
    if (msg.code == kS2CShopRefresh) {
        const uint16_t row = in.U16();
        const uint8_t available = in.U8();
        return in.Ok() ? Format("shop row %u %s", row, available != 0 ? "is for sale again" : "is sold out")
                       : "";
    }
    const uint16_t shop = in.U16();
    const int64_t global = in.U16();
    int64_t levels[SGlobalBuysellMgr::kLevels];
    for (int64_t& fix : levels) fix = in.U16();
    // The rows the server names: sold out, or priced with a fix of their own.
    struct SState {
        bool available = true;
        int64_t fix = SGlobalBuysellMgr::kNoFix;
    };
    std::map<uint32_t, SState> named;
    // A named row takes 5 bytes: two for its number, one for availability, two for its fix. A body
    // that ends inside a row fails the Ok() test below and is dropped whole; a row named twice
    // keeps the later values.
    while (in.Ok() && !in.AtEnd()) {
        const uint16_t row = in.U16();
        SState& state = named[row];
        state.available = in.U8() != 0;
        state.fix = in.U16();
    }
    if (!in.Ok()) return "";
    const SBotData& data = BotData();
    const std::vector<SBotData::SShopRow>& rows = data.ShopRows(shop);
    std::string text = Format("shop %u \"%s\" open, %zu rows: shop buy ROW COUNT", shop,
                              data.ShopName(shop).c_str(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SBotData::SShopRow& r = rows[i];
        // Row numbers start at 1 in the message and in the commands, while the table's index
        // starts at 0.
        const auto it = named.find(uint32_t(i + 1));
        const SState state = it != named.end() ? it->second : SState{};
        const int64_t level = r.level >= 0 && r.level < SGlobalBuysellMgr::kLevels ? levels[r.level] : 0;
        // Each fix counts in ten-thousandths, and each division drops its fraction before the next
        // step. A price of 1000 with level 5000, global 10000 and row fix 8000 goes 500, 500, 400.
        // Multiplying everything first could change the rounding.
        const int64_t price = int64_t(r.price) * level / 10000 * global / 10000 * state.fix / 10000;
        const std::string& name = data.ItemName(r.genre, r.detail, r.particular);
        // A row the server cannot price (a level outside its fixes) is not sold.
        text += Format("\n  row %zu: %s (%d/%d/%d) %s%s", i + 1, name.empty() ? "an item" : name.c_str(),
                       r.genre, r.detail, r.particular,
                       price > 0 ? ("for " + std::to_string(price)).c_str() : "not for sale",
                       state.available ? "" : ", sold out");
    }
    return text;
}

}  // namespace bot
