/*
 * Builds text filters entry by entry and checks which texts pass, which are blanked out and which
 * are only reported. An entry is added as text, type and category: type 0 is a plain word, 1 a
 * case-sensitive expression and 2 a case-insensitive one. The path from a tab-separated file
 * through the core tables to the free functions, which take no filter argument, has its own test.
 * The last test shares one filter between eight threads.
 */
#include "server/zor_textfilter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_coretables.h"

namespace {

struct CfgRelease {
    void operator()(ILogicCfg* c) const { c->Release(); }
};
using FilterPtr = std::unique_ptr<STextFilter, CfgRelease>;

FilterPtr Filter() {
    return FilterPtr(static_cast<STextFilter*>(STextFilter::m_Creator.Create()));
}

TEST(TextFilterTest, WordsAreConsultedByTheExactFirstByteAndComparedIgnoringCase) {
    FilterPtr f = Filter();
    f->AddExp("ab", 0, 0);
    f->AddExp("b", 0, 0);
    struct Case {
        const char* text;
        int category;
        int pass;
    };
    // A lower-case a anywhere opens the bucket of "ab", and the search then ignores case: in
    // "xAByz a" the final a opens it and the hit is AB at offset 1. Categories 3 and -1 refuse "x"
    // though it holds no word.
    const Case cases[] = {
        {"xABy", 0, 1},     // no lower-case 'a' or 'b': the buckets are never consulted
        {"xAByz a", 0, 0},  // 'a' present: "ab" is searched ignoring case and found
        {"xAByz a", 1, 1},  // other category
        {"\xB0"
         "b",
         0, 1},  // 'b' only as the second byte of a two-byte character
        {"\xB0"
         "bb",
         0, 0},  // the second 'b' starts a character
        {"", 0, 1},
        {"x", 3, 0},
        {"x", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f->IsTextPass(c.text, c.category), c.pass) << c.text << " / " << c.category;
    // Null passes even with category 3, so it is tested for before the category.
    EXPECT_EQ(f->IsTextPass(nullptr, 3), 1);
}

TEST(TextFilterTest, WordSearchFollowsCharacterStarts) {
    struct Case {
        const char* text;
        const char* word;
        uint32_t ignoreCase;
        int at;  // offset of the hit, -1 for none
    };
    // A byte such as 0xB0 takes the next byte with it, so in "\xB0x" the x is the second half of a
    // character and no hit. An empty word hits at the first one-byte character, which is offset 2
    // when a two-byte one comes first.
    const Case cases[] = {
        {"hello", "LL", 1, 2},
        {"hello", "LL", 0, -1},
        {"hello", "lo", 0, 3},
        {"\xB0\xA1x", "x", 0, 2},
        {"\xB0x", "x", 0, -1},
        {"\xB0\xA1", "\xB0\xA1", 0, 0},
        {"ab", "", 0, 0},
        {"\xB0\xA1"
         "a",
         "", 0, 2},
        {"", "a", 0, -1},
        {"abc", "abcd", 0, -1},
    };
    for (const Case& c : cases) {
        const char* hit = SStrWordFind(c.text, c.word, c.ignoreCase);
        EXPECT_EQ(hit == nullptr ? -1 : int(hit - c.text), c.at) << c.text << " / " << c.word;
    }
    EXPECT_EQ(SStrWordFind(nullptr, "a", 0), nullptr);
    const std::string far = std::string(300, 'x') + "word";
    EXPECT_EQ(SStrWordFind(far.c_str(), "word", 0), nullptr) << "only the first 255 bytes are searched";
}

TEST(TextFilterTest, FilterBlanksUpToTenTimesPerWordAndReportsCategoryTwo) {
    FilterPtr f = Filter();
    f->AddExp("bad", 0, 0);
    f->AddExp("note", 0, 2);
    // The text is blanked in place, one mask character per byte, so its length does not change and
    // a writable array is needed.
    char three[] = "bad BAD bad";
    EXPECT_EQ(f->FilterCommon(0, three, '*'), 0);
    EXPECT_STREQ(three, "*** *** ***");
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += i != 0 ? " bad" : "bad";
    std::string expected;
    for (int i = 0; i < 12; ++i) expected += std::string(i != 0 ? " " : "") + (i < 10 ? "***" : "bad");
    f->FilterText(twelve.data(), '*');
    EXPECT_EQ(twelve, expected);
    char reported[] = "a note";
    // The category 2 word sets the result to 1 though the call names category 0, and the text
    // stays as it was; with category 3 below, the same text gives 0.
    EXPECT_EQ(f->FilterCommon(0, reported, '*'), 1);
    EXPECT_STREQ(reported, "a note");
    char none[] = "";
    EXPECT_EQ(f->FilterCommon(0, none, '*'), 0);
    EXPECT_EQ(f->FilterCommon(3, reported, '*'), 0);
}

TEST(TextFilterTest, ExpressionsByType) {
    FilterPtr f = Filter();
    f->AddExp("Bo+m", 1, 0);   // case-sensitive
    f->AddExp("ki+ll", 2, 1);  // case-insensitive
    f->AddExp("(", 2, 0);      // does not compile: dropped
    struct Case {
        const char* text;
        int category;
        int pass;
    };
    // Bo+m needs its capital B, so "a booom!" passes, while ki+ll in category 1 also refuses
    // KIIIll. The lone bracket passes because its expression never entered the filter.
    const Case cases[] = {
        {"a Booom!", 0, 0}, {"a booom!", 0, 1}, {"KIIIll", 1, 0}, {"KIIIll", 0, 1}, {"(", 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(f->IsTextPass(c.text, c.category), c.pass) << c.text;
    // Expressions are seen by the advanced check; the common check handles plain words, and this
    // filter has none.
    EXPECT_EQ(f->IsAdvancedPass(0, "Bom"), 0);
    EXPECT_EQ(f->IsCommonPass(0, "Bom"), 1);
}

TEST(TextFilterTest, HelpersOnTexts) {
    FilterPtr f = Filter();
    struct Sql {
        const char* text;
        int hit;
    };
    for (Sql s : {Sql{"x select y", 1}, Sql{"the selection", 0}, Sql{"a=b", 1}, Sql{"DROP TABLE", 0},
                  Sql{"x DROP TABLE y", 1}, Sql{"plain words", 0}}) {
        EXPECT_EQ(SSqlKeywordFilter(s.text), s.hit) << s.text;
    }
    EXPECT_EQ(SSqlKeywordFilter(nullptr), 0);
    // TransTxt drops spaces and keeps two-byte characters whole. It writes at most 1022 bytes and
    // a closing zero, so a caller's buffer has to hold 1023.
    char out[1023];
    f->TransTxt("a b  c\xB0\xA1 d", out, 0);
    EXPECT_STREQ(out,
                 "abc\xB0\xA1"
                 "d");
    const std::string longText(2000, 'x');
    f->TransTxt(longText.c_str(), out, 0);
    EXPECT_EQ(std::string(out), std::string(1022, 'x'));
    EXPECT_EQ(f->Like("hello", "ell"), 1);
    EXPECT_EQ(f->Like("hello", "ELL"), 0);
    EXPECT_TRUE(SFilterTextSort("long", "ab"));
    EXPECT_FALSE(SFilterTextSort("ab", "long"));
}

TEST(TextFilterFileTest, RowsOfTheFileAndTheCoreFunctions) {
    servertest::CoreTables tables;
    // The odd categories differ: nocat leaves it out and counts as category 0, while three and
    // minus, at 3 and -1, do not refuse a category 0 text.
    zortest::WriteFile("./settings/chat/textfilter.txt", cfgtest::Tab({{"type", "word", "category"},
                                                                       {"", "", ""},
                                                                       {"0", "evil", "0"},
                                                                       {"0", "gm", "1"},
                                                                       {"0", "three", "3"},
                                                                       {"0", "minus", "-1"},
                                                                       {"0", "nocat"},
                                                                       {"2", "da+mn", "0"},
                                                                       {"0", "spam", "2"}}));
    ASSERT_TRUE(tables.Load());
    EXPECT_EQ(SIsTextPass(nullptr, 0), 1);
    EXPECT_EQ(SIsTextPass("", 7), 1);
    struct Case {
        const char* text;
        int category;
        int pass;
    };
    const Case cases[] = {{"so evil", 0, 0}, {"gm here", 0, 1}, {"gm here", 1, 0}, {"three", 0, 1},
                          {"minus", 0, 1},   {"nocat", 0, 0},   {"DAAMN", 0, 0},   {"fine", 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(SIsTextPass(c.text, c.category), c.pass) << c.text;
    // A role name must not be empty or null, the opposite of SIsTextPass, and it is held against
    // the words of category 1 as well as 0: gm refuses gmHero, evil refuses evilHero.
    EXPECT_EQ(SIsRoleNamePass(""), 0);
    EXPECT_EQ(SIsRoleNamePass(nullptr), 0);
    EXPECT_EQ(SIsRoleNamePass("Hero_1"), 1);
    EXPECT_EQ(SIsRoleNamePass("gmHero"), 0);
    EXPECT_EQ(SIsRoleNamePass("evilHero"), 0);
    char note[] = "evil spam";
    SFilterText(note, '*');
    EXPECT_STREQ(note, "**** spam");

    tables.SetBranch(2);
    ASSERT_TRUE(tables.Load());
    EXPECT_EQ(GetGameBranch(), 2);
    EXPECT_EQ(SIsRoleNamePass("Hero_1"), 0) << "branch 2 takes letters, digits and its two-byte codes only";
    EXPECT_EQ(SIsRoleNamePass("Hero1\xB0\xA1"), 1);
}

TEST(TextFilterFileTest, AMissingFileFailsTheLoad) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    FilterPtr f = Filter();
    EXPECT_FALSE(f->Reload(nullptr));
    EXPECT_EQ(SIsTextPass("anything", 0), 0) << "no filter on this thread: nothing passes";
}

// Each core matches expressions of the shared filter on its own copies.
TEST(TextFilterTest, CoresMatchExpressionsAtTheSameTime) {
    FilterPtr f = Filter();
    f->AddExp("(ab)+c", 2, 0);
    f->AddExp("x[0-9]+y", 1, 0);
    std::atomic<int> wrong{0};
    std::vector<std::thread> cores;
    for (int c = 0; c < 8; ++c) {
        cores.emplace_back([&, c] {
            // Odd threads use the case-insensitive (ab)+c: ABABC hits and ABAB lacks the c. Even
            // ones use x[0-9]+y, where the space in "x123 y" breaks the hit.
            const std::string refused = c % 2 ? "zz ABABC zz" : "q x123y q";
            const std::string passed = c % 2 ? "zz ABAB zz" : "q x123 y q";
            for (int i = 0; i < 2000; ++i) {
                if (f->IsTextPass(refused.c_str(), 0) != 0) ++wrong;
                if (f->IsTextPass(passed.c_str(), 0) != 1) ++wrong;
            }
        });
    }
    // The threads hold references to f and wrong, so they must end before the count is read and
    // before either goes away.
    for (std::thread& t : cores) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
