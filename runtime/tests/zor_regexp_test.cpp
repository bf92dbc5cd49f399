/*
 * Exercises the regular expression wrapper through its three entrances: the counted object from
 * SCreateRegexp, a plain SRegexp, and the free functions that take a pattern with each call.
 * Tables of patterns and texts check matching, groups, splitting and replacing. Further tests feed
 * it patterns that don't compile or that fail during matching, and expect a result of 0 with the
 * outputs untouched. The last ones replace the pattern of a live object, count its references and
 * share it between threads.
 */
#include "runtime/zor_regexp.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
// Boost.Regex hands its matcher's state blocks between threads through a cache inside the
// compiled library, which the thread sanitizer does not see: the reuse of a block by the
// next thread reads as a race in the matcher's inlined code.
extern "C" const char* __tsan_default_suppressions() {
    // The sanitizer's runtime calls this function for its default settings; the entry silences
    // race reports whose stack has a function name containing this text.
    return "race:boost::re_detail_\n";
}
#endif

namespace {

using Texts = std::vector<std::string>;

constexpr unsigned kIgnoreCase = 0;
constexpr unsigned kCaseSensitive = 1;

// Patterns that Boost rejects.
const char* const kBadPatterns[] = {"(", "a)", "[a", "a{2,1}", "*a", "a\\", "(?<n>a"};

// Forty x's send this pattern into a backtracking explosion that the library stops with an error.
const char* const kRunaway = "(x+x+)+y";
// There is no y in the text, so the match must fail, but first the matcher tries the many ways of
// dividing the x's between the two x+ parts.
const std::string kRunawayText(40, 'x');

TEST(Regexp, MatchAndSearch) {
    // Match must cover the whole text while Search accepts a part of it: "b" in "abc" gives 0 and
    // 1. The runaway case expects 0 for both, so an error during matching looks like no match.
    const struct {
        const char* pattern;
        unsigned flags;
        const char* text;
        int match;
        int search;
    } cases[] = {
        {"abc", kIgnoreCase, "ABC", 1, 1},
        {"abc", kCaseSensitive, "ABC", 0, 0},
        {"b", kCaseSensitive, "b", 1, 1},
        {"b", kCaseSensitive, "abc", 0, 1},
        {"^b", kCaseSensitive, "abc", 0, 0},
        {"a(b)?c", kCaseSensitive, "ac", 1, 1},
        {"\\d+(\\.\\d+)?", kCaseSensitive, "3.14", 1, 1},
        {"\\d+", kCaseSensitive, "pi is 3", 0, 1},
        {"", kCaseSensitive, "", 1, 1},
        {kRunaway, kCaseSensitive, kRunawayText.c_str(), 0, 0},
    };
    for (const auto& c : cases) {
        IRegexp* r = SCreateRegexp(c.pattern, c.flags);
        ASSERT_NE(r, nullptr) << c.pattern;
        EXPECT_EQ(r->Match(c.text), c.match) << c.pattern << " / " << c.text;
        EXPECT_EQ(r->Search(c.text), c.search) << c.pattern << " / " << c.text;
        Texts groups;
        EXPECT_EQ(r->Match(c.text, groups), c.match) << c.pattern << " / " << c.text;
        EXPECT_EQ(r->Search(c.text, groups), c.search) << c.pattern << " / " << c.text;
        EXPECT_EQ(r->Match(nullptr), 0);
        EXPECT_EQ(r->Search(nullptr), 0);
        // These free functions are called without flags and are compared with the case-sensitive
        // rows alone.
        if (c.flags == kCaseSensitive) {
            EXPECT_EQ(SRegexpMatch(c.pattern, c.text), c.match) << c.pattern;
            EXPECT_EQ(SRegexpSearch(c.pattern, c.text), c.search) << c.pattern;
        }
        r->Release();
    }
}

TEST(Regexp, GroupsAreAppended) {
    // The whole match comes first, then one entry per group. A group that took no part still adds
    // an empty string, so positions hold: "(x)|(y)" on "y" gives "y", "", "y".
    const struct {
        const char* pattern;
        const char* text;
        bool whole;
        Texts groups;
    } cases[] = {
        {"a(b)?c", "ac", true, {"ac", ""}},
        {"(\\w+)@(\\w+)", "me@home", true, {"me@home", "me", "home"}},
        {"(\\d+)-(\\d+)", "tel 12-34 end", false, {"12-34", "12", "34"}},
        {"(x)|(y)", "y", false, {"y", "", "y"}},
    };
    for (const auto& c : cases) {
        Texts groups{"kept"};
        int found =
            c.whole ? SRegexpMatch(c.pattern, c.text, groups) : SRegexpSearch(c.pattern, c.text, groups);
        EXPECT_EQ(found, 1) << c.pattern;
        Texts want{"kept"};
        want.insert(want.end(), c.groups.begin(), c.groups.end());
        EXPECT_EQ(groups, want) << c.pattern;
    }
    // Search would find "(b)" inside "abc", but Match needs the whole text, and a failed call
    // appends nothing.
    Texts groups;
    EXPECT_EQ(SRegexpMatch("(b)", "abc", groups), 0);
    EXPECT_TRUE(groups.empty());
}

TEST(Regexp, SplitAndReplace) {
    const struct {
        const char* pattern;
        std::string text;
        Texts pieces;
    } splits[] = {
        {",\\s*", "a, b,c", {"a", "b", "c"}},
        {"(\\w+)=(\\w+);?", "k1=v1;k2=v2", {"k1", "v1", "k2", "v2"}},  // groups stand for the pieces
        {"-", "whole", {"whole"}},
    };
    for (const auto& c : splits) {
        // Split consumes its text and leaves it empty, so it works on a copy of the table's
        // string.
        std::string text = c.text;
        Texts pieces;
        EXPECT_EQ(SRegexpSplit(c.pattern, text, pieces), 1) << c.pattern;
        EXPECT_EQ(pieces, c.pieces) << c.pattern;
        EXPECT_EQ(text, "") << c.pattern;
    }

    const struct {
        const char* pattern;
        const char* text;
        const char* format;
        const char* out;
    } replaces[] = {
        {"a", "banana", "x", "bxnxnx"},
        {"(\\w+)@(\\w+)", "me@home, you@work", "$2:$1", "home:me, work:you"},
        {"z", "banana", "x", "banana"},
    };
    for (const auto& c : replaces) {
        // The old content shows that the result replaces the string instead of being appended. A
        // pattern that is not found still returns 1 and yields the text unchanged.
        std::string out = "old";
        EXPECT_EQ(SRegexpReplace(c.pattern, c.text, c.format, out), 1) << c.pattern;
        EXPECT_EQ(out, c.out) << c.pattern;
    }
}

TEST(Regexp, BadPatternsFailWithoutThrowing) {
    for (const char* bad : kBadPatterns) {
        EXPECT_EQ(SCreateRegexp(bad, kCaseSensitive), nullptr) << bad;
        // Unlike the factory, which returns null, the constructor leaves an object that reports
        // the failure through CompiledOK and answers later calls with 0.
        SRegexp r(bad, kIgnoreCase);
        EXPECT_EQ(r.CompiledOK(), 0) << bad;
        Texts groups{"kept"};
        EXPECT_EQ(r.Match("a"), 0) << bad;
        EXPECT_EQ(r.Search("a", groups), 0) << bad;
        EXPECT_EQ(SRegexpMatch(bad, "a"), 0) << bad;
        EXPECT_EQ(SRegexpSearch(bad, "a", groups), 0) << bad;
        std::string text = "a,b";
        EXPECT_EQ(SRegexpSplit(bad, text, groups), 0) << bad;
        EXPECT_EQ(text, "a,b") << bad;
        std::string out = "old";
        EXPECT_EQ(SRegexpReplace(bad, "a", "x", out), 0) << bad;
        EXPECT_EQ(out, "old") << bad;
        // The same vector went through the failed Search, SRegexpSearch and SRegexpSplit calls, so
        // one check covers all three.
        EXPECT_EQ(groups, Texts{"kept"}) << bad;
    }
    EXPECT_EQ(SCreateRegexp(nullptr, kCaseSensitive), nullptr);
}

TEST(Regexp, ErrorsWhileMatchingLeaveTheOutputs) {
    // This pattern compiles; the failure comes later, while Split and Replace are matching.
    IRegexp* r = SCreateRegexp(kRunaway, kCaseSensitive);
    ASSERT_NE(r, nullptr);
    std::string text = kRunawayText;
    Texts pieces{"kept"};
    EXPECT_EQ(r->Split(text, pieces), 0);
    EXPECT_EQ(text, kRunawayText);
    EXPECT_EQ(pieces, Texts{"kept"});
    std::string out = "old";
    EXPECT_EQ(r->Replace(kRunawayText, "z", out), 0);
    EXPECT_EQ(out, "old");
    r->Release();
}

TEST(Regexp, ReloadKeepsTheExpressionOnABadPattern) {
    IRegexp* r = SCreateRegexp("abc", kCaseSensitive);
    ASSERT_NE(r, nullptr);
    // A failed Reload returns 0 and the object goes on matching "abc". A successful one takes over
    // both pattern and flags, which is why "XX" then matches "x+".
    EXPECT_EQ(r->Reload("[", kCaseSensitive), 0);
    EXPECT_EQ(r->Match("abc"), 1);
    EXPECT_EQ(r->Reload("x+", kIgnoreCase), 1);
    EXPECT_EQ(r->Match("XX"), 1);
    EXPECT_EQ(r->Match("abc"), 0);

    // The creator holds the first reference, so AddRef gives 2. The second Release below reaches
    // 0, after which r must not be used.
    EXPECT_EQ(r->AddRef(), 2u);
    EXPECT_EQ(r->GetRef(), 2u);
    EXPECT_EQ(r->Release(), 1u);
    EXPECT_EQ(r->Release(), 0u);  // destroyed
}

TEST(Regexp, OneExpressionMatchesOnSeveralThreads) {
    IRegexp* r = SCreateRegexp("(\\w+)@(\\w+)\\.org", kCaseSensitive);
    ASSERT_NE(r, nullptr);
    // Sized before the threads start and not resized later; each thread counts in its own element,
    // so no lock is needed.
    std::vector<int> hits(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < hits.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Made anew in each round because results are appended: a reused vector would hold
                // 6 entries after the second hit and fail the size check of 3.
                Texts groups;
                std::string text = "mail user" + std::to_string(i) + "@host.org now";
                if (r->Search(text.c_str(), groups) && groups.size() == 3 &&
                    groups[1] == "user" + std::to_string(i))
                    ++hits[t];
            }
        });
    }
    // Joining first makes the counts final and ensures that no thread still uses the expression
    // when it is released.
    for (std::thread& th : threads) th.join();
    for (int h : hits) EXPECT_EQ(h, 500);
    r->Release();
}

}  // namespace
