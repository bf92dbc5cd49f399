#include "runtime/zor_inifile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/zor_fileloader.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

std::string Saved(SIniCtrl& ini) {
    std::stringstream out;
    EXPECT_EQ(ini.Save(out), 1);
    return out.str();
}

std::string Parsed(const std::string& text) {
    SIniCtrl ini;
    EXPECT_EQ(ini.Load(text.c_str()), 1);
    return Saved(ini);
}

}  // namespace

TEST(IniId, KnownNames) {
    struct Case {
        const char* name;
        uint32_t id;
    };
    const Case cases[] = {
        {"", 0x12345678u},         {"a", 0xEDCBAFF7u},
        {"A", 0xEDCBADD7u},  // case-sensitive
        {"abc", 0xEDCD2E32u},      {"[MAIN]", 0xE59D5FCBu},
        {"\x80", 0x92345F43u},  // bytes of 0x80 and above count negative
        {"\xff\xfe", 0xEDCBA50Bu}, {"[\xb5\xd8\xcd\xbc]", 0x1DC798C6u},
    };
    for (const Case& c : cases) EXPECT_EQ(SIniString2Id(c.name), c.id) << c.name;
}

TEST(IniParse, TextToSavedForm) {
    struct Case {
        const char* what;
        std::string text;
        std::string saved;
    };
    const std::string longSection(200, 'S');
    const Case cases[] = {
        {"keys alone go to MAIN", "a=1\r\nb=2", "[MAIN]\r\na=1\r\nb=2\r\n"},
        {"keys before a section", "k=1\r\n[A]\r\nj=2", "[MAIN]\r\nk=1\r\n[A]\r\nj=2\r\n"},
        {"section line alone leaves no trace", "[A]\r\n[B]\r\nk=v\r\n", "[B]\r\nk=v\r\n"},
        {"CR alone ends lines", "[S]\ra=1\rb=2", "[S]\r\na=1\r\nb=2\r\n"},
        {"LF alone is an ordinary byte", "a=1\nb=2\n", "[MAIN]\r\na=1\nb=2\n\r\n"},
        {"empty lines skipped", "\r\n\r\nk=1\r\n\r\n\r", "[MAIN]\r\nk=1\r\n"},
        {"comments", ";c=1\r\n#d=2\r\nk=1 ;not a comment\r\n", "[MAIN]\r\nk=1 ;not a comment\r\n"},
        {"blank then ; is a key line", " ;x=1\r\n", "[MAIN]\r\n;x=1\r\n"},
        {"blanks leave key names, stay in values", "my\tkey = a b \r\n", "[MAIN]\r\nmykey= a b \r\n"},
        {"split at the first =", "k=a=b\r\n", "[MAIN]\r\nk=a=b\r\n"},
        {"no = gives an empty value", "flag\r\n", "[MAIN]\r\nflag=\r\n"},
        {"empty key name", "=v\r\n", "[MAIN]\r\n=v\r\n"},
        {"duplicate key keeps place, takes last value", "[S]\r\nk=1\r\nj=2\r\nk=3\r\n",
         "[S]\r\nk=3\r\nj=2\r\n"},
        {"duplicate section gathers keys", "[S]\r\na=1\r\n[T]\r\nb=2\r\n[ S ]\r\nc=3\r\n",
         "[S]\r\na=1\r\nc=3\r\n[T]\r\nb=2\r\n"},
        {"blanks vanish from section lines", "[ My Sec ] x\r\nk=v\r\n", "[MySec]x\r\nk=v\r\n"},
        {"section line cut to 127", "[" + longSection + "]\r\nk=v\r\n",
         "[" + longSection.substr(0, 126) + "\r\nk=v\r\n"},
        {"2046 characters are read", "k=" + std::string(2044, 'x') + "\r\nj=1",
         "[MAIN]\r\nk=" + std::string(2044, 'x') + "\r\nj=1\r\n"},
        {"2047 characters are skipped", "k=" + std::string(2045, 'x') + "\r\nj=1", "[MAIN]\r\nj=1\r\n"},
        {"over-long section line skipped", "[A]\r\n[" + std::string(3000, 'B') + "]\r\nj=1",
         "[A]\r\nj=1\r\n"},
        {"empty text", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Parsed(c.text), c.saved) << c.what;
}

class IniRead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ini.Load("top=5\r\n"
                           "[Game]\r\n"
                           "Rate=1.5\r\n"
                           "Name = Big Hall \r\n"
                           "Max Count=12\r\n"
                           "Empty=\r\n"
                           "Letters=abc\r\n"
                           "Long=0000000000000000000000000000012345\r\n"
                           "Neg=-42x\r\n"),
                  1);
    }
    SIniCtrl ini;
};

TEST_F(IniRead, IntegerReads) {
    struct Case {
        const char* sec;
        const char* key;
        int out;
        int result;
    };
    const Case cases[] = {
        {"Game", "MaxCount", 12, 1},    // found by the name written without blanks
        {"[Game]", "MaxCount", 12, 1},  // brackets optional
        {"Game", "Max Count", 77, 0},   // the spelling with a blank is another id
        {"game", "MaxCount", 77, 0},    // case-sensitive
        {"Game", "Empty", 0, 1},        // empty value reads 0
        {"Game", "Letters", 0, 1},      // nothing converts
        {"Game", "Long", 12, 1},        // only the first 31 characters count
        {"Game", "Neg", -42, 1},       {"Game", "Missing", 77, 0}, {"MAIN", "top", 5, 1},
        {"Nope", "top", 77, 0},        {nullptr, "top", 77, 0},    {"Game", nullptr, 77, 0},
    };
    for (const Case& c : cases) {
        int out = -1;
        EXPECT_EQ(ini.GetVal(c.sec, c.key, 77, out), c.result) << c.key;
        EXPECT_EQ(out, c.out) << c.key;
    }
    float f = 0;
    EXPECT_EQ(ini.GetVal("Game", "Rate", 9.0f, f), 1);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_EQ(ini.GetVal("Game", "Nope", 9.0f, f), 0);
    EXPECT_FLOAT_EQ(f, 9.0f);
}

TEST_F(IniRead, TextReadsAreCutAndTerminated) {
    struct Case {
        const char* key;
        int len;
        const char* dst;  // what the buffer holds after the call
        int result;
    };
    const Case cases[] = {
        {"Name", 64, " Big Hall ", 1}, {"Name", 4, " Bi", 1}, {"Name", 1, "", 1},
        {"Name", 0, "untouched", 1},   {"Empty", 64, "", 1},  {"Missing", 64, "dflt", 0},
        {"Missing", 3, "df", 0},
    };
    for (const Case& c : cases) {
        char dst[64] = "untouched";
        EXPECT_EQ(ini.GetVal("Game", c.key, "dflt", dst, c.len), c.result) << c.key << c.len;
        EXPECT_STREQ(dst, c.dst) << c.key << c.len;
    }
    char dst[8] = "keep";
    EXPECT_EQ(ini.GetVal("Game", "Missing", nullptr, dst, 8), 0);
    EXPECT_STREQ(dst, "keep");
    EXPECT_EQ(ini.GetVal("Game", "Name", "d", nullptr, 8), 0);
    EXPECT_EQ(ini.GetKeyVal("Game", "Missing", dst, 8), 0);
    EXPECT_EQ(ini.GetKeyVal("Game", "Letters", dst, 8), 1);
    EXPECT_STREQ(dst, "abc");
}

TEST_F(IniRead, WalksSectionsAndKeysInOrder) {
    EXPECT_EQ(ini.GetSecNum(), 2);
    EXPECT_EQ(ini.IsSecExist("Game"), 1);
    EXPECT_EQ(ini.IsSecExist("[MAIN]"), 1);
    EXPECT_EQ(ini.IsSecExist(""), 0);
    EXPECT_EQ(ini.IsSecExist(nullptr), 0);

    std::string walked;
    char name[128];
    for (int r = ini.GetNextSec(nullptr, name, sizeof(name)); r == 1;
         r = ini.GetNextSec(std::string(name).c_str(), name, sizeof(name))) {
        walked += name;
    }
    EXPECT_EQ(walked, "[MAIN][Game]");
    EXPECT_EQ(ini.GetNextSec("", name, sizeof(name)), 1);
    EXPECT_STREQ(name, "[MAIN]");
    EXPECT_EQ(ini.GetNextSec("Nope", name, sizeof(name)), 0);
    EXPECT_EQ(ini.GetNextSec(nullptr, nullptr, 8), 0);

    walked.clear();
    for (int r = ini.GetNextKey("Game", nullptr, name, sizeof(name)); r == 1;
         r = ini.GetNextKey("Game", std::string(name).c_str(), name, sizeof(name))) {
        walked += std::string(name) + ",";
    }
    EXPECT_EQ(walked, "Rate,Name,MaxCount,Empty,Letters,Long,Neg,");
    EXPECT_EQ(ini.GetNextKey("Game", "Nope", name, sizeof(name)), 0);
    EXPECT_EQ(ini.GetNextKey("Nope", nullptr, name, sizeof(name)), 0);
}

TEST(IniWrite, EditsShowInTheSavedForm) {
    SIniCtrl ini;
    ASSERT_EQ(ini.Load("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n"), 1);
    EXPECT_EQ(ini.SetKeyVal("A", "x", "10"), 1);
    EXPECT_EQ(ini.WriteVal("[A]", "w", 7), 1);
    EXPECT_EQ(ini.WriteVal("C", "f", 1.5f), 1);
    EXPECT_EQ(ini.WriteVal("C", "t", "hi there"), 1);
    EXPECT_EQ(ini.WriteVal("C", "n", -3), 1);
    ini.RemoveKey("A", "y");
    ini.RemoveKey("A", "nope");
    ini.RemoveKey("Nope", "x");
    ini.RemoveSec("B");
    ini.RemoveSec("Nope");
    EXPECT_EQ(Saved(ini), "[A]\r\nx=10\r\nw=7\r\n[C]\r\nf=1.500000\r\nt=hi there\r\nn=-3\r\n");

    // A section left without keys is written as its name line alone.
    ini.RemoveKey("A", "x");
    ini.RemoveKey("A", "w");
    EXPECT_EQ(Saved(ini), "[A]\r\n[C]\r\nf=1.500000\r\nt=hi there\r\nn=-3\r\n");

    // Loading replaces everything held before.
    ASSERT_EQ(ini.Load("q=1"), 1);
    EXPECT_EQ(Saved(ini), "[MAIN]\r\nq=1\r\n");
    ini.Clear();
    EXPECT_EQ(ini.GetSecNum(), 0);
    EXPECT_EQ(Saved(ini), "");
}

TEST(IniWrite, RefusedWritesChangeNothing) {
    SIniCtrl ini;
    ASSERT_EQ(ini.SetKeyVal("S", "k", "old"), 1);
    // A value that cannot fit one frame of the text store is refused, not cut.
    const std::string huge(5000, 'v');
    EXPECT_EQ(ini.SetKeyVal("S", "k", huge.c_str()), 0);
    EXPECT_EQ(ini.SetKeyVal(nullptr, "k", "v"), 0);
    EXPECT_EQ(ini.SetKeyVal("S", nullptr, "v"), 0);
    EXPECT_EQ(ini.SetKeyVal("S", "k", nullptr), 0);
    EXPECT_EQ(Saved(ini), "[S]\r\nk=old\r\n");
}

TEST(IniFile, SavesCrLfAndLoadsThroughTheLoader) {
    zortest::STempDir dir;
    SIniFile ini;
    ASSERT_EQ(ini.SIniCtrl::Load("[Ver]\r\nv=1\r\n[Other]\r\nname = x y\r\n"), 1);
    const std::string path = dir.Path("sub/version.ini");
    ASSERT_EQ(ini.Save(path.c_str()), 1);
    EXPECT_EQ(zortest::ReadFile(path), "[Ver]\r\nv=1\r\n[Other]\r\nname= x y\r\n");

    SIniFile back;
    ASSERT_EQ(back.Load(path.c_str()), 1);
    char dst[16];
    EXPECT_EQ(back.GetKeyVal("Ver", "name", dst, sizeof(dst)), 0);
    EXPECT_EQ(back.GetKeyVal("Other", "name", dst, sizeof(dst)), 1);
    EXPECT_STREQ(dst, " x y");

    // A NUL inside the file ends the text there.
    zortest::WriteFile(dir.Path("nul.ini"), std::string("a=1\r\n\0b=2\r\n", 11));
    ASSERT_EQ(back.Load(dir.Path("nul.ini").c_str()), 1);
    EXPECT_EQ(Saved(back), "[MAIN]\r\na=1\r\n");

    EXPECT_EQ(back.Load(dir.Path("missing.ini").c_str()), 0);
    EXPECT_EQ(back.Load(nullptr), 0);
    EXPECT_EQ(Saved(back), "[MAIN]\r\na=1\r\n");  // a failed load keeps what was held

    SSetFileLoader([](const char*, std::string& out) {
        out = "[P]\r\nk=from pak\r\n";
        return true;
    });
    EXPECT_EQ(back.Load("anything.ini"), 1);
    SSetFileLoader(nullptr);
    EXPECT_EQ(Saved(back), "[P]\r\nk=from pak\r\n");
}
