/*
 * Pins down the regular expression class: which patterns it refuses and with what message, where
 * it matches, what groups and replacements return, and how copies and counted references behave. A
 * pattern is compiled by the constructor, Match then records positions, and the Sub calls, the
 * index operator and GetReplaceString read those positions, so they depend on the latest Match.
 * Errors are kept as a string in the object, not thrown. The last tests feed it costly and random
 * patterns to show that matching ends.
 */
#include "runtime/zor_tinyregexp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr unsigned kCaseSensitive = 0;
constexpr unsigned kIgnoreCase = 1;

TEST(TinyRegexp, CompileErrors) {
    struct Case {
        const char* pattern;
        const char* message;
    } cases[] = {
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "too many ()"},
        {"a**", "nested *?+"},
        {"a+?", "nested *?+"},
        {"*a", "?+* follows nothing"},
        {"a|+", "?+* follows nothing"},
        {"(a*)*", "*+ operand could be empty"},
        {"(a|)+", "*+ operand could be empty"},
        {"^*", "*+ operand could be empty"},
        {"[z-a]", "invalid [] range"},
        {"[abc", "unmatched []"},
        {"a)", "unmatched ()"},
        {"(ab", "unterminated ()"},
        {"ab\\", "trailing \\"},
    };
    for (const Case& c : cases) {
        STinyRegexp r(c.pattern, 0);
        // A pattern that fails to compile still gives an object, one that matches nothing and
        // keeps its message, whereas the factory returns null.
        EXPECT_EQ(r.CompiledOK(), 0u) << c.pattern;
        EXPECT_EQ(r.GetErrorString(), c.message) << c.pattern;
        EXPECT_EQ(r.Match("abc"), 0) << c.pattern;
        EXPECT_EQ(SCreateTinyRegexp(c.pattern, 1), nullptr) << c.pattern;
    }
    EXPECT_EQ(STinyRegexp(nullptr, 0).GetErrorString(), "SNULL argument to regcomp");
    // Nine groups are fine; "(a?)*" is not, but "(a)?" and "(a*)?" are.
    for (const char* ok : {"(a)(b)(c)(d)(e)(f)(g)(h)(i)", "(a)?", "(a*)?", "a|", "[]a]", "[-a]", "[a-]"}) {
        // A bracket directly after the opening one, and a dash at either end of a set, are
        // ordinary characters.
        EXPECT_EQ(STinyRegexp(ok, 0).CompiledOK(), 1u) << ok;
    }
}

TEST(TinyRegexp, ProgramSizeLimit) {
    // Each "ab" costs a 3-byte node plus 3 operand bytes under its own branch.
    std::string big;
    // At 6 bytes each, 4000 alternatives take 24000 bytes before their branch nodes are counted.
    for (int i = 0; i < 4000; ++i) big += i ? "|ab" : "ab";
    STinyRegexp r(big.c_str(), 0);
    EXPECT_EQ(r.CompiledOK(), 0u);
    EXPECT_EQ(r.GetErrorString(), "STinyRegexpImp too big");
    // Keeps 6000 characters: 2000 times "ab" with bars between them and one bar at the end, which
    // adds an empty alternative and is allowed.
    big.resize(4000 * 3 / 2);
    EXPECT_EQ(STinyRegexp(big.c_str(), 0).CompiledOK(), 1u);
}

struct MatchCase {
    const char* pattern;
    unsigned ignoreCase;
    const char* text;
    int matched;
    // Byte offset into the text, or -1 with a length of 0 when nothing matched.
    int start;   // of the whole match
    int length;  // of the whole match
};

TEST(TinyRegexp, Matches) {
    // The leftmost match wins, and at one position alternatives are tried in order with
    // backtracking. For "(a|ab)(c|bcd)(d*)" on "abcd", the first group takes "a", "c" fails
    // against "b", "bcd" fits, and "d*" is left empty, 4 characters in all. A backslash makes the
    // next letter literal, so "\\n" finds the letter n at offset 2 and not the newline.
    const MatchCase cases[] = {
        {"a|b|c", 0, "xxc", 1, 2, 1},
        {"ab*", 0, "a", 1, 0, 1},
        {"ab*", 0, "ab", 1, 0, 2},
        {"ab*", 0, "abbb", 1, 0, 4},
        {"ab*", 0, "xabbby", 1, 1, 4},
        {"ab+", 0, "xa ab", 1, 3, 2},
        {"colou?r", 0, "my color", 1, 3, 5},
        {"colou?r", 0, "my colour", 1, 3, 6},
        {"^abc", 0, "abcd", 1, 0, 3},
        {"^abc", 0, "xabc", 0, -1, 0},
        {"abc$", 0, "xabc", 1, 1, 3},
        {"abc$", 0, "abcd", 0, -1, 0},
        {"a^b", 0, "a^b", 0, -1, 0},  // "^" is the subject start wherever it stands
        {"\\<cat\\>", 0, "cat", 1, 0, 3},
        {"\\<cat\\>", 0, "the cat ran", 1, 4, 3},
        {"\\<cat\\>", 0, "concat", 0, -1, 0},
        {"\\<cat\\>", 0, "cats", 0, -1, 0},
        {"hello", 1, "say HeLLo", 1, 4, 5},
        {"hello", 0, "say HeLLo", 0, -1, 0},
        {"h[a-c]t", 1, "HAT hbt", 1, 4, 3},  // letters inside brackets keep their case
        {"\\w", 1, "W", 1, 0, 1},            // an escaped letter stays that letter, either case
        {"a\\.b", 0, "axb a.b", 1, 4, 3},
        {"\\n", 0, "\n n", 1, 2, 1},
        {"[^0-9]+", 0, "123abc4", 1, 3, 3},
        {"[]x]", 0, "a]", 1, 1, 1},
        {"x.z", 0, "x\nz", 1, 0, 3},
        {"(ab|cd)+e", 0, "abcdcde", 1, 0, 7},
        {"(a|ab)(c|bcd)(d*)", 0, "abcd", 1, 0, 4},
        {"a.*b", 0, "xaxxbxxbx", 1, 1, 7},  // most repetitions first
        {"a|", 0, "zzz", 1, 0, 0},          // an empty alternative matches the empty string
        {"$", 0, "ab", 1, 2, 0},            // tried up to and including the terminator
        {"x*", 0, "", 1, 0, 0},
        {"[xy]z", 0, "axbyz", 1, 3, 2},
        {"[xy]$", 0, "xya", 0, -1, 0},
        {"[\x80-\xff]", 0, "ab\xb0", 1, 2, 1},  // ranges compare signed bytes
    };
    for (const MatchCase& c : cases) {
        STinyRegexp r(c.pattern, c.ignoreCase);
        ASSERT_EQ(r.CompiledOK(), 1u) << c.pattern << ": " << r.GetErrorString();
        EXPECT_EQ(r.Match(c.text), c.matched) << c.pattern << " on " << c.text;
        EXPECT_EQ(r.SubStart(0), c.start) << c.pattern << " on " << c.text;
        EXPECT_EQ(r.SubLength(0), c.length) << c.pattern << " on " << c.text;
    }
}

TEST(TinyRegexp, Groups) {
    STinyRegexp r("(a)(b)?", 0);
    ASSERT_EQ(r.Match("a"), 1);
    // The second group took no part, so the result is 1 although the pattern has two groups. Such
    // a group has start -1, length 0 and empty text.
    EXPECT_EQ(r.SubStrings(), 1);
    EXPECT_EQ(r.SubLength(2), 0);
    EXPECT_EQ(r.SubStart(2), -1);
    EXPECT_EQ(r[2], "");

    STinyRegexp g("(a+)(b+)", 0);
    EXPECT_EQ(g.SubStrings(), -1);
    ASSERT_EQ(g.Match("xaabbby"), 1);
    EXPECT_EQ(g.SubStrings(), 2);
    EXPECT_EQ(g[0], "aabbb");
    EXPECT_EQ(g[1], "aa");
    EXPECT_EQ(g[2], "bbb");
    EXPECT_EQ(g.SubStart(2), 3);
    EXPECT_EQ(g.SubLength(42), 0);  // taken as group 9, unset
    EXPECT_EQ(g.Match("zzz"), 0);
    // A failed match drops the positions of the earlier one, giving the same -1 as before any
    // match.
    EXPECT_EQ(g.SubStrings(), -1);

    // The last iteration of a repeated group wins.
    STinyRegexp rep("(ab|cd)+", 0);
    ASSERT_EQ(rep.Match("abcdab!"), 1);
    EXPECT_EQ(rep[1], "ab");
    // The group matched at 0, 2 and 4, and the last pass is the one kept.
    EXPECT_EQ(rep.SubStart(1), 4);

    STinyRegexp none;
    EXPECT_EQ(none.CompiledOK(), 0u);
    EXPECT_EQ(none.SubStrings(), -1);
    EXPECT_EQ(none.SubStart(0), -1);
    EXPECT_EQ(none.GetErrorString(), "SNULL STinyRegexpImp");
    // Cleared so that the final check shows later calls on an object without a program setting the
    // message again. The length here is -1, unlike the 0 of an unset group.
    none.ClearErrorString();
    EXPECT_EQ(none.SubLength(0), -1);
    EXPECT_EQ(none[0], "");
    EXPECT_EQ(none.GetReplaceString("&"), "");
    EXPECT_EQ(none.Match("a"), 0);
    EXPECT_EQ(none.GetErrorString(), "SNULL STinyRegexpImp");
}

TEST(TinyRegexp, Replacements) {
    STinyRegexp r("(a+)(b+)", 0);
    ASSERT_EQ(r.Match("xaabbby"), 1);
    // "&" and "\\0" stand for the whole match and "\\1" to "\\9" for groups, with nothing inserted
    // for a group that is unset or absent. A backslash makes "&" or another backslash literal;
    // before any other character, or at the end, it stays in the output.
    struct Case {
        const char* source;
        const char* want;
    } cases[] = {
        {"[&] [\\2] [\\1]", "[aabbb] [bbb] [aa]"},
        {"\\0|\\3|\\9", "aabbb||"},
        {"a\\\\b", "a\\b"},
        {"\\&x", "&x"},
        {"\\q\\", "\\q\\"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(r.GetReplaceString(c.source), c.want) << c.source;
    EXPECT_EQ(r.GetReplaceString(nullptr), "");
    EXPECT_EQ(r.GetErrorString(), "SNULL parm to regsub");
    EXPECT_EQ(r.Match(nullptr), 0);
    EXPECT_EQ(r.GetErrorString(), "SNULL argument to regexec");
}

TEST(TinyRegexp, CopiesShareUntilTheyMatch) {
    STinyRegexp a("(b+)", 0);
    ASSERT_EQ(a.Match("abbc"), 1);
    STinyRegexp b(a);
    EXPECT_EQ(b.CompiledOK(), 1u);
    ASSERT_EQ(b.Match("xbbbbx"), 1);
    EXPECT_EQ(b[1], "bbbb");
    EXPECT_EQ(a[1], "bb");  // the original kept its own positions
    // The other direction: a new match on the original must not disturb the copy's positions.
    ASSERT_EQ(a.Match("b"), 1);
    EXPECT_EQ(b[1], "bbbb");

    STinyRegexp c("z", 0);
    c = a;
    c = c;
    // The old pattern "z" would match here, so a 0 proves that the assignment replaced it and that
    // assigning c to itself kept the program.
    EXPECT_EQ(c.Match("zz"), 0);
    EXPECT_EQ(c.Match("zbz"), 1);
    {
        STinyRegexp d(c);  // destroyed while shared
    }
    // Still the result of a's own last match, after c matched other text and d was destroyed.
    EXPECT_EQ(a[1], "b");
}

TEST(TinyRegexp, CreatedObjectsCountReferences) {
    ITinyRegexp* r = SCreateTinyRegexp("BAD", 0);
    ASSERT_NE(r, nullptr);
    // The factory's flag runs opposite to the constructor's second argument: here 0 ignores case
    // and 1 respects it.
    EXPECT_EQ(r->Match("a bad word"), 1);  // flags 0: either case
    EXPECT_EQ(r->GetRef(), 1u);
    EXPECT_EQ(r->AddRef(), 2u);
    EXPECT_EQ(r->Release(), 1u);
    // The count starts at 1 for the creator, and Release returns what is left, so 0 is the last
    // use of r.
    EXPECT_EQ(r->Release(), 0u);
    ITinyRegexp* s = SCreateTinyRegexp("BAD", 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Match("a bad word"), 0);
    s->Release();
}

TEST(TinyRegexp, PathologicalPatternsStopInTime) {
    const std::string as(5000, 'a');
    const std::string longText = as + "!";
    struct Case {
        const char* pattern;
        std::string text;
        // A 0 can also mean that the matcher gave up: "(a)*!" does fit its text, but one level of
        // recursion per "a" goes too deep for 5000 of them. In the first two rows the text holds a
        // "b" ahead of the a's, so the letter's presence alone cannot rule out a match, and 40 a's
        // split into runs in 2^39 ways.
        int matched;
    } cases[] = {
        {"(a+)+b", "b" + std::string(40, 'a'), 0},  // exponential backtracking
        {"(a|a)+b", "b" + std::string(40, 'a'), 0},
        {"(a|aa)+$", std::string(60, 'a') + "!", 0},
        {"((a+)+)+c", longText, 0},
        {"(ab)*c", std::string(20000, 'a') + "bc", 1},  // a simple pattern on a long text still matches
        {"(a)*!", longText, 0},                         // recursion deeper than allowed gives up
        {"a*!", longText, 1},                           // a simple repeat needs no recursion
    };
    for (const Case& c : cases) {
        STinyRegexp r(c.pattern, 0);
        ASSERT_EQ(r.CompiledOK(), 1u) << c.pattern;
        EXPECT_EQ(r.Match(c.text.c_str()), c.matched) << c.pattern;
    }
    STinyRegexp r("(a+)+b", 0);
    r.Match(("b" + std::string(40, 'a')).c_str());
    // The message is what tells giving up from an ordinary failure to match, as Match returns 0
    // for both.
    EXPECT_EQ(r.GetErrorString(), "expression too complex for this text");
}

TEST(TinyRegexp, RandomPatternsNeverBreak) {
    // Any pattern either compiles or reports an error, and matching any text ends cleanly.
    const char alphabet[] = "ab()|*+?[]^$.\\-<>";
    // A fixed seed makes each run try the same patterns, so a failure can be repeated.
    uint32_t seed = 7;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest 8 are dropped
        // before the remainder is taken.
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string pattern, text;
        // Lengths run from 0 to 13, so empty patterns occur too; the - 1 keeps the terminator out
        // of the alphabet.
        for (uint32_t n = next(14); n > 0; --n) pattern += alphabet[next(sizeof(alphabet) - 1)];
        for (uint32_t n = next(40); n > 0; --n) text += "ab-<.\n"[next(6)];
        STinyRegexp r(pattern.c_str(), next(2));
        if (!r.CompiledOK()) {
            EXPECT_FALSE(r.GetErrorString().empty()) << pattern;
            continue;
        }
        if (r.Match(text.c_str())) {
            ASSERT_GE(r.SubStrings(), 0) << pattern;
            // The end of a match may touch the end of the text but not pass it.
            ASSERT_LE(r.SubStart(0) + r.SubLength(0), static_cast<int>(text.size())) << pattern;
            r.GetReplaceString("&\\1\\9");
        }
    }
}

}  // namespace
