// The spawn table: rows refused at load, groups found by their first row, cells by position.
#include "map/zor_mapspawncfg.h"

#include <gtest/gtest.h>

#include "map/tests/zor_maptabletest.h"

namespace {

// A row of all 29 columns: template, level offset, range and group name from the arguments.
std::string Row(int objid, int lvoffset, int range, const char* name) {
    // Cells are picked by column index, so the order of the ifs does not matter. The caller adds
    // the line breaks between rows.
    std::string row;
    for (int col = 0; col < 29; ++col) {
        std::string cell = "0";
        if (col == map_spawn_objid) cell = std::to_string(objid);
        if (col == map_spawn_lvoffset) cell = std::to_string(lvoffset);
        if (col == map_spawn_range) cell = std::to_string(range);
        if (col == map_spawn_x) cell = "700";
        if (col == map_spawn_name) cell = name;
        // This is a text column, and the default cell would give it the one-character string 0
        // instead of no text.
        if (col == map_spawn_movierolename) cell = "";
        row += (col == 0 ? "" : "\t") + cell;
    }
    return row;
}

using MapSpawnCfgTest = zortest::STempDirTest;

TEST_F(MapSpawnCfgTest, RowsWithoutTemplateOrWithNegativeOffsetOrRangeFailTheLoad) {
    const struct {
        const char* what;
        std::string rows;
        bool loads;
    } cases[] = {
        {"good rows", Row(11, 0, 0, "a") + "\n" + Row(12, 2, 300, "b"), true},
        {"no rows", "", true},
        {"template 0", Row(11, 0, 0, "a") + "\n" + Row(0, 0, 0, "b"), false},
        {"negative level offset", Row(11, -1, 0, "a"), false},
        {"negative range", Row(11, 0, -1, "a"), false},
    };
    for (const auto& c : cases) {
        // A new creator for each case keeps the path and state of one load out of the next.
        SMapSpawnCfgCreator creator;
        EXPECT_EQ(maptest::LoadTable<SMapSpawnCfg>(creator, m_Dir, c.rows) != nullptr, c.loads) << c.what;
    }
}

TEST_F(MapSpawnCfgTest, GroupsAreFoundByTheirFirstRowAndCellsByPosition) {
    SMapSpawnCfgCreator creator;
    // Three rows get the positions 1 to 3; row 1 has no group, rows 2 and 3 share one.
    const auto spawns = maptest::LoadTable<SMapSpawnCfg>(
        creator, m_Dir, Row(11, 0, 0, "") + "\n" + Row(12, 0, 0, "wolves") + "\n" + Row(13, 0, 0, "wolves"));
    ASSERT_NE(spawns, nullptr);
    // Rows 2 and 3 both match and the lower position wins. A result of 0 means not found, which is
    // free for that use because positions start at 1.
    EXPECT_EQ(spawns->FindGroupSpawnId("wolves"), 2u);
    EXPECT_EQ(spawns->FindGroupSpawnId("Wolves"), 0u);
    EXPECT_EQ(spawns->FindGroupSpawnId(""), 0u);  // though row 1 has an empty name
    EXPECT_EQ(spawns->FindGroupSpawnId(nullptr), 0u);
    EXPECT_EQ(spawns->GetIntAttr(3, map_spawn_objid), 13);
    EXPECT_EQ(spawns->GetIntAttr(1, map_spawn_x), 700);
    EXPECT_STREQ(spawns->GetStrAttr(2, map_spawn_name), "wolves");
    // 0 and 4 are the positions just outside the three rows: a number reads as 0 there and a text
    // as null, not as an empty string.
    for (unsigned int n : {0u, 4u}) {
        EXPECT_EQ(spawns->GetIntAttr(n, map_spawn_objid), 0) << n;
        EXPECT_EQ(spawns->GetStrAttr(n, map_spawn_name), nullptr) << n;
    }
}

}  // namespace
