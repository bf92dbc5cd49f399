/*
 * Turns typed shop and welfare steps into gate calls, and shop answers into readable lines. On the
 * way out, ParseIBShopStep finds the row of kShopSteps that fits the words and the argument count,
 * then fills that row's call template. On the way in, DescribeIBShop picks a reader by the
 * answer's second byte; the catalogue page is unpacked first, while the offer pages and the exact
 * search are read in place. The two directions share no state, so an answer is described without
 * knowing which step asked for it.
 */
#include "tools/bot/zor_botibshop.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "itemlist/zor_ibshopproto.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"

namespace bot {

namespace {

// A step and the call it makes: each token of the call is a number as it stands, "$n" the
// step's n-th argument after the sub-word, or "\"$n\"" that argument as a text.
struct SShopStep {
    // May hold two words, as in "ib market"; sub is then the word after both.
    const char* word;
    const char* sub;
    // Counts only what follows the sub-word. Rows with the same word and sub are told apart by it,
    // as the two searches with and without a name are.
    size_t args;
    const char* gate;
    std::vector<const char*> call;
};

// The templates fix the order of the gate's arguments, which differs from the typed order: "ib buy
// 7 2" becomes IBBuy with 7, 0, 2, 0.
const SShopStep kShopSteps[] = {
    // A search names the client's tab first (the answer echoes it; the bot has one, 0), then
    // any category (-1), the price order ascending, and any sex (-1) last.
    {"ib", "search", 3, "IBSearch", {"0", "$1", "-1", "1", "0", "$2", "$3", "0", "-1"}},
    {"ib", "search", 4, "IBSearch", {"0", "$1", "-1", "1", "0", "$2", "$3", "0", "-1", "\"$4\""}},
    {"ib", "exact", 4, "IBExactSearch", {"0", "$1", "$2", "$3", "$4", "-1", "0", "0"}},
    {"ib", "buy", 2, "IBBuy", {"$1", "0", "$2", "0"}},
    {"ib", "gift", 3, "IBBuy", {"$1", "0", "$2", "0", "\"$3\""}},
    {"ib market", "money", 2, "IBSearchMoney", {"$1", "$2"}},
    {"ib market", "ib", 2, "IBSearchIB", {"$1", "$2"}},
    {"ib sell", "money", 2, "IBSellMoney", {"$1", "$2"}},
    {"ib sell", "ib", 2, "IBSellIB", {"$1", "$2"}},
    {"ib take", "money", 1, "IBBuyMoney", {"$1"}},
    {"ib take", "ib", 1, "IBBuyIB", {"$1"}},
    {"ib", "smelt", 0, "IBSmeltGold", {}},
    {"ib", "smeltgain", 1, "IBSmeltGain", {"$1"}},
    {"welfare", "turn", 1, "WHTurnOver", {"$1"}},
    {"welfare", "take", 1, "WHGetReward", {"$1"}},
    {"welfare", "itemdouble", 5, "WHItemDouble", {"$1", "$2", "$3", "$4", "$5"}},
    {"welfare", "diamonddouble", 1, "WHDiamondDouble", {"$1"}},
};

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A text longer than 255 characters is cut, not overrun; the newline is added after the cut, so
// the result ends its line either way.
std::string Line(const char* format, ...) {
    char text[256];
    va_list list;
    va_start(list, format);
    std::vsnprintf(text, sizeof text, format, list);
    va_end(list);
    return std::string(text) + "\n";
}

// The goods of catalogue records from byte at on.
std::string Records(SByteReader in, size_t at, uint32_t n) {
    std::string out;
    // Stops at the announced count or before the first record that would reach past the data,
    // whichever comes first, so a short body lists only its whole records.
    for (uint32_t i = 0; i < n && at + ibshop::kRecordSize <= in.Size(); ++i, at += ibshop::kRecordSize) {
        // Copied into a string because the %s below needs a terminated text.
        const std::string name(in.TextAt(at + 4, 32));
        out += Line("  goods %u: %s (%d/%d/%d/%d) x%u for %u, %u%%", in.At<uint32_t>(at), name.c_str(),
                    in.At<int32_t>(at + 36), in.At<int32_t>(at + 40), in.At<int32_t>(at + 44),
                    in.At<int32_t>(at + 48), in.At<uint16_t>(at + 52), in.At<uint32_t>(at + 56),
                    in.At<uint8_t>(at + 54));
    }
    return out;
}

// Reads an uncompressed offer page: the page numbers, count and option come from the head, then
// the rows follow at a fixed size. The headline shows the announced count even when fewer whole
// rows are present.
std::string Offers(SByteReader in, const char* what) {
    const uint32_t n = in.At<uint8_t>(6);
    std::string out = Line("%s offers page %u of %u, option %u: %u offers", what, in.At<uint16_t>(2),
                           in.At<uint16_t>(4), in.At<uint8_t>(7), n);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t at = ibshop::kOfferHead + ibshop::kOfferSize * i;
        if (at + ibshop::kOfferSize > in.Size()) break;
        out += Line("  offer %d: %d for %d%s", in.At<int32_t>(at), in.At<int32_t>(at + 4),
                    in.At<int32_t>(at + 8), in.At<uint32_t>(at + 12) != 0 ? " (yours)" : "");
    }
    return out;
}

// The kind and sub bytes stand uncompressed in front, so the packed data starts at byte 2 and a
// body under 3 bytes has none.
std::string Page(const Bytes& body) {
    if (body.size() < 3) return "";
    Bytes plain(ibshop::kSearchMsgMax);
    // Goes in as the room in plain and is used afterwards as the unpacked size; the reader below
    // is bounded by it and not by the larger buffer.
    uint32_t length = uint32_t(plain.size());
    ICompressor* lzo = SCreateMiniLzoCompressor();
    const bool ok =
        lzo != nullptr && lzo->DeCompress(plain.data(), length, body.data() + 2, uint32_t(body.size() - 2));
    // Released before the result is looked at, so the failing return does not leak the compressor.
    if (lzo != nullptr) lzo->Release();
    if (!ok || length < ibshop::kSearchHead) return "";
    SByteReader in(plain.data(), length);
    const uint32_t n = in.At<uint8_t>(6);
    return Line("shop page %u of %u, shop %u, tab %u: %u goods", in.At<uint16_t>(2), in.At<uint16_t>(4),
                in.At<uint8_t>(8), in.At<uint8_t>(7), n) +
           Records(in, ibshop::kSearchHead, n);
}

}  // namespace

bool IsIBShopStep(const std::string& word) {
    return word == "ib" || word == "welfare";
}

// The error text is set on each false return. On success step holds the gate's name followed by
// the call's arguments, all as text.
bool ParseIBShopStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                     std::string& error) {
    // "ib market|sell|take KIND ..." names its step by two words.
    const bool pair =
        word == "ib" && args.size() >= 2 && (args[0] == "market" || args[0] == "sell" || args[0] == "take");
    const std::string head = pair ? word + " " + args[0] : word;
    // The number of words that name the step: "ib buy 7 2" has args buy, 7, 2 and skip 1, while
    // "ib sell money 1 50" has args sell, money, 1, 50 and skip 2.
    const size_t skip = pair ? 2 : 1;
    bool named = false;
    for (const SShopStep& s : kShopSteps) {
        if (head != s.word || args.size() < skip || args[skip - 1] != s.sub) continue;
        named = true;
        // Goes on instead of failing, because a later row may take the same sub-word with another
        // count; named remembers that the word itself was known.
        if (args.size() != skip + s.args) continue;
        // The server drops a search outside these ranges without an answer.
        if (s.sub == std::string("search")) {
            const long shop = std::strtol(args[1].c_str(), nullptr, 10),
                       page = std::strtol(args[2].c_str(), nullptr, 10);
            const long size = std::strtol(args[3].c_str(), nullptr, 10);
            if (shop < 0 || shop >= ibshop::kShopTypeNum || page < 1 || size < 1 ||
                size > long(ibshop::kPageMax)) {
                error = "ib search needs a shop 0.." + std::to_string(ibshop::kShopTypeNum - 1) +
                        ", a page from 1 and a size 1.." + std::to_string(ibshop::kPageMax);
                return false;
            }
        }
        step = {SStepOp::kCall, {s.gate}};
        for (const std::string token : s.call) {
            const bool text = token.front() == '"';
            const std::string bare = text ? token.substr(1, token.size() - 2) : token;
            // "$n" counts from the sub-word at args[skip - 1]. For "ib sell money 1 50" skip is 2,
            // so "$1" is args[2], which is 1, and "$2" is args[3], which is 50.
            const std::string value =
                bare[0] == '$' ? args[skip - 1 + size_t(std::stoul(bare.substr(1)))] : bare;
            step.args.push_back(text ? "\"" + value + "\"" : value);
        }
        return true;
    }
    // A known sub-word that no row took failed on its count alone, so the message says that and
    // not that the step is unknown.
    error = named ? "wrong number of arguments: " + head + " " + args[skip - 1]
                  : "unknown step: " + head + (args.size() < skip ? "" : " " + args[skip - 1]);
    return false;
}

// The shop and size ranges are written out here, while ParseIBShopStep checks against kShopTypeNum
// and kPageMax; a change of those constants needs this text changed too.
const char* IBShopStepHelp() {
    return "  ib search SHOP PAGE SIZE [NAME]  search cash shop SHOP (0..14), page PAGE (from 1)\n"
           "                             of SIZE goods (1..108)\n"
           "  ib exact G D P L           look up the goods of item template G/D/P/L\n"
           "  ib buy RECORD N            buy N units of the goods RECORD\n"
           "  ib gift RECORD N ROLE      buy N units of the goods RECORD and mail them to ROLE\n"
           "  ib market money|ib OPTION PAGE  list the money (premium) market's offers\n"
           "  ib sell money|ib OPTION PRICE   offer money (premium currency) at PRICE\n"
           "  ib take money|ib OFFER     take market offer OFFER\n"
           "  ib smelt | ib smeltgain N  smelt gold; see what smelt N would give\n"
           "  welfare turn|take SLOT     turn the welfare card SLOT, or take its item again\n"
           "  welfare itemdouble G D P L N | welfare diamonddouble AMOUNT  the double draws\n";
}

// Expects the body from its kind byte on. An unknown sub gives "", the same as a body of another
// kind.
std::string DescribeIBShop(const Bytes& body) {
    if (body.size() < 2 || body[0] != ibshop::kMsgKind) return "";
    SByteReader in(body.data(), body.size());
    switch (body[1]) {
        case ibshop::kSubSearch:
            return Page(body);
        case ibshop::kSubMoneyOffers:
            return Offers(in, "money");
        case ibshop::kSubIBOffers:
            return Offers(in, "premium");
        case ibshop::kSubExact: {
            const uint32_t n = in.At<uint8_t>(2);
            return Line("exact search, function %u: %u goods", in.At<uint8_t>(3), n) +
                   Records(in, ibshop::kExactHead, n);
        }
        default:
            return "";
    }
}

}  // namespace bot
