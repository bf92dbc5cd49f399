/*
 * Checks conversion between a named character set and UTF-8 in both directions. Two helpers run
 * one conversion into a marked buffer and hand back its return value and text together, so that
 * the tables can compare both. Success gives the byte length without the terminator; failure gives
 * -1 and an empty text.
 */
#include "runtime/zor_charset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Result {
    int len;
    std::string text;
};

Result ToUtf8(const std::string& in, const char* set, int dstLen = 64) {
    char out[64];
    // The '#' fill shows whether the converter wrote its own terminator: an untouched buffer could
    // not read back as an empty text.
    memset(out, '#', sizeof(out));
    int len = SAnsiToUtf8(in.data(), static_cast<int>(in.size()), out, dstLen, set);
    return {len, out};
}

Result FromUtf8(const std::string& in, const char* set, int dstLen = 64) {
    char out[64];
    memset(out, '#', sizeof(out));
    int len = SUtf8ToAnsi(in.data(), static_cast<int>(in.size()), out, dstLen, set);
    return {len, out};
}

const std::string kNiHaoGbk = "\xC4\xE3\xBA\xC3";
const std::string kNiHaoUtf8 = "\xE4\xBD\xA0\xE5\xA5\xBD";

}  // namespace

TEST(Charset, ConvertsBothWays) {
    struct Case {
        std::string ansi;
        const char* set;
        std::string utf8;
    } cases[] = {
        {kNiHaoGbk + "ab", "GBK", kNiHaoUtf8 + "ab"},
        {"caf\xE9", "ISO-8859-1", "caf\xC3\xA9"},
        {"plain", "ASCII", "plain"},
        {"", "GBK", ""},
    };
    for (const Case& c : cases) {
        Result u = ToUtf8(c.ansi, c.set);
        EXPECT_EQ(u.len, static_cast<int>(c.utf8.size())) << c.set;
        EXPECT_EQ(u.text, c.utf8) << c.set;
        Result a = FromUtf8(c.utf8, c.set);
        EXPECT_EQ(a.len, static_cast<int>(c.ansi.size())) << c.set;
        EXPECT_EQ(a.text, c.ansi) << c.set;
    }
}

TEST(Charset, FailuresLeaveAnEmptyText) {
    struct Case {
        const char* what;
        Result got;
    } cases[] = {
        {"invalid GBK trail byte", ToUtf8("a\x81\x20", "GBK")},
        {"GBK lead byte cut off", ToUtf8("a\xC4", "GBK")},
        {"invalid UTF-8", FromUtf8("a\xFF", "GBK")},
        {"not representable", FromUtf8(kNiHaoUtf8, "ISO-8859-1")},
        {"unknown set", ToUtf8("abc", "no-such-charset")},
        {"no room for the terminator", ToUtf8(kNiHaoGbk, "GBK", 6)},
        {"no room at all", FromUtf8("abc", "GBK", 2)},
    };
    // In the rows that begin with a good 'a', the text must still be empty, so a failure also
    // discards what was converted before it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.len, -1) << c.what;
        EXPECT_EQ(c.got.text, "") << c.what;
    }
    EXPECT_EQ(ToUtf8(kNiHaoGbk, "GBK", 7).text, kNiHaoUtf8);  // exactly fits with its terminator
    // Called directly because the helper takes a std::string, which cannot carry a null pointer or
    // a negative length, and reads the buffer back, which zero capacity leaves without a
    // terminator.
    char out[4];
    EXPECT_EQ(SAnsiToUtf8(nullptr, 3, out, sizeof(out), "GBK"), -1);
    EXPECT_EQ(SAnsiToUtf8("abc", -1, out, sizeof(out), "GBK"), -1);
    EXPECT_EQ(SAnsiToUtf8("abc", 3, out, 0, "GBK"), -1);
    EXPECT_EQ(SAnsiToUtf8("abc", 3, out, sizeof(out), nullptr), -1);
}
