/*
 * Checks the parts of the archive format that need no file: name hashing, scrambling with a key,
 * finding a key from known words, the normal form of paths, and name patterns. The tests call
 * these functions directly, with round trips for the scrambling and tables of input and result for
 * the text functions. They share no state and can run in any order.
 */
#include "config/zor_pakformat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/zor_pakpath.h"
#include "config/zor_paksearch.h"

namespace {

TEST(PakHash, IgnoresLetterCaseAndSeparatesTypes) {
    for (uint32_t t = 0; t < 4; ++t)
        EXPECT_EQ(SPakHashString("./Settings/Item.TXT", t), SPakHashString("./settings/item.txt", t));
    // The type takes part in the hash, so one name yields independent values for different uses.
    EXPECT_NE(SPakHashString("./settings/item.txt", 0), SPakHashString("./settings/item.txt", 1));
    EXPECT_NE(SPakHashString("./settings/item.txt", 1), SPakHashString("./settings/item.tx", 1));
    EXPECT_NE(SPakHashTableKey(), SPakBlockTableKey());
}

TEST(PakScramble, KeyedRoundsTouchWholeWordsOnly) {
    const uint8_t plain[6] = {1, 2, 3, 4, 5, 6};
    uint8_t run[6];
    std::memcpy(run, plain, 6);
    // Six bytes are one whole word of four and two left over: the word changes, while 5 and 6 pass
    // through as they are.
    SPakScramble(run, 6, 0x12345678);
    EXPECT_NE(std::memcmp(run, plain, 4), 0);
    EXPECT_EQ(run[4], 5);
    EXPECT_EQ(run[5], 6);
    SPakUnscramble(run, 6, 0x12345678);
    EXPECT_EQ(std::memcmp(run, plain, 6), 0);

    uint8_t tiny[3] = {7, 8, 9};
    // Three bytes make no whole word, so the run stays untouched.
    SPakScramble(tiny, 3, 0x12345678);
    EXPECT_EQ(tiny[0], 7);
    EXPECT_EQ(tiny[2], 9);

    uint32_t words[64];
    for (uint32_t i = 0; i < 64; ++i) words[i] = i * 0x01010101u;
    uint32_t copy[64];
    std::memcpy(copy, words, sizeof(words));
    SPakScramble(copy, sizeof(copy), 77);
    SPakUnscramble(copy, sizeof(copy), 78);  // a wrong key does not give the plain words back
    EXPECT_NE(std::memcmp(copy, words, sizeof(words)), 0);
}

TEST(PakScramble, SymmetricVariantFlipsTheFirstWordOfOddRuns) {
    // Four words are an even count and leave the first word at 1. Three are odd, so that word
    // changes while the second stays 2. A second call brings the 1 back: the function is its own
    // inverse.
    uint32_t four[4] = {1, 2, 3, 4}, three[3] = {1, 2, 3};
    SPakScrambleSymmetric(four, 16);
    EXPECT_EQ(four[0], 1u);
    SPakScrambleSymmetric(three, 12);
    EXPECT_NE(three[0], 1u);
    EXPECT_EQ(three[1], 2u);
    SPakScrambleSymmetric(three, 12);
    EXPECT_EQ(three[0], 1u);
}

TEST(PakScramble, KeysAreWorkedOutFromKnownWords) {
    for (uint32_t key : {0x1u, 0xDEADBEEFu, 0x00ABCDEFu, 0x7FFFFFFFu}) {
        // The first entry, 16, is also the size of the table in bytes, 4 entries of 4. It can
        // therefore be known without the key, and the first function gets it as the known word.
        uint32_t table[4] = {16, 16 + 100, 16 + 200, 16 + 250};
        const uint32_t plain[4] = {table[0], table[1], table[2], table[3]};
        SPakScramble(table, sizeof(table), key);
        EXPECT_EQ(SPakInnerDetectFileSeed(table, 16, 16 + 131072), key);
        EXPECT_EQ(SPakInnerDetectFileSeed2(table, plain, 4), key);
    }
    const uint32_t words[2] = {5, 6}, other[2] = {9, 9};
    // These words fit no key, which is reported as 0.
    EXPECT_EQ(SPakInnerDetectFileSeed2(words, other, 1), 0u);
}

TEST(PakPathForm, NormalisesSeparatorsCaseAndLeadingDots) {
    // Inner parts are kept as they stand, so "a//b/../c" is not resolved. A leading dot is dropped
    // even without a separator, which makes ".a" the same path as "a". With isDir set the trailing
    // separator goes too, and an empty path becomes "." instead of "./".
    struct Case {
        const char* in;
        unsigned int isDir;
        const char* out;
    } cases[] = {
        {"Settings\\Item.TXT", 0, "./settings/item.txt"},
        {"./settings/item.txt", 0, "./settings/item.txt"},
        {"/settings/item.txt", 0, "./settings/item.txt"},
        {".\\a", 0, "./a"},
        {".a", 0, "./a"},
        {"a", 0, "./a"},
        {"a//b/../c", 0, "./a//b/../c"},
        {"dir\r\n", 0, "./dir"},
        {"paks/", 1, "./paks"},
        {"paks/", 0, "./paks/"},
        {"./", 1, "."},
        {"", 1, "."},
        {"", 0, "./"},
    };
    for (const Case& c : cases) {
        char out[kPakPathMax];
        ASSERT_EQ(SPakPathFormat(c.in, out, c.isDir), 1) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
    char out[kPakPathMax];
    EXPECT_EQ(SPakPathFormat(nullptr, out, 0), 0);
    // The added "./" makes 253 characters into 255, the longest result accepted; one more is
    // refused rather than cut.
    EXPECT_EQ(SPakPathFormat(std::string(253, 'x').c_str(), out, 0), 1);
    EXPECT_EQ(SPakPathFormat(std::string(254, 'x').c_str(), out, 0), 0);

    SPAK_FILE_HASH_CODES a, b;
    SPakComputeHashIdentifyCodes("./settings/item.txt", &a);
    // The second function gets the upper-case spelling, so equal codes show both that the two
    // agree and that case does not count.
    unsigned int c0, c1, c2;
    SFileNameToPakHashCodes("./SETTINGS/ITEM.TXT", c0, c1, c2);
    b = {c0, c1, c2};
    EXPECT_EQ(a.code0, b.code0);
    EXPECT_EQ(a.code1, b.code1);
    EXPECT_EQ(a.code2, b.code2);
}

TEST(PakPattern, StarMatchesAnyRunQuestionMarkAtMostOneCharacterCaseIgnored) {
    // A question mark may stand for nothing: "a?c" takes "ac" as well as "abc". At the end of a
    // pattern it matches no character, so "ab?" takes "ab" but not "abc". An empty name fails even
    // against "*".
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.txt", "./settings/item.txt", true},
        {"*.TXT", "./settings/item.txt", true},
        {"*.txt", "./settings/item.txt.bak", false},
        {"*", "anything", true},
        {"./settings/*", "./settings/npc/a.ini", true},
        {"./settings/*", "./scripts/a.lua", false},
        {"a?c", "ac", true},
        {"a?c", "abc", true},
        {"a?c", "abbc", false},
        {"a??c", "abbc", true},
        {"ab?", "ab", true},
        {"ab?", "abc", false},
        {"*item*", "./settings/item.txt", true},
        {"*npc*.ini", "./settings/npc/npccfg.ini", true},
        {"item", "item", true},
        {"item", "items", false},
        {"", "item", false},
        {"*", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SPakMatchPattern(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

}  // namespace
