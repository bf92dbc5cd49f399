/*
 * Turns the bodies of three daily activity messages into one line of text, reading fields at fixed
 * offsets. DescribeActivityMsg picks the reader by message code; Bowl and Rank then branch on the
 * kind byte at offset 1, while the sign-in month goes through ReadSigninMonth, which other code
 * can call for the plain values. Row loops stop at the announced count or at the end of the body,
 * whichever comes first, so a short body gives a shorter list.
 */
#include "tools/bot/zor_botactivity.h"

#include <cstdio>

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

// The length is an 8-byte head and 31 four-byte times: 8 + 4 * 31 = 132.
constexpr size_t kSigninLen = 132;
constexpr size_t kSigninEntries = 31;
constexpr size_t kNameField = 17;
constexpr size_t kSvrNameField = 33;
// A purchase row is a 4-byte number, the 17-byte name, the 33-byte server name and another 4-byte
// number: 4 + 17 + 33 + 4 = 58.
constexpr size_t kCostRecord = 58;

// The buffer starts zeroed and a field is cut to its 64 bytes; the two widths used here, 17 and
// 33, fit.
std::string Name(SByteReader& r, size_t at, size_t field) {
    char text[64] = {};
    r.Seek(at).Text(text, field < sizeof text ? field : sizeof text);
    return text;
}

std::string Bowl(const Bytes& body) {
    SByteReader r(body.data(), body.size());
    const uint8_t kind = r.At<uint8_t>(1);
    const uint32_t n = r.At<uint32_t>(2);
    std::string text;
    if (kind == 3) {
        text = "bowl history, fed by:";
        // A row is a 17-byte name and a 4-byte number, 21 bytes from offset 6 on. The second
        // condition wants the whole row present: a 48-byte body yields two rows even if n says 5.
        for (uint32_t i = 0; i < n && 6 + 21 * (i + 1) <= body.size(); ++i)
            text += " " + Name(r, 6 + 21 * i, kNameField) + "@" + std::to_string(r.At<uint32_t>(6 + 21 * i + 17));
        return text;
    }
    if (kind == 4) {
        text = "bowls fed today:";
        for (uint32_t i = 0; i < n && 6 + 17 * (i + 1) <= body.size(); ++i) text += " " + Name(r, 6 + 17 * i, kNameField);
        return text;
    }
    return "bowl message " + std::to_string(kind);
}

// The count is one byte here, not four as in Bowl, and the rows start at a different offset for
// each kind: 11 for kind 5, 3 for kind 6 and 7 for kind 7.
std::string Rank(const Bytes& body) {
    SByteReader r(body.data(), body.size());
    const uint8_t kind = r.At<uint8_t>(1);
    const uint32_t n = r.At<uint8_t>(2);
    std::string text;
    char line[96];
    if (kind == 5) {
        std::snprintf(line, sizeof line, "recharge rank %u (amount %u); top:", r.At<uint32_t>(3), r.At<uint32_t>(7));
        text = line;
        for (uint32_t i = 0; i < n && 11 + 8 * (i + 1) <= body.size(); ++i)
            text += " " + std::to_string(r.At<uint32_t>(11 + 8 * i)) + ":" + std::to_string(r.At<uint32_t>(15 + 8 * i));
        return text;
    }
    if (kind == 6) {
        text = "recharge rewards:";
        for (uint32_t i = 0; i < n && 3 + 12 * (i + 1) <= body.size(); ++i) {
            std::snprintf(line, sizeof line, " rank %u at %u rebate %d", r.At<uint32_t>(3 + 12 * i),
                          r.At<uint32_t>(7 + 12 * i), r.At<int32_t>(11 + 12 * i));
            text += line;
        }
        return text;
    }
    if (kind == 7) {
        text = "purchase ranking, own " + std::to_string(r.At<uint32_t>(3)) + ":";
        for (uint32_t i = 0; i < n && 7 + kCostRecord * (i + 1) <= body.size(); ++i) {
            const size_t at = 7 + kCostRecord * i;
            text += " " + Name(r, at + 4, kNameField) + "(" + Name(r, at + 21, kSvrNameField) + ") " +
                    std::to_string(r.At<uint32_t>(at)) + "/" + std::to_string(r.At<uint32_t>(at + 54));
        }
        return text;
    }
    return "recharge message " + std::to_string(kind);
}

}  // namespace

// The exact length check comes before any read, so the last entry, at 8 + 4 * 30 = 128, still lies
// inside the body. On false, out is left untouched.
bool ReadSigninMonth(const SServerMsg& msg, SSigninMonth& out) {
    if (msg.code != kMsgSignin || msg.body.size() != kSigninLen) return false;
    SByteReader r(msg.body.data(), msg.body.size());
    out.month = r.At<uint32_t>(2);
    out.refresh = r.At<uint8_t>(6);
    out.reward = r.At<uint8_t>(7);
    out.times.clear();
    // Zero entries are skipped, so the size of times is the number of days that
    // DescribeActivityMsg reports.
    for (size_t i = 0; i < kSigninEntries; ++i)
        if (const uint32_t t = r.At<uint32_t>(8 + 4 * i); t != 0) out.times.push_back(t);
    return true;
}

std::string DescribeActivityMsg(const SServerMsg& msg) {
    if (msg.code == kMsgTreasureBowl) return Bowl(msg.body);
    if (msg.code == kMsgRechargeRank) return Rank(msg.body);
    SSigninMonth month;
    // A message with the sign-in code but another length still gets a general text; other codes
    // give an empty string.
    if (!ReadSigninMonth(msg, month)) return msg.code == kMsgSignin ? "sign-in message" : "";
    std::string text = "sign-in month " + std::to_string(month.month) + ": " + std::to_string(month.times.size()) +
                       " days" + (month.refresh != 0 ? ", refreshed" : "") + (month.reward != 0 ? ", rewarded" : "");
    return text;
}

}  // namespace bot
