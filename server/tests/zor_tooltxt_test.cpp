#include "server/zor_tooltxt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/zor_runnerloger.h"
#include "tests/support/zor_testfile.h"
#include "zor_coretables.h"

namespace {

// A script text file with header rows and one text per row in column 2.
std::string Texts(int count, size_t length = 0) {
    std::vector<std::vector<std::string>> rows = {{"id", "text"}, {"", ""}};
    for (int i = 0; i < count; ++i)
        rows.push_back({std::to_string(i), length ? std::string(length, 't') : "t" + std::to_string(i)});
    return cfgtest::Tab(rows);
}

TEST(ToolTxtTest, TextsByKindFileAndNumber) {
    servertest::CoreTables tables;
    zortest::WriteFile("./settings/scriptres/dlg_1_res.txt", Texts(3));
    zortest::WriteFile("./settings/scriptres/movie_7167_res.txt", Texts(80));
    zortest::WriteFile("./settings/scriptres/task_7168_res.txt", Texts(1));
    zortest::WriteFile("./settings/scriptres/status_120_res.txt", Texts(1));
    // Names the build never prints for a number are not its files.
    for (const char* other :
         {"dlg_02_res.txt", "dlg_2_res.txt.bak", "dlg_3_RES.txt", "xdlg_4_res.txt", "dlg__5_res.txt"})
        zortest::WriteFile(std::string("./settings/scriptres/") + other, Texts(1));
    ASSERT_TRUE(tables.Load());
    const SToolTxt* t = SGetToolTxt();
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetToolText(1, 1, 0), "t0");
    EXPECT_STREQ(t->GetToolText(1, 1, 2), "t2");
    EXPECT_STREQ(t->GetToolText(1, 1, 3), "");
    EXPECT_STREQ(t->GetToolText(5, 7167, 71), "t71");
    EXPECT_STREQ(STransToolTxt(5, 7167, 0), "t0");
    EXPECT_STREQ(t->GetToolText(2, 7168, 0), "") << "file 7168 is never loaded";
    EXPECT_STREQ(t->GetToolText(4, 120, 0), "t0");
    for (unsigned id : {2u, 3u, 4u, 5u}) EXPECT_STREQ(t->GetToolText(1, id, 0), "") << id;
    struct Bad {
        int kind;
        unsigned id;
        int index;
    };
    for (Bad b : {Bad{0, 1, 0}, Bad{6, 1, 0}, Bad{1, 0, 0}, Bad{1, 7169, 0}, Bad{1, 1, 72}, Bad{1, 1, -1}}) {
        EXPECT_STREQ(t->GetToolText(b.kind, b.id, b.index), "") << b.kind << "/" << b.id << "/" << b.index;
    }
}

// A text over 2047 bytes fails the build. The calling core's logger says why; the loading
// thread at start-up runs no core and writes nothing.
TEST(ToolTxtTest, ATooLongTextFailsTheLoad) {
    const std::string line = " -> server start failed, because tooltxt str so long\n";
    servertest::CoreTables tables;
    zortest::WriteFile("./settings/scriptres/ai_3_res.txt", Texts(1, SToolTxt::kMaxText));
    EXPECT_TRUE(tables.Load());
    zortest::WriteFile("./settings/scriptres/ai_3_res.txt", Texts(1, SToolTxt::kMaxText + 1));
    EXPECT_FALSE(tables.Load());
    EXPECT_EQ(zortest::ReadFile(kRunningLogPath).find(line), std::string::npos);

    zortest::STestCenterCore center(1);
    zortest::SOnCore on(&center);
    ASSERT_EQ(center.GetLoger().Init(), 1);
    ILogicCfg* txt = SToolTxt::m_Creator.Create();
    txt->Preload();
    EXPECT_FALSE(txt->Reload(nullptr));
    txt->Release();
    center.GetLoger().Unit();
    EXPECT_NE(zortest::ReadFile(kRunningLogPath).find(line), std::string::npos);
}

TEST(AvatarNameTest, CharacterRules) {
    EXPECT_TRUE(isHangulChar(0xB0A1));
    EXPECT_TRUE(isHangulChar(0xC8FE));
    EXPECT_FALSE(isHangulChar(0xB0A0));
    EXPECT_FALSE(isHangulChar(0xC8FF));
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"Abc09", true},     {"", true},       {"a_b", false},      {"a b", false},
        {"\xB0\xA1x", true}, {"x\xB0", false}, {"\xC8\xFF", false}, {"\xB0\x41", false},
    };
    for (const Case& c : cases) EXPECT_EQ(checkValidAvatarName(c.name), c.valid) << c.name;
}

}  // namespace
