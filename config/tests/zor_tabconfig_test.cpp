/*
 * Checks how a tab-separated file becomes a table of typed cells, and how a reload merges it with
 * the table it replaces. A creator declares the columns, Build writes the text to the creator's
 * path and returns the loaded table or null, and the tests read cells by declaration index. The
 * paths are relative, so each test enters its own STempDir before anything is written. File
 * supplies the header and flag row that most of the cases share.
 */
#include "config/zor_tabconfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/zor_cfgfile.h"
#include "runtime/zor_tabfile.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

using cfgtest::Tab;

// Tables end through their own Release, so a CfgPtr never calls delete on one.
struct CfgRelease {
    void operator()(ILogicCfg* c) const { c->Release(); }
};
using CfgPtr = std::unique_ptr<STabConfigHelper, CfgRelease>;

// The values follow the order of the DecCol calls in SampleCreator, not the header of the file:
// kId is 0 although File writes Name first. Moving a declaration means moving its entry here.
enum { kId, kName, kRate, kIdAgain };

class SampleCreator : public STabConfigCreator {
public:
    SampleCreator() : STabConfigCreator("./sample.txt") {
        DecColInt("Id");
        DecColStr("Name", 32);
        DecColFloat("Rate");
        DecColInt("Id");
    }
};

// Builds a table of the file text as it stands; null when the build fails.
CfgPtr Build(STabConfigCreator& c, const std::string& text, const ILogicCfg* previous = nullptr) {
    // The table is loaded from disk, so the text must be written first. A failed write also gives
    // null, which a test expecting a failed build can't tell apart.
    if (!zortest::WriteFile(c.GetPath(), text)) return nullptr;
    return CfgPtr(zortest::BuildTable<STabConfigHelper>(c, previous));
}

// The second row holds one flag per column: Name gets 1, Id the given text, Rate 0. Data starts at
// the third row, which the table counts as row 0.
std::string File(const std::string& flags, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::vector<std::string>> all = {{"Name", "Id", "Rate"}, {"1", flags, "0"}};
    all.insert(all.end(), rows.begin(), rows.end());
    return Tab(all);
}

TEST(TabConfigTest, CellsByDeclarationIndexWithDefaults) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    CfgPtr t = Build(c, File("1", {{"one", "10", "0.5"}, {"", "", ""}}));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetRowNum(), 2);
    EXPECT_EQ(t->GetInt(0, kId), 10);
    EXPECT_EQ(t->GetInt(0, kIdAgain), 10) << "a repeated name reads the same column";
    EXPECT_STREQ(t->GetStr(0, kName), "one");
    EXPECT_FLOAT_EQ(t->GetFloat(0, kRate), 0.5f);
    EXPECT_EQ(t->GetInt(1, kId), -1) << "empty cell";
    EXPECT_STREQ(t->GetStr(1, kName), "");
    struct Bad {
        int row, col;
    };
    // With two rows and four declared columns, row 2 is the first index past the end and column 5
    // lies outside the declaration.
    for (Bad b : {Bad{2, kId}, Bad{-1, kId}, Bad{0, 5}, Bad{0, -1}}) EXPECT_EQ(t->GetInt(b.row, b.col), -1);
    EXPECT_EQ(t->GetInt(0, kName), -1) << "wrong type";
    EXPECT_STREQ(t->GetStr(0, kId), "");
    EXPECT_FLOAT_EQ(t->GetFloat(0, kId), 0.0f);
    t->SetInt(0, kId, 99);
    // Writing an int to a string column must change nothing, as the name read below shows.
    t->SetInt(0, kName, 99);
    EXPECT_EQ(t->GetInt(0, kId), 99);
    EXPECT_STREQ(t->GetStr(0, kName), "one");

    STabRowQueryer q;
    EXPECT_FALSE(q.IsValid());
    EXPECT_EQ(q.GetInt(kId), -1);
    EXPECT_FALSE(t->GetRowQueryer(q, 2));
    EXPECT_FALSE(q.IsValid());
    ASSERT_TRUE(t->GetRowQueryer(q, 0));
    // The queryer sees 99, the value set above, not the 10 from the file.
    EXPECT_EQ(q.GetInt(kId), 99);
    EXPECT_STREQ(q.GetStr(kName), "one");
    EXPECT_FLOAT_EQ(q.GetFloat(kRate), 0.5f);
    EXPECT_STREQ(q.GetStr(kId), "");
}

TEST(TabConfigTest, AFileWithoutADeclaredColumnFailsNamingFileAndColumn) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    // Drops any cause left by earlier builds, so the text compared below comes from this one.
    STakeCfgLoadCause();
    EXPECT_FALSE(Build(c, Tab({{"Name", "Id", "Rat"}, {"1", "1", "1"}, {"one", "10", "0.5"}})));
    EXPECT_EQ(STakeCfgLoadCause(), "./sample.txt has no column Rate");
    CfgPtr t =
        Build(c, Tab({{"Extra", "Rate", "Id", "Name"}, {"1", "1", "1", "1"}, {"x", "0.5", "10", "one"}}));
    ASSERT_TRUE(t) << "columns the declaration does not name, in any order";
    EXPECT_EQ(t->GetInt(0, kIdAgain), 10);
    EXPECT_STREQ(t->GetStr(0, kName), "one");
    EXPECT_EQ(STakeCfgLoadCause(), "");
}

TEST(TabConfigTest, MemoryIsRowsTimesRecordRoundedToKiB) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    STabConfigCreator c("./m.txt");
    c.DecColInt("Id");
    c.DecColStr("Name", 8);
    EXPECT_EQ(c.GetDecleration().rowSize, 14u);
    CfgPtr t = Build(c, Tab({{"Id", "Name"}, {"1", "1"}, {"1", "a"}, {"2", "b"}, {"3", "c"}}));
    ASSERT_TRUE(t);
    // Three data rows of 14 bytes make 42 bytes, reported as one full KiB.
    EXPECT_EQ(t->GetMemUsed(), 1024u);
}

TEST(TabConfigTest, BadFilesFailTheBuild) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    const std::string empty = Tab({{"Name", "Id", "Rate"}, {"1", "1", "1"}});
    EXPECT_TRUE(Build(c, empty)) << "header and flags only: 0 rows";
    EXPECT_EQ(Build(c, empty)->GetRowNum(), 0);
    EXPECT_FALSE(Build(c, Tab({{"Name", "Id"}}))) << "fewer than 2 rows";
    EXPECT_FALSE(Build(c, "")) << "no rows";
    EXPECT_FALSE(Build(c, File("1", {{std::string(STabCtrl::kMaxLine + 1, 'x')}})))
        << "a line over the limit";
    STabConfigCreator absent("./absent.txt");
    // Build would create the file, so this case drives Preload and Reload itself.
    CfgPtr t(static_cast<STabConfigHelper*>(absent.Create()));
    t->Preload();
    EXPECT_FALSE(t->Reload(nullptr)) << "missing file";
    STabConfigCreator none("./none.txt");
    EXPECT_FALSE(Build(none, Tab({{"A"}, {"1"}}))) << "no columns and no rows";
}

TEST(TabConfigTest, LongStringCellsAreKeptWhole) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    // The lengths sit just below, at and far above 4096, and all exceed the 32 declared for Name.
    // The short rows around them show that the neighbours stay intact.
    const std::string sizes[] = {std::string(4095, 'a'), std::string(4096, 'b'), std::string(20000, 'c')};
    CfgPtr t =
        Build(c, File("1", {{"x", "1"}, {sizes[0], "2"}, {sizes[1], "3"}, {sizes[2], "4"}, {"y", "5"}}));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->GetRowNum(), 5);
    EXPECT_STREQ(t->GetStr(0, kName), "x");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::string(t->GetStr(i + 1, kName)), sizes[i]) << sizes[i].size();
    EXPECT_STREQ(t->GetStr(4, kName), "y");
    EXPECT_EQ(t->GetInt(4, kId), 5);
}

TEST(TabConfigTest, ReloadKeepsColumnsNotFlaggedOneForTheOldRows) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SampleCreator c;
    CfgPtr old = Build(c, File("1", {{"a", "1", "1.0"}}));
    ASSERT_TRUE(old);
    struct Case {
        const char* idFlag;
        int id0;
    };
    // Only the flag "1" takes the file's Id of 2 for row 0; "0", an empty flag and "2" keep the
    // old 1. Row 1 has no old counterpart.
    for (Case k : {Case{"1", 2}, Case{"0", 1}, Case{"", 1}, Case{"2", 1}}) {
        // Name is flagged 1 and Rate 0 in every file.
        CfgPtr t = Build(c, File(k.idFlag, {{"b", "2", "2.0"}, {"c", "3", "3.0"}}), old.get());
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetInt(0, kId), k.id0) << "flag '" << k.idFlag << "'";
        EXPECT_STREQ(t->GetStr(0, kName), "b");
        EXPECT_FLOAT_EQ(t->GetFloat(0, kRate), 1.0f);
        EXPECT_EQ(t->GetInt(1, kId), 3) << "an added row takes the file whatever the flag";
        EXPECT_FLOAT_EQ(t->GetFloat(1, kRate), 3.0f);
    }
    // A kept string is copied: the new table outlives the one it replaced.
    CfgPtr kept = Build(c, Tab({{"Name", "Id", "Rate"}, {"0", "0", "0"}, {"z", "", ""}}), old.get());
    old.reset();
    EXPECT_STREQ(kept->GetStr(0, kName), "a");
}

TEST(TabConfigTest, GenCfgWritesNamesAndFlags) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    // The fresh directory has no gen folder, so GenCfg has to create it.
    STabConfigCreator c("./gen/t.txt");
    c.DecColInt("Id");
    c.DecColStr("Name", 8);
    ASSERT_EQ(c.GenCfg(), 1);
    EXPECT_EQ(zortest::ReadFile("./gen/t.txt"), "Id\tName\r\n1\t1\r\n");
}

}  // namespace
