// Test support of the skill template: the columns its row checks read, and a row of an id that
// passes them all.
#pragma once

#include <string>
#include <vector>

#include "skill/tests/zor_skilltabletest.h"

namespace skilltest {

// The columns the checks read, and a row that passes them all.
inline const std::vector<std::string> kCols = {
    "skill_attr_id",
    "skill_attr_name",
    "skill_attr_style",
    "skill_attr_basictype",
    "skill_attr_lv",
    "skill_attr_max_lv",
    "skill_attr_cooldown",
    "skill_attr_target",
    "skill_attr_type",
    "skill_attr_damage_type",
    "skill_attr_hurtpercent",
    "skill_attr_cost_val",
    "skill_attr_explode_prob",
    "skill_attr_explode_damage",
    "skill_attr_missle_form",
    "skill_attr_missle_waittime",
    "skill_attr_missle_gendata",
    "skill_attr_flydist",
    "skill_attr_flyhight",
    "skill_attr_flyg",
    "skill_attr_ministuntime",
    "skill_contichg_speed_val",
    "skill_attr_filter_type",
    "skill_attr_filter_param1",
};

inline SRow GoodRow(int id) {
    SRow row;
    for (const std::string& c : kCols) row[c] = "0";
    row["skill_attr_id"] = std::to_string(id);
    row["skill_attr_name"] = "Slash";
    row["skill_attr_lv"] = "1";
    row["skill_attr_max_lv"] = "5";
    return row;
}

}  // namespace skilltest
