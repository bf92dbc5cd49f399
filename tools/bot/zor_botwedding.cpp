/*
 * Builds two kinds of step from typed words. The words "wed", "house" and "gmq" give a call step
 * that names a gate function and carries its values as text, while "auc" gives a send step whose
 * single argument is a finished family 21 packet. The packet functions write their fields in wire
 * order into buffers of fixed length, so a changed field needs its length constant changed too.
 * ParseWeddingStep tries the forms in turn, and a form that does not fit falls through to the
 * common failure at its end.
 */
#include "tools/bot/zor_botwedding.h"

#include <cstdlib>

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

// Whole packet lengths, counting the family byte and the sub-code byte that open each packet.
constexpr size_t kAucSearchLen = 100;
constexpr size_t kAucSellLen = 18;
constexpr size_t kAucPairLen = 10;
constexpr size_t kAucCancelLen = 6;
constexpr size_t kAucRequireLen = 38;

// Joins the words from index from on with single spaces and puts double quotes around them, so a
// text of several words travels as one value: house name Old Mill gives "Old Mill", quotes
// included.
std::string Text(const std::vector<std::string>& args, size_t from) {
    std::string text;
    for (size_t i = from; i < args.size(); ++i) text += (i > from ? " " : "") + args[i];
    return "\"" + text + "\"";
}

// Text that does not start with a number gives 0. A negative number wraps and comes back when the
// caller casts to a signed type: "-1" becomes 4294967295, then -1 as int32_t.
uint32_t Number(const std::string& text) {
    return uint32_t(std::strtoul(text.c_str(), nullptr, 10));
}

SStep Call(const char* gate, std::vector<std::string> values = {}) {
    SStep step{SStepOp::kCall, {gate}};
    for (std::string& v : values) step.args.push_back(std::move(v));
    return step;
}

// The string is built from the packet's range and not from a C string, so zero bytes inside the
// packet are kept.
SStep Send(const Bytes& packet) {
    return {SStepOp::kSend, {std::string(packet.begin(), packet.end())}};
}

}  // namespace

Bytes AucSearchPacket(int16_t page) {
    // Four bytes are written, the page at offset 2; the other 96 stay zero.
    Bytes p(kAucSearchLen, 0);
    SByteWriter(p.data(), p.size()).U8(kFamilyAuction).U8(0).I16(page);
    return p;
}

Bytes AucSellPacket(uint32_t item, int32_t start, uint32_t buyout, int32_t hours) {
    // The fields fill the buffer exactly: 1 + 1 + 4 * 4 = 18 bytes.
    Bytes p(kAucSellLen);
    SByteWriter(p.data(), p.size()).U8(kFamilyAuction).U8(1).U32(item).I32(start).U32(buyout).I32(hours);
    return p;
}

// Serves both "buy" (sub 2) and "bid" (sub 3), whose packets have the same layout.
Bytes AucPairPacket(uint8_t sub, uint32_t a, uint32_t b) {
    Bytes p(kAucPairLen);
    SByteWriter(p.data(), p.size()).U8(kFamilyAuction).U8(sub).U32(a).U32(b);
    return p;
}

Bytes AucCancelPacket(uint32_t sale) {
    Bytes p(kAucCancelLen);
    SByteWriter(p.data(), p.size()).U8(kFamilyAuction).U8(4).U32(sale);
    return p;
}

Bytes AucRequirePacket(const int32_t tpl[4], int32_t price, uint8_t count, int32_t hours) {
    Bytes p(kAucRequireLen, 0);
    SByteWriter w(p.data(), p.size());
    w.U8(kFamilyAuction).U8(6);
    for (int i = 0; i < 4; ++i) w.I32(tpl[i]);
    // The template ends at offset 18. After the 3 skipped bytes the price is at 21, the count at
    // 25 and the hours at 26, which leaves the last 8 of the 38 bytes zero.
    w.Skip(3).I32(price).U8(count).I32(hours);
    return p;
}

bool IsWeddingStep(const std::string& word) {
    return word == "wed" || word == "house" || word == "gmq" || word == "auc";
}

bool ParseWeddingStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                      std::string& error) {
    // n counts the sub-command as well, so need(2) means one value after it. On failure it also
    // sets error, which the end of the function relies on.
    const auto need = [&](size_t n) {
        if (args.size() >= n) return true;
        error = "too few arguments: " + word + (args.empty() ? "" : " " + args[0]);
        return false;
    };
    if (!need(1)) return false;
    const std::string& sub = args[0];
    // Falls back to sub just to give the reference something to bind to; a1 is a real argument
    // only once need(2) or more has passed.
    const std::string& a1 = args.size() > 1 ? args[1] : sub;
    if (word == "wed") {
        // The comma operator stores the step first and then returns true; the forms below do the
        // same.
        if (sub == "engage") return step = Call("ReqEngage"), true;
        if (sub == "accept" && need(2)) return step = Call("ReqAcceptMarrage", {a1}), true;
        if (sub == "type" && need(2)) return step = Call("RspSwitchWedType", {a1}), true;
        if (sub == "close") return step = Call("ReqCloseWedding"), true;
        if (sub == "start" && need(2)) return step = Call("ReqStartWedding", {a1}), true;
        if (sub == "divorce") return step = Call("ReqDivorce"), true;
        if (sub == "keep") return step = Call("ReqCancelDivorce"), true;
        if (sub == "gift" && need(2)) {
            if (a1 == "clear") return step = Call("ClearWedGift"), true;
            if ((a1 == "push" || a1 == "pop") && need(3))
                return step = Call(a1 == "push" ? "PushWedGift" : "PopWedGift", {args[2]}), true;
            // Four words are the least here: "gift", "send", the money and one word of text. All
            // words from index 3 on join the text.
            if (a1 == "send" && need(4)) return step = Call("RspSendGift", {args[2], Text(args, 3)}), true;
        }
    } else if (word == "house") {
        if (sub == "up" && need(2)) return step = Call("ReqHouseLvUp", {a1}), true;
        if (sub == "clearcd") return step = Call("ReqClearHouseCD"), true;
        if (sub == "name" && need(2)) return step = Call("ReqChgHouseName", {Text(args, 1)}), true;
        if (sub == "sign" && need(2)) return step = Call("ReqChgHouseSign", {Text(args, 1)}), true;
    } else if (word == "gmq") {
        if (sub == "ask" && need(3)) return step = Call("ReqCmtQue", {a1, Text(args, 2)}), true;
        if (sub == "page" && need(2)) return step = Call("ReqGetQue", {a1}), true;
        if (sub == "rate" && need(3)) return step = Call("ReqAssess", {a1, args[2]}), true;
    } else if (word == "auc") {
        if (sub == "search" && need(2)) return step = Send(AucSearchPacket(int16_t(Number(a1)))), true;
        if (sub == "sell" && need(5))
            return step = Send(AucSellPacket(Number(a1), int32_t(Number(args[2])), Number(args[3]),
                                             int32_t(Number(args[4])))),
                   true;
        if ((sub == "buy" || sub == "bid") && need(3))
            return step = Send(AucPairPacket(sub == "buy" ? 2 : 3, Number(a1), Number(args[2]))), true;
        if (sub == "cancel" && need(2)) return step = Send(AucCancelPacket(Number(a1))), true;
        // The sub-command and seven numbers: four for the template, then price, count and hours.
        if (sub == "require" && need(8)) {
            const int32_t tpl[4] = {int32_t(Number(a1)), int32_t(Number(args[2])), int32_t(Number(args[3])),
                                    int32_t(Number(args[4]))};
            return step = Send(AucRequirePacket(tpl, int32_t(Number(args[5])), uint8_t(Number(args[6])),
                                                int32_t(Number(args[7])))),
                   true;
        }
    }
    // A known form with too few words has already set error through need, and that message is
    // kept: "auc buy 5" reports too few arguments, not an unknown step. The caller must therefore
    // pass error in empty.
    if (error.empty()) error = "unknown step: " + word + " " + sub;
    return false;
}

const char* WeddingStepHelp() {
    return "  wed engage | wed accept 0|1 | wed type N | wed close | wed start N  the engagement and the wedding\n"
           "  wed gift push|pop ID | wed gift clear | wed gift send MONEY TEXT  a guest's wedding gift\n"
           "  wed divorce | wed keep             ask for the divorce, or take the request back\n"
           "  house up KIND | house clearcd | house name TEXT | house sign TEXT  the house\n"
           "  gmq ask TYPE TEXT | gmq page N | gmq rate ID ASSESSMENT  questions to the game masters\n"
           "  auc search PAGE | auc sell ITEM START BUYOUT HOURS | auc buy|bid SALE PRICE | auc cancel SALE\n"
           "  auc require GENRE DETAIL PARTICULAR LEVEL PRICE COUNT HOURS  post a require\n";
}

}  // namespace bot
