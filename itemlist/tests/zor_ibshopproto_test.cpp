// The 360-byte catalogue record as the searches send it: written from the result table's cells in
// place, byte for byte what the typed copies of each cell give (the reference below), on the
// table the database channel hands the world and on the test double the other tests answer with.
#include "itemlist/zor_ibshopproto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/zor_datatable.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using namespace ibshop;

constexpr uint32_t kNow = 1800000000;

// The record from typed copies: every text through a zeroed buffer, every number as 64 bits.
void CopiedRecord(IProcResult* result, uint32_t row, SByteWriter& out) {
    for (const SRecordField& f : kRecordFields) {
        if (f.width > 4) {
            char text[kRecordSize] = {};
            result->GetData(row, f.column, text, f.width + 1);
            out.Field(text, f.width);
            continue;
        }
        long long value = 0;
        result->GetData(row, f.column, value);
        if (f.column == kRecordSaleEndColumn) value = value == 0 ? -1 : (value > (long long)kNow ? value : 0);
        const char* cell = nullptr;
        if (f.column == kRecordEmptyIsOneColumn && result->GetData(row, f.column, cell) == 0) value = 1;
        out.PutUintN(uint64_t(value), f.width);
    }
}

// Rows of the searches' 25 columns with the cells that have rules: texts shorter than, as long
// as and longer than their fields, with a NUL inside, empty and absent; numbers with blanks, signs,
// trailing text and past 64 bits; sale ends of none, past and future; column 22 empty and set.
std::vector<std::vector<std::string>> Rows() {
    const std::string nul("ab\0cd", 5);
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> base = {"7",   "Potion", "1", "2",  "3", "4",   "5",   "10", "0",
                                           "100", "0",      "1", "0",  "0", "0",   "1",   "-1", "0",
                                           "0",   "7",      "0", "-1", "1", "tag", "pack"};
    struct Change {
        uint32_t column;
        std::string cell;
    };
    const std::vector<std::vector<Change>> changes = {
        {},
        {{1, std::string(32, 'n')}, {23, std::string(31, 't')}, {24, std::string(256, 'p')}},
        {{1, std::string(40, 'n')}, {23, std::string(33, 't')}, {24, std::string(300, 'p')}},
        {{1, nul}, {23, ""}, {24, nul}},
        {{0, " 42"}, {2, "-5"}, {3, "+6"}, {4, "7 items"}, {6, "65537"}, {7, "99999999999999999999"}},
        {{9, "-99999999999999999999"}, {10, "300"}, {15, "\t-1"}, {16, "x"}, {19, "-2"}, {20, "4294967296"}},
        {{12, std::to_string(kNow + 100)}, {22, ""}},
        {{12, std::to_string(kNow)}, {22, "0"}},
        {{12, "5"}, {22, "9"}},
        {{12, "-3"}, {22, "257"}},
    };
    for (const std::vector<Change>& c : changes) {
        std::vector<std::string> row = base;
        for (const Change& change : c) row[change.column] = change.cell;
        rows.push_back(row);
    }
    rows.push_back(std::vector<std::string>(base.begin(), base.begin() + 12));  // the later columns absent
    return rows;
}

std::string Written(IProcResult* result, uint32_t row, bool copied) {
    std::string record(kRecordSize, '\x55');
    SByteWriter out(record.data(), record.size());
    if (copied) {
        CopiedRecord(result, row, out);
    } else {
        SWriteCatalogueRecord(result, row, kNow, out);
    }
    EXPECT_TRUE(out.Ok());
    EXPECT_EQ(out.Pos(), kRecordSize);
    return record;
}

TEST(IBShopRecord, WrittenInPlaceAsTheTypedCopiesGiveIt) {
    const std::vector<std::vector<std::string>> rows = Rows();
    std::vector<unsigned char> bytes(1 << 16);
    SDataTable built;
    ASSERT_TRUE(built.Init(bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(built.SetRowColCount(uint32_t(rows.size()), 25));
    for (uint32_t r = 0; r < rows.size(); ++r)
        for (uint32_t c = 0; c < rows[r].size(); ++c)
            ASSERT_TRUE(built.AppendData(r, c, rows[r][c].data(), uint32_t(rows[r][c].size())));
    SDataTable table;
    ASSERT_TRUE(table.FromBytes(bytes.data(), built.GetLength()));
    playertest::SFakeResult fake;
    fake.rows = rows;
    for (uint32_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(Written(&table, r, false), Written(&table, r, true)) << "result table, row " << r;
        EXPECT_EQ(Written(&fake, r, false), Written(&fake, r, true)) << "test double, row " << r;
    }
    // What some of those rules give.
    const std::string longText = Written(&table, 2, false);
    EXPECT_EQ(longText.substr(4, 32), std::string(32, 'n')) << "a long name fills its field";
    EXPECT_EQ(longText.substr(104, 256), std::string(256, 'p'));
    const std::string nul = Written(&table, 3, false);
    EXPECT_EQ(nul.substr(4, 4), std::string("ab\0\0", 4)) << "a text ends at its NUL";
    EXPECT_EQ(SByteReader(Written(&table, 6, false).data(), kRecordSize).At<uint32_t>(65), kNow + 100);
    EXPECT_EQ(uint8_t(Written(&table, 6, false)[71]), 1) << "an empty column 22 reads 1";
    EXPECT_EQ(SByteReader(Written(&table, 7, false).data(), kRecordSize).At<uint32_t>(65), 0u) << "ended";
    EXPECT_EQ(Written(&table, 10, false).substr(72), std::string(288, '\0')) << "absent texts are empty";
}

}  // namespace
