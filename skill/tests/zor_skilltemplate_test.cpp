// The skill template table: its 277 columns in order, the row checks that fail a load, the
// unit conversions, the row queryer's bounds and a hot reload that keeps a column.
#include "skill/zor_skilltemplate.h"

#include <gtest/gtest.h>

#include "zor_skilltabletest.h"
#include "zor_skilltemplaterows.h"

namespace {

using skilltest::GoodRow;
using skilltest::kCols;
using skilltest::SRow;
using skilltest::TabText;

constexpr const char* kPath = "./settings/skill/skilltemplate.txt";

// The declaration index of a column name.
int ColOf(const std::string& name) {
    const auto& cols = SSkillTemplateSet::m_Creator.GetDecleration().cols;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].name == name) return int(i);
    }
    return -1;
}

class SkillTemplateTest : public skilltest::TableTest {
protected:
    SSmtPtr<SSkillTemplateSet> Load(const std::vector<SRow>& rows, const std::vector<std::string>& kept = {},
                                    const ILogicCfg* previous = nullptr) {
        return Build<SSkillTemplateSet>(SSkillTemplateSet::m_Creator, kPath, TabText(kCols, rows, kept),
                                        previous);
    }
};

TEST_F(SkillTemplateTest, RowChecksAndConversions) {
    struct Case {
        const char* col;
        const char* value;
        bool loads;
        int held;  // the cell after the load
    };
    const Case cases[] = {
        {"skill_attr_style", "3", true, 3},
        {"skill_attr_style", "4", false, 0},
        {"skill_attr_style", "-1", false, 0},
        {"skill_attr_basictype", "2", false, 0},
        {"skill_attr_type", "-1", true, -1},
        {"skill_attr_type", "2", false, 0},
        {"skill_attr_type", "-2", false, 0},
        {"skill_attr_max_lv", "0", false, 0},
        {"skill_attr_lv", "0", false, 0},
        {"skill_attr_cooldown", "-1", false, 0},
        {"skill_attr_damage_type", "2", false, 0},
        {"skill_attr_cost_val", "-5", false, 0},
        {"skill_attr_missle_form", "5", false, 0},
        {"skill_attr_missle_waittime", "120", true, 2},
        {"skill_attr_missle_waittime", "49", true, 0},
        {"skill_attr_missle_waittime", "-1", false, 0},
        {"skill_attr_missle_gendata", "-1", false, 0},
        {"skill_attr_flyg", "399", true, 0},
        {"skill_attr_flyg", "400", true, 1},
        {"skill_attr_flyg", "-400", true, -400},  // only positive values are converted
        {"skill_attr_flydist", "1000", true, 50},
        {"skill_attr_ministuntime", "275", true, 5},
        {"skill_contichg_speed_val", "30", true, 1},
    };
    for (const Case& c : cases) {
        SRow bad = GoodRow(2);
        bad[c.col] = c.value;
        SSmtPtr<SSkillTemplateSet> set = Load({GoodRow(1), bad});
        ASSERT_EQ(bool(set), c.loads) << c.col << " " << c.value;
        if (!set) continue;
        EXPECT_EQ(SSkillAttrQueryer(set.Get(), 2).GetInt(ColOf(c.col)), c.held) << c.col << " " << c.value;
    }

    // The sector filter's angle in degrees becomes 65535 per turn; other filters keep theirs.
    for (const auto& [type, held] : {std::pair{2, 16383}, std::pair{1, 90}}) {
        SRow row = GoodRow(1);
        row["skill_attr_filter_type"] = std::to_string(type);
        row["skill_attr_filter_param1"] = "90";
        SSmtPtr<SSkillTemplateSet> set = Load({row});
        ASSERT_TRUE(set);
        EXPECT_EQ(SSkillAttrQueryer(set.Get(), 1).GetInt(skill_attr_filter_param1), held) << type;
    }
}

TEST_F(SkillTemplateTest, QueryerBoundsAndMissingColumns) {
    SSmtPtr<SSkillTemplateSet> set = Load({GoodRow(1), GoodRow(2)});
    ASSERT_TRUE(set);
    for (unsigned id : {0u, 3u, 0xFFFFFFFFu}) {
        const SSkillAttrQueryer q(set.Get(), id);
        EXPECT_FALSE(q.IsValid()) << id;
        EXPECT_EQ(q.GetInt(skill_attr_style), -1) << id;
        EXPECT_STREQ(q.GetStr(skill_attr_name), "") << id;
    }
    const SSkillAttrQueryer two(set.Get(), 2);
    ASSERT_TRUE(two.IsValid());
    EXPECT_STREQ(two.GetStr(skill_attr_name), "Slash");
    EXPECT_EQ(two.GetInt(skill_attr_cdgroup), -1) << "a column the file lacks reads -1";
    EXPECT_FALSE(SSkillAttrQueryer(2u).IsValid()) << "no table on this thread";
}

TEST_F(SkillTemplateTest, HotReloadConvertsOnlyWhatItReadsAgain) {
    SRow row = GoodRow(1);
    row["skill_attr_missle_waittime"] = "1000";
    row["skill_attr_flyg"] = "8000";
    SSmtPtr<SSkillTemplateSet> first = Load({row});
    ASSERT_TRUE(first);
    ASSERT_EQ(SSkillAttrQueryer(first.Get(), 1).GetInt(skill_attr_missle_waittime), 20);
    // The wait time is not updatable: the reload keeps the converted 20 and leaves it so. The
    // gravity is read from the new file and converted.
    row["skill_attr_missle_waittime"] = "5000";
    row["skill_attr_flyg"] = "4000";
    SSmtPtr<SSkillTemplateSet> second = Load({row, GoodRow(2)}, {"skill_attr_missle_waittime"}, first.Get());
    ASSERT_TRUE(second);
    EXPECT_EQ(SSkillAttrQueryer(second.Get(), 1).GetInt(skill_attr_missle_waittime), 20);
    EXPECT_EQ(SSkillAttrQueryer(second.Get(), 1).GetInt(skill_attr_flyg), 10);
    EXPECT_EQ(SSkillAttrQueryer(second.Get(), 2).GetInt(skill_attr_missle_waittime), 0)
        << "a new row is read";
    // A reload whose row fails keeps nothing: the load fails.
    SRow bad = row;
    bad["skill_attr_style"] = "9";
    EXPECT_FALSE(Load({bad}, {}, second.Get()));
}

}  // namespace
