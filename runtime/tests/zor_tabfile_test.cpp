#include "runtime/zor_tabfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_fileloader.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

std::string Saved(STabCtrl& tab) {
    std::stringstream out;
    EXPECT_EQ(tab.Save(out), 1);
    return out.str();
}

}  // namespace

TEST(TabParse, ShapeAndSavedForm) {
    struct Case {
        const char* what;
        std::string text;
        int height;
        int width;
        std::string saved;
    };
    const Case cases[] = {
        {"empty text", "", 0, 0, ""},
        {"round trip", "id\tname\r\n7\tsword\r\n", 2, 2, "id\tname\r\n7\tsword\r\n"},
        {"round trip with empty cells", "a\t\tc\r\n\t\t\r\n1\t2\t3\r\n", 3, 3,
         "a\t\tc\r\n\t\t\r\n1\t2\t3\r\n"},
        {"round trip of high bytes", "\xb5\xd8\t\xcd\xbc\r\n\xff\t \xfe \r\n", 2, 2,
         "\xb5\xd8\t\xcd\xbc\r\n\xff\t \xfe \r\n"},
        {"last line without CR LF", "id\tname\r\n7\tsword", 2, 2, "id\tname\r\n7\tsword\r\n"},
        {"empty line is a row", "a\tb\r\n\r\nx\r\n", 3, 2, "a\tb\r\n\t\r\nx\t\r\n"},
        {"cells beyond the width are not written", "a\r\n1\t2\r\n", 2, 1, "a\r\n1\r\n"},
        {"LF alone stays in the cells", "a\tb\n1\t2\n", 1, 3, "a\tb\n1\t2\n\r\n"},
        {"byte after CR skipped whatever it is", "a\rXb\r\n", 2, 1, "a\r\nb\r\n"},
        {"CR as the very last byte", "a\tb\r", 1, 2, "a\tb\r\n"},
        {"CR LF alone", "\r\n", 1, 1, "\r\n"},
        {"TABs across 16-byte blocks", "h\r\n0123456789abcde\tf\t\t0123456789abcdefghij\t\r\n", 2, 1,
         "h\r\n0123456789abcde\r\n"},
        {"a line of TABs only", std::string(40, '\t') + "\r\n" + std::string(40, '\t'), 2, 41,
         std::string(40, '\t') + "\r\n" + std::string(40, '\t') + "\r\n"},
        {"header loses blanks, other rows keep them", " id \t na me\r\n id \t x \r\n", 2, 2,
         "id\tname\r\n id \t x \r\n"},
    };
    for (const Case& c : cases) {
        STabCtrl tab;
        EXPECT_EQ(tab.Load(c.text.c_str()), 1) << c.what;
        EXPECT_EQ(tab.GetHeight(), c.height) << c.what;
        EXPECT_EQ(tab.GetWidth(), c.width) << c.what;
        EXPECT_EQ(Saved(tab), c.saved) << c.what;
    }
}

TEST(TabParse, LineLengthLimit) {
    const std::string longest(STabCtrl::kMaxLine, 'x');
    STabCtrl tab;
    ASSERT_EQ(tab.Load("head\r\n"), 1);
    // One line of exactly the limit is read whole; one byte more refuses the whole text.
    ASSERT_EQ(tab.Load((longest + "\r\nnext").c_str()), 1);
    EXPECT_EQ(tab.GetHeight(), 3);
    EXPECT_EQ(tab.GetValLen(2, 1), STabCtrl::kMaxLine);
    EXPECT_EQ(tab.Load(("ok\r\n" + longest + "x\r\nafter").c_str()), 0);
    EXPECT_EQ(tab.Load(("a\t" + longest).c_str()), 0);
    EXPECT_EQ(tab.GetHeight(), 3);
    EXPECT_STREQ(tab.GetValStr(3, 1), "next");

    STabCtrl fresh;
    EXPECT_EQ(fresh.Load((longest + "y").c_str()), 0);
    EXPECT_EQ(fresh.GetHeight(), 0);
}

TEST(TabParse, SecondLoadAppendsBelow) {
    STabCtrl tab;
    ASSERT_EQ(tab.Load(" a \tb\r\n1\t2\r\n"), 1);
    ASSERT_EQ(tab.Load(" c \td\r\n"), 1);
    EXPECT_EQ(tab.GetHeight(), 3);
    EXPECT_STREQ(tab.GetColName(1), "a");
    EXPECT_STREQ(tab.GetValStr(3, 1), " c ");
    // The header keeps the size of the text as read.
    EXPECT_EQ(tab.GetValLen(1, 1), 3);
}

TEST(TabParse, LongLineCellsKeepTheirBytes) {
    std::string line;
    std::vector<std::string> cells;
    for (int n = 0; n < 40; ++n)
        cells.push_back(std::string(static_cast<size_t>(n % 19), static_cast<char>('a' + n % 26)));
    for (size_t c = 0; c < cells.size(); ++c) line += (c ? "\t" : "") + cells[c];
    STabCtrl tab;
    ASSERT_EQ(tab.Load(("h\r\n" + line).c_str()), 1);
    for (size_t c = 0; c < cells.size(); ++c) {
        EXPECT_EQ(tab.GetValStr(2, static_cast<int>(c) + 1), cells[c]) << c;
        EXPECT_EQ(tab.GetValLen(2, static_cast<int>(c) + 1), static_cast<int>(cells[c].size())) << c;
    }
    EXPECT_EQ(tab.GetValStr(2, 41), nullptr);
}

class TabRead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(tab.Load("id\tname\trate\tnote\r\n"
                           "1\tsword\t1.5\t\r\n"
                           "2\tshield\tabc\t  42 apples\r\n"
                           "3\r\n"),
                  1);
    }
    STabCtrl tab;
};

TEST_F(TabRead, IntegerAndFloatReads) {
    struct Case {
        int row;
        int col;
        int out;
        int result;
    };
    const Case cases[] = {
        {2, 1, 1, 1},   {3, 4, 42, 1},  // leading blanks skipped, stops at the first other byte
        {3, 3, 0, 1},                   // letters only convert to 0
        {2, 4, 7, 0},                   // empty cell takes the default
        {4, 2, 7, 0},                   // beyond the row's cells
        {5, 1, 7, 0},   {0, 1, 7, 0},  {1, 0, 7, 0},
        {-1, -1, 7, 0}, {1, 1, 0, 1},  // the header row reads like any other
    };
    for (const Case& c : cases) {
        int out = -1;
        EXPECT_EQ(tab.GetVal(c.row, c.col, 7, out), c.result) << c.row << "," << c.col;
        EXPECT_EQ(out, c.out) << c.row << "," << c.col;
    }
    float f = 0;
    EXPECT_EQ(tab.GetVal(2, 3, 9.0f, f), 1);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_EQ(tab.GetVal(2, 4, 9.0f, f), 0);
    EXPECT_FLOAT_EQ(f, 9.0f);
}

TEST_F(TabRead, NameFormsFindTheCell) {
    int out = 0;
    EXPECT_EQ(tab.GetVal(3, "id", 7, out), 1);
    EXPECT_EQ(out, 2);
    EXPECT_EQ(tab.GetVal("2", "note", 7, out), 1);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(tab.GetVal(3, "missing", 7, out), 0);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(tab.GetVal("9", "id", 7, out), 0);
    EXPECT_EQ(tab.GetVal(nullptr, nullptr, 7, out), 0);
    float f = 0;
    EXPECT_EQ(tab.GetVal("1", "rate", 0.0f, f), 1);
    EXPECT_FLOAT_EQ(f, 1.5f);
    char buf[8];
    EXPECT_EQ(tab.GetVal(2, "name", "d", buf, sizeof(buf)), 1);
    EXPECT_STREQ(buf, "sword");
    EXPECT_EQ(tab.GetVal("3", "name", "dflt", buf, sizeof(buf)), 0);
    EXPECT_STREQ(buf, "dflt");

    EXPECT_EQ(tab.FindColumn("rate"), 3);
    EXPECT_EQ(tab.FindColumn("Rate"), -1);
    EXPECT_EQ(tab.FindRow("id"), 1);
    EXPECT_EQ(tab.FindRow("3"), 4);
    EXPECT_STREQ(tab.GetColName(4), "note");
    EXPECT_EQ(tab.GetColName(5), nullptr);
    EXPECT_EQ(tab.GetColName(0), nullptr);
    EXPECT_STREQ(tab.GetRowName(3), "2");
    EXPECT_EQ(tab.GetRowName(5), nullptr);
}

TEST_F(TabRead, TextReads) {
    struct Case {
        int row;
        int col;
        int size;
        const char* buf;
        int result;
    };
    const Case cases[] = {
        {3, 2, 4, "shi", 1}, {3, 2, 64, "shield", 1}, {3, 2, 1, "", 1}, {2, 4, 64, "dflt", 0},  // empty cell
        {9, 9, 3, "df", 0},
    };
    for (const Case& c : cases) {
        char buf[64] = "untouched";
        EXPECT_EQ(tab.GetVal(c.row, c.col, "dflt", buf, c.size), c.result) << c.row << "," << c.col;
        EXPECT_STREQ(buf, c.buf) << c.row << "," << c.col;
    }

    char* text = nullptr;
    int size = -1;
    EXPECT_EQ(tab.GetData(3, 2, text, &size), 1);
    EXPECT_STREQ(text, "shield");
    EXPECT_EQ(size, 7);
    EXPECT_EQ(tab.GetData(2, 4, text, &size), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(size, 0);
    text = nullptr;
    EXPECT_EQ(tab.GetData(9, 1, text, &size), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(tab.GetValLen(3, 2), 6);
    EXPECT_EQ(tab.GetValLen(2, 4), 0);
    EXPECT_EQ(tab.GetValStr(2, 4)[0], '\0');
    EXPECT_EQ(tab.GetValStr(2, 5), nullptr);
}

TEST(TabWrite, WritingPastTheEndGrowsTheTable) {
    STabCtrl tab;
    ASSERT_EQ(tab.Load("a\tb\tc\r\n1\t2\t3\r\n"), 1);
    EXPECT_EQ(tab.WriteVal(5, 3, 9), 1);
    EXPECT_EQ(tab.GetHeight(), 5);
    EXPECT_STREQ(tab.GetValStr(5, 1), "");
    EXPECT_STREQ(tab.GetValStr(5, 3), "9");
    EXPECT_EQ(tab.GetValStr(4, 1), nullptr);  // rows above it have no cells
    EXPECT_EQ(tab.WriteVal(2, 5, 1.5f), 1);   // beyond the width: kept, not written
    EXPECT_STREQ(tab.GetValStr(2, 5), "1.500000");
    EXPECT_EQ(Saved(tab), "a\tb\tc\r\n1\t2\t3\r\n\t\t\r\n\t\t\r\n\t\t9\r\n");

    // FindRow stops at the first row without cells.
    EXPECT_EQ(tab.FindRow("1"), 2);
    EXPECT_EQ(tab.FindRow(""), -1);
}

TEST(TabWrite, SetDataRules) {
    STabCtrl tab;
    ASSERT_EQ(tab.Load("a\tb\r\n1\r\n"), 1);
    struct Case {
        int row;
        int col;
        const char* data;
        int len;
        unsigned create;
        int result;
    };
    const Case cases[] = {
        {0, 1, "x", 1, 1, 0},       {1, 0, "x", 1, 1, 0},
        {3, 1, "x", 1, 0, 0},       {2, 2, "x", 1, 0, 0},  // the row has one cell only
        {2, 1, "xy", 1, 0, 1},      {1, 1, "q", -1, 1, 0},
        {1, 2, "big", 32767, 1, 1},  // the largest text one frame holds
        {1, 2, "big", 32768, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tab.SetData(c.row, c.col, c.data, c.len, c.create), c.result) << c.row << "," << c.col;
    }
    EXPECT_STREQ(tab.GetValStr(2, 1), "x");
    // Data shorter than len is zero-filled; the size counts len + 1.
    char* text = nullptr;
    int size = 0;
    ASSERT_EQ(tab.GetData(1, 2, text, &size), 1);
    EXPECT_STREQ(text, "big");
    EXPECT_EQ(size, 32768);
    EXPECT_EQ(tab.WriteVal(1, 2, "abcdef", 2), 1);
    EXPECT_STREQ(tab.GetValStr(1, 2), "ab");
    EXPECT_EQ(tab.WriteVal(1, 2, nullptr, -1), 0);
    EXPECT_EQ(tab.WriteVal("x", "ab", "named", -1), 1);
    EXPECT_EQ(tab.WriteVal("x", "nope", 1), 0);
    EXPECT_EQ(tab.WriteVal("nope", "ab", 1.0f), 0);
    EXPECT_EQ(tab.WriteVal(2, "a", -5), 1);
    EXPECT_EQ(Saved(tab), "a\tab\r\n-5\tnamed\r\n");
}

TEST(TabRows, InsertRemoveAndColumns) {
    STabCtrl tab;
    ASSERT_EQ(tab.Load("k\tv\tw\r\nr1\t1\r\nr2\t2\r\nr3\t3\r\n"), 1);
    EXPECT_EQ(tab.InsertBefore(2), 1);
    EXPECT_EQ(tab.FindRow("k"), 1);
    EXPECT_EQ(tab.FindRow("r2"), -1);  // the inserted row has no cells
    EXPECT_EQ(tab.RemoveRow(2), 1);
    EXPECT_EQ(tab.InsertRowAfter("r3"), 1);
    EXPECT_EQ(tab.InsertBefore("r1"), 1);
    EXPECT_EQ(tab.InsertBefore("none"), 0);
    EXPECT_EQ(tab.InsertRowAfter(9), 0);
    EXPECT_EQ(tab.InsertBefore(0), 0);
    EXPECT_EQ(tab.GetHeight(), 6);
    EXPECT_EQ(Saved(tab), "k\tv\tw\r\n\t\t\r\nr1\t1\t\r\nr2\t2\t\r\nr3\t3\t\r\n\t\t\r\n");
    EXPECT_EQ(tab.RemoveRow(2), 1);
    EXPECT_EQ(tab.RemoveRow("r2"), 1);
    EXPECT_EQ(tab.RemoveRow("none"), 0);
    EXPECT_EQ(tab.RemoveRow(5), 0);
    EXPECT_EQ(Saved(tab), "k\tv\tw\r\nr1\t1\t\r\nr3\t3\t\r\n\t\t\r\n");

    EXPECT_EQ(tab.InsertColAtEnd("x"), 4);
    EXPECT_EQ(tab.GetWidth(), 4);
    EXPECT_EQ(tab.InsertColAtEnd("x"), 4);
    EXPECT_EQ(tab.InsertColAtEnd("v"), 2);
    EXPECT_EQ(tab.InsertColAtEnd(""), -1);
    EXPECT_EQ(tab.InsertColAtEnd(nullptr), -1);

    STabCtrl empty;
    EXPECT_EQ(empty.InsertColAtEnd("first"), 1);
    EXPECT_EQ(Saved(empty), "first\r\n");
    empty.Clear();
    EXPECT_EQ(empty.GetHeight(), 0);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.FindColumn("first"), -1);
}

TEST(TabFile, DiskRoundTripAndLoader) {
    zortest::STempDir dir;
    const std::string text = "id\tname\r\n1\t\xb5\xd8 x\r\n\t\r\n";
    const std::string src = dir.Path("in.txt");
    zortest::WriteFile(src, text);
    STabFile tab;
    ASSERT_EQ(tab.Load(src.c_str()), 1);
    const std::string out = dir.Path("settings/out.txt");
    ASSERT_EQ(tab.Save(out.c_str()), 1);
    EXPECT_EQ(zortest::ReadFile(out), text);

    // A NUL inside the file ends the text there.
    zortest::WriteFile(src, std::string("a\tb\r\n1\0\t2\r\n3\t4\r\n", 15));
    STabFile cut;
    ASSERT_EQ(cut.Load(src.c_str()), 1);
    EXPECT_EQ(Saved(cut), "a\tb\r\n1\t\r\n");

    EXPECT_EQ(cut.Load(dir.Path("missing.txt").c_str()), 0);
    EXPECT_EQ(cut.Load(nullptr), 0);
    EXPECT_EQ(cut.Save(dir.Path("in.txt/x").c_str()), 0);

    SSetFileLoader([](const char*, std::string& body) {
        body = "from\tpak\r\n";
        return true;
    });
    STabFile viaLoader;
    EXPECT_EQ(viaLoader.Load("settings/item.txt"), 1);
    SSetFileLoader(nullptr);
    EXPECT_EQ(viaLoader.FindColumn("pak"), 2);
}
