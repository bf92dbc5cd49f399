// The tables that chain skills: level rows and their index, main series with their derived
// arrays and flat list, the professions' series and talents, and the per-level table's last row.
#include "skill/zor_skillseries.h"

#include <gtest/gtest.h>

#include "skill/zor_skillcfgs.h"
#include "zor_skilltabletest.h"

namespace {

using skilltest::SRow;
using skilltest::TabText;

// Builds each chaining table from a few named columns and rows, then asks it questions at and
// beyond its edges. TabText turns the rows into text, and Build writes that text to the table's
// path and runs the table's creator over it. A refused build comes back as an empty pointer, so a
// test asserts on the pointer before asking, or expects it to be empty. When rows overlap, the
// later one answers.
class SkillSeriesTest : public skilltest::TableTest {};

TEST_F(SkillSeriesTest, LevelRowsIndexTheirSkills) {
    // Levels 1, 2, 5 and 100 are enough here: the first and last level of a row, with gaps between
    // them.
    const std::vector<std::string> cols = {"skill_lv1_id",   "skill_lv1_req_lv",      "skill_lv1_cost_money",
                                           "skill_lv2_id",   "skill_lv2_req_lv",      "skill_lv5_id",
                                           "skill_lv100_id", "skill_lv100_cost_money"};
    const std::vector<SRow> rows = {
        {{"skill_lv1_id", "10"},
         {"skill_lv1_req_lv", "3"},
         {"skill_lv1_cost_money", "-7"},
         {"skill_lv2_id", "11"},
         {"skill_lv2_req_lv", "6"},
         {"skill_lv5_id", "14"},
         {"skill_lv100_id", "4000"},
         {"skill_lv100_cost_money", "900"}},
        {{"skill_lv1_id", "0"}, {"skill_lv2_id", "20"}},      // ignored: its level-1 id is no skill
        {{"skill_lv1_id", "30"}, {"skill_lv2_id", "14"}},     // takes 14 from the first row
        {{"skill_lv1_id", "4001"}, {"skill_lv2_id", "40"}}};  // ignored
    // A row with a bad level-1 id is dropped and the build still succeeds.
    SSmtPtr<SSkillLvInfoSet> set = Build<SSkillLvInfoSet>(
        SSkillLvInfoSet::m_Creator, "./settings/skill/skilllevel.txt", TabText(cols, rows));
    ASSERT_TRUE(set);
    struct Case {
        unsigned int id;
        bool valid;
        unsigned int base;
    };
    // Any skill of a row leads to that row's level-1 skill: 11 and 4000 both give 10, while 14
    // gives 30 because the third row took it over. A skill in no accepted row is invalid and is
    // its own base, as 20 and 40 are from the ignored rows. Id 4000 is still accepted, 4001 is
    // not.
    for (const Case& c :
         {Case{10, true, 10}, Case{11, true, 10}, Case{4000, true, 10}, Case{14, true, 30},
          Case{20, false, 20}, Case{40, false, 40}, Case{0, false, 0}, Case{4001, false, 4001}}) {
        EXPECT_EQ(set->IsLvInfoValid(c.id), c.valid) << c.id;
        EXPECT_EQ(set->GetBaseLvId(c.id), c.base) << c.id;
    }
    struct Info {
        unsigned int id;
        int level, item, value;
    };
    // The items are 0 for the skill id, 1 for the required level and 2 for the money. The row is
    // found through any of its skills, so asking 11 for level 1 gives 10, the id of the level-1
    // skill. A level of 0 or 101, an item of 3, or a skill without a row gives 0.
    for (const Info& c : {Info{11, 1, 0, 10}, Info{11, 1, 1, 3}, Info{11, 2, 1, 6}, Info{11, 100, 2, 900},
                          Info{11, 1, 2, 0},  // negative cells read 0
                          Info{11, 101, 0, 0}, Info{11, 0, 0, 0}, Info{11, 1, 3, 0}, Info{20, 2, 0, 0}})
        EXPECT_EQ(set->GetLvInfo(c.id, c.level, c.item), c.value) << c.id << " " << c.level << " " << c.item;
}

TEST_F(SkillSeriesTest, MainSeriesDeriveSeriesPositionsAndTheFlatList) {
    const std::vector<std::string> cols = {"mainseries_id", "mainseries_name", "mainseries_subskill_0",
                                           "mainseries_subskill_1", "mainseries_subskill_35"};
    const std::vector<SRow> rows = {
        {{"mainseries_id", "1"},
         {"mainseries_subskill_0", "5"},
         {"mainseries_subskill_1", "0"},
         {"mainseries_subskill_35", "7"}},
        {{"mainseries_id", "2"}, {"mainseries_subskill_0", "7"}, {"mainseries_subskill_1", "4001"}}};
    const char* path = "./settings/skill/mainskill.txt";
    SSmtPtr<SMainSeriesRelationSet> set =
        Build<SMainSeriesRelationSet>(SMainSeriesRelationSet::m_Creator, path, TabText(cols, rows));
    ASSERT_TRUE(set);
    // The list follows row and then column order and skips empty cells, zeros and ids that are no
    // skill: 5 and 7 from the first row, 7 from the second, whose 4001 is left out.
    EXPECT_EQ(set->GetFlatList(), (std::vector<uint32_t>{5, 7, 7})) << "a skill of two rows is listed twice";
    EXPECT_EQ(set->GetSeriesOfSkill(7), 2u) << "the later row";
    EXPECT_EQ(set->GetSeriesOfSkill(5), 1u);
    // Series 0 means that the skill is in no series.
    EXPECT_EQ(set->GetSeriesOfSkill(6), 0u);
    EXPECT_EQ(set->GetSeriesOfSkill(0), 0u);
    // The position is an index into the flat list {5, 7, 7}. Skill 7 stands at 1 and 2, and the
    // later entry wins, in step with its series above.
    EXPECT_EQ(set->GetPosOfSkill(7), 2u);
    // Position 0 belongs to a real entry, so a skill without one needs a different mark.
    EXPECT_EQ(set->GetPosOfSkill(6), 0xFFFFu);
    // The count is of filled cells, while GetMainSeriesSubs goes by column number. Series 1 has a
    // count of 2, but its second skill sits in column 35, so the count is no bound for a loop over
    // the columns.
    EXPECT_EQ(set->GetMainSubSkillCnt(1), 2u);
    EXPECT_EQ(set->GetMainSubSkillCnt(2), 1u);
    EXPECT_EQ(set->GetMainSubSkillCnt(3), 0u);
    EXPECT_EQ(set->GetMainSeriesSubs(1, 35), 7u);
    EXPECT_EQ(set->GetMainSeriesSubs(1, 1), 0u);
    EXPECT_EQ(set->GetMainSeriesSubs(1, 2), 0u) << "a column the file lacks";
    EXPECT_EQ(set->GetMainSeriesSubs(0, 0), 0u);
    // A table with a header and no rows is refused rather than built empty.
    EXPECT_FALSE(Build<SMainSeriesRelationSet>(SMainSeriesRelationSet::m_Creator, path, TabText(cols, {})))
        << "no series";
}

TEST_F(SkillSeriesTest, ProfessionsCountTheirLeadingSeries) {
    const std::vector<std::string> cols = {"prof_main_prof",         "prof_main_series",
                                           "prof_main_mainseries_0", "prof_main_mainseries_1",
                                           "prof_main_mainseries_2", "prof_main_talent_1"};
    const char* path = "./settings/skill/profseriesskill.txt";
    const std::vector<SRow> rows = {
        {{"prof_main_prof", "0"},
         {"prof_main_series", "0"},
         {"prof_main_mainseries_0", "5"},
         {"prof_main_mainseries_1", "0"},
         {"prof_main_mainseries_2", "7"},
         {"prof_main_talent_1", "9"}},
        {{"prof_main_prof", "3"}, {"prof_main_series", "0"}, {"prof_main_mainseries_0", "2"}},
        {{"prof_main_prof", "3"},
         {"prof_main_series", "0"},
         {"prof_main_mainseries_0", "4"},
         {"prof_main_mainseries_1", "6"}}};
    SSmtPtr<SProfSkillMainSeriesRelationSet> set = Build<SProfSkillMainSeriesRelationSet>(
        SProfSkillMainSeriesRelationSet::m_Creator, path, TabText(cols, rows));
    ASSERT_TRUE(set);
    // The cells 5, 0, 7 count as 2. The gap is counted out but not closed up, so a loop over
    // indices 0 and 1 meets 5 and 0 and does not reach the 7 at index 2.
    EXPECT_EQ(set->GetMainSeriesIdNum(0, 0), 2);
    EXPECT_EQ(set->GetMainSeriesId(0, 0, 0), 5);
    EXPECT_EQ(set->GetMainSeriesId(0, 0, 1), 0) << "readers looping below the count see only the leaders";
    EXPECT_EQ(set->GetMainSeriesId(0, 0, 2), 7);
    // An index past the series gives 0, the same answer as an empty cell.
    EXPECT_EQ(set->GetMainSeriesId(0, 0, 10), 0);
    EXPECT_EQ(set->GetMainSeriesId(0, 1, 0), 0) << "series other than 0";
    EXPECT_EQ(set->GetTalent(0, 0, 1), 9);
    EXPECT_EQ(set->GetTalent(0, 0, 0), 0) << "a missing column";
    EXPECT_EQ(set->GetTalent(0, 0, -1), 0) << "k outside the talents";
    EXPECT_EQ(set->GetMainSeriesIdNum(1, 0), 0) << "no row";
    // Profession 5 lies outside the table, as the refused row below shows, and a question about it
    // still gives 0.
    EXPECT_EQ(set->GetMainSeriesIdNum(5, 0), 0);
    // Listed twice: the later row answers with its own count.
    EXPECT_EQ(set->GetMainSeriesIdNum(3, 0), 2);
    EXPECT_EQ(set->GetMainSeriesId(3, 0, 0), 4);

    // Each bad row follows a good one, and the whole table is refused: a profession of 5 or -1, or
    // a series other than 0, is not skipped as a bad row of the level table is.
    for (const SRow& bad : {SRow{{"prof_main_prof", "5"}, {"prof_main_series", "0"}},
                            SRow{{"prof_main_prof", "-1"}, {"prof_main_series", "0"}},
                            SRow{{"prof_main_prof", "1"}, {"prof_main_series", "1"}}})
        EXPECT_FALSE(Build<SProfSkillMainSeriesRelationSet>(SProfSkillMainSeriesRelationSet::m_Creator, path,
                                                            TabText(cols, {rows[0], bad})))
            << bad.at("prof_main_prof") << " " << bad.at("prof_main_series");
}

TEST_F(SkillSeriesTest, LevelValuesAboveTheTableUseItsLastRow) {
    // The level column is named but left empty in both rows, so a row's place gives its level.
    const std::vector<std::string> cols = {"skill_lv_player_lv", "skill_lv_dmg"};
    SSmtPtr<SSkillLvRtCfg> set =
        Build<SSkillLvRtCfg>(SSkillLvRtCfg::m_Creator, "./settings/skill/skllrtcfg.txt",
                             TabText(cols, {{{"skill_lv_dmg", "100"}}, {{"skill_lv_dmg", "120"}}}));
    ASSERT_TRUE(set);
    // Level 1 reads the first row and level 2 the second. Level 9 is above the table and takes the
    // last row's 120, while level 0 is not raised to the first row and gives 0.
    for (const auto& [level, value] :
         {std::pair{1, 100}, std::pair{2, 120}, std::pair{9, 120}, std::pair{0, 0}})
        EXPECT_EQ(set->GetLvVal(level, skill_lv_dmg), value) << level;
}

}  // namespace
