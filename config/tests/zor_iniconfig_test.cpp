/*
 * Tests ini tables from declaration to loaded values, using one sample creator with two sections.
 * Most tests load a text through Load and read values back by section and key index, in
 * declaration order. The reload tests also hand in an older table, to show which values come from
 * it and which from the new text. Tests that use relative paths enter a temporary directory first.
 */
#include "config/zor_iniconfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

// Tables are given back through Release, not deleted directly.
struct CfgRelease {
    void operator()(ILogicCfg* c) const { c->Release(); }
};
using CfgPtr = std::unique_ptr<SIniConfigHelper, CfgRelease>;

// Section "A": int X, string Name of 16, float Rate; section "B": int Y.
class SampleCreator : public SIniConfigCreator {
public:
    SampleCreator() : SIniConfigCreator("./sample.ini") {
        BeginDecSection("A");
        DecKeyInt("X");
        BeginDecSection("");  // ignored: the keys still go to "A"
        DecKeyStr("Name", 16);
        DecKeyFloat("Rate");
        EndDecSection();
        DecKeyInt("Lost");  // no section is being declared
        BeginDecSection("B");
        DecKeyInt("Y");
        EndDecSection();
    }
};

CfgPtr Load(SIniConfigCreator& c, const std::string& text, const ILogicCfg* previous = nullptr) {
    CfgPtr t(zortest::LoadTable<SIniConfigHelper>(c, text, previous));
    // EXPECT rather than ASSERT, because ASSERT macros need a function returning void; a failed
    // load is therefore reported here and a null pointer still reaches the caller.
    EXPECT_NE(t, nullptr);
    return t;
}

TEST(IniConfigTest, DeclarationPacksKeysAndSections) {
    SampleCreator c;
    const SIniConfigDecleration& d = c.GetDecleration();
    ASSERT_EQ(d.size(), 2u);
    // Keys are packed without padding: X takes bytes 0 to 3, Name 16 characters and a terminator
    // from 4 to 20, Rate 21 to 24, which makes 25.
    EXPECT_EQ(d[0].size, 25u);
    ASSERT_EQ(d[0].keys.size(), 3u);
    EXPECT_EQ(d[0].keys[0].offset, 0u);
    EXPECT_EQ(d[0].keys[1].offset, 4u);
    EXPECT_EQ(d[0].keys[2].offset, 21u);
    EXPECT_EQ(d[1].offset, 25u);
    EXPECT_EQ(d[1].keys.size(), 1u);
    CfgPtr empty(static_cast<SIniConfigHelper*>(c.Create()));
    // Memory is already reported for a table that has loaded nothing.
    EXPECT_EQ(empty->GetMemUsed(), 1024u);
}

TEST(IniConfigTest, ValuesDefaultsAndBounds) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    // Name is given 20 characters, four more than declared. Y has a line without a value, which
    // must differ from having no line: 0 here, -1 for a missing int.
    CfgPtr t = Load(c, "[A]\r\nX=42\r\nName=abcdefghijklmnopqrst\r\nRate=1.5\r\n[B]\r\nY=\r\n");
    EXPECT_EQ(t->GetInt(0, 0), 42);
    EXPECT_STREQ(t->GetStr(0, 1), "abcdefghijklmnop") << "cut to the declared 16 characters";
    EXPECT_FLOAT_EQ(t->GetFloat(0, 2), 1.5f);
    EXPECT_EQ(t->GetInt(1, 0), 0) << "present and empty";
    struct Bad {
        int sec, key;
    };
    // Each pair lies just outside the declared range: sections are 0 and 1, and section 0 has keys
    // 0 to 2. The answers equal those for missing keys.
    for (Bad b : {Bad{2, 0}, Bad{-1, 0}, Bad{0, 3}, Bad{0, -1}}) {
        EXPECT_EQ(t->GetInt(b.sec, b.key), -1);
        EXPECT_FLOAT_EQ(t->GetFloat(b.sec, b.key), 0.0f);
        EXPECT_STREQ(t->GetStr(b.sec, b.key), "");
    }
    t->SetInt(0, 0, 7);
    EXPECT_EQ(t->GetInt(0, 0), 7);

    CfgPtr missing = Load(c, "[Other]\r\nX=1\r\n");
    EXPECT_EQ(missing->GetInt(0, 0), -1);
    EXPECT_STREQ(missing->GetStr(0, 1), "");
    EXPECT_FLOAT_EQ(missing->GetFloat(0, 2), 0.0f);
}

TEST(IniConfigTest, OnlyKeysWithANonZeroCompanionTakeTheNewFile) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    CfgPtr old = Load(c, "[A]\r\nX=1\r\nName=old\r\nRate=1\r\n");
    struct Case {
        const char* companion;  // the line for XUpdatable, or "" for none
        int x;
    };
    // With an older table given, X moves from 1 to 2 only if its companion is non-zero; an empty
    // or absent companion counts like 0.
    const Case cases[] = {{"XUpdatable=1\r\n", 2},
                          {"XUpdatable=5\r\n", 2},
                          {"XUpdatable=0\r\n", 1},
                          {"XUpdatable=\r\n", 1},
                          {"", 1}};
    for (const Case& k : cases) {
        // Name carries its companion in every case, so X staying old must not hold Name back: the
        // choice is made key by key.
        CfgPtr t =
            Load(c, std::string("[A]\r\nX=2\r\n") + k.companion + "Name=new\r\nNameUpdatable=1\r\nRate=2\r\n",
                 old.get());
        EXPECT_EQ(t->GetInt(0, 0), k.x) << k.companion;
        EXPECT_STREQ(t->GetStr(0, 1), "new");
        EXPECT_FLOAT_EQ(t->GetFloat(0, 2), 1.0f) << "Rate has no companion";
    }
}

TEST(IniConfigTest, ReloadMemIsAFirstLoad) {
    SampleCreator c;
    CfgPtr old(static_cast<SIniConfigHelper*>(c.Create()));
    ASSERT_TRUE(old->ReloadMem("[A]\r\nX=5\r\n", nullptr));
    CfgPtr t(static_cast<SIniConfigHelper*>(c.Create()));
    // The older table is passed but must have no effect: X reads -1 instead of its 5, and Name is
    // taken without a companion.
    ASSERT_TRUE(t->ReloadMem("[A]\r\nName=n\r\n", old.get()));
    EXPECT_EQ(t->GetInt(0, 0), -1);
    EXPECT_STREQ(t->GetStr(0, 1), "n");
}

TEST(IniConfigTest, AMissingFileOrAnEmptyDeclarationFails) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    CfgPtr t(static_cast<SIniConfigHelper*>(c.Create()));
    t->Preload();
    EXPECT_FALSE(t->Reload(nullptr));
    SIniConfigCreator none("./none.ini");
    // The file exists this time, so the failure can only come from the creator declaring nothing.
    zortest::WriteFile("./none.ini", "[A]\r\nX=1\r\n");
    CfgPtr e(static_cast<SIniConfigHelper*>(none.Create()));
    e->Preload();
    EXPECT_FALSE(e->Reload(nullptr));
    EXPECT_EQ(e->GetMemUsed(), 0u);
}

TEST(IniConfigTest, GenCfgWritesEveryKeyWithItsCompanion) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    ASSERT_EQ(c.GenCfg(), 1);
    const std::string text = zortest::ReadFile("./sample.ini");
    // Looks for the lines anywhere in the file, so their order is not checked.
    for (const char* line : {"[A]\r\n", "X=\r\n", "XUpdatable=\r\n", "NameUpdatable=\r\n",
                             "RateUpdatable=\r\n", "[B]\r\n", "YUpdatable=\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

}  // namespace
