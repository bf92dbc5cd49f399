#include "runtime/zor_strutil.h"

#include <gtest/gtest.h>

#include <string>

TEST(StrUtil, CatPathJoinsWithOneSlash) {
    struct Case {
        const char* path;
        const char* name;
        const char* want;
    } cases[] = {
        {"a/", "/b", "a/b"},
        {"a", "b", "a/b"},
        {"a/", "b", "a/b"},
        {"a", "/b", "a/b"},
        {"", "b", ""},
        {"a\\", "\\b\\c", "a/b/c"},
        {"/x/y", "z.txt", "/x/y/z.txt"},
    };
    for (const Case& c : cases) {
        char buf[64];
        snprintf(buf, sizeof(buf), "%s", c.path);
        EXPECT_TRUE(SStrCatPath(buf, c.name)) << c.path << " + " << c.name;
        EXPECT_STREQ(buf, c.want) << c.path << " + " << c.name;
    }
}

TEST(StrUtil, CatPathRefusesWhatDoesNotFitAndKeepsPath) {
    char buf[8] = "abc";
    EXPECT_FALSE(SStrCatPath(buf, "defg"));  // "abc/defg" needs 9 bytes
    EXPECT_STREQ(buf, "abc");
    EXPECT_TRUE(SStrCatPath(buf, "def"));
    EXPECT_STREQ(buf, "abc/def");
    char full[4] = {'a', 'b', 'c', 'd'};  // unterminated: never read past the array
    EXPECT_FALSE(SStrCatPath(full, "x"));
}

TEST(StrUtil, PathPieces) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* appName;
        const char* dir;
        const char* parent;  // null: no '/'
    } cases[] = {
        {"/srv/data/pak.tar.gz", "pak.tar.gz", "pak.tar", "/srv/data/", "/srv/data"},
        {"name.txt", "name.txt", "name", "./", nullptr},
        {"dir/", "", "", "dir/", "dir"},
        {"a/.hidden", ".hidden", "", "a/", "a"},
        {"a.b/c", "c", "c", "a.b/", "a.b"},
    };
    for (const Case& c : cases) {
        char out[64];
        SStrGetFileName(c.path, out);
        EXPECT_STREQ(out, c.fileName) << c.path;
        SStrGetAppName(c.path, out);
        EXPECT_STREQ(out, c.appName) << c.path;
        SStrGetPath(c.path, out);
        EXPECT_STREQ(out, c.dir) << c.path;
        EXPECT_EQ(SStrParentPath(c.path, out, sizeof(out)), c.parent != nullptr) << c.path;
        EXPECT_STREQ(out, c.parent ? c.parent : "") << c.path;
    }
    char small[4];
    SStrGetFileName("dir/longname", small);
    EXPECT_STREQ(small, "lon");
    EXPECT_TRUE(SStrParentPath("abcdef/x", small, sizeof(small)));
    EXPECT_STREQ(small, "abc");
}

TEST(StrUtil, FormatPathCopiesAtMostTheBufferAndNormalises) {
    char dst[ZOR_PATH_SIZE];
    SStrFormatPath("a\\b\\c", dst);
    EXPECT_STREQ(dst, "a/b/c");
    std::string longPath(400, 'x');
    SStrFormatPath(longPath.c_str(), dst);
    EXPECT_EQ(std::string(dst), std::string(ZOR_PATH_SIZE - 1, 'x'));
    char small[4];
    SStrFormatPath("a\\bcdef", small);
    EXPECT_STREQ(small, "a/b");
}

TEST(StrUtil, CharacterEdits) {
    struct Case {
        void (*edit)(char*);
        const char* in;
        const char* want;
    } cases[] = {
        {SStrToLower, "AbC-9z\xC4", "abc-9z\xC4"},
        {SStrToUpper, "AbC-9z\xE4", "ABC-9Z\xE4"},
        {[](char* t) { SStrClearChar(t, ' '); }, " a b  c ", "abc"},
        {[](char* t) { SStrClearDupChr(t, '/'); }, "//a///b/c//", "/a/b/c/"},
        {[](char* t) { SStrReplaceChar(t, '\\', '/'); }, "a\\b\\", "a/b/"},
        {SStrFormatPath, "c:\\x\\y", "c:/x/y"},
    };
    for (const Case& c : cases) {
        char buf[64];
        snprintf(buf, sizeof(buf), "%s", c.in);
        c.edit(buf);
        EXPECT_STREQ(buf, c.want) << c.in;
    }
    EXPECT_TRUE(SStrIsKeyChar('a') && SStrIsKeyChar('Z') && SStrIsKeyChar('0'));
    EXPECT_FALSE(SStrIsKeyChar('_') || SStrIsKeyChar(' ') || SStrIsKeyChar('\xC1'));
}

TEST(StrUtil, HexIsUpperCaseInOrder) {
    const unsigned char bytes[] = {0x01, 0xAB, 0x00, 0xFF};
    char out[9];
    EXPECT_EQ(SStrHex(bytes, out, 2), 4u);
    EXPECT_STREQ(out, "01AB");
    EXPECT_EQ(SStrHex(bytes, out, 4), 8u);
    EXPECT_STREQ(out, "01AB00FF");
}

TEST(StrUtil, InSection) {
    const char* text = "ab \"c d\" e";
    EXPECT_EQ(SStrIsInSec(text, text + 5, '"', '"'), text + 8);       // the space inside the quotes
    EXPECT_EQ(SStrIsInSec(text, text + 3, '"', '"'), text + 8);       // the opening quote itself
    EXPECT_EQ(SStrIsInSec(text, text + 2, '"', '"'), nullptr);        // before the section
    EXPECT_EQ(SStrIsInSec(text, text + 8, '"', '"'), nullptr);        // after it
    EXPECT_EQ(SStrIsInSec("a \"b", "a \"b" + 1, '"', '"'), nullptr);  // unclosed
}

TEST(StrUtil, CopyInSection) {
    struct Case {
        const char* text;
        char open, close;
        bool ok;
        const char* out;
    } cases[] = {
        {"name[abc]rest[x]", '[', ']', true, "abc"},
        {"a(b(c)d)", '(', ')', true, "b(c"},
        {"\"quoted\" text", '"', '"', true, "quoted"},
        {"[]", '[', ']', true, ""},
        {"[0123456789ab]", '[', ']', true, "01234567"},  // cut to the buffer
        {"no open]", '[', ']', false, ""},
        {"[no close", '[', ']', false, ""},
        {"]before[", '[', ']', false, ""},
    };
    for (const Case& c : cases) {
        char out[9] = "junk";
        EXPECT_EQ(SStrCopyInSec(c.text, out, c.open, c.close), c.ok) << c.text;
        EXPECT_STREQ(out, c.out) << c.text;
    }
    char out[4];
    EXPECT_FALSE(SStrCopyInSec(nullptr, out, '[', ']'));
    EXPECT_FALSE(SStrCopyInSec("[a]", nullptr, 4, '[', ']'));
}

TEST(StrUtil, SplitIntoAtMostTheEntries) {
    struct Case {
        const char* text;
        char sep;
        uint32_t count;
        const char* parts[3];
    } cases[] = {
        {"a,b,c", ',', 3, {"a", "b", "c"}},
        {"a,b,c,d,e", ',', 3, {"a", "b", "c,d,e"}},  // the last entry takes the rest
        {",,", ',', 3, {"", "", ""}},
        {"plain", ',', 1, {"plain"}},
        {"", ',', 1, {""}},
        {"longerthanseven,x", ',', 2, {"longerth", "x"}},  // cut to the entry
        {"a,b", 0, 1, {"a,b"}},
    };
    for (const Case& c : cases) {
        char parts[3][9];
        ASSERT_EQ(SStrSplit(c.text, c.sep, parts), c.count) << c.text;
        for (uint32_t k = 0; k < c.count; ++k) EXPECT_STREQ(parts[k], c.parts[k]) << c.text << " " << k;
    }
    char one[1][9];
    EXPECT_EQ(SStrSplit("a,b", ',', one), 1u);
    EXPECT_STREQ(one[0], "a,b");
    EXPECT_EQ(SStrSplit(nullptr, ',', one), 0u);
    EXPECT_EQ(SStrSplit("a", ',', &one[0][0], 9, 0), 0u);
}

TEST(StrUtil, Atoi64) {
    struct Case {
        const char* text;
        int64_t want;
    } cases[] = {
        {"-1234567890123", -1234567890123LL}, {"  42abc", 42}, {"+7", 7}, {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},  {"x1", 0},       {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Satoi64(c.text), c.want) << c.text;
    EXPECT_EQ(Satoi64(nullptr), 0);
}
