// The instance choice table: the records derived from its rows, the level and condition
// questions, and the refusal of a slot above 512.
#include "map/zor_instancechoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/tests/zor_centermaprig.h"
#include "tests/support/zor_testtable.h"

namespace {

using namespace maptest;

struct SSlot {
    int32_t map, mask, condMap, condLv;
};

// A table whose rows hold these slots (slot s of a row is its s-th entry).
std::string Table(const std::vector<std::vector<SSlot>>& rows) {
    const char* fields[] = {"instance_choice_map_id%d_lv0", "instance_choice_map_lvmask%d",
                            "instance_choice_map_cond_mapid%d", "instance_choice_map_cond_lv%d"};
    std::string head = "instance_choice_group_id", flags = "0";
    for (int s = 0; s < 6; ++s) {
        for (const char* f : fields) {
            char name[64];
            std::snprintf(name, sizeof name, f, s);
            head += std::string("\t") + name;
            flags += "\t0";
        }
    }
    std::string text = head + "\r\n" + flags + "\r\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        text += std::to_string(r + 1);
        for (int s = 0; s < 6; ++s) {
            const SSlot slot = size_t(s) < rows[r].size() ? rows[r][size_t(s)] : SSlot{0, 0, 0, 0};
            for (int32_t v : {slot.map, slot.mask, slot.condMap, slot.condLv})
                text += "\t" + std::to_string(v);
        }
        text += "\r\n";
    }
    return text;
}

class InstanceChoiceTest : public CenterMapRig {
protected:
    bool Load(const std::string& text) {
        zortest::WriteFile("./settings/map/choice.txt",
                           zortest::WithEveryColumn(SInstanceChoice::m_Creator.GetDecleration(), text));
        m_Choice.Preload();
        return m_Choice.Reload(nullptr);
    }
    SInstanceChoice m_Choice{"./settings/map/choice.txt", &SInstanceChoice::m_Creator.GetDecleration()};
};

TEST_F(InstanceChoiceTest, RowsGiveEachMapItsGroupSlotLevelAndCondition) {
    ASSERT_TRUE(Load(Table({
        {{5, 7, 3, -1}, {3, 6, 0, 0}, {2, 0, 0, 0}, {7, 8, 5, 2}, {0, 0, 0, 0}, {4, 7, 0, 0}},
        {{0, 0, 0, 0}, {6, 7, 0, 0}},
        {{1, 1, 0, 0}},
    })));
    const struct {
        uint32_t map;
        uint32_t group, slot;
        int32_t triggers;
    } cases[] = {
        {5, 1, 0, 1}, {3, 1, 1, 1},   {2, 1, 2, 0},
        {7, 1, 3, 0}, {4, 0, 0, 0},  // after the row's first empty slot
        {6, 0, 0, 0},                // in a row whose slot 0 is empty
        {1, 3, 0, 0}, {600, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t group = 9, slot = 9;
        EXPECT_EQ(m_Choice.GetChoice(c.map, group, slot), c.group != 0) << c.map;
        EXPECT_EQ(group, c.group) << c.map;
        EXPECT_EQ(slot, c.slot) << c.map;
        EXPECT_EQ(m_Choice.HasChoice(c.map, 0), c.group != 0);
        EXPECT_EQ(m_Choice.GetTriggerMapCnt(c.map, 0), c.triggers) << c.map;
    }
    EXPECT_EQ(m_Choice.GetTotalMaps(), (std::set<uint32_t>{1, 2, 3, 5, 7}));
    uint32_t map = 9;
    int32_t lowest = 9, condLv = 9;
    m_Choice.GetTriggerMap(0, 3, 0, map, lowest, condLv);
    EXPECT_EQ(std::vector<int32_t>({int32_t(map), lowest, condLv}), (std::vector<int32_t>{5, 0, -1}));
    m_Choice.GetTriggerMap(0, 5, 0, map, lowest, condLv);
    EXPECT_EQ(std::vector<int32_t>({int32_t(map), lowest, condLv}), (std::vector<int32_t>{7, 0, 2}));
    m_Choice.GetTriggerMap(1, 5, 0, map, lowest, condLv);
    EXPECT_EQ(std::vector<int32_t>({int32_t(map), lowest, condLv}), (std::vector<int32_t>{0, 0, 2}))
        << "past the list: the condition level is left";

    const struct {
        uint32_t map;
        int32_t lv;
        uint32_t condMap;
        int32_t condLv;
    } conds[] = {
        {5, 2, 5, 1},                 // a higher level needs the one below it
        {5, 0, 3, -1},                // the lowest level needs the slot's condition
        {3, 1, 0, 0},                 // mask 6: lowest level 1
        {3, 2, 3, 1},  {7, 0, 0, 0},  // judged by its parent Keep's record
        {7, 1, 7, 0},                 // ... while the level condition names the map itself
    };
    for (const auto& c : conds) {
        uint32_t condMap = 99;
        int32_t condLvOut = 99;
        m_Choice.GetCondMap(c.map, c.lv, condMap, condLvOut);
        EXPECT_EQ(condMap, c.condMap) << c.map << " " << c.lv;
        EXPECT_EQ(condLvOut, c.condLv) << c.map << " " << c.lv;
    }
    EXPECT_FALSE(m_Choice.IsLvEnabled(3, 0));
    EXPECT_TRUE(m_Choice.IsLvEnabled(3, 1));
    EXPECT_FALSE(m_Choice.IsLvEnabled(2, 0)) << "mask 0 offers nothing";
    EXPECT_TRUE(m_Choice.IsLvEnabled(4, 2)) << "a map no group offers has every level";
    EXPECT_EQ(m_Choice.GetKeyMap(7), 2u);
    EXPECT_EQ(m_Choice.GetKeyMap(5), 5u);
}

TEST_F(InstanceChoiceTest, ASlotAbove512RefusesTheTable) {
    EXPECT_TRUE(Load(Table({{{512, 1, 0, 0}}})));
    EXPECT_TRUE(m_Choice.HasChoice(512, 0));
    EXPECT_FALSE(Load(Table({{{5, 1, 0, 0}, {513, 1, 0, 0}}})));
    // A later row renumbers nothing before it; deleting a row renumbers those after it.
    ASSERT_TRUE(Load(Table({{{3, 1, 0, 0}}, {{5, 1, 0, 0}}})));
    uint32_t group = 0, slot = 0;
    m_Choice.GetChoice(5, group, slot);
    EXPECT_EQ(group, 2u);
    ASSERT_TRUE(Load(Table({{{5, 1, 0, 0}}})));
    m_Choice.GetChoice(5, group, slot);
    EXPECT_EQ(group, 1u);
    EXPECT_FALSE(m_Choice.HasChoice(3, 0)) << "records are rebuilt at every load";
}

}  // namespace
