/*
 * Checks that a table written cell by cell into a caller's buffer gives back the same values, text
 * lengths and context when another table reads that buffer. SBuiltTable makes the round trip for
 * one row: the writer is bound to the buffer, sized and then filled, and the reader takes the
 * length the writer reports. The first tests read numbers, the next ones text and absent cells,
 * and the last one builds in a 400-byte buffer to reach the limits.
 */
#include "db/zor_datatable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A one-row table of the given cells, built as the worker builds it, read as the core reads it.
struct SBuiltTable {
    // Both tables work on this memory, and a test may hand it to a further reader with a shorter
    // length, as the absent-cell test does.
    std::vector<unsigned char> buffer;
    SDataTable writer;
    SDataTable reader;

    explicit SBuiltTable(const std::vector<const char*>& cells, uint32_t capacity = 4096) : buffer(capacity) {
        writer.Init(buffer.data(), capacity);
        writer.SetRowColCount(1, static_cast<uint32_t>(cells.size()));
        for (uint32_t c = 0; c < cells.size(); ++c) {
            // A null entry goes in with length 0, since strlen must not be given a null pointer;
            // the numeric test expects such a cell to read as 0.
            uint32_t n = cells[c] != nullptr ? static_cast<uint32_t>(std::strlen(cells[c])) : 0;
            writer.AppendData(0, c, cells[c], n);
        }
        reader.FromBytes(buffer.data(), writer.GetLength());
    }
};

TEST(DataTable, NumericCellsParseLikeTheServerText) {
    SBuiltTable t({"  -42abc", "", nullptr, "4294967295", "18446744073709551615", "99999999999999999999",
                   "-99999999999999999999", "+17", "65535", "-1"});
    int i = 7;
    unsigned int u = 7;
    short s = 7;
    unsigned short us = 7;
    long long ll = 7;
    unsigned long long ull = 7;
    t.reader.GetData(0, 0, i);
    EXPECT_EQ(i, -42);
    t.reader.GetData(0, 1, i);
    EXPECT_EQ(i, 0);
    t.reader.GetData(0, 2, ll);
    EXPECT_EQ(ll, 0);
    // The low bits are kept and the number is not clamped to INT_MAX: 4294967295 is 0xFFFFFFFF,
    // which is -1 in an int. In the same way 65535 reads as -1 in a short further down.
    t.reader.GetData(0, 3, i);
    EXPECT_EQ(i, -1);
    t.reader.GetData(0, 3, u);
    EXPECT_EQ(u, 4294967295u);
    // Unsigned 64-bit cells read as unsigned, over the whole range.
    t.reader.GetData(0, 4, ull);
    EXPECT_EQ(ull, ULLONG_MAX);
    // Twenty nines exceed both 64-bit types, so the expected result is the limit of the type asked
    // for, not a wrapped number.
    t.reader.GetData(0, 5, ll);
    EXPECT_EQ(ll, LLONG_MAX);
    t.reader.GetData(0, 5, ull);
    EXPECT_EQ(ull, ULLONG_MAX);
    t.reader.GetData(0, 6, ll);
    EXPECT_EQ(ll, LLONG_MIN);
    t.reader.GetData(0, 7, ll);
    EXPECT_EQ(ll, 17);
    t.reader.GetData(0, 8, s);
    EXPECT_EQ(s, -1);
    t.reader.GetData(0, 8, us);
    EXPECT_EQ(us, 65535);
    t.reader.GetData(0, 9, ull);
    EXPECT_EQ(ull, ULLONG_MAX);
    // Only a cell's first 63 bytes are its number.
    const std::string cut = std::string(62, '0') + "12";
    SBuiltTable longCell({cut.c_str()});
    // The cell has 64 characters, 62 zeros and then 12. The 63rd is the 1, so the number is 1 and
    // not 12.
    EXPECT_EQ(longCell.reader.GetData(0, 0, ll), 63u);
    EXPECT_EQ(ll, 1);
}

// The value and the returned text length (the bytes before the first NUL, at most 63) of integer
// cells with blanks, signs, NULs, tails and the 64-bit limits.
TEST(DataTable, IntegerCellsReadTheirValueAndTextLength) {
    // The length counts blanks, sign and tail as well as digits: six blanks before 12 give 8, and
    // 12x34 gives 5 although its number ends at the x.
    const struct {
        std::string cell;
        long long value;
        uint32_t length;
    } cases[] = {
        {"\v\f\r\n\t 12", 12, 8},
        {"-0", 0, 2},
        {"+", 0, 1},
        {std::string("7\0 9", 4), 7, 1},
        {std::string(" -\0", 3), 0, 2},
        {"12x34", 12, 5},
        {"\x80"
         "5",
         0, 2},
        {"\x08"
         "5",
         0, 2},
        {"1234567890123456789", 1234567890123456789LL, 19},
        {"9223372036854775808", LLONG_MAX, 19},
        {"-9223372036854775808", LLONG_MIN, 20},
        {"  00000000000000000000000000042", 42, 31},
    };
    std::vector<unsigned char> buffer(4096);
    SDataTable writer;
    writer.Init(buffer.data(), uint32_t(buffer.size()));
    writer.SetRowColCount(1, uint32_t(std::size(cases)));
    for (uint32_t c = 0; c < std::size(cases); ++c)
        writer.AppendData(0, c, cases[c].cell.data(), uint32_t(cases[c].cell.size()));
    SDataTable reader;
    reader.FromBytes(buffer.data(), writer.GetLength());
    for (uint32_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(c);
        long long value = 7;
        EXPECT_EQ(reader.GetData(0, c, value), cases[c].length);
        EXPECT_EQ(value, cases[c].value);
        int narrow = 7;
        EXPECT_EQ(reader.GetData(0, c, narrow), cases[c].length);
        // Narrowing comes after the 64-bit clamp, so LLONG_MAX becomes -1 and LLONG_MIN becomes 0.
        EXPECT_EQ(narrow, static_cast<int>(cases[c].value));
    }
}

TEST(DataTable, StringGetterCutsAndTerminates) {
    SBuiltTable t({"0123456789"});
    struct Case {
        uint32_t size;
        uint32_t returned;
        std::string text;
    } cases[] = {{1, 0, ""}, {10, 9, "012345678"}, {11, 10, "0123456789"}, {64, 10, "0123456789"}};
    for (const Case& c : cases) {
        // With size 10, nine digits and the NUL fit; size 11 is the first that holds all ten
        // digits.
        std::vector<char> buffer(c.size, 'z');
        EXPECT_EQ(t.reader.GetData(0, 0, buffer.data(), c.size), c.returned) << c.size;
        EXPECT_EQ(std::string(buffer.data()), c.text) << c.size;
    }
    // The unsigned char overload copies raw bytes: all four are data, and no place is kept for a
    // terminator.
    unsigned char raw[4];
    EXPECT_EQ(t.reader.GetData(0, 0, raw, sizeof raw), 4u);
    EXPECT_EQ(std::memcmp(raw, "0123", 4), 0);
}

TEST(DataTable, AbsentCellsReadAsNothing) {
    SBuiltTable t({"a", ""});
    char buffer[8] = "keep";
    const char* p = "x";
    uint32_t length = 5;
    int value = 9;
    EXPECT_EQ(t.reader.GetData(0, 2, p), 0u);  // column = column count
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(t.reader.GetRawData(1, 0, length), nullptr);  // row = row count
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(t.reader.GetData(0, 1, buffer, sizeof buffer), 0u);  // empty cell
    // For an empty cell not even a terminator is written, so the old text stays and only the
    // returned 0 tells the caller.
    EXPECT_STREQ(buffer, "keep");
    t.reader.GetData(5, 5, value);
    EXPECT_EQ(value, 0);

    // A cell whose extent runs past the received record is absent.
    SDataTable cut;
    // The empty cell adds no data, so the record's last byte is the text of cell 0, and one byte
    // less cuts exactly that cell.
    cut.FromBytes(t.buffer.data(), t.writer.GetLength() - 1);
    EXPECT_EQ(cut.GetData(0, 0, p), 0u);

    SDataTable none;
    EXPECT_EQ(none.GetRowCount(), 0u);
    EXPECT_EQ(none.GetParam(length), nullptr);
    EXPECT_FALSE(none.FromBytes(nullptr, 10));
}

TEST(DataTable, BuildingRefusesWhatDoesNotFitAndKeepsTheContext) {
    std::vector<unsigned char> buffer(400);
    SDataTable t;
    ASSERT_TRUE(t.Init(buffer.data(), 400));
    std::vector<unsigned char> context(300, 0xAB);
    EXPECT_FALSE(t.SetArg(context.data(), 300));
    ASSERT_TRUE(t.SetArg(context.data(), 256));
    // Each cell takes 8 bytes before its text: 3 x 6 x 8 = 144, and 2 x 2 x 8 = 32 for the size
    // that fits.
    EXPECT_FALSE(t.SetRowColCount(3, 6));  // 276 + 144 > 400
    ASSERT_TRUE(t.SetRowColCount(2, 2));   // 276 + 32
    EXPECT_TRUE(t.AppendData(0, 0, "abc", 3));
    EXPECT_FALSE(t.AppendData(2, 0, "abc", 3));
    EXPECT_FALSE(t.AppendData(0, 1, nullptr, 3));
    t.SetRetCode(5);
    std::string big(100, 'x');
    // Unlike the two refusals above, running out of room also drops the rows, the columns and the
    // return code 5, so no half-filled table is left to send.
    EXPECT_FALSE(t.AppendData(0, 1, big.data(), 100));  // 311 + 100 > 400: the table is emptied
    EXPECT_EQ(t.GetLength(), kDataTableHeader);

    SDataTable r;
    r.FromBytes(buffer.data(), t.GetLength());
    uint32_t length = 0;
    const unsigned char* param = r.GetParam(length);
    EXPECT_EQ(r.GetRowCount(), 0u);
    EXPECT_EQ(r.GetColCount(), 0u);
    EXPECT_EQ(r.GetRetCode(), 0);
    ASSERT_EQ(length, 256u);
    EXPECT_EQ(std::memcmp(param, context.data(), 256), 0);
}

}  // namespace
