// The map template table: rows addressed by position (maps opened over them: the map
// placement tests), and the refusal of a table with more rows than template ids.
#include "map/zor_maptemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "actor/tests/zor_actorworld.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

using actortest::ActorWorld;

using MapTemplateTest = ActorWorld;

TEST_F(MapTemplateTest, RowsAreAddressedByPosition) {
    // An id is a row's position, counted from 1. Row 433 is the last one, so 434 is the first id
    // past the table, and 513 is also above the 512 ids a table may use.
    const struct {
        uint32_t id;
        bool valid;
        const char* name;
        int32_t type;
    } cases[] = {
        {1, true, "Greenvale", 0},  {2, true, "Hollow Keep", 1}, {3, true, "Red Field", 3},
        {4, true, "Trial Hall", 1}, {5, true, "Ember Ring", 3},  {6, true, "Tower Hall", 1},
        {360, true, "Pet Arena", 0}, {146, true, "Cedar Land", 4}, {433, true, "Maple Land", 4},
        {0, false, "", 0},           {434, false, "", 0},  // past the table
        {513, false, "", 0},
    };
    for (const auto& c : cases) {
        // A query for a missing row can still be read and gives an empty text and zeros, so the
        // same checks run for valid and invalid ids.
        const SMapTemplateQueryer row(c.id);
        EXPECT_EQ(row.IsValid(), c.valid) << c.id;
        EXPECT_STREQ(row.GetStr(kMapTplName), c.name);
        EXPECT_EQ(row.GetInt(kMapTplType), c.type);
        EXPECT_EQ(row.GetInt(kMapTemplateCols - 1), 0) << "an empty cell reads 0";
    }
}

TEST_F(MapTemplateTest, MoreRowsThanTemplateIdsAreRefused) {
    const STabConfigDecleration& dec = SMapTemplateSet::m_Creator.GetDecleration();
    // 512 rows use up the ids exactly and still load; one more is refused.
    for (int rows : {512, 513}) {
        std::string text = "map_id\tmap_name\r\n0\t0\r\n";
        for (int i = 1; i <= rows; ++i) text += std::to_string(i) + "\tm\r\n";
        // Only two columns are written by hand; the rest are filled in from the declaration.
        zortest::WriteFile("./settings/map/many.txt", zortest::WithEveryColumn(dec, text));
        // A set of its own, so the refused load does not touch the shared template table.
        SMapTemplateSet set("./settings/map/many.txt", &dec);
        set.Preload();
        EXPECT_EQ(set.Reload(nullptr), rows <= 512) << rows;
    }
}

}  // namespace
