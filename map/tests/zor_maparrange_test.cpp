// The map arrangement table: a template listed twice fails the load; cells by world and column.
#include "map/zor_maparrange.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "map/tests/zor_maptabletest.h"

namespace {

// A row whose first cells are given, the rest empty.
std::string Row(const std::string& first) {
    // Pads with tabs up to kColumns cells: "1\t\t3" already has two tabs and gets kColumns - 3
    // more. The sum is unsigned, so the given text must not hold more than kColumns cells.
    return first +
           std::string(SMapArrange::kColumns - 1 - size_t(std::count(first.begin(), first.end(), '\t')),
                       '\t');
}

using MapArrangeTest = zortest::STempDirTest;

TEST_F(MapArrangeTest, ATemplateListedTwiceFailsTheLoad) {
    // Zero and an empty cell name no template and may repeat. The repeated 12 stands in rows that
    // are not neighbours and in different columns, so the check has to span the whole table.
    const struct {
        const char* what;
        std::string rows;
        bool loads;
    } cases[] = {
        {"distinct", Row("1\t2") + "\n" + Row("3"), true},
        {"only zeros and empty cells repeat", Row("0\t\t5\t0") + "\n" + Row("\t0\t0\t6"), true},
        {"12 in rows 1 and 3", Row("12") + "\n" + Row("4") + "\n" + Row("7\t12"), false},
        {"twice in one row", Row("8\t9\t8"), false},
    };
    for (const auto& c : cases) {
        SMapArrangeCreator creator;
        EXPECT_EQ(maptest::LoadTable<SMapArrange>(creator, m_Dir, c.rows) != nullptr, c.loads) << c.what;
    }
}

TEST_F(MapArrangeTest, CellsByWorldAndColumn) {
    SMapArrangeCreator creator;
    const auto arrange = maptest::LoadTable<SMapArrange>(creator, m_Dir, Row("1\t\t3") + "\n" + Row("2"));
    ASSERT_NE(arrange, nullptr);
    // Worlds count from 1 and columns from 0: world 1, column 2 is the 3. An empty cell, column -1
    // and the worlds 0 and 3 give 0.
    const struct {
        unsigned int world;
        int index, id;
    } cases[] = {{1, 0, 1}, {1, 2, 3}, {1, 1, 0}, {2, 0, 2}, {1, 200, 0}, {1, -1, 0}, {0, 0, 0}, {3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(arrange->GetWorldMapTemplateID(c.world, c.index), c.id) << c.world << " " << c.index;
}

}  // namespace
